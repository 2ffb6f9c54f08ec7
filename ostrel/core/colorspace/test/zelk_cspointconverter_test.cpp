// Colour point converters: hand-worked values of white, black and the primaries, each double
// converter against a formula written out here and compared bit for bit over a sweep of
// inputs, the integer converters against their integer formulas over every (sampled) input,
// the round trips that are exact, and the factory's choice for every colour type.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "zelk_cielab.h"
#include "zelk_csfromxyz.h"
#include "zelk_csintconverters.h"
#include "zelk_cspointconverterfactory.h"
#include "zelk_cstoxyz.h"
#include "zelk_memory.h"
#include "zelk_pipelinetest.h"
#include "zelk_samplenoise.h"

namespace {

using namespace zelk;
using Vec = std::vector<double>;
using Fn = std::function<Vec(const Vec&)>;

// Checks the colour point converters by creating them on the test's manager, feeding them plain
// arrays and comparing the output with reference functions written here. The table from cases()
// pairs a creator with a reference, and one test walks it over sweep() and demands equality to the
// last bit, so the references must keep their order of arithmetic. Further tests use worked
// values, run the integer converters over int_pixels() at 8 and 16 bits, and check the factory's
// choice by dynamic type. The typed fixtures add nothing but the sample type.
class PointConverter : public zelk_test::PipelineTest {
protected:
    // Converts one pixel with a C made for this call. The count in outputs must cover what C
    // writes, because convert() gets a bare pointer without a length.
    template <class C> Vec run(const Vec& in, std::size_t outputs)
    {
        C c(m());
        // A channel the converter leaves unwritten stays at -7 and fails the comparison, where a
        // fill of 0 could pass for black.
        Vec out(outputs, -7.0);
        c.convert(in.data(), out.data());
        return out;
    }
};

// This is 2^-52, the double epsilon. The HSL and CMYK references treat differences up to this size
// as zero when they test for grey, for the largest channel and for full black.
constexpr double TOL = 2.220446049250313e-16;

double clamp01(double v)
{
    // NaN fails both comparisons and is returned as it is.
    return v < 0 ? 0 : v > 1 ? 1 : v;
}

// --- formulas written out for the comparisons ---------------------------------------------

double lab_f(double t)
{
    const double d = 6.0 / 29.0;
    // k is 841 / 108, about 7.787, the slope that makes the straight part meet the cube root
    // without a kink.
    const double k = 1 / (3 * (d * d));
    // Both branches give 6/29 at t = (6/29)^3, about 0.008856: the root directly, the line as 2/29
    // + 4/29. At t = 0 the result is 4/29, which makes L = 116 x 4/29 - 16 = 0.
    return t > d * d * d ? std::pow(t, 1.0 / 3.0) : k * t + 4.0 / 29.0;
}

double lab_finv(double t)
{
    const double d = 6.0 / 29.0;
    const double k = 1 / (3 * (d * d));
    // The threshold is d and not its cube, because lab_f maps d^3 to d. An argument below 4/29
    // gives a negative result, which is not clamped here.
    return t > d ? t * t * t : (t - 4.0 / 29.0) / k;
}

Vec ref_srgb2xyz(const Vec& c)
{
    Vec l(3);
    for (int i = 0; i < 3; ++i) {
        // Negative inputs take the linear branch, so pow() never sees a negative base: -0.25
        // becomes about -0.0193.
        l[i] = c[i] <= 0.0392768 ? c[i] / 12.92 : std::pow((c[i] + 0.055) / 1.055, 2.4);
        // Only the upper side is capped before the matrix. A negative linear value still takes
        // part in the sums and is dealt with by the clamp of each result.
        l[i] = std::min(l[i], 1.0);
    }
    // The rows add up to 0.9643, 1.0 and 0.8251, so (1, 1, 1) lands on the white point used
    // throughout these tests.
    return {clamp01(0.4361 * l[0] + 0.3851 * l[1] + 0.1431 * l[2]),
            clamp01(0.2225 * l[0] + 0.7169 * l[1] + 0.0606 * l[2]),
            clamp01(0.0139 * l[0] + 0.0971 * l[1] + 0.7141 * l[2])};
}

Vec ref_xyz2srgb(const Vec& x)
{
    // The linear values are clamped before the encoding, which keeps the base of pow() within 0 to
    // 1.
    const Vec l = {clamp01(3.133602571 * x[0] - 1.616821401 * x[1] - 0.490742404 * x[2]),
                   clamp01(-0.978650316 * x[0] + 1.916061004 * x[1] + 0.033512902 * x[2]),
                   clamp01(0.072076558 * x[0] - 0.229065545 * x[1] + 1.405359497 * x[2])};
    Vec out(3);
    // The knee matches the one in ref_srgb2xyz: 12.92 x 0.00304 = 0.0392768, so both directions
    // change branch at the same colour.
    for (int i = 0; i < 3; ++i)
        out[i] =
            std::min(1.0, l[i] <= 0.00304 ? 12.92 * l[i] : 1.055 * std::pow(l[i], 1 / 2.4) - 0.055);
    return out;
}

Vec ref_adobe2xyz(const Vec& c)
{
    Vec l(3);
    // Zero and negative values skip the power, since pow() of a negative base with exponent 2.2 is
    // NaN.
    for (int i = 0; i < 3; ++i)
        l[i] = c[i] > 0 ? std::pow(c[i], 2.2) : c[i];
    // Unlike the sRGB reference, nothing is clamped: an input of 1.25 enters the matrix as about
    // 1.634.
    return {0.6097 * l[0] + 0.2053 * l[1] + 0.1492 * l[2],
            0.3111 * l[0] + 0.6257 * l[1] + 0.0632 * l[2],
            0.0195 * l[0] + 0.0609 * l[1] + 0.7446 * l[2]};
}

Vec ref_xyz2adobe(const Vec& x)
{
    const Vec l = {1.962711 * x[0] - 0.610757 * x[1] - 0.34144 * x[2],
                   -0.97876 * x[0] + 1.916094 * x[1] + 0.033486 * x[2],
                   0.028651 * x[0] - 0.14072 * x[1] + 1.349206 * x[2]};
    Vec out(3);
    // The linear values arrive unclamped here. Those at or below 0 become 0 without reaching
    // pow(), and those above 1 are cut after the encoding.
    for (int i = 0; i < 3; ++i)
        out[i] = l[i] <= 0 ? 0.0 : clamp01(std::pow(l[i], 1 / 2.2));
    return out;
}

Vec ref_lab2xyz(const Vec& lab)
{
    const double ty = (lab[0] + 16) / 116;
    // The factors 0.002 and 0.005 stand for 1/500 and 1/200. They are multiplied rather than
    // divided because the two forms can differ in the last bit.
    return {0.9643 * lab_finv(ty + 0.002 * lab[1]), lab_finv(ty),
            0.8251 * lab_finv(ty - 0.005 * lab[2])};
}

Vec ref_xyz2lab(const Vec& x)
{
    const double fy = lab_f(x[1]);
    // The long factors are 1 / 0.9643 and 1 / 0.8251. For white the three ratios are 1 to within
    // rounding, which gives (100, 0, 0).
    return {116 * fy - 16, 500 * (lab_f(x[0] * 1.0370216737529814) - fy),
            200 * (fy - lab_f(x[2] * 1.21197430614471))};
}

Vec ref_rgb2ycbcr(const Vec& c)
{
    // The luma weights add up to 1 and each chroma row to 0, so a grey (v, v, v) gives (v, 0.5,
    // 0.5) up to rounding.
    return {clamp01(0.298992944 * c[0] + 0.587015974 * c[1] + 0.113991082 * c[2]),
            clamp01(-0.16873191 * c[0] - 0.331273123 * c[1] + 0.500005033 * c[2] + 0.5),
            clamp01(0.500005033 * c[0] - 0.418698983 * c[1] - 0.08130605 * c[2] + 0.5)};
}

Vec ref_ycbcr2rgb(const Vec& y)
{
    const double cb = y[1] - 0.5;
    const double cr = y[2] - 0.5;
    return {clamp01(y[0] + 1.402 * cr), clamp01(y[0] - 0.3441 * cb - 0.7141 * cr),
            clamp01(y[0] + 1.772 * cb)};
}

Vec ref_rgb2hsl(const Vec& c)
{
    const double mx = std::max({c[0], c[1], c[2]});
    const double mn = std::min({c[0], c[1], c[2]});
    const double d = mx - mn;
    const double l = (mx + mn) / 2;
    // Grey has to leave here, because the hue below divides by d.
    if (std::fabs(d) <= TOL)
        return {0, 0, clamp01(l)};
    // Inputs outside 0 to 1 can push the saturation past 1: (1.25, 0.5, 0.5) gives 0.75 / 0.25 =
    // 3, which the final clamp turns into 1.
    const double s = l <= 0.5 ? d / (mx + mn) : d / (2 - mx - mn);
    double h = 0;
    if (std::fabs(mx - c[0]) <= TOL)
        h = (c[1] - c[2]) / d;
    else if (std::fabs(mx - c[1]) <= TOL)
        h = (c[2] - c[0]) / d + 2;
    else
        h = (c[0] - c[1]) / d + 4;
    h *= 60;
    // Only the red branch can go below 0. Magenta (1, 0, 1) has red and blue tied, red is tested
    // first, and (0 - 1) / 1 = -1 gives -60, so 300 degrees.
    if (h < 0)
        h += 360;
    return {clamp01(h / 360), clamp01(s), clamp01(l)};
}

Vec ref_hsl2rgb(const Vec& hsl)
{
    const double s = hsl[1];
    const double l = hsl[2];
    if (std::fabs(s) <= TOL)
        return {l, l, l};
    // m2 is the highest and m1 the lowest channel value, with l halfway between them. For s = 1
    // and l = 0.5 they are 1 and 0.
    const double m2 = l < 0.5 ? l * (1 + s) : l + s - l * s;
    const double m1 = 2 * l - m2;
    const double deg = hsl[0] * 360;
    // The hue is rounded to a whole degree and held within 0 to 360 instead of wrapping: 1.25
    // gives 450 and ends at 360.
    const int h = deg < 0 ? 0 : deg > 360 ? 360 : static_cast<int>(deg + 0.5);  // deg >= 0
    auto value = [&](int x) {
        // One turn is enough, because h lies in 0 to 360 and the shifts by 120 keep x within -120
        // to 480.
        x = x < 0 ? x + 360 : x >= 360 ? x - 360 : x;
        if (x < 60)
            return m1 + (m2 - m1) * x / 60;
        // A channel rises over 0 to 60 degrees, stays at m2 up to 180, falls until 240 and then
        // rests at m1. For h = 240 red is read at 0, green at 240 and blue at 120, which gives
        // pure blue.
        if (x < 180)
            return m2;
        if (x < 240)
            return m1 + (m2 - m1) * (240 - x) / 60;
        return m1;
    };
    return {clamp01(value(h + 120)), clamp01(value(h)), clamp01(value(h - 120))};
}

Vec ref_rgb2gray(const Vec& c)
{
    return {clamp01(0.298992944 * c[0] + 0.587015974 * c[1] + 0.113991082 * c[2])};
}

Vec ref_rgb2cmyk(const Vec& c)
{
    // k is the smallest complement: (0.2, 0.5, 0.4) has complements 0.8, 0.5 and 0.6, so k = 0.5
    // and the result is (0.3, 0, 0.1, 0.5). The inks are not divided by 1 - k, which is why
    // ref_cmyk2rgb can simply add k back.
    const double k = std::min({1 - c[0], 1 - c[1], 1 - c[2]});
    if (std::fabs(1 - k) <= TOL)
        return {0, 0, 0, k};
    return {(1 - c[0]) - k, (1 - c[1]) - k, (1 - c[2]) - k, k};
}

Vec ref_cmyk2rgb(const Vec& c)
{
    // The cap keeps ink sums above 1 from giving a negative channel: 0.75 + 0.5 counts as 1 and
    // gives 0.
    return {1 - std::min(1.0, c[0] + c[3]), 1 - std::min(1.0, c[1] + c[3]),
            1 - std::min(1.0, c[2] + c[3])};
}

// ITU Lab offsets of a, b for n bits: 0.5 p / (p - 1) and 0.375 p / (p - 1), p = 2^n.
double itu_a_offset(int n)
{
    // For n = 8 the result is 128 / 255 and for n = 16 it is 32768 / 65535, so a = 0 falls exactly
    // on a sample value.
    const double p = std::ldexp(1.0, n);
    return 0.5 * p / (p - 1);
}
double itu_b_offset(int n)
{
    // For n = 8 the result is 96 / 255 and for n = 16 it is 24576 / 65535.
    const double p = std::ldexp(1.0, n);
    return 0.375 * p / (p - 1);
}

Vec ref_itu2lab(const Vec& q, int n)
{
    const double p = std::ldexp(1.0, n);
    // The offsets are written out instead of scaling itu_a_offset() and itu_b_offset(), since
    // another grouping can round differently. At 8 bits a runs from about -85.33 to 84.67 and b
    // from about -75.29 to 124.71.
    return {100 * q[0] - 0.0, 170 * q[1] - 170 * 0.5 * p / (p - 1),
            200 * q[2] - 200 * 0.375 * p / (p - 1)};
}

Vec ref_lab2itu(const Vec& lab, int n)
{
    // Nothing is clamped, so a Lab value beyond the encodable range leaves 0 to 1. (50, 0, 0) at 8
    // bits gives (0.5, 128/255, 96/255).
    return {0.01 * lab[0], lab[1] / 170 + itu_a_offset(n), 0.005 * lab[2] + itu_b_offset(n)};
}

Vec then(const Fn& a, const Fn& b, const Vec& v)
{
    return b(a(v));
}

// Normalised inputs of c channels on a grid of steps per axis, with the sRGB knee and values
// just outside [0, 1] on the first axis.
std::vector<Vec> sweep(int channels, int steps)
{
    std::vector<double> axis;
    for (int i = 0; i <= steps; ++i)
        axis.push_back(static_cast<double>(i) / steps);
    std::vector<Vec> out;
    const std::size_t n = axis.size();
    std::size_t total = 1;
    for (int c = 0; c < channels; ++c)
        total *= n;
    // k is read as a number in base n with the last channel as its lowest digit. With n = 13 and
    // three channels, k = 15 is 0, 1, 2 and gives (0, 1/12, 2/12).
    for (std::size_t k = 0; k < total; ++k) {
        Vec v(channels);
        std::size_t r = k;
        for (int c = channels - 1; c >= 0; --c) {
            v[c] = axis[r % n];
            r /= n;
        }
        out.push_back(v);
    }
    // The first two values fall on either side of the sRGB decoding knee. The remaining channels
    // stay at 0.5. A test that needs inputs within 0 to 1 has to skip -0.25 and 1.25 itself.
    for (double extra : {0.0392768, 0.03927681, 0.00304, -0.25, 1.25}) {
        Vec v(channels, 0.5);
        v[0] = extra;
        out.push_back(v);
    }
    return out;
}

std::string text(const Vec& v)
{
    std::string s = "(";
    // std::to_string prints six decimals, so 0.0392768 and 0.03927681 both appear as 0.039277 in a
    // failure message.
    for (std::size_t i = 0; i < v.size(); ++i)
        s += (i ? ", " : "") + std::to_string(v[i]);
    return s + ")";
}

// One row of the comparison table. inputs and outputs must agree with the converter, because they
// size the arrays whose bare pointers it receives.
struct Case {
    const char* name;
    int inputs;
    int outputs;
    // The plain function pointer as deleter gives the owners of different converters one type, so
    // they fit into the same table.
    std::function<std::unique_ptr<ZELK_CsPointConverter<double>, void (*)(ZELK_Root*)>(
        ZELK_Manager*)>
        make;
    // It takes a pixel of inputs values and must return exactly outputs values, which the test
    // asserts before it indexes them.
    Fn reference;
};

template <class C> auto maker()
{
    // The converter is created on the manager, so its owner ends it through destroy() and not
    // through delete. If create() gives null, the deleter is not called.
    return [](ZELK_Manager* m) {
        return std::unique_ptr<ZELK_CsPointConverter<double>, void (*)(ZELK_Root*)>(
            create<C>(m), [](ZELK_Root* r) { r->destroy(); });
    };
}

std::vector<Case> cases()
{
    // The helpers are held as Fn objects and copied into the rows by [=], because the rows are
    // used after this function has returned.
    const Fn srgb2xyz = ref_srgb2xyz;
    const Fn xyz2srgb = ref_xyz2srgb;
    const Fn gray2rgb = [](const Vec& v) { return Vec{v[0], v[0], v[0]}; };
    const Fn rev = [](const Vec& v) { return Vec{1 - v[0]}; };
    const Fn cmy = [](const Vec& v) { return Vec{1 - v[0], 1 - v[1], 1 - v[2]}; };
    // a and b run from -128 to 127, so 0 sits at 128 / 255 and not at 0.5.
    const Fn icc2lab = [](const Vec& q) {
        return Vec{100 * q[0], 255 * q[1] - 128, 255 * q[2] - 128};
    };
    const Fn lab2icc = [](const Vec& l) {
        return Vec{0.01 * l[0], l[1] / 255 + 128.0 / 255.0, l[2] / 255 + 128.0 / 255.0};
    };
    const Fn lstar2xyz = [](const Vec& v) {
        // The sample is L* / 100. The resulting Y is scaled by the white point, so each input lies
        // on the neutral axis.
        const double y = lab_finv((100 * v[0] + 16) / 116);
        return Vec{0.9643 * y, y, 0.8251 * y};
    };
    const Fn xyz2lstar = [](const Vec& x) { return Vec{(116 * lab_f(x[1]) - 16) * 0.01}; };
    const Fn xyz2gray = [=](const Vec& x) { return ref_rgb2gray(xyz2srgb(x)); };
    // The XYZ references of grey, YCbCr, HSL, CMY and CMYK are chained through sRGB, so a change
    // to an sRGB reference moves these rows too. ITU Lab is listed for both depths, because its
    // offsets depend on the sample type.
    return {
        {"Srgb2xyz", 3, 3, maker<Srgb2xyz<double>>(), srgb2xyz},
        {"Adobergb2xyz", 3, 3, maker<Adobergb2xyz<double>>(), ref_adobe2xyz},
        {"Lstar2xyz", 1, 3, maker<Lstar2xyz<double>>(), lstar2xyz},
        {"Icclab2xyz", 3, 3, maker<Icclab2xyz<double>>(),
         [=](const Vec& v) { return ref_lab2xyz(icc2lab(v)); }},
        {"Itulab2xyz8", 3, 3, maker<Itulab2xyz<double, unsigned char>>(),
         [](const Vec& v) { return ref_lab2xyz(ref_itu2lab(v, 8)); }},
        {"Itulab2xyz16", 3, 3, maker<Itulab2xyz<double, unsigned short>>(),
         [](const Vec& v) { return ref_lab2xyz(ref_itu2lab(v, 16)); }},
        {"Gray2xyz", 1, 3, maker<Gray2xyz<double>>(),
         [=](const Vec& v) { return then(gray2rgb, srgb2xyz, v); }},
        {"Grayrev2xyz", 1, 3, maker<Grayrev2xyz<double>>(),
         [=](const Vec& v) { return srgb2xyz(gray2rgb(rev(v))); }},
        {"Ycbcr2xyz", 3, 3, maker<Ycbcr2xyz<double>>(),
         [=](const Vec& v) { return srgb2xyz(ref_ycbcr2rgb(v)); }},
        {"Hsl2xyz", 3, 3, maker<Hsl2xyz<double>>(),
         [=](const Vec& v) { return srgb2xyz(ref_hsl2rgb(v)); }},
        {"Cmy2xyz", 3, 3, maker<Cmy2xyz<double>>(), [=](const Vec& v) { return srgb2xyz(cmy(v)); }},
        {"Cmyk2xyz", 4, 3, maker<Cmyk2xyz<double>>(),
         [=](const Vec& v) { return srgb2xyz(ref_cmyk2rgb(v)); }},
        {"Xyz2srgb", 3, 3, maker<Xyz2srgb<double>>(), xyz2srgb},
        {"Xyz2adobergb", 3, 3, maker<Xyz2adobergb<double>>(), ref_xyz2adobe},
        {"Xyz2lstar", 3, 1, maker<Xyz2lstar<double>>(), xyz2lstar},
        {"Xyz2icclab", 3, 3, maker<Xyz2icclab<double>>(),
         [=](const Vec& x) { return lab2icc(ref_xyz2lab(x)); }},
        {"Xyz2itulab8", 3, 3, maker<Xyz2itulab<double, unsigned char>>(),
         [](const Vec& x) { return ref_lab2itu(ref_xyz2lab(x), 8); }},
        {"Xyz2itulab16", 3, 3, maker<Xyz2itulab<double, unsigned short>>(),
         [](const Vec& x) { return ref_lab2itu(ref_xyz2lab(x), 16); }},
        {"Xyz2gray", 3, 1, maker<Xyz2gray<double>>(), xyz2gray},
        {"Xyz2grayrev", 3, 1, maker<Xyz2grayrev<double>>(),
         [=](const Vec& x) { return Vec{1 - xyz2gray(x)[0]}; }},
        {"Xyz2ycbcr", 3, 3, maker<Xyz2ycbcr<double>>(),
         [=](const Vec& x) { return ref_rgb2ycbcr(xyz2srgb(x)); }},
        {"Xyz2hsl", 3, 3, maker<Xyz2hsl<double>>(),
         [=](const Vec& x) { return ref_rgb2hsl(xyz2srgb(x)); }},
        {"Xyz2cmy", 3, 3, maker<Xyz2cmy<double>>(), [=](const Vec& x) { return cmy(xyz2srgb(x)); }},
        {"Xyz2cmyk", 3, 4, maker<Xyz2cmyk<double>>(),
         [=](const Vec& x) { return ref_rgb2cmyk(xyz2srgb(x)); }},
        {"Rgb2grayDEC", 3, 1, maker<Rgb2grayDEC<double>>(), ref_rgb2gray},
        {"Rgb2ycbcrDEC", 3, 3, maker<Rgb2ycbcrDEC<double>>(), ref_rgb2ycbcr},
        {"Ycbcr2srgbDEC", 3, 3, maker<Ycbcr2srgbDEC<double>>(), ref_ycbcr2rgb},
        {"Rgb2hslDEC", 3, 3, maker<Rgb2hslDEC<double>>(), ref_rgb2hsl},
        {"Hsl2rgbDEC", 3, 3, maker<Hsl2rgbDEC<double>>(), ref_hsl2rgb},
        {"Rgb2cmykDEC", 3, 4, maker<Rgb2cmykDEC<double>>(), ref_rgb2cmyk},
        {"Cmyk2rgbDEC", 4, 3, maker<Cmyk2rgbDEC<double>>(), ref_cmyk2rgb},
        {"Itulab2cielabDEC8", 3, 3, maker<Itulab2cielabDEC<double, unsigned char>>(),
         [](const Vec& v) { return ref_itu2lab(v, 8); }},
        {"Cielab2itulabDEC16", 3, 3, maker<Cielab2itulabDEC<double, unsigned short>>(),
         [](const Vec& v) { return ref_lab2itu(v, 16); }},
    };
}

TEST_F(PointConverter, EveryDoubleConverterFollowsItsFormulaExactly)
{
    for (const Case& c : cases()) {
        auto converter = c.make(m());
        ASSERT_NE(converter, nullptr) << c.name;
        // Four channels get 6 steps, which makes 7^4 = 2401 grid points where 12 steps would make
        // 28561. Three channels get 13^3 = 2197.
        for (const Vec& in : sweep(c.inputs, c.inputs == 4 ? 6 : 12)) {
            Vec out(c.outputs, -7.0);
            converter->convert(in.data(), out.data());
            const Vec want = c.reference(in);
            ASSERT_EQ(want.size(), out.size()) << c.name;
            // The comparison has no tolerance. Regrouping a sum in a reference, even where the
            // algebra is equal, can make this fail.
            for (int i = 0; i < c.outputs; ++i)
                ASSERT_EQ(out[i], want[i]) << c.name << " of " << text(in) << ", channel " << i;
        }
    }
}

// --- hand-worked values ---------------------------------------------------------------------

void expect_near(const Vec& got, const Vec& want, double tolerance, const std::string& what)
{
    // A failed ASSERT leaves only this helper and the calling test goes on. A tolerance of 0 asks
    // for equal values.
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], want[i], tolerance) << what << ", channel " << i;
}

