// The vector form of the lookup row for 8-bit samples through one table of 8-bit entries (a
// one-channel table applied to every channel, as the scan chain's tone curve on YCbCr): 32
// samples per AVX2 step, where the processor has it. A table that only flips fixed bits of its
// index (the identity, the grey mirror of the colour-space conversions) is applied as that XOR
// instead. The bytes of lut_row (zelk_lutrow.h).
#pragma once

#include <cstddef>

namespace zelk {

// The leading samples of the line, as many as whole steps cover (all others are left
// untouched); the number looked up. 0 where the processor or the build has no such path.
std::size_t lut_bytes_avx2(const unsigned char* in, unsigned char* out, const unsigned char* table,
                           std::size_t samples);

// The mask m for which entry v of the 256-entry byte table is v XOR m for every v (0 for the
// identity, 255 for the mirror 255 - v), or -1 when there is none.
int lut_xor_mask(const unsigned char* table);

// The lookup through such a table: out[i] = in[i] XOR mask for samples bytes, sixteen per SSE2
// step, the rest one by one; in and out may be the same line.
void lut_xor_row(const unsigned char* in, unsigned char* out, unsigned char mask,
                 std::size_t samples);

}  // namespace zelk
