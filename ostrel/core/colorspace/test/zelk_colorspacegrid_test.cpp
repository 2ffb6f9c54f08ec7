// Colour-space conversion through ZELK_ColorSpace, kinds with grids, 1-bit images, the
// point-to-point engine and two stages through s_rgb: grids against a tetrahedral table over a
// grid filled here from the point converters (the integer converters at the node samples, the
// XYZ converters at k / 32) and near the point converters per pixel; 1-bit images inverted or
// copied under the new colour type; sRGB and HSL per pixel by the integer converters; the
// two-stage kinds against their stages run one after the other; allocation-failure sweeps.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "zelk_colorspacetest.h"
#include "zelk_csintconverters.h"
#include "zelk_cspointconverterfactory.h"
#include "zelk_dluttetrahedron.h"
#include "zelk_pipelinetest.h"

namespace {

using namespace cs_test;
using zelk::ZELK_Status;

constexpr std::uint32_t G = 33;

std::uint64_t nodes_of(std::uint32_t inputs)
{
    std::uint64_t n = 1;
    for (std::uint32_t i = 0; i < inputs; ++i)
        n *= G;
    return n;
}

// The axis indices of node n, the first input slowest.
void digits_of(std::uint64_t n, std::uint32_t inputs, std::uint32_t* digits)
{
    for (std::uint32_t i = inputs; i-- > 0; n /= G)
        digits[i] = static_cast<std::uint32_t>(n % G);
}

class ColorSpaceGrid : public zelk_test::PipelineTest {
protected:
    // A grid from an integer converter: node k of an axis at the sample trunc(k x max / 32 +
    // 0.5), the converter's outputs stored as they are.
    template <class T>
    std::vector<T> integer_grid(zelk::ZELK_CsPointConverter<T>& converter, std::uint32_t inputs,
                                std::uint32_t outputs)
    {
        const double max = std::numeric_limits<T>::max();
        std::vector<T> grid(nodes_of(inputs) * outputs);
        for (std::uint64_t n = 0; n < nodes_of(inputs); ++n) {
            std::uint32_t d[4];
            T in[4];
            digits_of(n, inputs, d);
            for (std::uint32_t i = 0; i < inputs; ++i)
                in[i] = static_cast<T>(static_cast<int>(d[i] * max / 32 + 0.5));
            converter.convert(in, &grid[n * outputs]);
        }
        return grid;
    }