TEST_F(PointConverter, SrgbWhiteBlackAndPrimariesGiveTheD50Matrix)
{
    expect_near(run<Srgb2xyz<double>>({1, 1, 1}, 3), {0.9643, 1.0, 0.8251}, 1e-12, "white");
    expect_near(run<Srgb2xyz<double>>({0, 0, 0}, 3), {0, 0, 0}, 0, "black");
    // Each primary has one linear channel at 1 and the others at 0, so the result is one column of
    // the matrix.
    expect_near(run<Srgb2xyz<double>>({1, 0, 0}, 3), {0.4361, 0.2225, 0.0139}, 1e-15, "red");
    expect_near(run<Srgb2xyz<double>>({0, 1, 0}, 3), {0.3851, 0.7169, 0.0971}, 1e-15, "green");
    expect_near(run<Srgb2xyz<double>>({0, 0, 1}, 3), {0.1431, 0.0606, 0.7141}, 1e-15, "blue");
    // The linear segment: 0.02 / 12.92 on the grey axis.
    expect_near(run<Srgb2xyz<double>>({0.02, 0.02, 0.02}, 3),
                {0.9643 * 0.02 / 12.92, 0.02 / 12.92, 0.8251 * 0.02 / 12.92}, 1e-15, "dark");
    // The tolerance can be 0, because (100 + 16) / 116 is exactly 1 and so is its cube.
    expect_near(run<Lstar2xyz<double>>({1}, 3), {0.9643, 1.0, 0.8251}, 0, "L* 100");
    expect_near(run<Lstar2xyz<double>>({0}, 3), {0, 0, 0}, 1e-18, "L* 0");
    // L* 50: Y = (66 / 116)^3.
    const double y50 = std::pow(66.0 / 116.0, 3);
    expect_near(run<Lstar2xyz<double>>({0.5}, 3), {0.9643 * y50, y50, 0.8251 * y50}, 1e-15,
                "L* 50");
}

