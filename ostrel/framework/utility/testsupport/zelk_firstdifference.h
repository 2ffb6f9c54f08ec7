// Test support: where two images first differ, for a failure message that names the place.
//
//   EXPECT_EQ(zelk_test::first_difference(got, want, sample_bytes), "") << where;
//   EXPECT_EQ(zelk_test::first_difference_in_rows(got, want, row_bytes), "") << where;
//   EXPECT_EQ(zelk_test::first_difference_at(got, want, width), "") << where;  // (x, y)
//
// Each answers "" when the two are the same; else their sizes when those differ, or the first
// differing byte: as a sample index, as row and byte in the row, or as (x, y) of one-byte pixels.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace zelk_test {

namespace detail {

// The first differing byte described by place(i), or the sizes, or "".
template <class Place>
std::string first_difference_by(const std::vector<unsigned char>& got,
                                const std::vector<unsigned char>& want, const Place& place)
{
    if (got.size() != want.size())
        return "sizes " + std::to_string(got.size()) + " and " + std::to_string(want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        if (got[i] != want[i])
            return "first difference " + place(i) + ": got " + std::to_string(got[i]) + ", want " +
                   std::to_string(want[i]);
    }
    return "";
}

}  // namespace detail

inline std::string first_difference(const std::vector<unsigned char>& got,
                                    const std::vector<unsigned char>& want,
                                    std::size_t sample_bytes)
{
    return detail::first_difference_by(got, want, [&](std::size_t i) {
        return "in sample " + std::to_string(i / sample_bytes) + " (byte " + std::to_string(i) +
               ")";
    });
}

inline std::string first_difference_in_rows(const std::vector<unsigned char>& got,
                                            const std::vector<unsigned char>& want,
                                            std::size_t row_bytes)
{
    return detail::first_difference_by(got, want, [&](std::size_t i) {
        const std::size_t row = row_bytes == 0 ? 0 : i / row_bytes;
        return "at byte " + std::to_string(i) + " (row " + std::to_string(row) + ", byte " +
               std::to_string(i - row * row_bytes) + ")";
    });
}

inline std::string first_difference_at(const std::vector<unsigned char>& got,
                                       const std::vector<unsigned char>& want, std::size_t width)
{
    return detail::first_difference_by(got, want, [&](std::size_t i) {
        return "at (" + std::to_string(i % width) + ", " + std::to_string(i / width) + ")";
    });
}

}  // namespace zelk_test
