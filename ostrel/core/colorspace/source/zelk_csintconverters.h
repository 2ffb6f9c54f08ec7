// Integer point converters: samples 0..max of an unsigned char or unsigned short image, all sums
// in int.
//   Gray2grayrevINT   out = max - in
//   Rgb2cmyINT        out_i = max - in_i, three channels
//   Rgb2cmykINT       K = min(max - R, max - G, max - B); C, M, Y = (max - R, G, B) - K, all 0
//                     when K is max; K is the fourth output
//   Cmyk2rgbINT       R = max - min(max, C + K), and so on (no wrap above max)
//   Rgb2hslINT, Hsl2rgbINT
//                     each sample / max, the double converter, each result x max clamped to
//                     [0, max] and rounded half up
#pragma once

#include <algorithm>

#include "zelk_csdecconverters.h"
#include "zelk_cspointconverter.h"
#include "zelk_numeric.h"

namespace zelk {

template <class T> class Gray2grayrevINT : public ZELK_CsPointConverter<T> {
public:
    using ZELK_CsPointConverter<T>::ZELK_CsPointConverter;
    void convert(const T* in, T* out) override
    {
        const int max = this->max();
        out[0] = static_cast<T>(max - in[0]);
    }
};

template <class T> class Rgb2cmyINT : public ZELK_CsPointConverter<T> {
public:
    using ZELK_CsPointConverter<T>::ZELK_CsPointConverter;
    void convert(const T* in, T* out) override
    {
        const int max = this->max();
        for (int i = 0; i < 3; ++i)
            out[i] = static_cast<T>(max - in[i]);
    }
};

template <class T> class Rgb2cmykINT : public ZELK_CsPointConverter<T> {
public:
    using ZELK_CsPointConverter<T>::ZELK_CsPointConverter;
    void convert(const T* in, T* out) override
    {
        const int max = this->max();
        const int c = max - in[0];
        const int m = max - in[1];
        const int y = max - in[2];
        const int k = std::min(std::min(c, m), y);
        if (k == max) {
            out[0] = out[1] = out[2] = T{0};
        } else {
            out[0] = static_cast<T>(c - k);
            out[1] = static_cast<T>(m - k);
            out[2] = static_cast<T>(y - k);
        }
        out[3] = static_cast<T>(k);
    }
};

template <class T> class Cmyk2rgbINT : public ZELK_CsPointConverter<T> {
public:
    using ZELK_CsPointConverter<T>::ZELK_CsPointConverter;
    void convert(const T* in, T* out) override
    {
        const int max = this->max();
        const int k = in[3];
        for (int i = 0; i < 3; ++i)
            out[i] = static_cast<T>(max - std::min(max, in[i] + k));
    }
};

// The shared body of the two integer HSL converters: Dec is the double converter.
template <class T, class Dec> class ZELK_CsScaledINT : public ZELK_CsPointConverter<T> {
public:
    explicit ZELK_CsScaledINT(ZELK_Manager* manager)
        : ZELK_CsPointConverter<T>(manager), dec_(manager)
    {
    }
    void convert(const T* in, T* out) override
    {
        const double max = this->max();
        double v[3];
        for (int i = 0; i < 3; ++i)
            v[i] = static_cast<double>(in[i]) / max;
        double r[3];
        dec_.convert(v, r);
        for (int i = 0; i < 3; ++i)
            out[i] = saturate_cast<T>(r[i] * max, this->max(), T{0});
    }

private:
    Dec dec_;
};

template <class T, class V> class Rgb2hslINT : public ZELK_CsScaledINT<T, Rgb2hslDEC<V>> {
public:
    using ZELK_CsScaledINT<T, Rgb2hslDEC<V>>::ZELK_CsScaledINT;
};

template <class T, class V> class Hsl2rgbINT : public ZELK_CsScaledINT<T, Hsl2rgbDEC<V>> {
public:
    using ZELK_CsScaledINT<T, Hsl2rgbDEC<V>>::ZELK_CsScaledINT;
};

}  // namespace zelk
