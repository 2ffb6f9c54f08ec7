// Xyz2srgb: the inverse D50 sRGB matrix, each value clamped to [0, 1], then c <= 0.00304 gives
// 12.92 c, else 1.055 c^(1/2.4) - 0.055, and a result above 1 becomes 1.
// Xyz2adobergb: the inverse D50 Adobe RGB matrix; c <= 0 gives 0, else c^(1/2.2) clamped to
// [0, 1].
// Xyz2lstar: (116 f(Y) - 16) x 0.01.
// Xyz2cielab: L = 116 f(Y) - 16, a = 500 (f(X / 0.9643) - f(Y)), b = 200 (f(Y) - f(Z / 0.8251)),
// the divisions by the white point taken as products with their reciprocals.
// Xyz2icclab: Xyz2cielab, then L / 100 and a / 255 + 128/255, b / 255 + 128/255.
#include "zelk_csfromxyz.h"

#include <cmath>

#include "zelk_cielab.h"
#include "zelk_numeric.h"

namespace zelk {

template <class V>
Xyz2srgb<V>::Xyz2srgb(ZELK_Manager* manager)
    : ZELK_CsPointConverter<V>(manager), exponent_(1.0 / 2.4)
{
}

template <class V> void Xyz2srgb<V>::convert(const V* in, V* out)
{
    const V x = in[0];
    const V y = in[1];
    const V z = in[2];
    V lin[3];
    lin[0] = clamp(3.133602571 * x - 1.616821401 * y - 0.490742404 * z, 1.0, 0.0);
    lin[1] = clamp(-0.978650316 * x + 1.916061004 * y + 0.033512902 * z, 1.0, 0.0);
    lin[2] = clamp(0.072076558 * x - 0.229065545 * y + 1.405359497 * z, 1.0, 0.0);
    for (int i = 0; i < 3; ++i) {
        const V c = lin[i];
        V v = c <= 0.00304 ? 12.92 * c : 1.055 * std::pow(c, exponent_) - 0.055;
        if (v > 1)
            v = 1;
        out[i] = v;
    }
}

template <class V>
Xyz2adobergb<V>::Xyz2adobergb(ZELK_Manager* manager)
    : ZELK_CsPointConverter<V>(manager), exponent_(1.0 / 2.2)
{
}

template <class V> void Xyz2adobergb<V>::convert(const V* in, V* out)
{
    const V x = in[0];
    const V y = in[1];
    const V z = in[2];
    V lin[3];
    lin[0] = 1.962711 * x - 0.610757 * y - 0.34144 * z;
    lin[1] = -0.97876 * x + 1.916094 * y + 0.033486 * z;
    lin[2] = 0.028651 * x - 0.14072 * y + 1.349206 * z;
    for (int i = 0; i < 3; ++i) {
        const V c = lin[i];
        out[i] = c <= 0 ? V{0} : clamp(std::pow(c, exponent_), 1.0, 0.0);
    }
}

template <class V>
Xyz2lstar<V>::Xyz2lstar(ZELK_Manager* manager)
    : ZELK_CsPointConverter<V>(manager), third_(1.0 / 3.0)
{
}

template <class V> void Xyz2lstar<V>::convert(const V* in, V* out)
{
    out[0] = (116 * cielab::f(in[1], third_) - 16) * 0.01;
}

template <class V>
Xyz2cielab<V>::Xyz2cielab(ZELK_Manager* manager)
    : ZELK_CsPointConverter<V>(manager), third_(1.0 / 3.0)
{
}

template <class V> void Xyz2cielab<V>::convert(const V* in, V* out)
{
    const V fx = cielab::f(in[0] * 1.0370216737529814, third_);
    const V fy = cielab::f(in[1], third_);
    const V fz = cielab::f(in[2] * 1.21197430614471, third_);
    out[0] = 116 * fy - 16;
    out[1] = 500 * (fx - fy);
    out[2] = 200 * (fy - fz);
}

template <class V>
Xyz2icclab<V>::Xyz2icclab(ZELK_Manager* manager)
    : ZELK_CsPointConverter<V>(manager), lab_(manager), offset_(128.0 / 255.0)
{
}

template <class V> void Xyz2icclab<V>::convert(const V* in, V* out)
{
    V lab[3];
    lab_.convert(in, lab);
    out[0] = 0.01 * lab[0];
    out[1] = lab[1] / 255 + offset_;
    out[2] = lab[2] / 255 + offset_;
}

template class Xyz2srgb<double>;
template class Xyz2adobergb<double>;
template class Xyz2lstar<double>;
template class Xyz2cielab<double>;
template class Xyz2icclab<double>;

}  // namespace zelk