TEST_F(PointConverter, XyzOfWhiteAndBlackComeBackAsWhiteAndBlack)
{
    const Vec white = {0.9643, 1.0, 0.8251};
    // R and B clamp to 1 before encoding; 1.055 x 1 - 0.055 is 1 less one step.
    expect_near(run<Xyz2srgb<double>>(white, 3), {1, 1, 1}, 1e-9, "sRGB white");
    EXPECT_EQ(run<Xyz2srgb<double>>(white, 3)[0], 1.055 - 0.055);
    EXPECT_EQ(run<Xyz2srgb<double>>({0, 0, 0}, 3), (Vec{0, 0, 0}));
    // The wider tolerance is needed for green: the matrix gives about 0.999905 for white, which
    // encodes to about 0.99996. Red and blue come out slightly above 1 and are clamped.
    expect_near(run<Xyz2adobergb<double>>(white, 3), {1, 1, 1}, 1e-4, "adobe white");
    EXPECT_EQ(run<Xyz2adobergb<double>>({0, 0, 0}, 3), (Vec{0, 0, 0}));
    expect_near(run<Xyz2lstar<double>>(white, 1), {1.0}, 1e-15, "L* of white");
    expect_near(run<Xyz2lstar<double>>({0, 0, 0}, 1), {0.0}, 1e-15, "L* of black");
    expect_near(run<Xyz2icclab<double>>(white, 3), {1.0, 128.0 / 255, 128.0 / 255}, 1e-6,
                "icc lab of white");
    expect_near(run<Xyz2gray<double>>(white, 1), {1.0}, 1e-8, "grey of white");
    expect_near(run<Xyz2grayrev<double>>(white, 1), {0.0}, 1e-8, "reverse grey of white");
    expect_near(run<Xyz2cmyk<double>>({0, 0, 0}, 4), {0, 0, 0, 1}, 0, "cmyk of black");
    expect_near(run<Xyz2ycbcr<double>>(white, 3), {1.0, 0.5, 0.5}, 1e-5, "ycbcr of white");
}

