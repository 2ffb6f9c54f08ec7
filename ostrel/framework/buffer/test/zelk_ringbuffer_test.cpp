// Ring buffers through a pipeline: a probe engine advances a ring once per step and writes out
// the count of input lines read and every row of the window, which is compared with a window
// built straight from the image (clamped coordinates for edge copies, the fill pixel outside the
// image for constant fill).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "zelk_allocationsweep.h"
#include "zelk_buildengine.h"
#include "zelk_dstbuffer.h"
#include "zelk_firstdifference.h"
#include "zelk_header.h"
#include "zelk_processengine.h"
#include "zelk_ringbuffer.h"
#include "zelk_samplenoise.h"
#include "zelk_testcase.h"
#include "zelk_testimage.h"

namespace {

using zelk::ZELK_DataType;
using zelk::ZELK_KernelAttr;
using zelk::ZELK_Status;
using zelk_test::TestImage;

enum class Fill { Outline, Unsigned, Int, Float, Double };

// What the probe builds: the ring's rule, its window, the constants of each form and the
// number of steps.
struct RingSetup {
    Fill fill = Fill::Outline;
    ZELK_KernelAttr window{3, 3, 1, 1};
    bool null_window = false;
    std::vector<unsigned int> u{};
    std::vector<int> i{};
    std::vector<float> f{};
    std::vector<double> d{};
    std::uint32_t calls = 0;
};

template <class T>
zelk::ZELK_Vector<T> to_vector(zelk::ZELK_Manager* manager, const std::vector<T>& values)
{
    zelk::ZELK_Vector<T> v(manager);
    for (const T& x : values)
        v.push_back(x);
    return v;
}

// One step: next_line, then the lines read (4 bytes) and the rows of the window.
class RingProbeEngine : public zelk::ZELK_ProcessEngine {
public:
    using ZELK_ProcessEngine::initiate;
    using ZELK_ProcessEngine::ZELK_ProcessEngine;

    bool initiate(const zelk::ZELK_Header* header, zelk::ZELK_SrcBuffer* src,
                  zelk::ZELK_DstBuffer* dst, const RingSetup* setup)
    {
        if (!ZELK_ProcessEngine::initiate(header, src, dst))
            return false;
        ring_ = make_ring(src, header, *setup);
        if (ring_ == nullptr)
            return false;
        rows_ = setup->window.height;
        calls_ = setup->calls;
        output_header().bits_per_sample = 8;
        output_header().channels = 1;
        output_header().data_type(ZELK_DataType::u_integer);
        output_header().width = 4 + ring_->row_bytes() * rows_;
        output_header().height = calls_;
        return dst->block_bytes(output_header().width);
    }

    bool execute() override
    {
        if (++done_ > calls_ || !ring_->next_line())
            return false;
        unsigned char* out = dst_buffer()->get();
        if (out == nullptr)
            return false;
        const std::uint32_t read = ring_->lines_read();
        std::memcpy(out, &read, 4);
        for (std::uint32_t r = 0; r < rows_; ++r)
            std::memcpy(out + 4 + r * ring_->row_bytes(), ring_->rows()[r], ring_->row_bytes());
        return dst_buffer()->release(output_header().width);
    }

    bool terminate() override
    {
        if (ring_ != nullptr)
            ring_->destroy();
        return ZELK_ProcessEngine::terminate();
    }

private:
    zelk::ZELK_RingBuffer* make_ring(zelk::ZELK_SrcBuffer* src, const zelk::ZELK_Header* header,
                                     const RingSetup& setup)
    {
        zelk::ZELK_Manager* m = manager();
        const ZELK_KernelAttr* window = setup.null_window ? nullptr : &setup.window;
        switch (setup.fill) {
        case Fill::Outline:
            return zelk::ZELK_RingBufferOutlineCopy::create(m, src, header, window);
        case Fill::Unsigned: {
            const auto v = to_vector(m, setup.u);
            return zelk::ZELK_RingBufferConstantFill::create(m, src, header, window, &v);
        }
        case Fill::Int: {
            const auto v = to_vector(m, setup.i);
            return zelk::create_initiated<zelk::ZELK_RingBufferConstantFill>(m, src, header, window,
                                                                             &v);
        }
        case Fill::Float: {
            const auto v = to_vector(m, setup.f);
            return zelk::create_initiated<zelk::ZELK_RingBufferConstantFill>(m, src, header, window,
                                                                             &v);
        }
        case Fill::Double: {
            const auto v = to_vector(m, setup.d);
            return zelk::create_initiated<zelk::ZELK_RingBufferConstantFill>(m, src, header, window,
                                                                             &v);
        }
        }
        return nullptr;
    }

