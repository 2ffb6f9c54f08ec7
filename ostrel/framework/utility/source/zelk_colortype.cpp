/*
 * Tells colour types apart by comparing a pointer with the address of each class's one singleton.
 * The pointer is not dereferenced, so null gives false everywhere. ZELK_ColorType_none and
 * ZELK_ColorType_unknown match none of these tests, so a false answer does not imply some other
 * known type.
 */
#include "zelk_colortype.h"

namespace zelk {

bool ZELK_ColorType::is_gray(const ZELK_ColorType* type)
{
    return type == ZELK_ColorType_gray::instance();
}

// gray and gray_reverse both stand for one channel, so the channel count cannot separate them;
// is_gray is false for a gray_reverse image.
bool ZELK_ColorType::is_gray_reverse(const ZELK_ColorType* type)
{
    return type == ZELK_ColorType_gray_reverse::instance();
}

bool ZELK_ColorType::is_lstar(const ZELK_ColorType* type)
{
    return type == ZELK_ColorType_lstar::instance();
}

bool ZELK_ColorType::is_s_rgb(const ZELK_ColorType* type)
{
    return type == ZELK_ColorType_s_rgb::instance();
}

bool ZELK_ColorType::is_adobe_rgb(const ZELK_ColorType* type)
{
    return type == ZELK_ColorType_adobe_rgb::instance();
}

bool ZELK_ColorType::is_ycbcr(const ZELK_ColorType* type)
{
    return type == ZELK_ColorType_ycbcr::instance();
}

bool ZELK_ColorType::is_hsl(const ZELK_ColorType* type)
{
    return type == ZELK_ColorType_hsl::instance();
}

// Covers icc_lab alone: itu_lab, also of three channels, has its own singleton and its own test.
bool ZELK_ColorType::is_icc_lab(const ZELK_ColorType* type)
{
    return type == ZELK_ColorType_icc_lab::instance();
}

bool ZELK_ColorType::is_itu_lab(const ZELK_ColorType* type)
{
    return type == ZELK_ColorType_itu_lab::instance();
}

bool ZELK_ColorType::is_xyz(const ZELK_ColorType* type)
{
    return type == ZELK_ColorType_xyz::instance();
}

bool ZELK_ColorType::is_cmy(const ZELK_ColorType* type)
{
    return type == ZELK_ColorType_cmy::instance();
}

bool ZELK_ColorType::is_cmyk(const ZELK_ColorType* type)
{
    return type == ZELK_ColorType_cmyk::instance();
}

}  // namespace zelk