TEST_F(PointConverter, LabAndItuLabOffsets)
{
    // a = 0 sits at 128/255 in 8 bits, not at 0.5.
    const Vec q8 = run<Itulab2cielabDEC<double, unsigned char>>({0.5, 128.0 / 255, 96.0 / 255}, 3);
    EXPECT_EQ(q8[0], 50.0);
    EXPECT_NEAR(q8[1], 0.0, 1e-13);
    EXPECT_NEAR(q8[2], 0.0, 1e-13);
    const Vec q16 =
        run<Itulab2cielabDEC<double, unsigned short>>({1.0, 32768.0 / 65535, 24576.0 / 65535}, 3);
    EXPECT_EQ(q16[0], 100.0);
    EXPECT_NEAR(q16[1], 0.0, 1e-13);
    EXPECT_NEAR(q16[2], 0.0, 1e-13);
    // The zeros of a and b come back as the offsets alone, which are the samples 128 and 96 of
    // 255.
    const Vec back = run<Cielab2itulabDEC<double, unsigned char>>({50, 0, 0}, 3);
    EXPECT_NEAR(back[1] * 255, 128.0, 1e-12);
    EXPECT_NEAR(back[2] * 255, 96.0, 1e-12);
    // CIE Lab of D50 white is (100, 0, 0).
    Xyz2cielab<double> lab(m());
    Vec out(3);
    const Vec white = {0.9643, 1.0, 0.8251};
    lab.convert(white.data(), out.data());
    expect_near(out, {100, 0, 0}, 1e-4, "Lab of white");
    // These are (6/29)^3 and 841 / 108, the threshold and slope that lab_f works out for itself.
    // They are compared as exact doubles, so a shortened constant would fail.
    EXPECT_EQ(cielab::EPSILON, 0.0088564516790356308);
    EXPECT_EQ(cielab::KAPPA, 7.787037037037036);
}

