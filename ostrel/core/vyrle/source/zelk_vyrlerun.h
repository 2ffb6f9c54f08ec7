// Run-length records of 1-bit lines.
//
// A vy_rle line is a sequence of 8-byte run records (start column, inclusive end column; two
// unsigned 32-bit words in the machine's byte order), closed by an end-of-line record whose two
// words are 0xFFFFFFFF. Column 0 is the leftmost pixel (the most significant bit of a raw line's
// first byte). The runs of a line ascend, never overlap and are maximal: two runs are separated
// by at least one clear pixel, and a line without set pixels is the end record alone. vy_rlen
// lines carry 12-byte records with a 32-bit label after the two columns; their end record is
// 0xFFFFFFFF, 0xFFFFFFFF, label 0, and a record is the end record when its two columns are
// 0xFFFFFFFF whatever its label. A stream is the image's lines one after another, first line
// first, without a header of its own; buffer blocks may end between any two records.
//
// The largest line of a width is the one that alternates set and clear pixels: vy_rle holds
// ((width + 1) >> 1) runs, vy_rlen is sized as one record per pixel; both add the end record.
// These sizes are formed in 64 bits: a width whose largest line leaves 32 bits cannot be held in
// a buffer block and is refused by the *_checked forms.
#pragma once

#include <cstdint>
#include <type_traits>

#include "zelk_bytecount.h"

namespace zelk {

class ZELK_VYRLERun {
public:
    static constexpr std::uint32_t END_WORD = 0xFFFFFFFFu;
    static constexpr std::uint32_t RECORD_BYTES = 8;

    constexpr ZELK_VYRLERun() = default;
    constexpr ZELK_VYRLERun(std::uint32_t start, std::uint32_t end) : start(start), end(end) {}
    constexpr ZELK_VYRLERun(const ZELK_VYRLERun&) = default;
    constexpr ZELK_VYRLERun& operator=(const ZELK_VYRLERun&) = default;

    constexpr bool is_line_end() const { return start == END_WORD && end == END_WORD; }
    static constexpr ZELK_VYRLERun line_end() { return ZELK_VYRLERun(); }

    friend constexpr bool operator==(const ZELK_VYRLERun&, const ZELK_VYRLERun&) = default;

    std::uint32_t start = END_WORD;
    std::uint32_t end = END_WORD;
};

template <typename Label> class ZELK_VYRLENRun {
    static_assert(std::is_same_v<Label, unsigned int>, "labels are unsigned 32-bit values");

public:
    static constexpr std::uint32_t END_WORD = 0xFFFFFFFFu;
    static constexpr std::uint32_t RECORD_BYTES = 12;

    constexpr ZELK_VYRLENRun() = default;
    constexpr ZELK_VYRLENRun(Label label, std::uint32_t start, std::uint32_t end)
        : start(start), end(end), label(label)
    {
    }
    constexpr ZELK_VYRLENRun(const ZELK_VYRLENRun&) = default;
    constexpr ZELK_VYRLENRun& operator=(const ZELK_VYRLENRun&) = default;

    // The label is not looked at.
    constexpr bool is_line_end() const { return start == END_WORD && end == END_WORD; }
    static constexpr ZELK_VYRLENRun line_end() { return ZELK_VYRLENRun(); }

    friend constexpr bool operator==(const ZELK_VYRLENRun&, const ZELK_VYRLENRun&) = default;

    std::uint32_t start = END_WORD;
    std::uint32_t end = END_WORD;
    Label label = 0;
};

static_assert(sizeof(ZELK_VYRLERun) == ZELK_VYRLERun::RECORD_BYTES);
static_assert(sizeof(ZELK_VYRLENRun<unsigned int>) == ZELK_VYRLENRun<unsigned int>::RECORD_BYTES);
static_assert(std::is_trivially_copyable_v<ZELK_VYRLERun>);
static_assert(std::is_trivially_copyable_v<ZELK_VYRLENRun<unsigned int>>);

// Bytes of the largest vy_rle line of width pixels: ((width + 1) >> 1) x 8 + 8.
constexpr std::uint64_t vyrle_line_bytes(std::uint32_t width)
{
    return ((std::uint64_t{width} + 1) >> 1) * 8 + 8;
}

// Bytes of the largest vy_rlen line of width pixels: width x 12 + 12.
constexpr std::uint64_t vyrlen_line_bytes(std::uint32_t width)
{
    return std::uint64_t{width} * 12 + 12;
}

// The same in 32 bits; false (out untouched) when they leave 32 bits.
constexpr bool vyrle_line_bytes_checked(std::uint32_t width, std::uint32_t& out)
{
    const std::uint64_t bytes = vyrle_line_bytes(width);
    if (!fits_32(bytes)) {
        return false;
    }
    out = static_cast<std::uint32_t>(bytes);
    return true;
}

constexpr bool vyrlen_line_bytes_checked(std::uint32_t width, std::uint32_t& out)
{
    const std::uint64_t bytes = vyrlen_line_bytes(width);
    if (!fits_32(bytes)) {
        return false;
    }
    out = static_cast<std::uint32_t>(bytes);
    return true;
}

}  // namespace zelk
