// Caller rows into a pipeline and out again through an empty chain: every row of the
// bits-per-pixel table, strides with padding, channel order with and without the bgr flag,
// destination padding left as it was, refusals, and the allocation-failure sweep.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cmemoryreadwritedibimage.h"
#include "dib_pipeline.h"
#include "dib_rows.h"
#include "zelk_expectreport.h"
#include "zelk_failuresweep.h"
#include "zelk_firstdifference.h"
#include "zelk_pipelinetest.h"
#include "zelk_readmemory.h"
#include "zelk_testengines.h"
#include "zelk_writememory.h"

namespace {

using namespace zelk;
using zelk_test::BlockManager;
using zelk_test::expect_report;
using Bytes = std::vector<unsigned char>;

constexpr unsigned char GUARD = 0xA5;

using zelk_test::noise;

// What an empty chain makes of caller rows: every row's used bytes, 3-channel pixels with
// their outer channels swapped unless the source was blue-green-red, a 1-bit row's bits after
// its last pixel cleared; the padding of the destination as it was.
Bytes expected_copy(const Bytes& src, std::uint32_t bpp, std::uint32_t width, std::uint32_t height,
                    bool bgr)
{
    const auto bytes = static_cast<std::size_t>(ostrel::dibRowBytes64(bpp, width));
    const auto stride = static_cast<std::size_t>(ostrel::dibStride64(bpp, width));
    Bytes out(stride * height + 8, GUARD);
    for (std::size_t y = 0; y < height; ++y) {
        const unsigned char* row = &src[y * stride];
        unsigned char* dst = &out[y * stride];
        for (std::size_t i = 0; i < bytes; ++i)
            dst[i] = row[i];
        const std::size_t sample = bpp / 24;  // 1 for 24 bits, 2 for 48 bits, else 0
        if (sample != 0 && !bgr && bpp % 24 == 0) {
            for (std::size_t p = 0; p < width; ++p) {
                for (std::size_t b = 0; b < sample; ++b)
                    std::swap(dst[p * 3 * sample + b], dst[p * 3 * sample + 2 * sample + b]);
            }
        }
        if (bpp == 1 && width % 8 != 0)
            dst[bytes - 1] = static_cast<unsigned char>(dst[bytes - 1] & (0xFF << (8 - width % 8)));
    }
    return out;
}

struct CopyCase {
    std::uint32_t bpp, width;
    bool bgr;
};

class DibCopy : public testing::TestWithParam<CopyCase> {};

// The rows at src through the empty chain into the rows at dst (height rows of the case's
// stride), checking the wrapper's walks and whether the source lent its rows.
void copyRows(const CopyCase& c, std::uint32_t height, const unsigned char* src, unsigned char* dst,
              bool lent)
{
    const auto stride = static_cast<std::size_t>(ostrel::dibStride64(c.bpp, c.width));
    zelk_test::AllocationLedger ledger;
    {
        BlockManager manager(ledger);
        ostrel::CMemoryReadWriteDIBImage wrapper;
        ZELK_Engine* source =
            ostrel::readDibIntoPipeline(wrapper, &manager, c.width, height, c.bpp, src, c.bgr);
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(wrapper.source.rows, height);
        EXPECT_EQ(wrapper.source.stride, stride);
        EXPECT_NE(ostrel::writePipelineToDib(source, wrapper, &manager, dst), nullptr);
        EXPECT_EQ(wrapper.destination.rows, height);
        EXPECT_EQ(wrapper.destination.stride, stride);
        EXPECT_EQ(wrapper.lendSourceRows, lent);
        EXPECT_EQ(manager.status().code(), ZELK_Status::SUCCESS) << manager.status().function();
    }
    EXPECT_EQ(ledger.live_count(), 0u);
}

// Rows apart: the source lends its rows.
TEST_P(DibCopy, AnEmptyChainWritesTheRowsBack)
{
    const CopyCase& c = GetParam();
    const std::uint32_t height = 5;
    const auto stride = static_cast<std::size_t>(ostrel::dibStride64(c.bpp, c.width));
    const Bytes src = noise(stride * height, c.bpp * 100 + c.width);
    Bytes dst(stride * height + 8, GUARD);
    copyRows(c, height, src.data(), dst.data(), true);
    EXPECT_EQ(zelk_test::first_difference_in_rows(
                  dst, expected_copy(src, c.bpp, c.width, height, c.bgr), stride),
              "")
        << c.bpp << " bpp, width " << c.width << (c.bgr ? ", bgr" : ", rgb");
}

// The caller's source rows are also its destination rows: the source copies its rows (it
// lends none), so each row is read before the sink writes it, and the result is the copy.
TEST_P(DibCopy, RowsWrittenOverThemselvesGiveTheCopy)
{
    const CopyCase& c = GetParam();
    const std::uint32_t height = 5;
    const auto stride = static_cast<std::size_t>(ostrel::dibStride64(c.bpp, c.width));
    const auto bytes = static_cast<std::size_t>(ostrel::dibRowBytes64(c.bpp, c.width));
    const Bytes src = noise(stride * height, c.bpp * 10 + c.width);
    const Bytes want = expected_copy(src, c.bpp, c.width, height, c.bgr);
    Bytes rows = src;
    copyRows(c, height, rows.data(), rows.data(), false);
    for (std::size_t y = 0; y < height; ++y)
        EXPECT_EQ(Bytes(rows.begin() + y * stride, rows.begin() + y * stride + bytes),
                  Bytes(want.begin() + y * stride, want.begin() + y * stride + bytes))
            << c.bpp << " bpp, width " << c.width << (c.bgr ? ", bgr" : ", rgb") << ", row " << y;
}

std::vector<CopyCase> copy_cases()
{
    std::vector<CopyCase> cases;
    for (std::uint32_t width : {1u, 7u, 8u, 31u, 32u, 33u})
        cases.push_back({1, width, false});
    for (std::uint32_t bpp : {8u, 16u, 24u, 48u}) {
        for (std::uint32_t width : {1u, 2u, 3u, 5u, 8u}) {
            cases.push_back({bpp, width, false});
            if (bpp % 24 == 0)
                cases.push_back({bpp, width, true});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, DibCopy, testing::ValuesIn(copy_cases()),
                         [](const testing::TestParamInfo<CopyCase>& info) {
                             return std::to_string(info.param.bpp) + "bpp_w" +
                                    std::to_string(info.param.width) +
                                    (info.param.bgr ? "_bgr" : "_rgb");
                         });

TEST(DibCopyValues, RgbSourceIsWrittenBackBlueGreenRed)
{
    const unsigned char src[4] = {10, 20, 30, 99};
    unsigned char dst[4] = {0, 0, 0, 77};
    zelk_test::AllocationLedger ledger;
    BlockManager manager(ledger);
    ostrel::CMemoryReadWriteDIBImage wrapper;
    ostrel::writePipelineToDib(ostrel::readDibIntoPipeline(wrapper, &manager, 1, 1, 24, src, false),
                               wrapper, &manager, dst);
    EXPECT_EQ(Bytes(dst, dst + 4), (Bytes{30, 20, 10, 77}));
}

TEST(DibRowsOverlap, RangesShareAByteOnlyWhereBothCoverIt)
{
    unsigned char memory[64];
    struct Case {
        std::size_t first, first_bytes, second, second_bytes;
        bool overlap;
    };
    const Case cases[] = {{0, 16, 16, 16, false}, {16, 16, 0, 16, false}, {0, 17, 16, 16, true},
                          {16, 16, 0, 17, true},  {0, 64, 10, 1, true},   {10, 1, 0, 64, true},
                          {8, 0, 0, 64, false},   {0, 64, 8, 0, false},   {5, 3, 5, 3, true}};
    for (const Case& c : cases)
        EXPECT_EQ(
            ostrel::rowsOverlap(memory + c.first, c.first_bytes, memory + c.second, c.second_bytes),
            c.overlap)
            << c.first << "+" << c.first_bytes << " and " << c.second << "+" << c.second_bytes;
    EXPECT_FALSE(ostrel::rowsOverlap(nullptr, 16, memory, 16));
    EXPECT_FALSE(ostrel::rowsOverlap(memory, 16, nullptr, 16));
}

class DibTest : public zelk_test::PipelineTest {
protected:
    ostrel::CMemoryReadWriteDIBImage wrapper;
};

TEST_F(DibTest, ThirtyTwoBitsPerPixelFailsAtTheSource)
{
    Bytes src(64, 1);
    EXPECT_EQ(ostrel::readDibIntoPipeline(wrapper, m(), 4, 4, 32, src.data(), true), nullptr);
    expect_report(status(), ZELK_Status::ERROR_ARGUMENT, "ZELK_DstBufferProxy::block_bytes()",
                  "zelk_dstbufferproxy", 80);
    EXPECT_EQ(wrapper.source.stride, 4u);
}

TEST_F(DibTest, RowsBeyond32BitsFailAtTheSourceWithoutReadingThem)
{
    // 3 x 0x55555556 bytes per row do not fit in 32 bits; nothing is read from the one byte.
    const unsigned char one = 0;
    EXPECT_EQ(ostrel::readDibIntoPipeline(wrapper, m(), 0x55555556u, 1, 24, &one, false), nullptr);
    EXPECT_TRUE(status().has_error());
}

TEST_F(DibTest, AnImageWhoseRowsLeave32BitsIsNotWritten)
{
    // Encoded data has a fixed capacity, so such an engine exists; its rows cannot be written.
    ZELK_Header header(m());
    zelk_test::set_header(header, 0x80000000u, 2);
    header.encode_type(ZELK_EncodeType_vy_rle::instance());
    ZELK_Engine* wide = zelk_test::TestGenerate(m()).engine(header, 16, 16);
    ASSERT_NE(wide, nullptr);
    Bytes dst(16, GUARD);
    EXPECT_EQ(ostrel::writePipelineToDib(wide, wrapper, m(), dst.data()), nullptr);
    EXPECT_EQ(dst, Bytes(16, GUARD));
}

TEST_F(DibTest, ARowCallbackThatRefusesIsAnOutputError)
{
    const Bytes src = noise(4 * 3, 5);
    Bytes dst(12, GUARD);
    ZELK_Engine* source = ostrel::readDibIntoPipeline(wrapper, m(), 4, 3, 8, src.data(), false);
    // The pair allows two of the three rows.
    ostrel::DibRowWalk two{2, 4};
    ZELK_Engine* sink =
        ZELK_WriteMemory(m()).engine(source, dst.data(), 4, nullptr, ostrel::dibRowCallback,
                                     reinterpret_cast<std::uintptr_t>(&two));
    ASSERT_NE(sink, nullptr);
    while (sink->execute()) {
    }
    expect_report(status(), ZELK_Status::ERROR_OUTPUT, "ZELK_WriteMemoryEngine::execute()",
                  "zelk_writememoryengine", 154);
    EXPECT_EQ(Bytes(dst.begin(), dst.begin() + 8), Bytes(src.begin(), src.begin() + 8));
    EXPECT_EQ(Bytes(dst.begin() + 8, dst.end()), Bytes(4, GUARD));
}

TEST_F(DibTest, NoEngineNoSink)
{
    Bytes dst(4, GUARD);
    EXPECT_EQ(ostrel::writePipelineToDib(nullptr, wrapper, m(), dst.data()), nullptr);
    EXPECT_EQ(dst, Bytes(4, GUARD));
    EXPECT_EQ(status().code(), ZELK_Status::SUCCESS);
}

// The n-th allocation fails, for every n until a run needs no failure: source, reversal on
// both sides and sink end cleanly with an out-of-memory report, or complete.
TEST(DibAllocationSweep, EveryFailingAllocationEndsTheCopyCleanly)
{
    const std::uint32_t width = 7, height = 9;
    const auto stride = static_cast<std::size_t>(ostrel::dibStride64(24, width));
    const Bytes src = noise(stride * height, 77);
    const Bytes want = expected_copy(src, 24, width, height, true);
    const std::size_t runs = zelk_test::sweep_failing_allocations(
        [&](std::size_t n) {
            zelk_test::AllocationLedger ledger;
            ledger.fail_at(n);
            Bytes dst(stride * height + 8, GUARD);
            bool done = false;
            {
                BlockManager manager(ledger);
                ostrel::CMemoryReadWriteDIBImage wrapper;
                ZELK_Engine* source = ostrel::readDibIntoPipeline(wrapper, &manager, width, height,
                                                                  24, src.data(), true);
                ostrel::writePipelineToDib(source, wrapper, &manager, dst.data());
                if (ledger.failed_count() == 0) {
                    EXPECT_EQ(manager.status().code(), ZELK_Status::SUCCESS) << "run " << n;
                    EXPECT_EQ(dst, want);
                    done = true;
                } else {
                    expect_report(manager.status(), ZELK_Status::ERROR_MEMORY,
                                  "ZELK_ManagerImpl::allocate()", "zelk_managerimpl", 62);
                    // Whatever was written is the start of the image; the padding is untouched.
                    for (std::size_t y = 0; y < height; ++y) {
                        for (std::size_t i = 3 * width; i < stride; ++i)
                            EXPECT_EQ(dst[y * stride + i], GUARD) << "allocation " << n;
                    }
                }
                manager.clear();
            }
            EXPECT_EQ(ledger.live_count(), 0u) << "memory left behind with allocation " << n;
            return done;
        },
        2000, "the copy");
    EXPECT_GT(runs, 10u);
}

}  // namespace

namespace {

// Only a few rows are ever held: the peak of the library's heap during a copy does not grow
// with the height of the page.
TEST(DibBoundedMemory, PeakHeapDoesNotGrowWithTheHeight)
{
    const std::uint32_t width = 500;
    const auto stride = static_cast<std::size_t>(ostrel::dibStride64(24, width));
    std::vector<std::size_t> peaks;
    for (std::uint32_t height : {8u, 800u}) {
        const Bytes src = noise(stride * height, height);
        Bytes dst(stride * height);
        zelk_test::AllocationLedger ledger;
        {
            BlockManager manager(ledger);
            ostrel::CMemoryReadWriteDIBImage wrapper;
            ostrel::writePipelineToDib(
                ostrel::readDibIntoPipeline(wrapper, &manager, width, height, 24, src.data(), true),
                wrapper, &manager, dst.data());
            EXPECT_EQ(manager.status().code(), ZELK_Status::SUCCESS);
        }
        EXPECT_EQ(dst, src) << "height " << height;
        peaks.push_back(ledger.peak_bytes());
    }
    EXPECT_EQ(peaks[0], peaks[1]);
    // Three buffers of a line or two each, and the engines: far below twenty rows.
    EXPECT_LT(peaks[1], 20 * stride);
}

}  // namespace
