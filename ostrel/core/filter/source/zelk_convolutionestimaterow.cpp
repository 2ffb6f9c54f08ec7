// The estimated convolution row: 8-bit samples under a double kernel (the sharpening kernels of
// the scan chain), sixteen output samples per AVX2 step in 32-bit integer lanes, with the bytes
// of the scalar double row.
//
// The scalar row stores f(fl(s + 0.5)) for its double sum s, with f(x) = clamp(floor(x), 0, 255)
// (a sum below 0 or above 255 stores the same bound f gives it). f is monotone, so any interval
// known to hold s + 0.5 whose two ends f maps to one byte gives that byte. The estimate is
// I / 2^S with I = sum of sample x round(c x 2^S), exact in 32 bits; it differs from the exact
// sum of sample x c by at most 255 x sum |round(c x 2^S) / 2^S - c|, and the scalar double sum
// differs from that exact sum by at most (taps + 2) x 2^-52 x 255 x sum |c| (each product and
// each addition rounds once). Their total, with a margin for the rounding of s + 0.5, is the
// plan's margin B in units of 2^-S; a sample whose ends (I + 2^(S-1) -+ B) >> S store two bytes
// is formed by the scalar row itself. For the chain's sharpening kernels B / 2^S is 0.0004 to
// 0.0013, so at most one sample in about 400 (those within B of a half) takes the scalar row.
//
// Integer sums are exact in any order, so the taps that share a coefficient (a symmetric kernel
// has six distinct values among its 25) are summed first in 16-bit lanes (at most 64 x 255) and
// multiplied once. S is the largest of 24 down to 12 for which 255 x sum |round(c x 2^S)| +
// 2^S + B stays below 2^31; kernels with a NaN or an infinite coefficient, more than 64 taps, or
// coefficients too large for S = 12 are left to the double rows. The absolute value is left to
// them too, and so is a kernel whose margin exceeds 1/64 (the scalar row would take too many
// samples). Reads only the window samples the scalar row reads; a row of at least sixteen
// samples ends with a step that overlaps the one before. Cost: per sixteen samples one 16-bit
// addition per tap and two 32-bit multiplications per distinct coefficient.
#include <cmath>
#include <cstdint>

#include "zelk_convolutionfastrows.h"
#include "zelk_cpufeatures.h"

#if defined(__i386__) || defined(__x86_64__)
#include <immintrin.h>
#define ZELK_CONVOLUTION_ESTIMATE 1
#endif

