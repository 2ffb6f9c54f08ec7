// Data types: how samples are read, each one constant singleton compared by address and reached
// through the four constant pointers ZELK_DataType::u_integer, s_integer, floating and unknown.
//   u_integer  1, 2, 4, 8, 16 or 32 bits
//   s_integer  8, 16 or 32 bits
//   floating   32 or 64 bits
//   unknown    any count of bits but 0
#pragma once

#include <cstdint>

namespace zelk {

class ZELK_DataType {
public:
    ZELK_DataType(const ZELK_DataType&) = delete;
    ZELK_DataType& operator=(const ZELK_DataType&) = delete;
    virtual ~ZELK_DataType() = default;
    virtual bool accepts(std::uint16_t bits_per_sample) const = 0;
    virtual const char* name() const = 0;
    virtual std::int32_t id() const = 0;

    static const ZELK_DataType* const u_integer;
    static const ZELK_DataType* const s_integer;
    static const ZELK_DataType* const floating;
    static const ZELK_DataType* const unknown;

protected:
    constexpr ZELK_DataType() = default;
};

class ZELK_DataType_u_integer final : public ZELK_DataType {
public:
    constexpr ZELK_DataType_u_integer() = default;
    bool accepts(std::uint16_t bits_per_sample) const override;
    const char* name() const override { return "u_integer"; }
    std::int32_t id() const override { return 0; }
};

class ZELK_DataType_s_integer final : public ZELK_DataType {
public:
    constexpr ZELK_DataType_s_integer() = default;
    bool accepts(std::uint16_t bits_per_sample) const override;
    const char* name() const override { return "s_integer"; }
    std::int32_t id() const override { return 1; }
};

class ZELK_DataType_floating final : public ZELK_DataType {
public:
    constexpr ZELK_DataType_floating() = default;
    bool accepts(std::uint16_t bits_per_sample) const override;
    const char* name() const override { return "floating"; }
    std::int32_t id() const override { return 2; }
};

class ZELK_DataType_unknown final : public ZELK_DataType {
public:
    constexpr ZELK_DataType_unknown() = default;
    bool accepts(std::uint16_t bits_per_sample) const override { return bits_per_sample != 0; }
    const char* name() const override { return "unknown"; }
    std::int32_t id() const override { return -1; }
};

}  // namespace zelk
