// Colour types: what the channels of an image mean. Each type is one constant singleton, compared
// by address; a header points at one. none and unknown stand for no count of their own and
// accept any channel count but 0; every other type accepts exactly its own count.
#pragma once

#include <cstdint>

#include "zelk_typename.h"

namespace zelk {

class ZELK_ColorType {
public:
    ZELK_ColorType(const ZELK_ColorType&) = delete;
    ZELK_ColorType& operator=(const ZELK_ColorType&) = delete;
    virtual ~ZELK_ColorType() = default;
    // The channel count the type stands for (0 for none and unknown).
    virtual std::uint16_t channels() const = 0;
    virtual bool accepts(std::uint16_t channels) const = 0;
    virtual const char* name() const = 0;
    virtual std::int32_t id() const = 0;

    static bool is_gray(const ZELK_ColorType* type);
    static bool is_gray_reverse(const ZELK_ColorType* type);
    static bool is_lstar(const ZELK_ColorType* type);
    static bool is_s_rgb(const ZELK_ColorType* type);
    static bool is_adobe_rgb(const ZELK_ColorType* type);
    static bool is_ycbcr(const ZELK_ColorType* type);
    static bool is_hsl(const ZELK_ColorType* type);
    static bool is_icc_lab(const ZELK_ColorType* type);
    static bool is_itu_lab(const ZELK_ColorType* type);
    static bool is_xyz(const ZELK_ColorType* type);
    static bool is_cmy(const ZELK_ColorType* type);
    static bool is_cmyk(const ZELK_ColorType* type);

protected:
    constexpr ZELK_ColorType() = default;
};

// The shared body of the colour types: Channels is the count the type stands for, 0 meaning
// that it accepts any count but 0.
template <class Self, ZELK_TypeName Name, std::int32_t Id, std::uint16_t Channels>
class ZELK_ColorTypeOf : public ZELK_ColorType {
public:
    static const Self* instance() { return &singleton; }

    std::uint16_t channels() const override { return Channels; }
    bool accepts(std::uint16_t channels) const override
    {
        return Channels == 0 ? channels != 0 : channels == Channels;
    }
    const char* name() const override { return Name.text; }
    std::int32_t id() const override { return Id; }

private:
    static const Self singleton;
};

template <class Self, ZELK_TypeName Name, std::int32_t Id, std::uint16_t Channels>
constinit const Self ZELK_ColorTypeOf<Self, Name, Id, Channels>::singleton{};

// clang-format off
class ZELK_ColorType_none final : public ZELK_ColorTypeOf<ZELK_ColorType_none, "none", 0, 0> {};
class ZELK_ColorType_gray final : public ZELK_ColorTypeOf<ZELK_ColorType_gray, "gray", 100, 1> {};
class ZELK_ColorType_gray_reverse final
    : public ZELK_ColorTypeOf<ZELK_ColorType_gray_reverse, "gray_reverse", 102, 1> {};
class ZELK_ColorType_lstar final : public ZELK_ColorTypeOf<ZELK_ColorType_lstar, "lstar", 110, 1> {};
class ZELK_ColorType_s_rgb final : public ZELK_ColorTypeOf<ZELK_ColorType_s_rgb, "s_rgb", 220, 3> {};
class ZELK_ColorType_adobe_rgb final
    : public ZELK_ColorTypeOf<ZELK_ColorType_adobe_rgb, "adobe_rgb", 240, 3> {};
class ZELK_ColorType_ycbcr final : public ZELK_ColorTypeOf<ZELK_ColorType_ycbcr, "ycbcr", 300, 3> {};
class ZELK_ColorType_hsl final : public ZELK_ColorTypeOf<ZELK_ColorType_hsl, "hsl", 400, 3> {};
class ZELK_ColorType_icc_lab final
    : public ZELK_ColorTypeOf<ZELK_ColorType_icc_lab, "icc_lab", 520, 3> {};
class ZELK_ColorType_itu_lab final
    : public ZELK_ColorTypeOf<ZELK_ColorType_itu_lab, "itu_lab", 540, 3> {};
class ZELK_ColorType_cmy final : public ZELK_ColorTypeOf<ZELK_ColorType_cmy, "cmy", 600, 3> {};
class ZELK_ColorType_xyz final : public ZELK_ColorTypeOf<ZELK_ColorType_xyz, "xyz", 1000, 3> {};
class ZELK_ColorType_cmyk final : public ZELK_ColorTypeOf<ZELK_ColorType_cmyk, "cmyk", 2000, 4> {};
class ZELK_ColorType_unknown final
    : public ZELK_ColorTypeOf<ZELK_ColorType_unknown, "unknown", -1, 0> {};
// clang-format on

}  // namespace zelk
