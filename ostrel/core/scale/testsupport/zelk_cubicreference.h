// Straightforward cubic-convolution references for the tests: every output sample computed from
// its own position, weights and four clamped input samples, in the operation order the engines
// must follow, with 64-bit integer sums for Q12 (so no wrap can hide).
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "zelk_samplenoise.h"

namespace zelk_test {

// Empty when equal, else the first differing sample (or the sizes) as text.
template <class T>
std::string first_difference(const std::vector<T>& got, const std::vector<T>& want)
{
    // Sizes are compared first because the loop indexes both vectors by the length of got.
    if (got.size() != want.size())
        return "sizes " + std::to_string(got.size()) + " and " + std::to_string(want.size());
    for (std::size_t i = 0; i < got.size(); ++i)
        if (got[i] != want[i])
            return "sample " + std::to_string(i) + ": " + std::to_string(+got[i]) + " instead of " +
                   std::to_string(+want[i]);
    return "";
}

// Weights of the four neighbouring samples in input order, the position lying between samples 1
// and 2. w adds up to 1 apart from rounding, q to exactly 4096.
struct RefWeights {
    double w[4];
    std::int64_t q[4];
};

// The cast drops the fraction towards zero, so the half has to carry the sign of w. Zero takes the
// second branch and still gives 0, as -0.5 truncates to 0.
inline std::int64_t ref_q12(double w)
{
    // 4096 x w rounded half away from zero.
    return w > 0.0 ? static_cast<std::int64_t>(w * 4096.0 + 0.5)
                   : static_cast<std::int64_t>(w * 4096.0 - 0.5);
}

// t is the distance past sample 1, from 0 up to but not including 1, and a is the kernel
// parameter. With t = 0.5 and a = -0.5 the weights are -0.0625, 0.5625, 0.5625, -0.0625, in Q12
// -256, 2304, 2304, -256. With t = 0 sample 1 alone counts.
inline RefWeights ref_weights(double t, double a)
{
    RefWeights r{};
    const double v = 1.0 - t;
    r.w[0] = a * t * ((t - 1.0) * (t - 1.0));
    r.w[2] = ((a + 2.0) * (v * v) - v - 1.0) * (v - 1.0);
    r.w[3] = a * (1.0 - t) * (t * t);
    // The remainder goes to sample 1. The order of the subtractions is part of the result, since
    // floating-point rounding depends on it.
    r.w[1] = 1.0 - r.w[0] - r.w[2] - r.w[3];
    r.q[0] = ref_q12(r.w[0]);
    r.q[2] = ref_q12(r.w[2]);
    r.q[3] = ref_q12(r.w[3]);
    // Rounding all four on their own could give 4095 or 4097 in total and shift the level of a
    // flat area.
    r.q[1] = 4096 - r.q[0] - r.q[3] - r.q[2];
    return r;
}

// The comparison runs in 64 bits, so the limits of unsigned 32-bit samples are represented
// exactly.
template <class T> T ref_clamp(std::int64_t v)
{
    if (v < std::numeric_limits<T>::min())
        return std::numeric_limits<T>::min();
    if (v > std::numeric_limits<T>::max())
        return std::numeric_limits<T>::max();
    return static_cast<T>(v);
}

// Rounds to nearest with halves away from zero, then clamps. For a signed T a sum of -6144, which
// is -1.5, gives -((2048 + 6144) / 4096) = -2. An unsigned T turns every negative sum into 0.
template <class T> T ref_store_q12(std::int64_t sum)
{
    if (std::numeric_limits<T>::is_signed) {
        if (sum == 0)
            return 0;
        return ref_clamp<T>(sum > 0 ? (sum + 2048) / 4096 : -((2048 - sum) / 4096));
    }
    return sum < 0 ? T{0} : ref_clamp<T>((sum + 2048) / 4096);
}

// Rounding comes before clamping: for 8-bit unsigned samples 255.5 becomes 256 and is then cut to
// 255.
template <class T> T ref_store_double(double sum)
{
    if (std::numeric_limits<T>::is_signed)
        return ref_clamp<T>(sum >= 0.0 ? static_cast<std::int64_t>(sum + 0.5)
                                       : static_cast<std::int64_t>(sum - 0.5));
    return sum < 0.0 ? T{0} : ref_clamp<T>(static_cast<std::int64_t>(sum + 0.5));
}

// Positions beyond an edge repeat the edge sample. size must be at least 1.
inline std::int64_t ref_clamp_index(std::int64_t j, std::int64_t size)
{
    return j < 0 ? 0 : (j >= size ? size - 1 : j);
}

// Width pass of one line of width x channels samples to out_width.
template <class T, bool Fixed>
std::vector<T> ref_width_line(const std::vector<T>& in, std::uint32_t width, std::uint32_t channels,
                              std::uint32_t out_width, double a)
{
    std::vector<T> out(std::size_t{out_width} * channels);
    const double r = static_cast<double>(width) / static_cast<double>(out_width);
    // The true position is r * 0.5 - 0.5, and 2 is added so that it stays positive and the cast
    // below works as a floor. The 2 comes off again in the pixel index. For 4 -> 8 pixels r is 0.5
    // and x starts at 1.75, so n = 1, t = 0.75 and the pixels -2, -1, 0, 1 clamp to 0, 0, 0, 1.
    double x = r * 0.5 + 1.5;
    for (std::uint32_t i = 0; i < out_width; ++i, x += r) {
        const std::int64_t n = static_cast<std::int64_t>(x);
        const RefWeights wt = ref_weights(x - static_cast<double>(n), a);
        for (std::uint32_t c = 0; c < channels; ++c) {
            std::int64_t qsum = 0;
            double dsum = 0.0;
            for (int k = 0; k < 4; ++k) {
                const std::int64_t pixel = ref_clamp_index(n - 1 + k - 2, width);
                const T p = in[static_cast<std::size_t>(pixel) * channels + c];
                qsum += std::int64_t{p} * wt.q[k];
                // The products are added strictly from k = 0 to 3, because another order could
                // round differently.
                dsum = k == 0 ? static_cast<double>(p) * wt.w[0]
                              : dsum + static_cast<double>(p) * wt.w[k];
            }
            out[std::size_t{i} * channels + c] =
                Fixed ? ref_store_q12<T>(qsum) : ref_store_double<T>(dsum);
        }
    }
    return out;
}

// Height pass of an image of height lines of count samples each to out_height lines.
template <class T, bool Fixed>
std::vector<T> ref_height_image(const std::vector<T>& in, std::uint32_t count, std::uint32_t height,
                                std::uint32_t out_height, double a)
{
    std::vector<T> out(std::size_t{out_height} * count);
    const double r = static_cast<double>(height) / static_cast<double>(out_height);
    // Same start and offset of 2 as in the width pass.
    double x = r * 0.5 + 1.5;
    for (std::uint32_t i = 0; i < out_height; ++i, x += r) {
        const std::int64_t n = static_cast<std::int64_t>(x);
        const RefWeights wt = ref_weights(x - static_cast<double>(n), a);
        std::size_t line[4];
        // These are offsets of whole lines in samples, so s can be added directly; count already
        // includes the channels.
        for (int k = 0; k < 4; ++k)
            line[k] = static_cast<std::size_t>(ref_clamp_index(n - 1 + k - 2, height)) * count;
        for (std::uint32_t s = 0; s < count; ++s) {
            const std::int64_t p[4] = {in[line[0] + s], in[line[1] + s], in[line[2] + s],
                                       in[line[3] + s]};
            T v;
            if (Fixed) {
                // Sample 1 plus weighted differences from it, so its own weight is not needed. In
                // integers this equals the plain weighted sum: 10, 20, 40, 40 with weights -256,
                // 2304, 2304, -256 give 125440, which is 30.625 and is stored as 31.
                v = ref_store_q12<T>(p[1] * 4096 + wt.q[0] * (p[0] - p[1]) +
                                     wt.q[2] * (p[2] - p[1]) + wt.q[3] * (p[3] - p[1]));
            } else {
                const double p1 = static_cast<double>(p[1]);
                // In doubles the difference form can round otherwise than the four products of the
                // width pass, so the two passes must not be made to share one formula.
                v = ref_store_double<T>(p1 + wt.w[0] * (static_cast<double>(p[0]) - p1) +
                                        wt.w[2] * (static_cast<double>(p[2]) - p1) +
                                        wt.w[3] * (static_cast<double>(p[3]) - p1));
            }
            out[std::size_t{i} * count + s] = v;
        }
    }
    return out;
}

// The whole scaling by the reference, in the pass order of the front end.
template <class T, bool Fixed>
std::vector<T> ref_scale(const std::vector<T>& in, std::uint32_t w, std::uint32_t h,
                         std::uint32_t ch, std::uint32_t out_w, std::uint32_t out_h, double a)
{
    // The line count is a parameter because the height pass may already have run. An unchanged
    // width returns the samples as they are, without convolution.
    const auto widen = [&](const std::vector<T>& image, std::uint32_t lines) {
        if (out_w == w)
            return image;
        std::vector<T> out;
        if (w == 1) {  // replicated, not convolved
            for (std::uint32_t y = 0; y < lines; ++y)
                for (std::uint32_t x = 0; x < out_w; ++x)
                    out.insert(out.end(), image.begin() + std::size_t{y} * ch,
                               image.begin() + std::size_t{y + 1} * ch);
            return out;
        }
        for (std::uint32_t y = 0; y < lines; ++y) {
            const std::vector<T> line(image.begin() + std::size_t{y} * w * ch,
                                      image.begin() + std::size_t{y + 1} * w * ch);
            const auto scaled = ref_width_line<T, Fixed>(line, w, ch, out_w, a);
            out.insert(out.end(), scaled.begin(), scaled.end());
        }
        return out;
    };
    const auto heighten = [&](const std::vector<T>& image, std::uint32_t width) {
        if (out_h == h)
            return image;
        // A single line is the whole image, so it is repeated as a block.
        if (h == 1) {
            std::vector<T> out;
            for (std::uint32_t y = 0; y < out_h; ++y)
                out.insert(out.end(), image.begin(), image.end());
            return out;
        }
        return ref_height_image<T, Fixed>(image, width * ch, h, out_h, a);
    };
    // Shrinking the height first leaves fewer lines to widen. The order affects the samples too,
    // as each pass rounds and clamps its output.
    if (out_h < h)
        return widen(heighten(in, w), out_h);
    return heighten(widen(in, h), out_w);
}

}  // namespace zelk_test
