// The threshold rows the engine runs: the bytes of gray_threshold_row (zelk_graythresholdrow.h),
// with 8- and 16-bit samples compared in SSE2 vectors (the i386 and x86-64 baseline), and 8-bit
// samples 32 at a time in AVX2 where the processor has it.
//
// A vector compares 16 samples of 8 bits, or 8 of 16 bits, with the threshold: unsigned
// "greater than" is the signed comparison of both sides with their top bit flipped, exact for
// every threshold below the sample's largest value (the engine refuses any other). The byte
// mask of the comparison gives one bit per sample with the first sample lowest; a table turns
// each 8 of them into an output byte with the first sample in the most significant bit, then
// the byte is inverted when asked. The vector rows do whole output bytes of whole vectors only
// and leave the rest of the line, with its last partial byte, to the scalar row.
#pragma once

#include <cstdint>

#include "zelk_graythresholdrow.h"

namespace zelk {

// The leading whole output bytes the vector path writes; the number of input samples done
// (a multiple of 8; 0 where the build has no such path).
std::uint32_t gray_threshold_row_sse2(const unsigned char* in, unsigned char* out,
                                      std::uint32_t width, std::uint32_t threshold, bool invert,
                                      std::size_t sample_bytes);

// The same with 32 samples of 8 bits per AVX2 vector, where the processor has AVX2 (0 for other
// samples, or without it).
std::uint32_t gray_threshold_row_avx2(const unsigned char* in, unsigned char* out,
                                      std::uint32_t width, std::uint32_t threshold, bool invert,
                                      std::size_t sample_bytes);

// The row as the engine runs it: the widest vector path for 8- and 16-bit samples, then the
// narrower one and the scalar row for the samples they leave.
template <class T>
void gray_threshold_row_fast(const unsigned char* in, unsigned char* out, std::uint32_t width,
                             std::uint32_t threshold, bool invert)
{
    std::uint32_t done = 0;
    if constexpr (sizeof(T) <= 2) {
        done = gray_threshold_row_avx2(in, out, width, threshold, invert, sizeof(T));
        done += gray_threshold_row_sse2(in + std::size_t{done} * sizeof(T), out + done / 8,
                                        width - done, threshold, invert, sizeof(T));
    }
    gray_threshold_row<T>(in + std::size_t{done} * sizeof(T), out + done / 8, width - done,
                          threshold, invert);
}

}  // namespace zelk