TEST_F(PointConverter, AdobeRgbKeepsNegativesAndEncodesOnlyPositives)
{
    // The negative channel passes the decoding unchanged and reaches the matrix as -0.5. A clamp
    // anywhere on the way would give zeros.
    const Vec x = run<Adobergb2xyz<double>>({-0.5, 0, 0}, 3);
    EXPECT_EQ(x, (Vec{0.6097 * -0.5, 0.3111 * -0.5, 0.0195 * -0.5}));
    // Pure X drives linear G and B below 0: both encode as 0.
    const Vec rgb = run<Xyz2adobergb<double>>({0.2, 0, 0}, 3);
    // The linear values are about 0.3925, -0.1958 and 0.0057, so green is cut to 0 while red and
    // the small blue are encoded.
    EXPECT_EQ(rgb[0], std::pow(1.962711 * 0.2, 1 / 2.2));
    EXPECT_EQ(rgb[1], 0.0);
    EXPECT_EQ(rgb[2], std::pow(0.028651 * 0.2, 1 / 2.2));
}

TEST_F(PointConverter, HslOfGreyAndPrimaries)
{
    EXPECT_EQ(run<Rgb2hslDEC<double>>({0.4, 0.4, 0.4}, 3), (Vec{0, 0, 0.4}));
    EXPECT_EQ(run<Rgb2hslDEC<double>>({0, 0, 1}, 3), (Vec{240.0 / 360, 1, 0.5}));
    EXPECT_EQ(run<Rgb2hslDEC<double>>({1, 0, 0}, 3), (Vec{0, 1, 0.5}));
    EXPECT_EQ(run<Rgb2hslDEC<double>>({0, 1, 0}, 3), (Vec{120.0 / 360, 1, 0.5}));
    EXPECT_EQ(run<Rgb2hslDEC<double>>({1, 0, 1}, 3), (Vec{300.0 / 360, 1, 0.5}));
    EXPECT_EQ(run<Hsl2rgbDEC<double>>({240.0 / 360, 1, 0.5}, 3), (Vec{0, 0, 1}));
    EXPECT_EQ(run<Hsl2rgbDEC<double>>({0, 0, 0.3}, 3), (Vec{0.3, 0.3, 0.3}));
    // Hues that round to the same whole degree give the same colour.
    const Vec a = run<Hsl2rgbDEC<double>>({99.6 / 360, 0.7, 0.4}, 3);
    const Vec b = run<Hsl2rgbDEC<double>>({100.4 / 360, 0.7, 0.4}, 3);
    EXPECT_EQ(a, b);
    // 100.6 rounds to 101 degrees. Red is then read at 221 instead of 220 on the falling slope, so
    // its share drops from 20/60 to 19/60.
    EXPECT_NE(a, run<Hsl2rgbDEC<double>>({100.6 / 360, 0.7, 0.4}, 3));
}

