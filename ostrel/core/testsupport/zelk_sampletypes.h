// Test support: the library's sample types as a header names them (bits and data type), for
// tables of cases that sweep every type a dispatch serves, and unsigned samples as image bytes
// (the first-difference messages come along from zelk_firstdifference.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "zelk_datatype.h"
#include "zelk_firstdifference.h"

namespace zelk_test {

struct SampleType {
    std::uint16_t bits;
    const zelk::ZELK_DataType* type;
    const char* name;
};

inline const SampleType U8{8, zelk::ZELK_DataType::u_integer, "u8"},
    S8{8, zelk::ZELK_DataType::s_integer, "s8"}, U16{16, zelk::ZELK_DataType::u_integer, "u16"},
    S16{16, zelk::ZELK_DataType::s_integer, "s16"}, U32{32, zelk::ZELK_DataType::u_integer, "u32"},
    S32{32, zelk::ZELK_DataType::s_integer, "s32"}, F32{32, zelk::ZELK_DataType::floating, "f32"},
    F64{64, zelk::ZELK_DataType::floating, "f64"};

// Unsigned samples of 8, 16 or 32 bits as the bytes of an image, in the machine's order.
inline std::vector<unsigned char> samples_as_bytes(const std::vector<std::uint32_t>& samples,
                                                   std::uint16_t bits)
{
    const std::size_t size = bits / 8;
    std::vector<unsigned char> out(samples.size() * size);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const auto b8 = static_cast<std::uint8_t>(samples[i]);
        const auto b16 = static_cast<std::uint16_t>(samples[i]);
        std::memcpy(&out[i * size],
                    size == 1   ? static_cast<const void*>(&b8)
                    : size == 2 ? static_cast<const void*>(&b16)
                                : static_cast<const void*>(&samples[i]),
                    size);
    }
    return out;
}

}  // namespace zelk_test
