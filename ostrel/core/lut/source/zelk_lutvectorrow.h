// The vector form of the lookup row for 8-bit samples through one table of 8-bit entries (a
// one-channel table applied to every channel, as the scan chain's tone curve on YCbCr): 32
// samples per AVX2 step, where the processor has it. The bytes of lut_row (zelk_lutrow.h).
#pragma once

#include <cstddef>

namespace zelk {

// The leading samples of the line, as many as whole steps cover (all others are left
// untouched); the number looked up. 0 where the processor or the build has no such path.
std::size_t lut_bytes_avx2(const unsigned char* in, unsigned char* out, const unsigned char* table,
                           std::size_t samples);

}  // namespace zelk
