// Rgb2hslDEC: mx = max(R, G, B), mn = min(R, G, B), d = mx - mn, L = (mx + mn) / 2. When d is 0,
// H = S = 0; otherwise S = d / (mx + mn) for L <= 0.5, else d / (2 - mx - mn), and the hue in
// sixths from the channel that holds mx (R, then G, then B), times 60, plus 360 when negative,
// over 360. H, S and L are each clamped to [0, 1].
//
// Hsl2rgbDEC: S = 0 gives grey L. Otherwise m2 = L (1 + S) for L < 0.5, else L + S - L S, and
// m1 = 2 L - m2; the hue is taken in whole degrees h (H x 360, 0 below 0, 360 above 360, else
// rounded half away from zero), and R, G, B are the values at h + 120, h and h - 120 of the
// piecewise-linear hue ramp, each clamped to [0, 1].
#include "zelk_csdecconverters.h"

#include <algorithm>
#include <cstdint>

#include "zelk_numeric.h"

namespace zelk {

namespace {

// The ITU Lab ranges of L, a, b and the normalised offsets of their zero points.
constexpr std::uint16_t ITU_LAB_RANGE[3] = {100, 170, 200};
constexpr double ITU_LAB_OFFSET[3] = {0.0, 0.5, 0.375};

template <class T> constexpr double itu_lab_levels()
{
    return sizeof(T) == 1 ? 256.0 : 65536.0;  // 2^n for the n bits of T
}

double clamp01(double v)
{
    return clamp(v, 1.0, 0.0);
}

// The hue ramp at x whole degrees (x inside [-360, 720)).
double hue_value(double m1, double m2, int x)
{
    if (x < 0)
        x += 360;
    else if (x >= 360)
        x -= 360;
    if (x < 60)
        return m1 + (m2 - m1) * x / 60;
    if (x < 180)
        return m2;
    if (x >= 240)
        return m1;
    return m1 + (m2 - m1) * (240 - x) / 60;
}

}  // namespace

template <class V> void Gray2rgbDEC<V>::convert(const V* in, V* out)
{
    out[0] = out[1] = out[2] = in[0];
}

template <class V> void Rgb2grayDEC<V>::convert(const V* in, V* out)
{
    out[0] = clamp01(0.298992944 * in[0] + 0.587015974 * in[1] + 0.113991082 * in[2]);
}

template <class V> void Rgb2ycbcrDEC<V>::convert(const V* in, V* out)
{
    const V r = in[0];
    const V g = in[1];
    const V b = in[2];
    out[0] = clamp01(0.298992944 * r + 0.587015974 * g + 0.113991082 * b);
    out[1] = clamp01(-0.16873191 * r - 0.331273123 * g + 0.500005033 * b + 0.5);
    out[2] = clamp01(0.500005033 * r - 0.418698983 * g - 0.08130605 * b + 0.5);
}

template <class V> void Ycbcr2srgbDEC<V>::convert(const V* in, V* out)
{
    const V y = in[0];
    const V cb = in[1] - 0.5;
    const V cr = in[2] - 0.5;
    out[0] = clamp01(y + 1.402 * cr);
    out[1] = clamp01(y - 0.3441 * cb - 0.7141 * cr);
    out[2] = clamp01(y + 1.772 * cb);
}

template <class V> void Rgb2hslDEC<V>::convert(const V* in, V* out)
{
    const V r = in[0];
    const V g = in[1];
    const V b = in[2];
    const V mx = std::max(std::max(r, g), b);
    const V mn = std::min(std::min(r, g), b);
    const V d = mx - mn;
    const V l = (mx + mn) / 2;
    V h = 0;
    V s = 0;
    if (!is_near(d, 0.0, DOUBLE_TOLERANCE)) {
        s = l <= 0.5 ? d / (mx + mn) : d / (2 - mx - mn);
        if (is_near(mx, r, DOUBLE_TOLERANCE))
            h = (g - b) / d;
        else if (is_near(mx, g, DOUBLE_TOLERANCE))
            h = (b - r) / d + 2;
        else if (is_near(mx, b, DOUBLE_TOLERANCE))
            h = (r - g) / d + 4;
        h = 60 * h;
        if (h < 0)
            h += 360;
        h = h / 360;
    }
    out[0] = clamp01(h);
    out[1] = clamp01(s);
    out[2] = clamp01(l);
}

template <class V> void Hsl2rgbDEC<V>::convert(const V* in, V* out)
{
    const V s = in[1];
    const V l = in[2];
    if (is_near(s, 0.0, DOUBLE_TOLERANCE)) {
        out[0] = out[1] = out[2] = l;
        return;
    }
    const V m2 = l < 0.5 ? l * (1 + s) : l + s - l * s;
    const V m1 = 2 * l - m2;
    const V degrees = in[0] * 360;
    const int h = degrees < 0 ? 0 : degrees > 360 ? 360 : round_half_away(degrees);
    out[0] = clamp01(hue_value(m1, m2, h + 120));
    out[1] = clamp01(hue_value(m1, m2, h));
    out[2] = clamp01(hue_value(m1, m2, h - 120));
}

template <class V> void Rgb2cmyDEC<V>::convert(const V* in, V* out)
{
    for (int i = 0; i < 3; ++i)
        out[i] = 1 - in[i];
}

template <class V> void Rgb2cmykDEC<V>::convert(const V* in, V* out)
{
    const V c = 1 - in[0];
    const V m = 1 - in[1];
    const V y = 1 - in[2];
    const V k = std::min(std::min(c, m), y);
    if (is_near(1.0, k, DOUBLE_TOLERANCE)) {
        out[0] = out[1] = out[2] = 0;
    } else {
        out[0] = c - k;
        out[1] = m - k;
        out[2] = y - k;
    }
    out[3] = k;
}

template <class V> void Cmyk2rgbDEC<V>::convert(const V* in, V* out)
{
    const V k = in[3];
    for (int i = 0; i < 3; ++i)
        out[i] = 1 - std::min(V{1}, in[i] + k);
}

template <class V, class T>
Itulab2cielabDEC<V, T>::Itulab2cielabDEC(ZELK_Manager* manager) : ZELK_CsPointConverter<V>(manager)
{
    const double levels = itu_lab_levels<T>();
    for (int i = 0; i < 3; ++i) {
        range_[i] = ITU_LAB_RANGE[i];
        shift_[i] = range_[i] * ITU_LAB_OFFSET[i] * levels / (levels - 1);
    }
}

template <class V, class T> void Itulab2cielabDEC<V, T>::convert(const V* in, V* out)
{
    for (int i = 0; i < 3; ++i)
        out[i] = range_[i] * in[i] - shift_[i];
}

template <class V, class T>
Cielab2itulabDEC<V, T>::Cielab2itulabDEC(ZELK_Manager* manager) : ZELK_CsPointConverter<V>(manager)
{
    const double levels = itu_lab_levels<T>();
    a_range_ = ITU_LAB_RANGE[1];
    a_offset_ = ITU_LAB_OFFSET[1] * levels / (levels - 1);
    b_offset_ = ITU_LAB_OFFSET[2] * levels / (levels - 1);
}

template <class V, class T> void Cielab2itulabDEC<V, T>::convert(const V* in, V* out)
{
    out[0] = 0.01 * in[0];
    out[1] = in[1] / a_range_ + a_offset_;
    out[2] = 0.005 * in[2] + b_offset_;
}

template class Gray2rgbDEC<double>;
template class Rgb2grayDEC<double>;
template class Rgb2ycbcrDEC<double>;
template class Ycbcr2srgbDEC<double>;
template class Rgb2hslDEC<double>;
template class Hsl2rgbDEC<double>;
template class Rgb2cmyDEC<double>;
template class Rgb2cmykDEC<double>;
template class Cmyk2rgbDEC<double>;
template class Itulab2cielabDEC<double, unsigned char>;
template class Itulab2cielabDEC<double, unsigned short>;
template class Cielab2itulabDEC<double, unsigned char>;
template class Cielab2itulabDEC<double, unsigned short>;

}  // namespace zelk