    zelk::ZELK_RingBuffer* ring_ = nullptr;
    std::uint32_t rows_ = 0;
    std::uint32_t calls_ = 0;
    std::uint32_t done_ = 0;
};

zelk_test::PipelineResult probe(const TestImage& image, const RingSetup& setup,
                                std::size_t fail_at = 0)
{
    return zelk_test::run_pipeline(
        image,
        [&setup](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) -> zelk::ZELK_Engine* {
            return zelk::build_engine<RingProbeEngine>(m, in, &setup);
        },
        fail_at);
}

// The fill pixel written straight from the constants of the setup.
std::vector<unsigned char> fill_pixel(const TestImage& image, const RingSetup& setup)
{
    std::vector<unsigned char> pixel;
    const auto append = [&pixel](const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        pixel.insert(pixel.end(), b, b + n);
    };
    for (std::uint16_t c = 0; c < image.channels; ++c) {
        if (setup.fill == Fill::Float) {
            append(&setup.f[c], 4);
        } else if (setup.fill == Fill::Double) {
            append(&setup.d[c], 8);
        } else if (image.bits == 8) {
            const auto b =
                static_cast<unsigned char>(setup.fill == Fill::Int ? setup.i[c] : setup.u[c]);
            append(&b, 1);
        } else if (image.bits == 16) {
            const auto s =
                static_cast<unsigned short>(setup.fill == Fill::Int ? setup.i[c] : setup.u[c]);
            append(&s, 2);
        } else {
            const auto w =
                setup.fill == Fill::Int ? static_cast<unsigned int>(setup.i[c]) : setup.u[c];
            append(&w, 4);
        }
    }
    return pixel;
}

// What every step must show, built from image coordinates.
std::vector<unsigned char> expected_steps(const TestImage& image, const RingSetup& setup)
{
    const ZELK_KernelAttr& k = setup.window;
    const std::size_t pb = image.bits / 8u * image.channels;
    const std::size_t line = pb * image.width;
    const std::int64_t w = image.width;
    const std::int64_t h = image.height;
    const std::vector<unsigned char> fill =
        setup.fill == Fill::Outline ? std::vector<unsigned char>() : fill_pixel(image, setup);
    std::vector<unsigned char> out;
    for (std::uint32_t n = 1; n <= setup.calls; ++n) {
        const auto read = static_cast<std::uint32_t>(
            std::min<std::int64_t>(std::int64_t{k.height} - k.anchor_y + n - 1, h));
        const auto* rb = reinterpret_cast<const unsigned char*>(&read);
        out.insert(out.end(), rb, rb + 4);
        for (std::uint32_t r = 0; r < k.height; ++r) {
            std::int64_t y = std::int64_t{n} - 1 + r - k.anchor_y;
            for (std::int64_t p = 0; p < std::int64_t{k.width} + w - 1; ++p) {
                std::int64_t x = p - k.anchor_x;
                if (setup.fill != Fill::Outline && (y < 0 || y >= h || x < 0 || x >= w)) {
                    out.insert(out.end(), fill.begin(), fill.end());
                    continue;
                }
                const std::int64_t cy = std::clamp<std::int64_t>(y, 0, h - 1);
                const std::int64_t cx = std::clamp<std::int64_t>(x, 0, w - 1);
                const auto* pixel = image.bytes.data() + cy * line + cx * pb;
                out.insert(out.end(), pixel, pixel + pb);
            }
        }
    }
    return out;
}

// The bytes one step writes: the lines read, then the window's rows.
std::size_t step_bytes(const TestImage& image, const RingSetup& setup)
{
    const std::size_t pb = image.bits / 8u * image.channels;
    return 4 + pb * (std::size_t{setup.window.width} + image.width - 1) * setup.window.height;
}

struct Layout {
    const ZELK_DataType* type;
    std::uint16_t bits;
    std::uint16_t channels;
};

const Layout LAYOUTS[] = {
    {ZELK_DataType::u_integer, 8, 1},  {ZELK_DataType::u_integer, 8, 3},
    {ZELK_DataType::u_integer, 16, 2}, {ZELK_DataType::u_integer, 32, 1},
    {ZELK_DataType::s_integer, 8, 4},  {ZELK_DataType::s_integer, 16, 1},
    {ZELK_DataType::s_integer, 32, 3}, {ZELK_DataType::floating, 32, 1},
    {ZELK_DataType::floating, 64, 2},
};

const ZELK_KernelAttr WINDOWS[] = {{1, 1, 0, 0}, {3, 3, 1, 1}, {5, 5, 0, 0}, {5, 5, 4, 4},
                                   {2, 4, 1, 3}, {7, 2, 3, 0}, {1, 6, 0, 2}};

const std::uint32_t SIZES[][2] = {{1, 1}, {6, 1}, {1, 5}, {9, 7}};

TestImage image_of(const Layout& layout, std::uint32_t width, std::uint32_t height,
                   std::uint32_t seed)
{
    TestImage image{width, height, layout.channels, layout.bits, {}};
    image.data_type = layout.type;
    image.bytes = zelk_test::noise_bytes(
        std::size_t{layout.bits / 8u} * layout.channels * width * height, seed);
    return image;
}

// The constants of the form that matches the layout, chosen to fit the samples.
RingSetup fill_setup(const Layout& layout)
{
    RingSetup setup;
    for (std::uint16_t c = 0; c < layout.channels; ++c) {
        if (layout.type == ZELK_DataType::u_integer) {
            setup.fill = Fill::Unsigned;
            setup.u.push_back(layout.bits == 8    ? 250u - c
                              : layout.bits == 16 ? 65000u + c
                                                  : 0xDEADBEEFu + c);
        } else if (layout.type == ZELK_DataType::s_integer) {
            setup.fill = Fill::Int;
            setup.i.push_back(layout.bits == 8    ? -128 + c
                              : layout.bits == 16 ? -30000 - c
                                                  : -7 - c);
        } else if (layout.bits == 32) {
            setup.fill = Fill::Float;
            setup.f.push_back(-1.5f - static_cast<float>(c));
        } else {
            setup.fill = Fill::Double;
            setup.d.push_back(1.0e300 + c);
        }
    }
    return setup;
}

void sweep(bool constant)
{
    std::uint32_t seed = 1;
    for (const Layout& layout : LAYOUTS) {
        for (const ZELK_KernelAttr& window : WINDOWS) {
            for (const auto& size : SIZES) {
                const TestImage image = image_of(layout, size[0], size[1], seed++);
                RingSetup setup = constant ? fill_setup(layout) : RingSetup{};
                setup.window = window;
                setup.calls = size[1] + 3;  // beyond the last line too
                const auto r = probe(image, setup);
                const std::string where =
                    std::string(layout.type->name()) + " " + std::to_string(layout.bits) + " x " +
                    std::to_string(layout.channels) + ", image " + std::to_string(size[0]) + " x " +
                    std::to_string(size[1]) + ", window " + std::to_string(window.width) + " x " +
                    std::to_string(window.height) + " at (" + std::to_string(window.anchor_x) +
                    ", " + std::to_string(window.anchor_y) + ")";
                ASSERT_EQ(r.status, ZELK_Status::SUCCESS) << where << ": " << r.function;
                EXPECT_EQ(zelk_test::first_difference_in_rows(r.bytes, expected_steps(image, setup),
                                                              step_bytes(image, setup)),
                          "")
                    << where;
                EXPECT_EQ(r.leaked, 0u) << where;
            }
        }
    }
}

TEST(RingBuffer, OutlineCopyRepeatsTheNearestEdgeLineAndPixel)
{
    sweep(false);
}

TEST(RingBuffer, ConstantFillPutsTheFillPixelOutsideTheImage)
{
    sweep(true);
}

TEST(RingBuffer, OneLineImageFillsEveryRowOfAThreeByThreeWindow)
{
    TestImage image{4, 1, 1, 8, {10, 20, 30, 40}};
    RingSetup setup;
    setup.calls = 1;
    const auto r = probe(image, setup);
    ASSERT_EQ(r.status, ZELK_Status::SUCCESS);
    const std::vector<unsigned char> row = {10, 10, 20, 30, 40, 40};
    std::vector<unsigned char> want = {1, 0, 0, 0};
    for (int k = 0; k < 3; ++k)
        want.insert(want.end(), row.begin(), row.end());
    EXPECT_EQ(r.bytes, want);
}

TEST(RingBuffer, AnchorAtTheTopLeftLeavesOnlyARightMargin)
{
    TestImage image{3, 2, 1, 8, {1, 2, 3, 4, 5, 6}};
    RingSetup setup;
    setup.window = {5, 5, 0, 0};
    setup.calls = 1;
    const auto r = probe(image, setup);
    ASSERT_EQ(r.status, ZELK_Status::SUCCESS);
    ASSERT_EQ(r.bytes.size(), 4u + 5 * 7);
    const std::vector<unsigned char> first(r.bytes.begin() + 4, r.bytes.begin() + 11);
    const std::vector<unsigned char> second(r.bytes.begin() + 11, r.bytes.begin() + 18);
    EXPECT_EQ(first, (std::vector<unsigned char>{1, 2, 3, 3, 3, 3, 3}));
    EXPECT_EQ(second, (std::vector<unsigned char>{4, 5, 6, 6, 6, 6, 6}));
}

struct Refusal {
    const char* name;
    Layout layout;
    RingSetup setup;
    std::uint32_t code;
    const char* function;
    int line;
};

constexpr const char* BASE = "ZELK_RingBuffer::initiate()";
constexpr const char* FILL = "ZELK_RingBufferConstantFill::initiate()";
constexpr std::uint32_t ARG = ZELK_Status::ERROR_ARGUMENT;
constexpr std::uint32_t UNS = ZELK_Status::ERROR_UNSUPPORTED;
const Layout U8{ZELK_DataType::u_integer, 8, 1};
const Layout U8X3{ZELK_DataType::u_integer, 8, 3};
const Layout U16{ZELK_DataType::u_integer, 16, 1};
const Layout S8{ZELK_DataType::s_integer, 8, 1};
const Layout S16{ZELK_DataType::s_integer, 16, 1};
const Layout F32{ZELK_DataType::floating, 32, 1};
const Layout F64{ZELK_DataType::floating, 64, 1};

const Refusal REFUSALS[] = {
    {"anchor x at the width", U8, RingSetup{.window = {3, 3, 3, 1}}, ARG, BASE, 58},
    {"anchor y at the height", U8, RingSetup{.window = {3, 3, 1, 3}}, ARG, BASE, 58},
    {"height 0", U8, RingSetup{.window = {3, 0, 0, 0}}, ARG, BASE, 58},
    {"width 0", U8, RingSetup{.window = {0, 3, 0, 0}}, ARG, BASE, 58},
    {"no window", U8, RingSetup{.null_window = true}, ARG, BASE, 58},
    {"1 bit", {ZELK_DataType::u_integer, 1, 1}, RingSetup{}, UNS, BASE, 78},
    {"4 bits", {ZELK_DataType::u_integer, 4, 1}, RingSetup{}, UNS, BASE, 78},
    {"two constants for three channels", U8X3, RingSetup{.fill = Fill::Unsigned, .u = {1, 2}}, ARG,
     FILL, 633},
    {"unsigned constants for signed samples", S8, RingSetup{.fill = Fill::Unsigned, .u = {1}}, ARG,
     FILL, 633},
    {"300 for 8-bit samples", U8, RingSetup{.fill = Fill::Unsigned, .u = {300}}, ARG, FILL, 644},
    {"65536 for 16-bit samples", U16, RingSetup{.fill = Fill::Unsigned, .u = {65536}}, ARG, FILL,
     654},
    {"no int constants", S8, RingSetup{.fill = Fill::Int, .i = {}}, ARG, FILL, 695},
    {"int constants for unsigned samples", U8, RingSetup{.fill = Fill::Int, .i = {1}}, ARG, FILL,
     695},
    {"-129 for signed 8-bit samples", S8, RingSetup{.fill = Fill::Int, .i = {-129}}, ARG, FILL,
     706},
    {"128 for signed 8-bit samples", S8, RingSetup{.fill = Fill::Int, .i = {128}}, ARG, FILL, 706},
    {"-32769 for signed 16-bit samples", S16, RingSetup{.fill = Fill::Int, .i = {-32769}}, ARG,
     FILL, 716},
    {"float constants for 64-bit samples", F64, RingSetup{.fill = Fill::Float, .f = {1.0f}}, ARG,
     FILL, 757},
    {"no float constants", F32, RingSetup{.fill = Fill::Float, .f = {}}, ARG, FILL, 757},
    {"double constants for 32-bit samples", F32, RingSetup{.fill = Fill::Double, .d = {1.0}}, ARG,
     FILL, 795},
    {"double constants for unsigned samples", U8, RingSetup{.fill = Fill::Double, .d = {1.0}}, ARG,
     FILL, 795},
};

class RingBufferRefusal : public testing::TestWithParam<Refusal> {};

TEST_P(RingBufferRefusal, ReportsItsSite)
{
    const Refusal& c = GetParam();
    TestImage image = image_of(c.layout, 4, 3, 7);
    if (c.layout.bits < 8)
        image.bytes.assign(3, 0);
    RingSetup setup = c.setup;
    setup.calls = 3;
    const auto r = probe(image, setup);
    zelk_test::expect_refused(r, c.code, c.function, "zelk_ringbuffer", c.line);
}

INSTANTIATE_TEST_SUITE_P(Cases, RingBufferRefusal, testing::ValuesIn(REFUSALS),
                         zelk_test::CaseName());

TEST(RingBuffer, RunLengthInputIsRefused)
{
    TestImage image{8, 2, 1, 1, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}};
    image.encode_type = zelk::ZELK_EncodeType_vy_rle::instance();
    RingSetup setup;
    setup.calls = 2;
    zelk_test::expect_refused(probe(image, setup), ZELK_Status::ERROR_UNSUPPORTED, BASE,
                              "zelk_ringbuffer", 78);
}

