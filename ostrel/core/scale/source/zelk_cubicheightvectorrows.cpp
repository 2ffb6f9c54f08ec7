// The vector rows of the cubic height pass (zelk_cubicfastrows.h says why they give the scalar
// rows' bytes): 8-bit samples with Q12 weights in pmaddwd pairs of the differences to P1, and
// 16-bit samples with double weights, two per SSE2 vector or four with AVX2.
#include <cstdint>

#include "zelk_cpufeatures.h"
#include "zelk_cubicavx2rows.h"
#include "zelk_cubicfastrows.h"
#include "zelk_cubicsse2lanes.h"

namespace zelk {

namespace cubic_vector {

#if defined(__SSE2__)

namespace {

// Two words (low w_lo, high w_hi) in every 32-bit lane, the weight pair of pmaddwd.
__m128i weight_pair(std::int32_t w_lo, std::int32_t w_hi)
{
    // The low weight is masked so that the sign bits of a negative value do not spill into the
    // high word, and the high weight is shifted as unsigned. For example w_lo = -1 and w_hi = 2
    // give 0x0002FFFF.
    const std::uint32_t pair =
        (static_cast<std::uint32_t>(w_hi) << 16) | (static_cast<std::uint32_t>(w_lo) & 0xFFFFu);
    return _mm_set1_epi32(static_cast<int>(pair));
}

// Height sums of eight samples given as 16-bit lanes: w0 d0 + w2 d2 + w3 d3 + 4096 p1.
void height_sums(__m128i p0, __m128i p1, __m128i p2, __m128i p3, __m128i w02, __m128i w3k,
                 __m128i& lo, __m128i& hi)
{
    // Differences of widened 8-bit samples lie in -255..255, so the 16-bit subtraction cannot
    // wrap.
    const __m128i d0 = _mm_sub_epi16(p0, p1);
    const __m128i d2 = _mm_sub_epi16(p2, p1);
    const __m128i d3 = _mm_sub_epi16(p3, p1);
    // Interleaving puts d0 beside d2 and d3 beside p1, so each pmaddwd yields w0 d0 + w2 d2 or w3
    // d3 + 4096 p1 per 32-bit lane. P1 gets its Q12 scale as the partner of w3 and needs no shift
    // of its own. lo takes samples 0 to 3, hi samples 4 to 7.
    lo = _mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(d0, d2), w02),
                       _mm_madd_epi16(_mm_unpacklo_epi16(d3, p1), w3k));
    hi = _mm_add_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(d0, d2), w02),
                       _mm_madd_epi16(_mm_unpackhi_epi16(d3, p1), w3k));
}

// Writes whole groups of 16 samples and returns how many it wrote, a multiple of 16. With count =
// 37 it returns 32, and cubic_height_row_fast hands the last 5 to the scalar row.
template <class T>
std::uint32_t height_vector(const T* l0, const T* l1, const T* l2, const T* l3, std::uint32_t count,
                            const std::int32_t (&w)[4], const ZELK_CubicLimits<T>& limits, T* out)
{
    // A weight outside 16 bits would be cut by weight_pair, so the line is refused before anything
    // is written. w[1] is not tested because the difference form never uses it.
    if (!fits_16(w[0]) || !fits_16(w[2]) || !fits_16(w[3]) || !matches_type(limits))
        return 0;
    const __m128i w02 = weight_pair(w[0], w[2]);
    const __m128i w3k = weight_pair(w[3], 4096);
    const Store<T> store(limits);
    std::uint32_t k = 0;
    // Comparing count - k, not k + 16 with count, keeps the test free of 32-bit wraparound: k
    // never passes count.
    for (; count - k >= 16; k += 16) {
        const __m128i a0 = load16(l0 + k);
        const __m128i a1 = load16(l1 + k);
        const __m128i a2 = load16(l2 + k);
        const __m128i a3 = load16(l3 + k);
        __m128i s[4];
        // The sums must stay in sample order, s[0] for samples 0 to 3 up to s[3] for 12 to 15,
        // because they are stored as one vector.
        height_sums(widen_lo<T>(a0), widen_lo<T>(a1), widen_lo<T>(a2), widen_lo<T>(a3), w02, w3k,
                    s[0], s[1]);
        height_sums(widen_hi<T>(a0), widen_hi<T>(a1), widen_hi<T>(a2), widen_hi<T>(a3), w02, w3k,
                    s[2], s[3]);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k),
                         store.samples(s[0], s[1], s[2], s[3]));
    }
    return k;
}