TEST_F(PointConverter, YcbcrOfWhiteAndGrey)
{
    const Vec w = run<Rgb2ycbcrDEC<double>>({1, 1, 1}, 3);
    EXPECT_NEAR(w[0], 1.0, 1e-8);
    EXPECT_NEAR(w[1], 0.5, 1e-8);
    EXPECT_NEAR(w[2], 0.5, 1e-8);
    // A chroma of 0.5 is exactly zero after the shift, so the three channels equal Y without any
    // rounding.
    EXPECT_EQ(run<Ycbcr2srgbDEC<double>>({0.25, 0.5, 0.5}, 3), (Vec{0.25, 0.25, 0.25}));
    // Full red chroma: R = Y + 1.402 x 0.5, clamped.
    EXPECT_EQ(run<Ycbcr2srgbDEC<double>>({0.2, 0.5, 0.75}, 3)[0], 0.2 + 1.402 * 0.25);
}

TEST_F(PointConverter, RgbMatricesAreNearInverses)
{
    // The coefficients are given to four or more decimals, so a round trip lands close.
    for (const Vec& c : sweep(3, 8)) {
        // -0.25 and 1.25 are clamped on the way to XYZ and cannot return, so they are left out.
        if (c[0] < 0 || c[0] > 1)
            continue;
        expect_near(run<Xyz2srgb<double>>(run<Srgb2xyz<double>>(c, 3), 3), c, 2e-3,
                    "sRGB " + text(c));
        expect_near(run<Xyz2adobergb<double>>(run<Adobergb2xyz<double>>(c, 3), 3), c, 2e-3,
                    "Adobe RGB " + text(c));
    }
    for (const Vec& x : sweep(3, 6)) {
        if (x[0] < 0 || x[0] > 1)
            continue;
        // X = 1 and Z = 1 lie above the white's 0.9643 and 0.8251. The ratios of about 1.037 and
        // 1.212 must survive, so clamping to the white in either converter would break this.
        Xyz2cielab<double> to(m());
        Cielab2xyz<double> from(m());
        Vec lab(3), back(3);
        to.convert(x.data(), lab.data());
        from.convert(lab.data(), back.data());
        expect_near(back, x, 1e-6, "Lab " + text(x));
    }
}

