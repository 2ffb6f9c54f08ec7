// The estimated 3 x 3 row: 8-bit samples under a double matrix (the scan chain's YCbCr round
// trip and colour to grey), 32 pixels per AVX2 step in 32-bit integer lanes, with the bytes of
// the scalar double row.
//
// The scalar row stores g(fl(v + 0.5)) for its double sum v = ((a m0 + b m1) + c m2) + o, with
// g(x) = clamp(floor(x), 0, 255) (its v < 0 and v > 255 cases give the bounds g gives). g is
// monotone, so any interval known to hold fl(v + 0.5) whose two ends g maps to one byte gives
// that byte. The estimate is I / 2^S with I = a C0 + b C1 + c C2 + O + 2^(S-1), C = round(m x
// 2^S) and O = round(o x 2^S), exact in 32 bits; it differs from the exact a m0 + b m1 + c m2
// + o + 0.5 by at most 255 x sum |C / 2^S - m| + |O / 2^S - o|, and the scalar double result
// from that exact value by at most 8 x 2^-52 x (255 x sum |m| + |o| + 1) (three products,
// three additions and the half, each rounding once). Their total, with a margin for the
// bound's own arithmetic, is the plan's margin B of each output in units of 2^-S; a pixel with
// an output whose ends (I -+ B) >> S store two bytes is formed by the scalar row itself.
//
// A sample x enters the 16-bit multiply-adds twice, as the words x and 128 x (at most 32640),
// against the parts of C = 128 Ch + Cl (0 <= Cl < 128, Ch within 16 bits, so |C| < 2^22): three
// multiply-adds per output, (x0, x1) and (128 x0, 128 x1) for channels 0 and 1, (x2, 128 x2)
// for channel 2. Each half of a step's vectors is one 16-byte load of four whole pixels, taken
// apart by byte shuffles into the word pairs. The lanes add modulo 2^32, and the plan keeps
// every I -+ B within 32 bits, so the result is exact. S is the largest of 24 down to 12 that
// does; matrices with a NaN or infinite coefficient or offset, values too large for S = 12, or
// a margin over 2^(S-6) (the scalar row would take too many pixels) are left to the double
// rows. For the chain's RGB to YCbCr matrix S is 22 and B / 2^S 2e-5 to 6e-5: one colour in
// about 2400 of all 2^24 takes the scalar row.
#include <cmath>
#include <cstdint>

#include "zelk_colormatrixavx2blocks.h"
#include "zelk_colormatrixrows.h"
#include "zelk_cpufeatures.h"