// Two double height sums, in the scalar order, stored: the half-shifted sum clamped, truncated.
struct DoubleHeight {
    // Each value is repeated in both lanes. There is no w1, since P1 enters the sum directly.
    __m128d w0, w2, w3, smallest, largest;

    // Lanes 0 and 1 of the 32-bit samples q0..q3 of the four lines, as two 32-bit results.
    __m128i pair(__m128i q0, __m128i q1, __m128i q2, __m128i q3) const
    {
        const __m128d p1 = _mm_cvtepi32_pd(q1);
        // The terms are added in the order P1, w0, w2, w3; another order could round differently
        // and break equality with the scalar row. For samples 90, 100, 110, 120 and weights w0 =
        // -0.125, w2 = 0.625, w3 = -0.125 the sum is 100 + 1.25 + 6.25 - 2.5 = 105.
        __m128d sum = _mm_add_pd(p1, _mm_mul_pd(w0, _mm_sub_pd(_mm_cvtepi32_pd(q0), p1)));
        sum = _mm_add_pd(sum, _mm_mul_pd(w2, _mm_sub_pd(_mm_cvtepi32_pd(q2), p1)));
        sum = _mm_add_pd(sum, _mm_mul_pd(w3, _mm_sub_pd(_mm_cvtepi32_pd(q3), p1)));
        return store_double(sum, smallest, largest);
    }

    // Four lanes of each line: both pairs, the upper one moved down first.
    __m128i quad(__m128i q0, __m128i q1, __m128i q2, __m128i q3) const
    {
        // The conversion to double in pair reads only lanes 0 and 1, so 0xEE copies lanes 2 and 3
        // down to them.
        const auto up = [](__m128i q) { return _mm_shuffle_epi32(q, 0xEE); };
        return _mm_unpacklo_epi64(pair(q0, q1, q2, q3), pair(up(q0), up(q1), up(q2), up(q3)));
    }
};

// With 16-bit samples the differences are at most 65535 in magnitude, so three weights within this
// bound keep the sum within 65535 x (1 + 3 x 1024) = 201389055, which a 32-bit truncation can
// hold.
bool small_weight(double w)
{
    return w >= -1024.0 && w <= 1024.0;  // false for NaN
}

// Returns the number of leading samples written, 0 when the line is refused. The refusal comes
// before the choice of instruction set, so SSE2 and AVX2 turn down the same lines.
template <class T>
std::uint32_t height_vector_double(const T* l0, const T* l1, const T* l2, const T* l3,
                                   std::uint32_t count, const double (&w)[4],
                                   const ZELK_CubicLimits<T>& limits, T* out, bool avx2)
{
    if (!small_weight(w[0]) || !small_weight(w[2]) || !small_weight(w[3]) || !matches_type(limits))
        return 0;
    // The AVX2 row gets the full count, and its own count of finished samples is passed on
    // unchanged.
    if (avx2)
        return cubic_avx2::height_samples(l0, l1, l2, l3, count, w,
                                          static_cast<double>(limits.smallest),
                                          static_cast<double>(limits.largest), out);
    const DoubleHeight rows{_mm_set1_pd(w[0]), _mm_set1_pd(w[2]), _mm_set1_pd(w[3]),
                            _mm_set1_pd(static_cast<double>(limits.smallest)),
                            _mm_set1_pd(static_cast<double>(limits.largest))};
    std::uint32_t k = 0;
    // One load holds eight 16-bit samples, so up to seven are left over for the scalar row.
    for (; count - k >= 8; k += 8) {
        const __m128i a0 = load16(l0 + k);
        const __m128i a1 = load16(l1 + k);
        const __m128i a2 = load16(l2 + k);
        const __m128i a3 = load16(l3 + k);
        // Each half is widened to 32 bits, by sign or zero extension as T requires, to feed the
        // conversion to double.
        const __m128i lo =
            rows.quad(widen32_lo<T>(a0), widen32_lo<T>(a1), widen32_lo<T>(a2), widen32_lo<T>(a3));
        const __m128i hi =
            rows.quad(widen32_hi<T>(a0), widen32_hi<T>(a1), widen32_hi<T>(a2), widen32_hi<T>(a3));
        // The results are already clamped to limits of type T, so narrowing to 16 bits loses
        // nothing; lo must come first to keep the sample order.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), narrow_16<T>(lo, hi));
    }
    return k;
}

}  // namespace