    // The generic grid: node k of an axis at k / 32, through XYZ (xyz itself converts only
    // one way), each output x max saturated.
    template <class T> std::vector<T> generic_grid(const CT* source, const CT* target)
    {
        zelk::ZELK_CsPointConverterFactory<T> factory(m());
        zelk::ZELK_CsPointConverter<double>* to_xyz = factory.create_to_xyz(source);
        zelk::ZELK_CsPointConverter<double>* from_xyz = factory.create_from_xyz(target);
        const std::uint32_t inputs = source->channels(), outputs = target->channels();
        const double max = std::numeric_limits<T>::max();
        std::vector<T> grid(nodes_of(inputs) * outputs);
        for (std::uint64_t n = 0; n < nodes_of(inputs); ++n) {
            std::uint32_t d[4];
            double in[4], x[3], out[4];
            digits_of(n, inputs, d);
            for (std::uint32_t i = 0; i < inputs; ++i)
                in[i] = d[i] / 32.0;
            const double* mid = in;
            if (to_xyz != nullptr) {
                to_xyz->convert(in, x);
                mid = x;
            }
            if (from_xyz != nullptr)
                from_xyz->convert(mid, out);
            else
                std::copy(mid, mid + 3, out);
            for (std::uint32_t j = 0; j < outputs; ++j)
                grid[n * outputs + j] = zelk::saturate_cast<T>(out[j] * max);
        }
        if (to_xyz != nullptr)
            to_xyz->destroy();
        if (from_xyz != nullptr)
            from_xyz->destroy();
        return grid;
    }
};

// The image through a tetrahedral table over grid, with the target's colour type.
template <class T>
std::vector<std::uint32_t> through_grid(const TestImage& image, const std::vector<T>& grid,
                                        const CT* target)
{
    const auto r =
        zelk_test::run_pipeline(image, [&](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) {
            return zelk::ZELK_DLutTetrahedron(m).engine(in, 8 * sizeof(T), target->channels(), G,
                                                        true, grid.data(), target);
        });
    EXPECT_EQ(r.status, ZELK_Status::SUCCESS) << r.function << " " << r.line;
    return samples_of(r.bytes, image.bits);
}

// Each pixel of the result against the same pixel of want, exactly.
void expect_samples(const PipelineResult& r, const CT* target, int bits,
                    const std::vector<std::uint32_t>& want, const std::string& name)
{
    ASSERT_EQ(r.status, ZELK_Status::SUCCESS) << name << ": " << r.function << " " << r.line;
    EXPECT_EQ(r.color_type, target) << name;
    EXPECT_EQ(r.channels, target->channels()) << name;
    EXPECT_EQ(r.bits, bits) << name;
    EXPECT_EQ(r.leaked, 0u) << name;
    const auto got = samples_of(r.bytes, bits);
    ASSERT_EQ(got.size(), want.size()) << name;
    for (std::size_t i = 0; i < got.size(); ++i)
        ASSERT_EQ(got[i], want[i])
            << name << " sample " << i << " (pixel " << i / target->channels() << ")";
}

struct GridCase {
    const char* name;
    const CT* (*source)();
    const CT* (*target)();
    int bits;
};

const GridCase INTEGER_GRIDS[] = {
    {"s_rgb_cmyk_8", srgb, cmyk, 8},
    {"s_rgb_cmyk_16", srgb, cmyk, 16},
    {"cmyk_s_rgb_8", cmyk, srgb, 8},
    {"cmyk_s_rgb_16", cmyk, srgb, 16},
};

template <class T>
std::shared_ptr<zelk::ZELK_CsPointConverter<T>> integer_converter(zelk::ZELK_Manager* m,
                                                                  const CT* source)
{
    if (source == srgb())
        return std::make_shared<zelk::Rgb2cmykINT<T>>(m);
    return std::make_shared<zelk::Cmyk2rgbINT<T>>(m);
}

// Between the nodes the table interpolates the converter linearly; where a clamp or a minimum
// bends the converter inside a cell the two part by less than one grid step (max / 32).
TEST_F(ColorSpaceGrid, IntegerGridsAreTheConvertersAtTheNodes)
{
    for (const GridCase& c : INTEGER_GRIDS) {
        const TestImage image = range_image(c.source(), c.bits);
        const auto r = convert(image, c.target());
        const std::uint32_t in = c.source()->channels(), out = c.target()->channels();
        if (c.bits == 16) {
            auto converter = integer_converter<unsigned short>(m(), c.source());
            expect_samples(r, c.target(), c.bits,
                           through_grid(image, integer_grid(*converter, in, out), c.target()),
                           c.name);
            expect_pixels(r, image, c.target(), point<unsigned short>(converter, in, out),
                          65535 / 32, c.name);
        } else {
            auto converter = integer_converter<unsigned char>(m(), c.source());
            expect_samples(r, c.target(), c.bits,
                           through_grid(image, integer_grid(*converter, in, out), c.target()),
                           c.name);
            expect_pixels(r, image, c.target(), point<unsigned char>(converter, in, out), 255 / 32,
                          c.name);
        }
    }
}

const GridCase GENERIC_GRIDS[] = {
    {"s_rgb_adobe_8", srgb, adobe, 8}, {"adobe_s_rgb_16", adobe, srgb, 16},
    {"gray_hsl_8", gray, hsl, 8},      {"lstar_cmyk_16", lstar, cmyk, 16},
    {"s_rgb_lstar_8", srgb, lstar, 8}, {"ycbcr_itu_lab_16", ycbcr, itu, 16},
    {"xyz_s_rgb_8", xyz, srgb, 8},     {"icc_lab_xyz_16", icc, xyz, 16},
    {"cmy_cmyk_8", cmy, cmyk, 8},      {"cmyk_adobe_8", cmyk, adobe, 8},
    {"cmyk_gray_16", cmyk, gray, 16},
};

TEST_F(ColorSpaceGrid, GenericGridsGoThroughXyz)
{
    for (const GridCase& c : GENERIC_GRIDS) {
        const TestImage image = range_image(c.source(), c.bits);
        const auto want =
            c.bits == 16 ? through_grid(image, generic_grid<unsigned short>(c.source(), c.target()),
                                        c.target())
                         : through_grid(image, generic_grid<unsigned char>(c.source(), c.target()),
                                        c.target());
        expect_samples(convert(image, c.target()), c.target(), c.bits, want, c.name);
    }
}

// 1-bit images of one channel keep their bits under the new colour type (kind 7) or have them
// inverted (kind 5), whatever the width.
TEST_F(ColorSpaceGrid, OneBitImagesAreCopiedOrInverted)
{
    const struct {
        const CT* source;
        const CT* target;
        bool inverted;
    } cases[] = {
        {gray(), rev(), true},    {gray(), lstar(), false}, {lstar(), rev(), true},
        {lstar(), gray(), false}, {rev(), gray(), true},    {rev(), lstar(), true},
    };
    const std::uint32_t w = 13, h = 3;  // two bytes a line, three bits past the last pixel
    TestImage image{w, h, 1, 1, zelk_test::noise_bytes(2 * h, 5)};
    for (const auto& c : cases) {
        image.color_type = c.source;
        const std::string name = std::string(c.source->name()) + " -> " + c.target->name();
        const auto r = convert(image, c.target);
        ASSERT_EQ(r.status, ZELK_Status::SUCCESS) << name << ": " << r.function << " " << r.line;
        EXPECT_EQ(r.color_type, c.target) << name;
        EXPECT_EQ(r.bits, 1) << name;
        EXPECT_EQ(r.leaked, 0u) << name;
        ASSERT_EQ(r.bytes.size(), image.bytes.size()) << name;
        for (std::uint32_t y = 0; y < h; ++y)
            for (std::uint32_t x = 0; x < w; ++x) {
                const std::size_t byte = y * 2 + x / 8;
                const int bit = 7 - static_cast<int>(x % 8);
                const int in = (image.bytes[byte] >> bit) & 1;
                EXPECT_EQ((r.bytes[byte] >> bit) & 1, c.inverted ? 1 - in : in)
                    << name << " pixel " << x << ", " << y;
            }
    }
}

template <class T> void expect_point_to_point(zelk::ZELK_Manager* m)
{
    const int bits = 8 * sizeof(T);
    const std::string depth = std::to_string(bits);
    const TestImage rgb = range_image(srgb(), bits);
    expect_pixels(convert(rgb, hsl()), rgb, hsl(),
                  point<T>(std::make_shared<zelk::Rgb2hslINT<T, double>>(m), 3, 3), 0,
                  "s_rgb -> hsl " + depth);
    const TestImage hsl_image = range_image(hsl(), bits);
    expect_pixels(convert(hsl_image, srgb()), hsl_image, srgb(),
                  point<T>(std::make_shared<zelk::Hsl2rgbINT<T, double>>(m), 3, 3), 0,
                  "hsl -> s_rgb " + depth);
}

TEST_F(ColorSpaceGrid, SrgbAndHslGoPointToPoint)
{
    expect_point_to_point<unsigned char>(m());
    expect_point_to_point<unsigned short>(m());
}

// The image converted per pixel by a point converter of T, as a new image of type.
template <class T>
TestImage per_pixel(const TestImage& image, const std::vector<std::uint32_t>& samples,
                    zelk::ZELK_CsPointConverter<T>& converter, const CT* type)
{
    std::vector<std::uint32_t> out(samples.size());
    for (std::size_t p = 0; p < samples.size(); p += 3) {
        T a[3] = {static_cast<T>(samples[p]), static_cast<T>(samples[p + 1]),
                  static_cast<T>(samples[p + 2])};
        T b[3];
        converter.convert(a, b);
        out[p] = b[0], out[p + 1] = b[1], out[p + 2] = b[2];
    }
    TestImage next = image;
    next.bytes = bytes_of(out, image.bits);
    next.channels = 3;
    next.color_type = type;
    return next;
}

// From hsl (kind 8): Hsl2rgbINT per pixel, then the image converted from s_rgb on its own.
template <class T> void expect_from_hsl(zelk::ZELK_Manager* m, const CT* target)
{
    const TestImage image = range_image(hsl(), 8 * sizeof(T));
    zelk::Hsl2rgbINT<T, double> to_rgb(m);
    const TestImage rgb = per_pixel(image, samples_of(image.bytes, image.bits), to_rgb, srgb());
    const auto second = convert(rgb, target);
    ASSERT_EQ(second.status, ZELK_Status::SUCCESS);
    expect_samples(convert(image, target), target, image.bits, samples_of(second.bytes, image.bits),
                   std::string("hsl -> ") + target->name() + " " + std::to_string(image.bits));
}

// To hsl through s_rgb (kind 9): the image converted to s_rgb on its own, then Rgb2hslINT per
// pixel.
template <class T> void expect_to_hsl(zelk::ZELK_Manager* m, const CT* source)
{
    const TestImage image = range_image(source, 8 * sizeof(T));
    const auto first = convert(image, srgb());
    ASSERT_EQ(first.status, ZELK_Status::SUCCESS);
    TestImage rgb = image;
    rgb.bytes = first.bytes;
    zelk::Rgb2hslINT<T, double> to_hsl(m);
    const TestImage want = per_pixel(rgb, samples_of(first.bytes, image.bits), to_hsl, hsl());
    expect_samples(convert(image, hsl()), hsl(), image.bits, samples_of(want.bytes, image.bits),
                   std::string(source->name()) + " -> hsl " + std::to_string(image.bits));
}

TEST_F(ColorSpaceGrid, FromHslThroughSrgb)
{
    for (const CT* target : {gray(), rev(), ycbcr(), cmy(), cmyk(), adobe()}) {
        expect_from_hsl<unsigned char>(m(), target);
        expect_from_hsl<unsigned short>(m(), target);
    }
}

TEST_F(ColorSpaceGrid, ToHslThroughSrgb)
{
    for (const CT* source : {cmy(), cmyk(), adobe(), icc(), itu(), xyz()}) {
        expect_to_hsl<unsigned char>(m(), source);
        expect_to_hsl<unsigned short>(m(), source);
    }
}

TEST_F(ColorSpaceGrid, AllocationFailureSweep)
{
    expect_sweeps({{srgb(), cmyk(), 8},
                   {srgb(), adobe(), 16},
                   {srgb(), hsl(), 8},
                   {hsl(), gray(), 8},
                   {cmy(), hsl(), 16}});
    for (const CT* target : {rev(), lstar()}) {
        TestImage image{13, 1, 1, 1, {0x5A, 0xC3}};
        image.color_type = gray();
        EXPECT_GT(zelk_test::expect_allocation_sweep(image, to(target)), 2u) << target->name();
    }
}

}  // namespace