// --- integer converters ---------------------------------------------------------------------

template <class T> class IntConverter : public zelk_test::PipelineTest {
};
using IntTypes = ::testing::Types<unsigned char, unsigned short>;
TYPED_TEST_SUITE(IntConverter, IntTypes);

template <class T> std::vector<std::array<int, 4>> int_pixels()
{
    const int max = std::numeric_limits<T>::max();
    std::vector<std::array<int, 4>> out;
    // The five edge values in four channels make 625 pixels and the noise adds 4000. Tests of
    // three-channel or one-channel converters use the leading values.
    const std::vector<int> edges = {0, 1, max / 2, max - 1, max};
    for (int a : edges)
        for (int b : edges)
            for (int c : edges)
                for (int d : edges)
                    out.push_back({a, b, c, d});
    const auto n = zelk_test::noise<T>(4 * 4000, sizeof(T));
    for (std::size_t i = 0; i < n.size(); i += 4)
        out.push_back({n[i], n[i + 1], n[i + 2], n[i + 3]});
    return out;
}

TYPED_TEST(IntConverter, InversionCmyAndCmykFollowTheIntegerFormulas)
{
    using T = TypeParam;
    const int max = std::numeric_limits<T>::max();
    Gray2grayrevINT<T> rev(this->m());
    Rgb2cmyINT<T> cmy(this->m());
    Rgb2cmykINT<T> cmyk(this->m());
    Cmyk2rgbINT<T> rgb(this->m());
    // The unary plus promotes T to int, so an unsigned char is compared and printed as a number
    // and not as a character.
    EXPECT_EQ(+cmyk.min(), 0);
    EXPECT_EQ(+cmyk.max(), max);
    for (const auto& p : int_pixels<T>()) {
        const T in[4] = {T(p[0]), T(p[1]), T(p[2]), T(p[3])};
        T out[4] = {};
        rev.convert(in, out);
        ASSERT_EQ(out[0], max - p[0]);
        cmy.convert(in, out);
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(out[i], max - p[i]);
        cmyk.convert(in, out);
        const int k = std::min({max - p[0], max - p[1], max - p[2]});
        // At 8 bits (200, 100, 50) has complements 55, 155 and 205, so k = 55 and the result is
        // (0, 100, 150, 55).
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(out[i], k == max ? 0 : max - p[i] - k) << p[0] << " " << p[1] << " " << p[2];
        ASSERT_EQ(out[3], k);
        // The same four samples are now read as ink. C = 200 with K = 100 makes 300, which is
        // capped at 255 and gives R = 0.
        rgb.convert(in, out);
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(out[i], max - std::min(max, p[i] + p[3]));
    }
}

TYPED_TEST(IntConverter, BlackRedAndOverflowingInk)
{
    using T = TypeParam;
    const T max = std::numeric_limits<T>::max();
    Rgb2cmykINT<T> cmyk(this->m());
    Cmyk2rgbINT<T> rgb(this->m());
    T out[4] = {};
    const T black[3] = {0, 0, 0};
    cmyk.convert(black, out);
    EXPECT_EQ(std::vector<T>(out, out + 4), (std::vector<T>{0, 0, 0, max}));
    const T red[3] = {max, 0, 0};
    cmyk.convert(red, out);
    EXPECT_EQ(std::vector<T>(out, out + 4), (std::vector<T>{0, max, max, 0}));
    const T ink[4] = {T(max - 10), 0, max, 20};  // C + K passes max: R is 0, not a wrap
    rgb.convert(ink, out);
    // At 8 bits C + K is 245 + 20 = 265 and is capped at 255. A sum wrapped to a byte would be 9
    // and give R = 246.
    EXPECT_EQ(std::vector<T>(out, out + 3), (std::vector<T>{0, T(max - 20), 0}));
}

TYPED_TEST(IntConverter, ExactRoundTrips)
{
    using T = TypeParam;
    Gray2grayrevINT<T> rev(this->m());
    Rgb2cmyINT<T> cmy(this->m());
    Rgb2cmykINT<T> cmyk(this->m());
    Cmyk2rgbINT<T> rgb(this->m());
    for (const auto& p : int_pixels<T>()) {
        const T in[3] = {T(p[0]), T(p[1]), T(p[2])};
        T mid[4] = {}, back[4] = {};
        // Inversion is its own inverse, so the same converter runs twice. The CMY check below
        // relies on this as well.
        rev.convert(in, mid);
        rev.convert(mid, back);
        ASSERT_EQ(back[0], in[0]);
        cmy.convert(in, mid);
        cmy.convert(mid, back);
        ASSERT_EQ(std::vector<T>(back, back + 3), std::vector<T>(in, in + 3));
        // The trip is exact because ink plus K is again max - p for each channel, which never
        // exceeds max, so the cap in the way back does not act.
        cmyk.convert(in, mid);
        rgb.convert(mid, back);
        ASSERT_EQ(std::vector<T>(back, back + 3), std::vector<T>(in, in + 3))
            << p[0] << " " << p[1] << " " << p[2];
    }
}