namespace zelk {

namespace colormatrix {

namespace {

constexpr int LARGEST_SHIFT = 24;
constexpr int SMALLEST_SHIFT = 12;
constexpr double LIMIT = 2147483648.0;
constexpr double COEFFICIENT_LIMIT = 4194304.0;  // 2^22

// The plan of output i at shift S; false where its sums could leave 32 bits or the margin is
// too wide.
bool plan_output(const Coefficients<double>& k, std::uint32_t i, int shift, EstimatePlan& plan)
{
    const double* m = k.matrix + std::size_t{i} * 3;
    const double o = k.offset[i];
    double magnitude = std::fabs(o) + 1.0;
    double integer_magnitude = 0.0;
    double quantisation = 0.0;
    for (std::uint32_t j = 0; j < 3; ++j) {
        magnitude += 255.0 * std::fabs(m[j]);
        const double c = std::nearbyint(std::ldexp(m[j], shift));
        if (c < -COEFFICIENT_LIMIT || c >= COEFFICIENT_LIMIT)
            return false;  // 128 Ch + Cl with 16-bit Ch (see constants_of)
        integer_magnitude += 255.0 * std::fabs(c);
        quantisation += 255.0 * std::fabs(std::ldexp(c, -shift) - m[j]);
    }
    if (magnitude * std::ldexp(1.0, shift) >= LIMIT)
        return false;  // also keeps the roundings below within 32 bits
    const double offset = std::nearbyint(std::ldexp(o, shift));
    quantisation += std::fabs(std::ldexp(offset, -shift) - o);
    const double bound =
        quantisation * 1.001 + 8.0 * magnitude * std::ldexp(1.0, -52) + std::ldexp(1.0, -40);
    const double margin = std::ceil(std::ldexp(bound, shift)) + 1.0;
    const double half = std::ldexp(1.0, shift - 1);
    if (integer_magnitude + std::fabs(offset) + half + margin >= LIMIT ||
        margin > std::ldexp(1.0, shift - 6))
        return false;
    for (std::uint32_t j = 0; j < 3; ++j)
        plan.coefficient[i * 3 + j] =
            static_cast<std::int32_t>(std::nearbyint(std::ldexp(m[j], shift)));
    plan.bias[i] = static_cast<std::int32_t>(offset + half);
    plan.margin[i] = static_cast<std::int32_t>(margin);
    return true;
}

}  // namespace

void plan_estimate(const Coefficients<double>& k, EstimatePlan& plan)
{
    plan.usable = false;
    if (k.m != 3 || k.n != 3)
        return;
    for (std::uint32_t i = 0; i < 3; ++i) {
        if (!std::isfinite(k.offset[i]))
            return;
        for (std::uint32_t j = 0; j < 3; ++j)
            if (!std::isfinite(k.matrix[i * 3 + j]))
                return;
    }
    for (int shift = LARGEST_SHIFT; shift >= SMALLEST_SHIFT; --shift) {
        bool fits = true;
        for (std::uint32_t i = 0; i < 3 && fits; ++i)
            fits = plan_output(k, i, shift, plan);
        if (fits) {
            plan.shift = static_cast<std::uint32_t>(shift);
            plan.usable = true;
            return;
        }
    }
}

#if defined(ZELK_COLORMATRIX_VECTOR)

namespace {

// Every coefficient is C = 128 Ch + Cl (Cl = C & 127, -2^15 <= Ch < 2^15): a sample x enters
// the multiply-adds as the word x (against Cl) and the word 128 x (against Ch), both within 16
// bits, so that x C takes two word products and no shift. Channels 0 and 1 share the pairs (x0,
// x1) and (128 x0, 128 x1); channel 2 takes (x2, 128 x2): three multiply-adds per output.
constexpr int SCALED = 7;

// Per output: the word pairs (Cl0, Cl1), (Ch0, Ch1) and (Cl2, Ch2), the bias less the margin
// and twice the margin, in 256-bit vectors.
struct EstimateConstants {
    __m256i low[3], high[3], last[3];
    __m256i lower_bias[3], width[3];
    __m128i shift;
};

__attribute__((target("avx2"))) __m256i word_pair(std::int32_t first, std::int32_t second)
{
    const std::uint32_t packed =
        static_cast<std::uint16_t>(first) | std::uint32_t{static_cast<std::uint16_t>(second)} << 16;
    return _mm256_set1_epi32(static_cast<int>(packed));
}

__attribute__((target("avx2"))) EstimateConstants constants_of(const EstimatePlan& plan)
{
    EstimateConstants k;
    for (std::uint32_t i = 0; i < 3; ++i) {
        std::int32_t high[3] = {}, low[3] = {};
        for (std::uint32_t j = 0; j < 3; ++j) {
            const std::int32_t c = plan.coefficient[i * 3 + j];
            high[j] = c >> SCALED;  // arithmetic: c = 128 high + low, 0 <= low < 128
            low[j] = c & ((1 << SCALED) - 1);
        }
        k.low[i] = word_pair(low[0], low[1]);
        k.high[i] = word_pair(high[0], high[1]);
        k.last[i] = word_pair(low[2], high[2]);
        k.lower_bias[i] = _mm256_set1_epi32(plan.bias[i] - plan.margin[i]);
        k.width[i] = _mm256_set1_epi32(2 * plan.margin[i]);
    }
    k.shift = _mm_cvtsi32_si128(static_cast<int>(plan.shift));
    return k;
}

// The byte shuffles that take four pixels (12 bytes from byte `from` of a 16-byte load) to the
// words (x0, x1) and (x2, 0) of their 32-bit lanes.
struct QuadMasks {
    alignas(16) signed char first[16] = {};
    alignas(16) signed char last[16] = {};