TEST(RingBuffer, RowsBeyondThirtyTwoBitsAreRefused)
{
    // 2^31 + 2 bytes a row, three rows.
    TestImage image{0x80000000u, 1, 1, 8, {}};
    RingSetup setup;
    setup.calls = 1;
    const auto r = probe(image, setup);
    zelk_test::expect_refused(r, ZELK_Status::ERROR_UNSUPPORTED, BASE, "zelk_ringbuffer", 78);
}

TEST(RingBuffer, EveryFailingAllocationEndsTheRunCleanly)
{
    const Layout layouts[] = {U8X3, {ZELK_DataType::u_integer, 16, 1}};
    for (const bool constant : {false, true}) {
        SCOPED_TRACE(constant ? "constant fill" : "outline copy");
        const TestImage image = image_of(layouts[constant ? 1 : 0], 5, 4, 3);
        RingSetup setup = constant ? fill_setup(layouts[1]) : RingSetup{};
        setup.window = {3, 2, 1, 1};
        setup.calls = 4;
        const auto want = expected_steps(image, setup);
        zelk_test::expect_clean_failures(
            [&](std::size_t n) { return probe(image, setup, n); },
            [&](const zelk_test::PipelineResult& r) { EXPECT_EQ(r.bytes, want); }, 5, 500);
    }
}

TEST(KernelAttr, ValidityAndAssignment)
{
    EXPECT_TRUE(ZELK_KernelAttr(1, 1, 0, 0).is_valid());
    EXPECT_TRUE(ZELK_KernelAttr(5, 3, 4, 2).is_valid());
    EXPECT_FALSE(ZELK_KernelAttr(5, 3, 5, 2).is_valid());
    EXPECT_FALSE(ZELK_KernelAttr(5, 3, 4, 3).is_valid());
    EXPECT_FALSE(ZELK_KernelAttr(0, 3, 0, 0).is_valid());
    EXPECT_FALSE(ZELK_KernelAttr(3, 0, 0, 0).is_valid());
    ZELK_KernelAttr a(7, 6, 5, 4);
    ZELK_KernelAttr b;
    b = a;
    EXPECT_EQ(b.width, 7u);
    EXPECT_EQ(b.height, 6u);
    EXPECT_EQ(b.anchor_x, 5u);
    EXPECT_EQ(b.anchor_y, 4u);
    ZELK_KernelAttr& self = b;
    b = self;
    EXPECT_EQ(b.anchor_y, 4u);
}

}  // namespace
