// Test support for the colour-space conversions: the colour types by name, test images whose
// samples sweep the whole range of their depth, the conversion through ZELK_ColorSpace on a
// counted pipeline, and per-pixel references built from the point converters (samples are
// carried as 32-bit values whatever the depth).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "zelk_allocationsweep.h"
#include "zelk_colorspace.h"
#include "zelk_cspointconverter.h"
#include "zelk_numeric.h"
#include "zelk_samplenoise.h"
#include "zelk_testimage.h"

namespace cs_test {

using CT = zelk::ZELK_ColorType;
using zelk_test::PipelineResult;
using zelk_test::TestImage;

inline const CT* gray()
{
    return zelk::ZELK_ColorType_gray::instance();
}
inline const CT* rev()
{
    return zelk::ZELK_ColorType_gray_reverse::instance();
}
inline const CT* lstar()
{
    return zelk::ZELK_ColorType_lstar::instance();
}
inline const CT* srgb()
{
    return zelk::ZELK_ColorType_s_rgb::instance();
}
inline const CT* adobe()
{
    return zelk::ZELK_ColorType_adobe_rgb::instance();
}
inline const CT* ycbcr()
{
    return zelk::ZELK_ColorType_ycbcr::instance();
}
inline const CT* hsl()
{
    return zelk::ZELK_ColorType_hsl::instance();
}
inline const CT* icc()
{
    return zelk::ZELK_ColorType_icc_lab::instance();
}
inline const CT* itu()
{
    return zelk::ZELK_ColorType_itu_lab::instance();
}
inline const CT* xyz()
{
    return zelk::ZELK_ColorType_xyz::instance();
}
inline const CT* cmy()
{
    return zelk::ZELK_ColorType_cmy::instance();
}
inline const CT* cmyk()
{
    return zelk::ZELK_ColorType_cmyk::instance();
}

// The compiled-in matrices of the plans, written out (row-major).
inline const std::vector<double> LUMA = {0.298992944, 0.587015974, 0.113991082};
inline const std::vector<double> SPREAD = {1, 1, 1};
inline const std::vector<double> PICK = {1, 0, 0};
inline const std::vector<double> TO_YCBCR = {0.298992944, 0.587015974,  0.113991082,
                                             -0.16873191, -0.331273123, 0.500005033,
                                             0.500005033, -0.418698983, -0.08130605};
inline const std::vector<double> FROM_YCBCR = {1, 0, 1.402, 1, -0.3441, -0.7141, 1, 1.772, 0};

inline std::uint32_t max_of(int bits)
{
    return bits == 16 ? 65535u : 255u;
}

inline std::vector<std::uint32_t> samples_of(const std::vector<unsigned char>& bytes, int bits)
{
    std::vector<std::uint32_t> out;
    if (bits == 16) {
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
            std::uint16_t v;
            std::memcpy(&v, &bytes[i], 2);
            out.push_back(v);
        }
    } else {
        out.assign(bytes.begin(), bytes.end());
    }
    return out;
}

inline std::vector<unsigned char> bytes_of(const std::vector<std::uint32_t>& samples, int bits)
{
    std::vector<unsigned char> out;
    for (std::uint32_t v : samples) {
        if (bits == 16) {
            const auto s = static_cast<std::uint16_t>(v);
            unsigned char b[2];
            std::memcpy(b, &s, 2);
            out.insert(out.end(), b, b + 2);
        } else {
            out.push_back(static_cast<unsigned char>(v));
        }
    }
    return out;
}

// 256 x 3 pixels of type: the first line runs every channel through the whole range (every
// 8-bit value, 16-bit values in steps of 257 from 0 to 65535, the channels shifted against each
// other), the other two lines are noise.
inline TestImage range_image(const CT* type, int bits, std::uint32_t seed = 7)
{
    const std::uint32_t w = 256, h = 3, n = type->channels();
    std::vector<std::uint32_t> s(std::size_t{w} * h * n);
    for (std::uint32_t x = 0; x < w; ++x)
        for (std::uint32_t c = 0; c < n; ++c) {
            const std::uint32_t v = (x + 85 * c) % 256;
            s[x * n + c] = bits == 16 ? v * 257 : v;
        }
    const auto rest = zelk_test::noise<std::uint16_t>(s.size() - w * n, seed);
    for (std::size_t i = w * n; i < s.size(); ++i)
        s[i] = bits == 16 ? rest[i - w * n] : rest[i - w * n] >> 8;
    TestImage image{w, h, static_cast<std::uint16_t>(n), static_cast<std::uint16_t>(bits),
                    bytes_of(s, bits)};
    image.color_type = type;
    return image;
}