    constexpr explicit QuadMasks(int from)
    {
        for (int p = 0; p < 4; ++p)
            for (int b = 0; b < 4; ++b) {
                const int channel = b == 0 ? 0 : b == 2 ? 1 : -1;
                first[4 * p + b] =
                    static_cast<signed char>(channel < 0 ? -128 : from + 3 * p + channel);
                last[4 * p + b] = static_cast<signed char>(b != 0 ? -128 : from + 3 * p + 2);
            }
    }
};

inline constexpr QuadMasks AT_START{0};
inline constexpr QuadMasks AT_FOUR{4};

__attribute__((target("avx2"))) inline __m256i masks(const signed char* low,
                                                     const signed char* high)
{
    return _mm256_inserti128_si256(
        _mm256_castsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(low))),
        _mm_load_si128(reinterpret_cast<const __m128i*>(high)), 1);
}

// The multiply-add words of the 32 pixels at in, in four groups: group g holds pixels 4g to
// 4g + 3 in its low half and 16 + 4g to 19 + 4g in its high one, so that the packs of the four
// groups' sums give the pixels in order. Each half is one 16-byte load of four whole pixels;
// the last one starts four bytes early so as not to read past the 96 bytes of the step.
struct StepWords {
    __m256i pair[4], scaled[4], last[4];
};

__attribute__((target("avx2"))) inline void words_32(const unsigned char* in, StepWords& w)
{
    const __m256i first = masks(AT_START.first, AT_START.first);
    const __m256i last = masks(AT_START.last, AT_START.last);
    const __m256i first_end = masks(AT_START.first, AT_FOUR.first);
    const __m256i last_end = masks(AT_START.last, AT_FOUR.last);
    for (int g = 0; g < 4; ++g) {
        const int high = g < 3 ? 48 + 12 * g : 80;
        const __m256i bytes = _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(in + high),
                                                  reinterpret_cast<const __m128i*>(in + 12 * g));
        w.pair[g] = _mm256_shuffle_epi8(bytes, g < 3 ? first : first_end);
        w.scaled[g] = _mm256_slli_epi16(w.pair[g], SCALED);
        const __m256i x2 = _mm256_shuffle_epi8(bytes, g < 3 ? last : last_end);
        // (x2, 0) -> (x2, 128 x2) by shift and or, leaving the multipliers to the sums
        w.last[g] = _mm256_or_si256(x2, _mm256_slli_epi32(x2, 16 + SCALED));
    }
}

// I - B of output i for group g.
__attribute__((target("avx2"))) inline __m256i
lower_sum(const StepWords& w, const EstimateConstants& k, std::uint32_t i, int g)
{
    return _mm256_add_epi32(
        _mm256_add_epi32(_mm256_madd_epi16(w.pair[g], k.low[i]),
                         _mm256_madd_epi16(w.scaled[g], k.high[i])),
        _mm256_add_epi32(_mm256_madd_epi16(w.last[g], k.last[i]), k.lower_bias[i]));
}

// Stores the lower ends of the 32 pixels at in; returns the pixels (bits) whose ends differ in
// some output. Each half of the groups is packed as soon as its sums are made, keeping fewer
// vectors alive.
__attribute__((target("avx2"))) inline std::uint32_t
step32(const unsigned char* in, unsigned char* out, const EstimateConstants& k)
{
    StepWords words;
    words_32(in, words);
    __m256i lo[3][2], hi[3][2];
    for (int h = 0; h < 2; ++h)
        for (std::uint32_t i = 0; i < 3; ++i) {
            __m256i l[2], u[2];
            for (int q = 0; q < 2; ++q) {
                const __m256i s = lower_sum(words, k, i, 2 * h + q);
                l[q] = _mm256_sra_epi32(s, k.shift);
                u[q] = _mm256_sra_epi32(_mm256_add_epi32(s, k.width[i]), k.shift);
            }
            lo[i][h] = _mm256_packs_epi32(l[0], l[1]);
            hi[i][h] = _mm256_packs_epi32(u[0], u[1]);
        }
    __m256i result[3];
    std::uint32_t same = ~std::uint32_t{0};
    for (std::uint32_t i = 0; i < 3; ++i) {
        result[i] = _mm256_packus_epi16(lo[i][0], lo[i][1]);
        const __m256i upper = _mm256_packus_epi16(hi[i][0], hi[i][1]);
        same &=
            static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(result[i], upper)));
    }
    store_channels_32<3>(out, result);
    return ~same;
}

__attribute__((target("avx2"))) std::uint32_t
estimate_row_avx2(const unsigned char* in, unsigned char* out, std::uint32_t pixels,
                  const Coefficients<double>& k, const EstimatePlan& plan)
{
    const EstimateConstants constants = constants_of(plan);
    std::uint32_t x = 0;
    for (; pixels - x >= 32; x += 32)
        for (std::uint32_t open =
                 step32(in + std::size_t{x} * 3, out + std::size_t{x} * 3, constants);
             open != 0; open &= open - 1) {
            const std::uint32_t p = x + static_cast<std::uint32_t>(__builtin_ctz(open));
            color_matrix_row_3x3<double, unsigned char>(in, out, p, p + 1, k);
        }
    return x;
}

}  // namespace

std::uint32_t color_matrix_row_estimate(const unsigned char* in, unsigned char* out,
                                        std::uint32_t pixels, const Coefficients<double>& k,
                                        const EstimatePlan& plan)
{
    if (!plan.usable || !cpu_features().avx2)
        return 0;
    return estimate_row_avx2(in, out, pixels, k, plan);
}

#else

std::uint32_t color_matrix_row_estimate(const unsigned char*, unsigned char*, std::uint32_t,
                                        const Coefficients<double>&, const EstimatePlan&)
{
    return 0;
}

#endif

}  // namespace colormatrix

}  // namespace zelk
