// The rows of the convolution engines (zelk_convolution8xnbitsengine.h): one output line from
// the kernel-height window of padded input lines. These scalar rows define the results; the
// vector rows of zelk_convolutionfastrows.h give the same bytes and fall back to them.
//
// Output sample i (of `samples` = width x channels) is the sum over kernel rows r and columns
// k, in that order, of rows[r][i + k x channels] x coefficient[r x kernel width + k]. A double
// sum is clamped to the sample's range and, for integer samples, rounded as truncate(s + 0.5)
// (|s| first with the absolute-value flag); a NaN sum passes the bounds and stores the low bits
// of the integer indefinite (0). A Q12 sum S is kept in 64 bits, compared as S / 4096 and
// rounded as (S + 2048) >> 12. Floating samples are only clamped to their largest finite values.
#pragma once

#include <cmath>
#include <cstdint>
#include <type_traits>

#include "zelk_fixedrealimpl.h"
#include "zelk_numeric.h"

namespace zelk {

namespace convolution {

using Fixed = ZELK_FixedRealImpl<int, 12>;

// A double sum as the sample: bounds first, then truncate(s + 0.5) for integer samples.
template <class T> T double_to_sample(double s, bool absolute, T min, T max)
{
    if constexpr (std::is_floating_point_v<T>) {
        return clamp(s, max, min);
    } else {
        if (absolute)
            s = std::fabs(s);
        else if (s < static_cast<double>(min))
            return min;
        if (s > static_cast<double>(max))
            return max;
        return static_cast<T>(truncate_to_int32(s + 0.5));
    }
}

// A Q12 sum S as the sample: the bounds on S / 4096, then (S + 2048) >> 12.
template <class T> T fixed_to_sample(std::int64_t sum, bool absolute, T min, T max)
{
    if (absolute && sum < 0)
        sum = static_cast<std::int64_t>(0 - static_cast<std::uint64_t>(sum));
    const double s = static_cast<double>(sum) / 4096.0;
    if (s < static_cast<double>(min))
        return min;
    if (s > static_cast<double>(max))
        return max;
    return static_cast<T>((sum + 2048) >> 12);
}

// The window and the output of one row.
struct RowShape {
    std::uint32_t kernel_width;
    std::uint32_t kernel_height;
    std::uint32_t samples;
    std::uint32_t channels;
    bool absolute;
};

// Output samples [first, samples) of the row.
template <class T>
void convolve_row(const unsigned char* const* rows, const double* kernel, const RowShape& shape,
                  T min, T max, T* out, std::uint32_t first = 0)
{
    const std::uint32_t kw = shape.kernel_width, channels = shape.channels;
    for (std::uint32_t i = first; i < shape.samples; ++i) {
        double sum = 0.0;
        const double* c = kernel;
        for (std::uint32_t r = 0; r < shape.kernel_height; ++r, c += kw) {
            const T* in = reinterpret_cast<const T*>(rows[r]) + i;
            for (std::uint32_t k = 0; k < kw; ++k)
                sum += static_cast<double>(in[std::size_t{k} * channels]) * c[k];
        }
        out[i] = double_to_sample<T>(sum, shape.absolute, min, max);
    }
}

// The Q12 sum is kept in 64 bits, so that large kernels on 16-bit samples clamp instead of
// wrapping (it is added as unsigned, so even a sum past 63 bits only wraps).
template <class T>
void convolve_row(const unsigned char* const* rows, const Fixed* kernel, const RowShape& shape,
                  T min, T max, T* out, std::uint32_t first = 0)
{
    const std::uint32_t kw = shape.kernel_width, channels = shape.channels;
    for (std::uint32_t i = first; i < shape.samples; ++i) {
        std::uint64_t sum = 0;
        const Fixed* c = kernel;
        for (std::uint32_t r = 0; r < shape.kernel_height; ++r, c += kw) {
            const T* in = reinterpret_cast<const T*>(rows[r]) + i;
            for (std::uint32_t k = 0; k < kw; ++k)
                sum += static_cast<std::uint64_t>(std::int64_t{in[std::size_t{k} * channels]} *
                                                  c[k].raw());
        }
        out[i] = fixed_to_sample<T>(static_cast<std::int64_t>(sum), shape.absolute, min, max);
    }
}

}  // namespace convolution

}  // namespace zelk