#endif

// The Q12 form has no AVX2 variant, so no processor check is made here.
template <class T>
std::uint32_t height_row(const T* l0, const T* l1, const T* l2, const T* l3, std::uint32_t count,
                         const std::int32_t (&w)[4], const ZELK_CubicLimits<T>& limits, T* out)
{
#if defined(__SSE2__)
    return height_vector(l0, l1, l2, l3, count, w, limits, out);
#else
    // Zero finished samples makes cubic_height_row_fast run the scalar row from the first sample.
    return 0;
#endif
}

template <class T>
std::uint32_t height_row(const T* l0, const T* l1, const T* l2, const T* l3, std::uint32_t count,
                         const double (&w)[4], const ZELK_CubicLimits<T>& limits, T* out)
{
    // The flag comes from the running processor, which meets the rule that avx2 is true only where
    // AVX2 exists.
    return height_row_double(l0, l1, l2, l3, count, w, limits, out, cpu_features().avx2);
}

template <class T>
std::uint32_t height_row_double(const T* l0, const T* l1, const T* l2, const T* l3,
                                std::uint32_t count, const double (&w)[4],
                                const ZELK_CubicLimits<T>& limits, T* out, bool avx2)
{
#if defined(__SSE2__)
    return height_vector_double(l0, l1, l2, l3, count, w, limits, out, avx2);
#else
    // Without SSE2 the avx2 flag has no effect and the whole line goes to the scalar row.
    return 0;
#endif
}

// The templates are defined in this source file, so callers elsewhere can link only to the
// instances listed here. They follow cubic_vector_height: 8-bit samples with Q12 weights, 16-bit
// samples with double weights. Widening that condition needs a matching instance.
template std::uint32_t height_row(const unsigned char*, const unsigned char*, const unsigned char*,
                                  const unsigned char*, std::uint32_t, const std::int32_t (&)[4],
                                  const ZELK_CubicLimits<unsigned char>&, unsigned char*);
template std::uint32_t height_row(const char*, const char*, const char*, const char*, std::uint32_t,
                                  const std::int32_t (&)[4], const ZELK_CubicLimits<char>&, char*);
template std::uint32_t height_row(const unsigned short*, const unsigned short*,
                                  const unsigned short*, const unsigned short*, std::uint32_t,
                                  const double (&)[4], const ZELK_CubicLimits<unsigned short>&,
                                  unsigned short*);
template std::uint32_t height_row(const short*, const short*, const short*, const short*,
                                  std::uint32_t, const double (&)[4],
                                  const ZELK_CubicLimits<short>&, short*);
// height_row_double is instantiated by name as well, so that a caller can choose the instruction
// set itself.
template std::uint32_t height_row_double(const unsigned short*, const unsigned short*,
                                         const unsigned short*, const unsigned short*,
                                         std::uint32_t, const double (&)[4],
                                         const ZELK_CubicLimits<unsigned short>&, unsigned short*,
                                         bool);
template std::uint32_t height_row_double(const short*, const short*, const short*, const short*,
                                         std::uint32_t, const double (&)[4],
                                         const ZELK_CubicLimits<short>&, short*, bool);

}  // namespace cubic_vector

}  // namespace zelk
