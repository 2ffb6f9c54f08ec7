// The vector row of the 1-bit expansion to 8-bit samples (zelk_convert1to8xnbitsengine.h): the
// bits of whole source bytes, most significant first, as clear or set bytes, 32 samples (four
// source bytes) per AVX2 step where the processor has it. Each source byte is spread over the
// eight output bytes of its bits by a byte shuffle, each output byte keeps its own bit (0x80 >> j
// for byte j of the eight) and a comparison with that bit chooses set or clear. The bytes of the
// engine's table row, which serves the other bytes, targets and processors.
#pragma once

#include <cstdint>

namespace zelk {

// The leading whole source bytes of in (of bytes), as many as whole steps cover, expanded into
// out (eight samples per source byte; nothing else written); the number of source bytes done,
// 0 where the processor or the build has no such path.
std::uint32_t expand_bits_avx2(const unsigned char* in, std::uint32_t bytes, unsigned char clear,
                               unsigned char set, unsigned char* out);

}  // namespace zelk
