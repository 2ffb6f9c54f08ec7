// To-XYZ point converters: normalised values of a colour type (zelk_csdecconverters.h) to CIE
// XYZ relative to the D50 white (X 0.9643, Y 1, Z 0.8251). The RGB types linearise and apply a
// 3 x 3 matrix; the Lab types go through the inverse Lab function; the others reach sRGB first
// through their double converter. Formulas are in zelk_cstoxyz.cpp.
#pragma once

#include "zelk_csdecconverters.h"
#include "zelk_cspointconverter.h"

namespace zelk {

template <class V> class Srgb2xyz : public ZELK_CsPointConverter<V> {
public:
    using ZELK_CsPointConverter<V>::ZELK_CsPointConverter;
    void convert(const V* in, V* out) override;
};

template <class V> class Adobergb2xyz : public ZELK_CsPointConverter<V> {
public:
    using ZELK_CsPointConverter<V>::ZELK_CsPointConverter;
    void convert(const V* in, V* out) override;
};

template <class V> class Lstar2xyz : public ZELK_CsPointConverter<V> {
public:
    using ZELK_CsPointConverter<V>::ZELK_CsPointConverter;
    void convert(const V* in, V* out) override;
};

// Input L (0..100), a, b, not normalised.
template <class V> class Cielab2xyz : public ZELK_CsPointConverter<V> {
public:
    using ZELK_CsPointConverter<V>::ZELK_CsPointConverter;
    void convert(const V* in, V* out) override;
};

template <class V> class Icclab2xyz : public ZELK_CsPointConverter<V> {
public:
    explicit Icclab2xyz(ZELK_Manager* manager) : ZELK_CsPointConverter<V>(manager), lab_(manager) {}
    void convert(const V* in, V* out) override;

private:
    Cielab2xyz<V> lab_;
};

template <class V, class T> class Itulab2xyz : public ZELK_CsPointConverter<V> {
public:
    explicit Itulab2xyz(ZELK_Manager* manager)
        : ZELK_CsPointConverter<V>(manager), itu_(manager), lab_(manager)
    {
    }
    void convert(const V* in, V* out) override;

private:
    Itulab2cielabDEC<V, T> itu_;
    Cielab2xyz<V> lab_;
};

// A first stage to sRGB, then Srgb2xyz.
template <class V, class First> class ZELK_CsViaSrgb2xyz : public ZELK_CsPointConverter<V> {
public:
    explicit ZELK_CsViaSrgb2xyz(ZELK_Manager* manager)
        : ZELK_CsPointConverter<V>(manager), first_(manager), srgb_(manager)
    {
    }
    void convert(const V* in, V* out) override
    {
        V rgb[3];
        first_.convert(in, rgb);
        srgb_.convert(rgb, out);
    }

private:
    First first_;
    Srgb2xyz<V> srgb_;
};

template <class V> class Gray2xyz : public ZELK_CsViaSrgb2xyz<V, Gray2rgbDEC<V>> {
public:
    using ZELK_CsViaSrgb2xyz<V, Gray2rgbDEC<V>>::ZELK_CsViaSrgb2xyz;
};

template <class V> class Ycbcr2xyz : public ZELK_CsViaSrgb2xyz<V, Ycbcr2srgbDEC<V>> {
public:
    using ZELK_CsViaSrgb2xyz<V, Ycbcr2srgbDEC<V>>::ZELK_CsViaSrgb2xyz;
};

template <class V> class Hsl2xyz : public ZELK_CsViaSrgb2xyz<V, Hsl2rgbDEC<V>> {
public:
    using ZELK_CsViaSrgb2xyz<V, Hsl2rgbDEC<V>>::ZELK_CsViaSrgb2xyz;
};

// cmy to RGB is 1 - v per channel, the same as RGB to cmy.
template <class V> class Cmy2xyz : public ZELK_CsViaSrgb2xyz<V, Rgb2cmyDEC<V>> {
public:
    using ZELK_CsViaSrgb2xyz<V, Rgb2cmyDEC<V>>::ZELK_CsViaSrgb2xyz;
};

template <class V> class Cmyk2xyz : public ZELK_CsViaSrgb2xyz<V, Cmyk2rgbDEC<V>> {
public:
    using ZELK_CsViaSrgb2xyz<V, Cmyk2rgbDEC<V>>::ZELK_CsViaSrgb2xyz;
};

// 1 - v, then Gray2xyz.
template <class V> class Grayrev2xyz : public ZELK_CsPointConverter<V> {
public:
    explicit Grayrev2xyz(ZELK_Manager* manager) : ZELK_CsPointConverter<V>(manager), gray_(manager)
    {
    }
    void convert(const V* in, V* out) override
    {
        const V v = 1 - in[0];
        gray_.convert(&v, out);
    }

private:
    Gray2xyz<V> gray_;
};

}  // namespace zelk
