// Srgb2xyz: each channel c <= 0.0392768 gives c / 12.92, else ((c + 0.055) / 1.055)^2.4, and a
// result above 1 becomes 1; then the D50 sRGB matrix, X, Y and Z each clamped to [0, 1].
// Adobergb2xyz: each channel above 0 becomes c^2.2, then the D50 Adobe RGB matrix, unclamped.
// Lstar2xyz: ty = (100 v + 16) / 116, Y = finv(ty), X = 0.9643 Y, Z = 0.8251 Y.
// Cielab2xyz: ty = (L + 16) / 116, tx = ty + 0.002 a, tz = ty - 0.005 b;
// X = 0.9643 finv(tx), Y = finv(ty), Z = 0.8251 finv(tz).
// Icclab2xyz: L = 100 q1, a = 255 q2 - 128, b = 255 q3 - 128, then Cielab2xyz.
#include "zelk_cstoxyz.h"

#include <cmath>

#include "zelk_cielab.h"
#include "zelk_numeric.h"

namespace zelk {

template <class V> void Srgb2xyz<V>::convert(const V* in, V* out)
{
    V lin[3];
    for (int i = 0; i < 3; ++i) {
        const V c = in[i];
        V v = c <= 0.0392768 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        if (v > 1)
            v = 1;
        lin[i] = v;
    }
    const V r = lin[0];
    const V g = lin[1];
    const V b = lin[2];
    out[0] = clamp(0.4361 * r + 0.3851 * g + 0.1431 * b, 1.0, 0.0);
    out[1] = clamp(0.2225 * r + 0.7169 * g + 0.0606 * b, 1.0, 0.0);
    out[2] = clamp(0.0139 * r + 0.0971 * g + 0.7141 * b, 1.0, 0.0);
}

template <class V> void Adobergb2xyz<V>::convert(const V* in, V* out)
{
    V lin[3];
    for (int i = 0; i < 3; ++i)
        lin[i] = in[i] > 0 ? std::pow(in[i], 2.2) : in[i];
    const V r = lin[0];
    const V g = lin[1];
    const V b = lin[2];
    out[0] = 0.6097 * r + 0.2053 * g + 0.1492 * b;
    out[1] = 0.3111 * r + 0.6257 * g + 0.0632 * b;
    out[2] = 0.0195 * r + 0.0609 * g + 0.7446 * b;
}

template <class V> void Lstar2xyz<V>::convert(const V* in, V* out)
{
    const V ty = (100 * in[0] + 16) / 116;
    const V y = cielab::finv(ty);
    out[0] = 0.9643 * y;
    out[1] = y;
    out[2] = 0.8251 * y;
}

template <class V> void Cielab2xyz<V>::convert(const V* in, V* out)
{
    const V ty = (in[0] + 16) / 116;
    const V tx = ty + 0.002 * in[1];
    const V tz = ty - 0.005 * in[2];
    out[0] = 0.9643 * cielab::finv(tx);
    out[1] = cielab::finv(ty);
    out[2] = 0.8251 * cielab::finv(tz);
}

template <class V> void Icclab2xyz<V>::convert(const V* in, V* out)
{
    const V lab[3] = {100 * in[0], 255 * in[1] - 128, 255 * in[2] - 128};
    lab_.convert(lab, out);
}

template <class V, class T> void Itulab2xyz<V, T>::convert(const V* in, V* out)
{
    V lab[3];
    itu_.convert(in, lab);
    lab_.convert(lab, out);
}

template class Srgb2xyz<double>;
template class Adobergb2xyz<double>;
template class Lstar2xyz<double>;
template class Cielab2xyz<double>;
template class Icclab2xyz<double>;
template class Itulab2xyz<double, unsigned char>;
template class Itulab2xyz<double, unsigned short>;

}  // namespace zelk
