// Double point converters between colour types other than XYZ, on normalised values (sample /
// max). What the channels of each colour type mean, in order:
//   gray          sRGB-encoded grey level, 0 black .. 1 white     gray_reverse  1 - grey level
//   lstar         L* / 100                                         xyz           X, Y, Z (D50)
//   s_rgb         R, G, B sRGB-encoded      adobe_rgb  R, G, B encoded with gamma 2.2
//   ycbcr         Y, Cb + 0.5, Cr + 0.5 (full range)              hsl  hue / 360, S, L
//   icc_lab       L / 100, (a + 128) / 255, (b + 128) / 255
//   itu_lab       L / 100, a / 170 + 0.5 p / (p - 1), b / 200 + 0.375 p / (p - 1), p = 2^bits
//   cmy           1 - R, 1 - G, 1 - B                              cmyk C, M, Y, K
//
// Formulas are evaluated left to right as written beside each class; "equal" and "is 0" tests
// on doubles use the absolute tolerance 2^-52. Rgb2hslDEC and Hsl2rgbDEC are described in
// zelk_csdecconverters.cpp.
#pragma once

#include "zelk_cspointconverter.h"

namespace zelk {

// R = G = B = v.
template <class V> class Gray2rgbDEC : public ZELK_CsPointConverter<V> {
public:
    using ZELK_CsPointConverter<V>::ZELK_CsPointConverter;
    void convert(const V* in, V* out) override;
};

// v = 0.298992944 R + 0.587015974 G + 0.113991082 B, clamped to [0, 1].
template <class V> class Rgb2grayDEC : public ZELK_CsPointConverter<V> {
public:
    using ZELK_CsPointConverter<V>::ZELK_CsPointConverter;
    void convert(const V* in, V* out) override;
};

// The luma row, and the chroma rows plus 0.5; each clamped to [0, 1].
template <class V> class Rgb2ycbcrDEC : public ZELK_CsPointConverter<V> {
public:
    using ZELK_CsPointConverter<V>::ZELK_CsPointConverter;
    void convert(const V* in, V* out) override;
};

// cb = Cb - 0.5, cr = Cr - 0.5: R = Y + 1.402 cr, G = Y - 0.3441 cb - 0.7141 cr,
// B = Y + 1.772 cb; each clamped to [0, 1].
template <class V> class Ycbcr2srgbDEC : public ZELK_CsPointConverter<V> {
public:
    using ZELK_CsPointConverter<V>::ZELK_CsPointConverter;
    void convert(const V* in, V* out) override;
};

template <class V> class Rgb2hslDEC : public ZELK_CsPointConverter<V> {
public:
    using ZELK_CsPointConverter<V>::ZELK_CsPointConverter;
    void convert(const V* in, V* out) override;
};

template <class V> class Hsl2rgbDEC : public ZELK_CsPointConverter<V> {
public:
    using ZELK_CsPointConverter<V>::ZELK_CsPointConverter;
    void convert(const V* in, V* out) override;
};

// out_i = 1 - in_i.
template <class V> class Rgb2cmyDEC : public ZELK_CsPointConverter<V> {
public:
    using ZELK_CsPointConverter<V>::ZELK_CsPointConverter;
    void convert(const V* in, V* out) override;
};

// K = min(1 - R, 1 - G, 1 - B); C, M, Y = (1 - R, G, B) - K, all 0 when K is 1; K fourth.
template <class V> class Rgb2cmykDEC : public ZELK_CsPointConverter<V> {
public:
    using ZELK_CsPointConverter<V>::ZELK_CsPointConverter;
    void convert(const V* in, V* out) override;
};

// R = 1 - min(1, C + K), and so on.
template <class V> class Cmyk2rgbDEC : public ZELK_CsPointConverter<V> {
public:
    using ZELK_CsPointConverter<V>::ZELK_CsPointConverter;
    void convert(const V* in, V* out) override;
};

// ITU Lab of T's depth (8 bits for unsigned char, 16 for unsigned short) to CIE L, a, b:
// each channel range_i q_i - range_i offset_i p / (p - 1), ranges 100, 170, 200 and offsets
// 0, 0.5, 0.375.
template <class V, class T> class Itulab2cielabDEC : public ZELK_CsPointConverter<V> {
public:
    explicit Itulab2cielabDEC(ZELK_Manager* manager);
    void convert(const V* in, V* out) override;

private:
    V range_[3];
    V shift_[3];
};

// CIE L, a, b to ITU Lab: q1 = 0.01 L, q2 = a / 170 + 0.5 p / (p - 1),
// q3 = 0.005 b + 0.375 p / (p - 1).
template <class V, class T> class Cielab2itulabDEC : public ZELK_CsPointConverter<V> {
public:
    explicit Cielab2itulabDEC(ZELK_Manager* manager);
    void convert(const V* in, V* out) override;

private:
    V a_range_;
    V a_offset_;
    V b_offset_;
};

}  // namespace zelk