TYPED_TEST(IntConverter, HslScalesTheDoubleConverterAndRoundsHalfUp)
{
    using T = TypeParam;
    const double max = std::numeric_limits<T>::max();
    Rgb2hslINT<T, double> to(this->m());
    Hsl2rgbINT<T, double> from(this->m());
    auto scaled = [&](const Vec& v) {
        std::vector<T> out;
        for (double x : v) {
            const double s = x * max;
            // The range test comes before the rounding, so the cast cannot overflow T. At 8 bits
            // 0.5 x 255 = 127.5 becomes 128.
            out.push_back(s < 0 ? T(0) : s > max ? T(max) : T(static_cast<long long>(s + 0.5)));
        }
        return out;
    };
    for (const auto& p : int_pixels<T>()) {
        const T in[3] = {T(p[0]), T(p[1]), T(p[2])};
        const Vec norm = {p[0] / max, p[1] / max, p[2] / max};
        T out[3] = {};
        to.convert(in, out);
        ASSERT_EQ(std::vector<T>(out, out + 3), scaled(ref_rgb2hsl(norm)))
            << p[0] << " " << p[1] << " " << p[2];
        // The same samples are now read as hue, saturation and lightness, so the input need not be
        // the HSL of a real RGB pixel.
        from.convert(in, out);
        ASSERT_EQ(std::vector<T>(out, out + 3), scaled(ref_hsl2rgb(norm)))
            << p[0] << " " << p[1] << " " << p[2];
    }
    const T blue[3] = {0, 0, T(max)};
    T hsl[3] = {};
    to.convert(blue, hsl);
    // Blue has a hue of 240 degrees, which is sample 170 at 8 bits and 43690 at 16.
    EXPECT_EQ(hsl[0], T(static_cast<long long>(240.0 / 360 * max + 0.5)));
    EXPECT_EQ(hsl[1], T(max));
}

// --- factory --------------------------------------------------------------------------------

template <class T> class Factory : public zelk_test::PipelineTest {
};
TYPED_TEST_SUITE(Factory, IntTypes);

TYPED_TEST(Factory, ChoosesTheConverterOfEachColourType)
{
    using T = TypeParam;
    // std::type_info cannot be copied, so the rows hold references. The objects that typeid yields
    // last until the program ends.
    struct Row {
        const ZELK_ColorType* type;
        const std::type_info& to;
        const std::type_info& from;
    };
    // Only the ITU Lab row depends on T, because its offsets change with the sample depth.
    const Row rows[] = {
        {ZELK_ColorType_gray::instance(), typeid(Gray2xyz<double>), typeid(Xyz2gray<double>)},
        {ZELK_ColorType_gray_reverse::instance(), typeid(Grayrev2xyz<double>),
         typeid(Xyz2grayrev<double>)},
        {ZELK_ColorType_s_rgb::instance(), typeid(Srgb2xyz<double>), typeid(Xyz2srgb<double>)},
        {ZELK_ColorType_adobe_rgb::instance(), typeid(Adobergb2xyz<double>),
         typeid(Xyz2adobergb<double>)},
        {ZELK_ColorType_ycbcr::instance(), typeid(Ycbcr2xyz<double>), typeid(Xyz2ycbcr<double>)},
        {ZELK_ColorType_lstar::instance(), typeid(Lstar2xyz<double>), typeid(Xyz2lstar<double>)},
        {ZELK_ColorType_icc_lab::instance(), typeid(Icclab2xyz<double>),
         typeid(Xyz2icclab<double>)},
        {ZELK_ColorType_itu_lab::instance(), typeid(Itulab2xyz<double, T>),
         typeid(Xyz2itulab<double, T>)},
        {ZELK_ColorType_hsl::instance(), typeid(Hsl2xyz<double>), typeid(Xyz2hsl<double>)},
        {ZELK_ColorType_cmy::instance(), typeid(Cmy2xyz<double>), typeid(Xyz2cmy<double>)},
        {ZELK_ColorType_cmyk::instance(), typeid(Cmyk2xyz<double>), typeid(Xyz2cmyk<double>)},
    };
    ZELK_CsPointConverterFactory<T> factory(this->m());
    for (const Row& row : rows) {
        ZELK_CsPointConverter<double>* to = factory.create_to_xyz(row.type);
        ZELK_CsPointConverter<double>* from = factory.create_from_xyz(row.type);
        // The null checks have to come first: typeid of a dereferenced null pointer throws
        // std::bad_typeid.
        ASSERT_NE(to, nullptr) << row.type->name();
        ASSERT_NE(from, nullptr) << row.type->name();
        EXPECT_EQ(typeid(*to), row.to) << row.type->name();
        EXPECT_EQ(typeid(*from), row.from) << row.type->name();
        EXPECT_EQ(to->min(), 0.0);
        // max() is the largest double and not 1, so it cannot serve as the scale of normalised
        // values.
        EXPECT_EQ(to->max(), std::numeric_limits<double>::max());
        // The caller owns what the factory returns and has to end both converters with destroy().
        to->destroy();
        from->destroy();
    }
    for (const ZELK_ColorType* none :
         {static_cast<const ZELK_ColorType*>(ZELK_ColorType_xyz::instance()),
          static_cast<const ZELK_ColorType*>(ZELK_ColorType_none::instance()),
          static_cast<const ZELK_ColorType*>(ZELK_ColorType_unknown::instance()),
          static_cast<const ZELK_ColorType*>(nullptr)}) {
        EXPECT_EQ(factory.create_to_xyz(none), nullptr);
        EXPECT_EQ(factory.create_from_xyz(none), nullptr);
    }
    // Null for these types is not an error. A caller tells it from a failed allocation by the
    // status, which stays at SUCCESS here.
    EXPECT_EQ(this->status().code(), ZELK_Status::SUCCESS);
}

TYPED_TEST(Factory, AFailedAllocationGivesNull)
{
    ZELK_CsPointConverterFactory<TypeParam> factory(this->m());
    // The failure is set for the next allocation counted from now. The factory already exists, so
    // its construction is not what fails.
    this->ledger.fail_at(this->ledger.allocation_count() + 1);
    EXPECT_EQ(factory.create_to_xyz(ZELK_ColorType_cmyk::instance()), nullptr);
    EXPECT_EQ(this->status().code(), ZELK_Status::ERROR_MEMORY);
    // The failure is armed again from the current count for the second direction. The status was
    // already ERROR_MEMORY, so the null result is what this step checks.
    this->ledger.fail_at(this->ledger.allocation_count() + 1);
    EXPECT_EQ(factory.create_from_xyz(ZELK_ColorType_itu_lab::instance()), nullptr);
}

}  // namespace
