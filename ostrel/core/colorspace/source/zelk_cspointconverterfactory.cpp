/*
 * Selects a double converter by running the colour type through a chain of predicates, one chain
 * for each direction, and creating the class of the first match. Both chains cover the same eleven
 * types, so a new type needs a branch in each to convert both ways. Multi-stage converters hold
 * their stages as members, so one create builds the whole path.
 */
#include "zelk_cspointconverterfactory.h"

#include "zelk_csfromxyz.h"
#include "zelk_cstoxyz.h"
#include "zelk_memory.h"

namespace zelk {

template <class T>
ZELK_CsPointConverter<double>*
ZELK_CsPointConverterFactory<T>::create_to_xyz(const ZELK_ColorType* type) const
{
    ZELK_Manager* m = manager();
    if (ZELK_ColorType::is_gray(type))
        return create<Gray2xyz<double>>(m);
    if (ZELK_ColorType::is_gray_reverse(type))
        return create<Grayrev2xyz<double>>(m);
    if (ZELK_ColorType::is_s_rgb(type))
        return create<Srgb2xyz<double>>(m);
    if (ZELK_ColorType::is_adobe_rgb(type))
        return create<Adobergb2xyz<double>>(m);
    if (ZELK_ColorType::is_ycbcr(type))
        return create<Ycbcr2xyz<double>>(m);
    if (ZELK_ColorType::is_lstar(type))
        return create<Lstar2xyz<double>>(m);
    if (ZELK_ColorType::is_icc_lab(type))
        return create<Icclab2xyz<double>>(m);
    // The only branch that depends on T: the zero point of a is 0.5 x 256 / 255 = 0.50196 at 8
    // bits but about 0.500008 at 16, so the wrong depth would tint neutral colours.
    if (ZELK_ColorType::is_itu_lab(type))
        return create<Itulab2xyz<double, T>>(m);
    if (ZELK_ColorType::is_hsl(type))
        return create<Hsl2xyz<double>>(m);
    if (ZELK_ColorType::is_cmy(type))
        return create<Cmy2xyz<double>>(m);
    if (ZELK_ColorType::is_cmyk(type))
        return create<Cmyk2xyz<double>>(m);
    return nullptr;
}

template <class T>
ZELK_CsPointConverter<double>*
ZELK_CsPointConverterFactory<T>::create_from_xyz(const ZELK_ColorType* type) const
{
    ZELK_Manager* m = manager();
    if (ZELK_ColorType::is_gray(type))
        return create<Xyz2gray<double>>(m);
    if (ZELK_ColorType::is_gray_reverse(type))
        return create<Xyz2grayrev<double>>(m);
    if (ZELK_ColorType::is_s_rgb(type))
        return create<Xyz2srgb<double>>(m);
    if (ZELK_ColorType::is_adobe_rgb(type))
        return create<Xyz2adobergb<double>>(m);
    if (ZELK_ColorType::is_ycbcr(type))
        return create<Xyz2ycbcr<double>>(m);
    // Reads Y alone; X and Z are ignored.
    if (ZELK_ColorType::is_lstar(type))
        return create<Xyz2lstar<double>>(m);
    if (ZELK_ColorType::is_icc_lab(type))
        return create<Xyz2icclab<double>>(m);
    if (ZELK_ColorType::is_itu_lab(type))
        return create<Xyz2itulab<double, T>>(m);
    if (ZELK_ColorType::is_hsl(type))
        return create<Xyz2hsl<double>>(m);
    if (ZELK_ColorType::is_cmy(type))
        return create<Xyz2cmy<double>>(m);
    // Writes four values, so the caller's output needs room for K.
    if (ZELK_ColorType::is_cmyk(type))
        return create<Xyz2cmyk<double>>(m);
    return nullptr;
}

// The members are defined in this source file, so another sample type needs its own instantiation
// here to link.
template class ZELK_CsPointConverterFactory<unsigned char>;
template class ZELK_CsPointConverterFactory<unsigned short>;

}  // namespace zelk