namespace zelk {

namespace convolution {

namespace {

constexpr std::uint32_t LARGEST_SHIFT = 24;
constexpr std::uint32_t SMALLEST_SHIFT = 12;

// The kernel's taps with an integer coefficient other than 0 at shift S, grouped by coefficient
// (groups in the order of their first tap).
void group_taps(const double* kernel, std::uint32_t cells, std::uint32_t kw, std::uint32_t channels,
                std::uint32_t shift, EstimateKernel& e)
{
    std::int32_t value[ESTIMATE_TAPS];
    for (std::uint32_t t = 0; t < cells; ++t)
        value[t] = static_cast<std::int32_t>(std::nearbyint(std::ldexp(kernel[t], shift)));
    e.groups =
        group_taps_by_value(value, cells, kw, channels, e.coefficient, e.first, e.row, e.offset);
}

}  // namespace

void plan_estimate(const double* kernel, std::uint32_t kernel_width, std::uint32_t kernel_height,
                   std::uint32_t channels, EstimateKernel& e)
{
    e.usable = false;
    const std::uint64_t cells64 = std::uint64_t{kernel_width} * kernel_height;
    if (cells64 > ESTIMATE_TAPS)
        return;
    const std::uint32_t cells = static_cast<std::uint32_t>(cells64);
    double magnitude = 0.0;
    for (std::uint32_t t = 0; t < cells; ++t) {
        if (!std::isfinite(kernel[t]))
            return;
        magnitude += std::fabs(kernel[t]);
    }
    const double limit = 2147483648.0;
    for (std::uint32_t shift = LARGEST_SHIFT; shift >= SMALLEST_SHIFT; --shift) {
        if (255.0 * magnitude * std::ldexp(1.0, static_cast<int>(shift)) >= limit)
            continue;  // the integer sum would not fit (checked exactly below)
        double integer_magnitude = 0.0;
        double quantisation = 0.0;
        for (std::uint32_t t = 0; t < cells; ++t) {
            const double scaled = std::nearbyint(std::ldexp(kernel[t], static_cast<int>(shift)));
            integer_magnitude += std::fabs(scaled);
            quantisation += std::fabs(std::ldexp(scaled, -static_cast<int>(shift)) - kernel[t]);
        }
        const double bound = 255.0 * quantisation * 1.001 +
                             255.0 * magnitude * (cells + 2) * std::ldexp(1.0, -52) +
                             std::ldexp(1.0, -40);
        const double margin = std::ceil(std::ldexp(bound, static_cast<int>(shift))) + 1.0;
        if (255.0 * integer_magnitude + std::ldexp(1.0, static_cast<int>(shift)) + margin >=
                limit ||
            margin > std::ldexp(1.0, static_cast<int>(shift) - 6))
            continue;
        e.shift = shift;
        e.margin = static_cast<std::int32_t>(margin);
        group_taps(kernel, cells, kernel_width, channels, shift, e);
        e.usable = true;
        return;
    }
}

#if defined(ZELK_CONVOLUTION_ESTIMATE)

namespace {

// I + 2^(S-1) for sixteen samples, as two vectors of eight 32-bit lanes (in the order of
// _mm256_unpacklo_epi16 / unpackhi_epi16 of the sixteen: samples 0-3 and 8-11, then 4-7 and
// 12-15).
struct Estimate16 {
    __m256i low, high;
};

// The estimates of the sixteen samples from i on, and of the sixteen after them when Wide; at
// holds each tap's first sample of the line, in the order of the groups.
template <bool Wide>
__attribute__((target("avx2"))) inline void estimate(const unsigned char* const* at,
                                                     const EstimateKernel& e, std::uint32_t i,
                                                     Estimate16 (&sums)[2])
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i half = _mm256_set1_epi32(std::int32_t{1} << (e.shift - 1));
    sums[0] = sums[1] = Estimate16{half, half};
    for (std::uint32_t g = 0; g < e.groups; ++g) {
        __m256i group[2] = {zero, zero};
        for (std::uint32_t t = e.first[g]; t < e.first[g + 1]; ++t)
            for (unsigned v = 0; v < (Wide ? 2 : 1); ++v)
                group[v] = _mm256_add_epi16(
                    group[v], _mm256_cvtepu8_epi16(_mm_loadu_si128(
                                  reinterpret_cast<const __m128i*>(at[t] + i + 16 * v))));
        const __m256i c = _mm256_set1_epi32(e.coefficient[g]);
        for (unsigned v = 0; v < (Wide ? 2 : 1); ++v) {
            sums[v].low = _mm256_add_epi32(
                sums[v].low, _mm256_mullo_epi32(_mm256_unpacklo_epi16(group[v], zero), c));
            sums[v].high = _mm256_add_epi32(
                sums[v].high, _mm256_mullo_epi32(_mm256_unpackhi_epi16(group[v], zero), c));
        }
    }
}

// The bytes f gives the two ends of each sample's interval: the lower ends in the low half, the
// upper ends in the high half, both in sample order.
__attribute__((target("avx2"))) inline __m256i ends16(const Estimate16& sums,
                                                      const EstimateKernel& e)
{
    const __m256i margin = _mm256_set1_epi32(e.margin);
    const __m128i shift = _mm_cvtsi32_si128(static_cast<int>(e.shift));
    const __m256i lower =
        _mm256_packs_epi32(_mm256_sra_epi32(_mm256_sub_epi32(sums.low, margin), shift),
                           _mm256_sra_epi32(_mm256_sub_epi32(sums.high, margin), shift));
    const __m256i upper =
        _mm256_packs_epi32(_mm256_sra_epi32(_mm256_add_epi32(sums.low, margin), shift),
                           _mm256_sra_epi32(_mm256_add_epi32(sums.high, margin), shift));
    return _mm256_permute4x64_epi64(_mm256_packus_epi16(lower, upper), 0xD8);
}

// Stores the lower ends of sixteen samples from i on; those whose ends differ are formed by the
// scalar row.
__attribute__((target("avx2"))) inline void store16(const unsigned char* const* rows,
                                                    const double* kernel, const RowShape& shape,
                                                    __m256i ends, std::uint32_t i,
                                                    unsigned char* out)
{
    const __m128i lower = _mm256_castsi256_si128(ends);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), lower);
    unsigned open = ~static_cast<unsigned>(_mm_movemask_epi8(
                        _mm_cmpeq_epi8(lower, _mm256_extracti128_si256(ends, 1)))) &
                    0xFFFFu;
    for (; open != 0; open &= open - 1) {
        const std::uint32_t j = i + static_cast<std::uint32_t>(__builtin_ctz(open));
        RowShape one = shape;
        one.samples = j + 1;
        convolve_row<unsigned char>(rows, kernel, one, 0, 255, out, j);
    }
}

__attribute__((target("avx2"))) std::uint32_t
estimate_row_avx2(const unsigned char* const* rows, const double* kernel, const EstimateKernel& e,
                  const RowShape& shape, unsigned char* out)
{
    const unsigned char* at[ESTIMATE_TAPS];
    for (std::uint32_t t = 0; t < e.first[e.groups]; ++t)
        at[t] = rows[e.row[t]] + e.offset[t];
    Estimate16 sums[2];
    std::uint32_t i = 0;
    for (; shape.samples - i >= 32; i += 32) {
        estimate<true>(at, e, i, sums);
        store16(rows, kernel, shape, ends16(sums[0], e), i, out);
        store16(rows, kernel, shape, ends16(sums[1], e), i + 16, out);
    }
    if (shape.samples - i >= 16) {
        estimate<false>(at, e, i, sums);
        store16(rows, kernel, shape, ends16(sums[0], e), i, out);
        i += 16;
    }
    // The last samples from a step that ends at the row's end (those it writes again get the
    // same bytes).
    if (i < shape.samples && shape.samples >= 16) {
        i = shape.samples - 16;
        estimate<false>(at, e, i, sums);
        store16(rows, kernel, shape, ends16(sums[0], e), i, out);
        i = shape.samples;
    }
    return i;
}

}  // namespace

std::uint32_t convolve_row_estimate_avx2(const unsigned char* const* rows, const double* kernel,
                                         const RowPlan& plan, const RowShape& shape,
                                         unsigned char* out)
{
    if (!plan.estimate.usable || shape.absolute || !cpu_features().avx2)
        return 0;
    return estimate_row_avx2(rows, kernel, plan.estimate, shape, out);
}

#else

std::uint32_t convolve_row_estimate_avx2(const unsigned char* const*, const double*, const RowPlan&,
                                         const RowShape&, unsigned char*)
{
    return 0;
}

#endif

}  // namespace convolution

}  // namespace zelk
