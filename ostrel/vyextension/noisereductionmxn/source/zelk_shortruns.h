// The erase step of the M x N noise filter on 64-pixel words (zelk_noisereductionmxnengine.h):
// which maximal runs of set pixels of D are at most m pixels long and meet no set pixel of the
// lines above and below, found for a whole line with word operations and two carry chains
// instead of a walk from run to run.
//
// Lines are bytes, the first pixel in the most significant bit of the first byte; a line is
// read as words of 64 pixels, the last one padded with clear pixels, in two orders: with the
// first pixel in the least significant bit (a carry then runs towards later pixels) and in the
// most significant bit (towards earlier ones). The seeds are the pixels of D that are set above
// or below, and the first pixel of every m + 1 set pixels in a row (only a run longer than m has
// one; the windows are ANDs of shifted copies of D, doubling their length). Added to D in the
// first order, each run that holds a seed carries out of it onto the pixel after its end, so its
// last pixel is known; added to D in the second order at that last pixel, the carry clears the
// whole run. What remains set of D is the union of the free short runs: the marks, which
// clear_marked then clears from any line. Cost: a few dozen word operations per 64 pixels,
// whatever the number of runs.
#pragma once

#include <cstdint>

namespace zelk::short_runs {

// Words a line of `bytes` bytes takes, and the words of work mark_free_short_runs needs.
constexpr std::uint32_t words_of(std::uint32_t bytes)
{
    return static_cast<std::uint32_t>((std::uint64_t{bytes} + 7) / 8);
}
constexpr std::uint64_t work_words(std::uint32_t bytes)
{
    return std::uint64_t{5} * words_of(bytes);
}

// Marks the runs of d of at most m pixels that meet no pixel of above or below (all lines of
// `bytes` bytes) in the first words_of(bytes) words of work; false when none is marked.
bool mark_free_short_runs(const unsigned char* d, const unsigned char* above,
                          const unsigned char* below, std::uint32_t bytes, std::uint32_t m,
                          std::uint64_t* work);

// Clears in row (`bytes` bytes) every pixel marked in work.
void clear_marked(unsigned char* row, std::uint32_t bytes, const std::uint64_t* work);

// The same for lines[0 .. count - 1] and d, one marked word after the other (the words without
// marks are passed over once for all the lines).
void clear_marked(unsigned char* const* lines, std::uint32_t count, unsigned char* d,
                  std::uint32_t bytes, const std::uint64_t* work);

}  // namespace zelk::short_runs
