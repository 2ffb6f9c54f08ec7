// Row kernel of error diffusion, one template over the sample type and the kernel. Each pixel,
// left to right: v = sample + pending error; v >= threshold sets the output bit (most
// significant bit first) and subtracts max; then v is shared out to the kernel's taps on this
// line (right of the pixel) and the next one or two lines:
//   share = (v x w + h) / divisor for v >= 0 and (v x w - h) / divisor for v < 0, h = divisor
//   / 2, division truncating toward zero. With divisor 256 this is (v x w + 128) >> 8 and its
//   mirror image for v < 0, rounding halves away from zero; that case takes the shift.
// A kernel with a rest tap adds v minus its other shares there, so no error is lost.
//
// Error line k holds the pending error of line y + k; the kernel sees each one through a
// pointer at its pixel 0, with margin ints before and after, into which edge shares fall and
// are dropped. The samples are read with memcpy, so the line need not be aligned.
// This row defines the results; the engines run error_diffusion_row_fast
// (zelk_errordiffusionfastrow.h), which is tested to give the same bytes and error lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace zelk {

// A tap: the error line (0 = this one), the column offset and the weight index it takes.
struct ZELK_ErrorDiffusionTap {
    int line;
    int dx;
    int weight;
};

namespace errordiffusion_detail {

template <bool SHIFT>
inline std::int32_t share(std::int32_t v, std::int32_t w, std::int32_t divisor)
{
    if constexpr (SHIFT)
        return v >= 0 ? (v * w + 128) >> 8 : -((-v * w + 128) >> 8);
    const std::int32_t h = divisor / 2;
    return v >= 0 ? (v * w + h) / divisor : (v * w - h) / divisor;
}

// Pixels first to width - 1 (first > 0: the rest of a row whose first pixels are done).
template <class T, class Kernel, bool SHIFT>
void diffuse(const unsigned char* in, unsigned char* out, std::uint32_t width,
             std::int32_t* const* errors, const unsigned char* weights, std::int32_t divisor,
             std::uint32_t first = 0)
{
    constexpr std::int32_t MAX = static_cast<std::int32_t>(T(~T(0)));
    constexpr std::int32_t THRESHOLD = (MAX + 1) / 2;
    std::int32_t* const e0 = errors[0];
    for (std::uint32_t x = first; x < width; ++x) {
        T sample;
        std::memcpy(&sample, in + std::size_t{x} * sizeof(T), sizeof(T));
        std::int32_t v = static_cast<std::int32_t>(sample) + e0[x];
        if (v >= THRESHOLD) {
            out[x / 8] = static_cast<unsigned char>(out[x / 8] | (0x80u >> (x % 8)));
            v -= MAX;
        }
        std::int32_t given = 0;
        for (const ZELK_ErrorDiffusionTap& tap : Kernel::TAPS) {
            const std::int32_t s = share<SHIFT>(v, weights[tap.weight], divisor);
            errors[tap.line][static_cast<std::ptrdiff_t>(x) + tap.dx] += s;
            given += s;
        }
        if constexpr (Kernel::HAS_REST)
            errors[Kernel::REST.line][static_cast<std::ptrdiff_t>(x) + Kernel::REST.dx] +=
                v - given;
    }
}

}  // namespace errordiffusion_detail

// out must hold (width + 7) / 8 bytes and is cleared first.
template <class T, class Kernel>
void error_diffusion_row(const unsigned char* in, unsigned char* out, std::uint32_t width,
                         std::int32_t* const* errors, const unsigned char* weights,
                         std::int32_t divisor)
{
    std::memset(out, 0, (std::size_t{width} + 7) / 8);
    if (divisor == 256)
        errordiffusion_detail::diffuse<T, Kernel, true>(in, out, width, errors, weights, divisor);
    else
        errordiffusion_detail::diffuse<T, Kernel, false>(in, out, width, errors, weights, divisor);
}

}  // namespace zelk
