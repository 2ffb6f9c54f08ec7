// The large kernel's row with its default weights and divisor on 8-bit samples, the scan chain's
// case: the output bytes and error lines of error_diffusion_row (zelk_errordiffusionrow.h), bit
// for bit, in two kinds of work per block of eight pixels (SSE2) or sixteen (AVX2, where the
// processor has it).
//
//   - Only the shares to the right on the same line are sequential: pixel x needs what x - 1
//     and x - 2 have just given it. A scalar pass carries those two shares from pixel to pixel
//     and keeps each pixel's pending sum v0 = sample + pending error (before the threshold). Its
//     shares come from tables indexed by v0 itself, threshold included (v0 >= 128 shares out
//     v0 - 255, else v0), and are found from the entry of the rest of the sum by a step, so
//     that one pixel waits for the next only by one load.
//   - Everything else depends only on the v0 of the pixels: the output bits, the final pending
//     errors of the current line (v0 - sample) and the shares sent to the next two lines. Integer
//     sums do not depend on their order and nothing is clamped in between, so these are added
//     after the scalar pass, in vectors: the shares of a block's errors (|v| <= 1024 there)
//     in 16-bit lanes, sign(v) x floor((|v| x w + d / 2) / d) as the row rounds, the division a
//     shift and a multiplication checked at compile time for every value they meet; then line k's
//     error at column t gains the shares of the errors at t - dx of its taps (dx, k), eight
//     targets at a time (or sixteen). This work lags one and two blocks behind the scalar pass,
//     so that it reads what was stored a block earlier and runs beside the next block's scalar
//     pass. For the engines the vectors also clear the current line instead of storing its
//     final errors. Blocks whose pending errors are all within +-512 (one vector check) run the
//     scalar pass without a check per pixel: their sums cannot leave the tables.
//   - A v0 outside the tables' span (an error beyond +-1024, as error lines made by a caller
//     may hold) makes the row complete the blocks before it and finish from its block with the
//     plain row.
//
// Cost: about one load latency a pixel in the scalar pass (5 cycles), the rest in vectors beside
// it. Only where the build has SSE2 (the i386 and x86-64 baselines); otherwise the fast row runs.
// SSE2 and AVX2 give the same bytes and error lines (both are tested against the plain row).
#pragma once

#include <cstdint>

namespace zelk {

// The same contract as error_diffusion_row with Kernel's default weights and divisor over
// unsigned char samples: out receives (width + 7) / 8 bytes (bits beyond the width 0), errors
// point at pixel 0 of each error line. With clear_current the current line, margins included,
// is left all 0 instead (as the engine needs it before the line moves to the end). The vectors
// are the widest the processor allows (cpu_features), or SSE2 without widest.
template <class Kernel>
void error_diffusion_row_split(const unsigned char* in, unsigned char* out, std::uint32_t width,
                               std::int32_t* const* errors, bool clear_current, bool widest = true);

namespace errordiffusion_detail {

// Kernels the split row is built for, where the build has SSE2 vectors: three error lines, the
// shares to the right at dx 1 and 2, a divisor other than 256.
#if defined(__SSE2__)
inline constexpr bool SPLIT_ROW_BUILT = true;
#else
inline constexpr bool SPLIT_ROW_BUILT = false;
#endif
template <class Kernel> constexpr bool splits()
{
    if constexpr (!SPLIT_ROW_BUILT || Kernel::DEFAULT_DIVISOR == 256 || Kernel::LINES != 3 ||
                  Kernel::HAS_REST)
        return false;
    int right = 0;
    for (const auto& tap : Kernel::TAPS) {
        if (tap.line == 0 && tap.dx != 1 && tap.dx != 2)
            return false;
        right += tap.line == 0 ? tap.dx : 0;
    }
    return right == 3;
}

}  // namespace errordiffusion_detail

}  // namespace zelk