inline zelk_test::BuildStage to(const CT* target)
{
    return [=](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) {
        return zelk::ZELK_ColorSpace(m).engine(in, target);
    };
}

inline PipelineResult convert(const TestImage& image, const CT* target)
{
    return zelk_test::run_pipeline(image, to(target));
}

// One pixel of the source type to one of the target type, samples of the image's depth.
using Reference = std::function<void(const std::uint32_t* in, std::uint32_t* out)>;

// A point converter of the image's sample type T as a reference.
template <class T>
Reference point(std::shared_ptr<zelk::ZELK_CsPointConverter<T>> converter, std::uint32_t inputs,
                std::uint32_t outputs)
{
    return [=](const std::uint32_t* in, std::uint32_t* out) {
        T a[4] = {}, b[4] = {};
        for (std::uint32_t i = 0; i < inputs; ++i)
            a[i] = static_cast<T>(in[i]);
        converter->convert(a, b);
        for (std::uint32_t j = 0; j < outputs; ++j)
            out[j] = b[j];
    };
}

// A double converter on normalised values (sample / max), its results x max saturated.
inline Reference normalised(std::shared_ptr<zelk::ZELK_CsPointConverter<double>> converter,
                            std::uint32_t inputs, std::uint32_t outputs, int bits)
{
    const double max = max_of(bits);
    return [=](const std::uint32_t* in, std::uint32_t* out) {
        double a[4] = {}, b[4] = {};
        for (std::uint32_t i = 0; i < inputs; ++i)
            a[i] = in[i] / max;
        converter->convert(a, b);
        for (std::uint32_t j = 0; j < outputs; ++j)
            out[j] = zelk::saturate_cast<std::uint32_t>(b[j] * max, max_of(bits), 0u);
    };
}

// first, then second through an intermediate pixel.
inline Reference then(Reference first, Reference second)
{
    return [=](const std::uint32_t* in, std::uint32_t* out) {
        std::uint32_t mid[4] = {};
        first(in, mid);
        second(mid, out);
    };
}

// Every pixel of the result against the reference of the input pixel, within tolerance.
inline void expect_pixels(const PipelineResult& r, const TestImage& image, const CT* target,
                          const Reference& reference, std::uint32_t tolerance,
                          const std::string& name)
{
    ASSERT_EQ(r.status, zelk::ZELK_Status::SUCCESS) << name << ": " << r.function << " " << r.line;
    ASSERT_TRUE(r.built) << name;
    EXPECT_EQ(r.leaked, 0u) << name;
    EXPECT_EQ(r.color_type, target) << name;
    EXPECT_EQ(r.bits, image.bits) << name;
    ASSERT_EQ(r.channels, target->channels()) << name;
    const std::uint32_t n = image.channels, m = target->channels();
    const auto in = samples_of(image.bytes, image.bits);
    const auto got = samples_of(r.bytes, image.bits);
    const std::size_t pixels = std::size_t{image.width} * image.height;
    ASSERT_EQ(got.size(), pixels * m) << name;
    std::uint32_t want[4] = {};
    for (std::size_t p = 0; p < pixels; ++p) {
        reference(&in[p * n], want);
        for (std::uint32_t j = 0; j < m; ++j) {
            const auto d = std::abs(static_cast<long>(got[p * m + j]) - static_cast<long>(want[j]));
            ASSERT_LE(static_cast<std::uint32_t>(d), tolerance)
                << name << " pixel " << p << " channel " << j << ": got " << got[p * m + j]
                << " want " << want[j];
        }
    }
}

struct Conversion {
    const CT* source;
    const CT* target;
    int bits;
};

// The allocation-failure sweep of each conversion over the first line of its range image.
inline void expect_sweeps(std::initializer_list<Conversion> conversions)
{
    for (const Conversion& c : conversions) {
        TestImage image = range_image(c.source, c.bits);
        image.height = 1;
        image.bytes.resize(image.bytes.size() / 3);
        EXPECT_GT(zelk_test::expect_allocation_sweep(image, to(c.target)), 3u)
            << c.source->name() << " -> " << c.target->name() << " " << c.bits;
    }
}

}  // namespace cs_test
