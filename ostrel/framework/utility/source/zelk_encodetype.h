// Encode types: how the lines of an image are coded, each one constant singleton compared by
// address. The library produces and reads only raw, vy_rle and vy_rlen; the others are named
// types only.
#pragma once

#include <cstdint>

#include "zelk_typename.h"

namespace zelk {

// Base class through which a header refers to a coding; two pointers name the same coding exactly
// when they are equal, so the objects should be reached through instance().
class ZELK_EncodeType {
public:
    // A copy would have another address and fail every comparison, even with the same name and id.
    ZELK_EncodeType(const ZELK_EncodeType&) = delete;
    ZELK_EncodeType& operator=(const ZELK_EncodeType&) = delete;
    virtual ~ZELK_EncodeType() = default;
    virtual const char* name() const = 0;
    // The ids below are all different. 0 belongs to raw, so a zero id is a real coding and not a
    // missing one; unknown has -1.
    virtual std::int32_t id() const = 0;

    static bool is_raw(const ZELK_EncodeType* type);

protected:
    // Being constexpr, it allows the singletons to be built at compile time, which their constinit
    // definition demands.
    constexpr ZELK_EncodeType() = default;
};

// Self is the deriving class, so each class gets its own base and thus its own singleton:
// ZELK_EncodeType_mh has name "mh" and id 100 and shares its address with no other type.
template <class Self, ZELK_TypeName Name, std::int32_t Id>
class ZELK_EncodeTypeOf : public ZELK_EncodeType {
public:
    // The object has static storage duration, so a caller may keep the pointer and must not delete
    // it.
    static const Self* instance() { return &singleton; }

    const char* name() const override { return Name.text; }
    std::int32_t id() const override { return Id; }

private:
    // Only declared here, because Self is still incomplete while its base class is instantiated.
    static const Self singleton;
};

// Instantiated on use, when Self is complete. constinit rejects any run-time construction, so
// other static initializers can rely on the object; as a template member it may be defined in a
// header that many files include.
template <class Self, ZELK_TypeName Name, std::int32_t Id>
constinit const Self ZELK_EncodeTypeOf<Self, Name, Id>::singleton{};

// clang-format off
class ZELK_EncodeType_raw final : public ZELK_EncodeTypeOf<ZELK_EncodeType_raw, "raw", 0> {};
class ZELK_EncodeType_mh final : public ZELK_EncodeTypeOf<ZELK_EncodeType_mh, "mh", 100> {};
class ZELK_EncodeType_mr final : public ZELK_EncodeTypeOf<ZELK_EncodeType_mr, "mr", 120> {};
class ZELK_EncodeType_mmr final : public ZELK_EncodeTypeOf<ZELK_EncodeType_mmr, "mmr", 140> {};
class ZELK_EncodeType_pack_bits final
    : public ZELK_EncodeTypeOf<ZELK_EncodeType_pack_bits, "pack_bits", 200> {};
class ZELK_EncodeType_byte_encode final
    : public ZELK_EncodeTypeOf<ZELK_EncodeType_byte_encode, "byte_encode", 220> {};
class ZELK_EncodeType_win_rle8 final
    : public ZELK_EncodeTypeOf<ZELK_EncodeType_win_rle8, "win_rle8", 300> {};
class ZELK_EncodeType_win_rle4 final
    : public ZELK_EncodeTypeOf<ZELK_EncodeType_win_rle4, "win_rle4", 310> {};
class ZELK_EncodeType_vy_rle final : public ZELK_EncodeTypeOf<ZELK_EncodeType_vy_rle, "vy_rle", 320> {};
// A type apart from vy_rle: a comparison with the vy_rle singleton fails for it.
class ZELK_EncodeType_vy_rle_be final
    : public ZELK_EncodeTypeOf<ZELK_EncodeType_vy_rle_be, "vy_rle_be", 322> {};
class ZELK_EncodeType_vy_rlc final : public ZELK_EncodeTypeOf<ZELK_EncodeType_vy_rlc, "vy_rlc", 330> {};
class ZELK_EncodeType_vy_rlc_be final
    : public ZELK_EncodeTypeOf<ZELK_EncodeType_vy_rlc_be, "vy_rlc_be", 332> {};
class ZELK_EncodeType_vy_rlen final
    : public ZELK_EncodeTypeOf<ZELK_EncodeType_vy_rlen, "vy_rlen", 340> {};
class ZELK_EncodeType_vy_rlen_be final
    : public ZELK_EncodeTypeOf<ZELK_EncodeType_vy_rlen_be, "vy_rlen_be", 342> {};
class ZELK_EncodeType_lzw final : public ZELK_EncodeTypeOf<ZELK_EncodeType_lzw, "lzw", 400> {};
class ZELK_EncodeType_flate final : public ZELK_EncodeTypeOf<ZELK_EncodeType_flate, "flate", 420> {};
class ZELK_EncodeType_jbig final : public ZELK_EncodeTypeOf<ZELK_EncodeType_jbig, "jbig", 1000> {};
class ZELK_EncodeType_jbig2 final : public ZELK_EncodeTypeOf<ZELK_EncodeType_jbig2, "jbig2", 1020> {};
class ZELK_EncodeType_jbigcolor final
    : public ZELK_EncodeTypeOf<ZELK_EncodeType_jbigcolor, "jbigcolor", 1040> {};
class ZELK_EncodeType_jpeg final : public ZELK_EncodeTypeOf<ZELK_EncodeType_jpeg, "jpeg", 2000> {};
class ZELK_EncodeType_jpeg2000 final
    : public ZELK_EncodeTypeOf<ZELK_EncodeType_jpeg2000, "jpeg2000", 2020> {};
class ZELK_EncodeType_vy_mrcs final
    : public ZELK_EncodeTypeOf<ZELK_EncodeType_vy_mrcs, "vy_mrcs", 8000> {};
class ZELK_EncodeType_vy_mrct final
    : public ZELK_EncodeTypeOf<ZELK_EncodeType_vy_mrct, "vy_mrct", 8020> {};
class ZELK_EncodeType_ascii85 final
    : public ZELK_EncodeTypeOf<ZELK_EncodeType_ascii85, "ascii85", 10000> {};
class ZELK_EncodeType_asciihex final
    : public ZELK_EncodeTypeOf<ZELK_EncodeType_asciihex, "asciihex", 10020> {};
class ZELK_EncodeType_base64 final
    : public ZELK_EncodeTypeOf<ZELK_EncodeType_base64, "base64", 10040> {};
// A real object and not null, so ZELK_Header::encode_type() stores it, whereas it refuses a null
// pointer.
class ZELK_EncodeType_unknown final
    : public ZELK_EncodeTypeOf<ZELK_EncodeType_unknown, "unknown", -1> {};
// clang-format on

}  // namespace zelk
