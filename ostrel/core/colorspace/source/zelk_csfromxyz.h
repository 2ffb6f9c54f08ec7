// From-XYZ point converters: CIE XYZ (D50) to the normalised values of a colour type
// (zelk_csdecconverters.h). The RGB types apply a 3 x 3 matrix and encode; the Lab types use
// the Lab function; the others go through sRGB and then their double converter. Formulas are
// in zelk_csfromxyz.cpp.
#pragma once

#include "zelk_csdecconverters.h"
#include "zelk_cspointconverter.h"

namespace zelk {

template <class V> class Xyz2srgb : public ZELK_CsPointConverter<V> {
public:
    explicit Xyz2srgb(ZELK_Manager* manager);
    void convert(const V* in, V* out) override;

private:
    V exponent_;  // 1 / 2.4
};

template <class V> class Xyz2adobergb : public ZELK_CsPointConverter<V> {
public:
    explicit Xyz2adobergb(ZELK_Manager* manager);
    void convert(const V* in, V* out) override;

private:
    V exponent_;  // 1 / 2.2
};

template <class V> class Xyz2lstar : public ZELK_CsPointConverter<V> {
public:
    explicit Xyz2lstar(ZELK_Manager* manager);
    void convert(const V* in, V* out) override;

private:
    V third_;
};

// Output L (0..100), a, b, not normalised.
template <class V> class Xyz2cielab : public ZELK_CsPointConverter<V> {
public:
    explicit Xyz2cielab(ZELK_Manager* manager);
    void convert(const V* in, V* out) override;

private:
    V third_;
};

template <class V> class Xyz2icclab : public ZELK_CsPointConverter<V> {
public:
    explicit Xyz2icclab(ZELK_Manager* manager);
    void convert(const V* in, V* out) override;

private:
    Xyz2cielab<V> lab_;
    V offset_;  // 128 / 255
};

template <class V, class T> class Xyz2itulab : public ZELK_CsPointConverter<V> {
public:
    explicit Xyz2itulab(ZELK_Manager* manager)
        : ZELK_CsPointConverter<V>(manager), lab_(manager), itu_(manager)
    {
    }
    void convert(const V* in, V* out) override
    {
        V lab[3];
        lab_.convert(in, lab);
        itu_.convert(lab, out);
    }

private:
    Xyz2cielab<V> lab_;
    Cielab2itulabDEC<V, T> itu_;
};

// First a converter from XYZ (Xyz2srgb by default), then Last on its result.
template <class V, class Last, class First = Xyz2srgb<V>>
class ZELK_CsXyzThen : public ZELK_CsPointConverter<V> {
public:
    explicit ZELK_CsXyzThen(ZELK_Manager* manager)
        : ZELK_CsPointConverter<V>(manager), first_(manager), last_(manager)
    {
    }
    void convert(const V* in, V* out) override
    {
        V mid[3];
        first_.convert(in, mid);
        last_.convert(mid, out);
    }

private:
    First first_;
    Last last_;
};

template <class V> class Xyz2gray : public ZELK_CsXyzThen<V, Rgb2grayDEC<V>> {
public:
    using ZELK_CsXyzThen<V, Rgb2grayDEC<V>>::ZELK_CsXyzThen;
};

template <class V> class Xyz2ycbcr : public ZELK_CsXyzThen<V, Rgb2ycbcrDEC<V>> {
public:
    using ZELK_CsXyzThen<V, Rgb2ycbcrDEC<V>>::ZELK_CsXyzThen;
};

template <class V> class Xyz2hsl : public ZELK_CsXyzThen<V, Rgb2hslDEC<V>> {
public:
    using ZELK_CsXyzThen<V, Rgb2hslDEC<V>>::ZELK_CsXyzThen;
};

template <class V> class Xyz2cmy : public ZELK_CsXyzThen<V, Rgb2cmyDEC<V>> {
public:
    using ZELK_CsXyzThen<V, Rgb2cmyDEC<V>>::ZELK_CsXyzThen;
};

template <class V> class Xyz2cmyk : public ZELK_CsXyzThen<V, Rgb2cmykDEC<V>> {
public:
    using ZELK_CsXyzThen<V, Rgb2cmykDEC<V>>::ZELK_CsXyzThen;
};

// Xyz2gray, then 1 - v.
template <class V> class Xyz2grayrev : public ZELK_CsPointConverter<V> {
public:
    explicit Xyz2grayrev(ZELK_Manager* manager) : ZELK_CsPointConverter<V>(manager), gray_(manager)
    {
    }
    void convert(const V* in, V* out) override
    {
        V v;
        gray_.convert(in, &v);
        out[0] = 1 - v;
    }

private:
    Xyz2gray<V> gray_;
};

}  // namespace zelk
