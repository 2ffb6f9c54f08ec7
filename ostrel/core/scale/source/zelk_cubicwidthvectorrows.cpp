// The vector rows of the cubic width pass (zelk_cubicfastrows.h says why they give the scalar
// rows' bytes): 8-bit samples with Q12 weights narrowed to 16 bits, for 1, 3 and 4 channels, and
// 16-bit samples with double weights, two per SSE2 vector or four with AVX2.
#include <cstdint>
#include <cstring>

#include "zelk_cpufeatures.h"
#include "zelk_cubicavx2rows.h"
#include "zelk_cubicfastrows.h"
#include "zelk_cubicsse2lanes.h"

namespace zelk {

bool cubic_narrow_weights(const ZELK_CubicTap<ZELK_Q12>* taps, std::uint32_t count,
                          std::int16_t* narrow)
{
    for (std::uint32_t i = 0; i < count; ++i) {
        for (unsigned k = 0; k < 4; ++k) {
            if (!cubic_vector::fits_16(taps[i].w[k]))
                return false;
            narrow[4 * std::size_t{i} + k] = static_cast<std::int16_t>(taps[i].w[k]);
        }
    }
    return true;
}

namespace cubic_vector {

#if defined(__SSE2__)

namespace {

// 1 channel: the four taps of four columns, 4 bytes each, gathered into one vector.
template <class T> __m128i gather_columns(const T* padded, const ZELK_CubicTap<ZELK_Q12>* taps)
{
    const auto at = [&](unsigned j) {
        std::int32_t v;
        std::memcpy(&v, padded + taps[j].offset, sizeof v);
        return _mm_cvtsi32_si128(v);
    };
    return _mm_unpacklo_epi64(_mm_unpacklo_epi32(at(0), at(1)), _mm_unpacklo_epi32(at(2), at(3)));
}

// The sums of four 1-channel columns from their gathered taps and narrow weights.
template <class T> __m128i column_sums(__m128i bytes, const std::int16_t* narrow)
{
    const __m128i m0 = _mm_madd_epi16(widen_lo<T>(bytes), load16(narrow));
    const __m128i m1 = _mm_madd_epi16(widen_hi<T>(bytes), load16(narrow + 8));
    const __m128 f0 = _mm_castsi128_ps(m0);
    const __m128 f1 = _mm_castsi128_ps(m1);
    return _mm_add_epi32(_mm_castps_si128(_mm_shuffle_ps(f0, f1, _MM_SHUFFLE(2, 0, 2, 0))),
                         _mm_castps_si128(_mm_shuffle_ps(f0, f1, _MM_SHUFFLE(3, 1, 3, 1))));
}

// The sums of one 3-channel column (lanes R, G, B and one unused) from 16 bytes at its taps.
template <class T> __m128i pixel3_sums(const T* p, const std::int16_t* narrow)
{
    const __m128i raw = load16(p);
    const __m128i lo = widen_lo<T>(raw);                                // r0 g0 b0 r1 g1 b1 r2 g2
    const __m128i hi = widen_lo<T>(_mm_srli_si128(raw, 6));             // r2 g2 b2 r3 g3 b3 . .
    const __m128i t01 = _mm_unpacklo_epi16(lo, _mm_srli_si128(lo, 6));  // r0 r1 g0 g1 b0 b1
    const __m128i t23 = _mm_unpacklo_epi16(hi, _mm_srli_si128(hi, 6));  // r2 r3 g2 g3 b2 b3
    const __m128i w = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(narrow));
    return _mm_add_epi32(_mm_madd_epi16(t01, _mm_shuffle_epi32(w, 0x00)),
                         _mm_madd_epi16(t23, _mm_shuffle_epi32(w, 0x55)));
}

// The sums of one 4-channel column (lanes R, G, B, A) from the 16 bytes of its taps.
template <class T> __m128i pixel4_sums(const T* p, const std::int16_t* narrow)
{
    const __m128i raw = load16(p);
    const __m128i lo = widen_lo<T>(raw);  // pixels 0 and 1
    const __m128i hi = widen_hi<T>(raw);  // pixels 2 and 3
    const __m128i t01 = _mm_unpacklo_epi16(lo, _mm_unpackhi_epi64(lo, lo));
    const __m128i t23 = _mm_unpacklo_epi16(hi, _mm_unpackhi_epi64(hi, hi));
    const __m128i w = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(narrow));
    return _mm_add_epi32(_mm_madd_epi16(t01, _mm_shuffle_epi32(w, 0x00)),
                         _mm_madd_epi16(t23, _mm_shuffle_epi32(w, 0x55)));
}

void store_4_bytes(void* to, __m128i v)
{
    const std::int32_t word = _mm_cvtsi128_si32(v);
    std::memcpy(to, &word, sizeof word);
}

// Columns [0, result) whose reads of `reach` samples from their offset stay within readable
// (offsets never decrease along the table).
template <class W>
std::uint32_t readable_columns(const ZELK_CubicTap<W>* taps, std::uint32_t out_width,
                               std::uint32_t readable, std::uint32_t reach)
{
    if (readable < reach)
        return 0;
    std::uint32_t m = out_width;
    while (m > 0 && taps[m - 1].offset > readable - reach)
        --m;
    return m;
}

template <class T>
std::uint32_t width_vector(const T* padded, std::uint32_t readable,
                           const ZELK_CubicTap<ZELK_Q12>* taps, const std::int16_t* narrow,
                           std::uint32_t out_width, std::uint32_t channels,
                           const ZELK_CubicLimits<T>& limits, T* out)
{
    if (narrow == nullptr || !matches_type(limits))
        return 0;
    const Store<T> store(limits);
    std::uint32_t i = 0;
    if (channels == 1) {
        const std::uint32_t m = readable_columns(taps, out_width, readable, 4);
        for (; m - i >= 16; i += 16) {
            __m128i s[4];
            for (unsigned g = 0; g < 4; ++g)
                s[g] = column_sums<T>(gather_columns(padded, taps + i + 4 * g),
                                      narrow + 4 * std::size_t{i + 4 * g});
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                             store.samples(s[0], s[1], s[2], s[3]));
        }
    } else if (channels == 3) {
        // Each column is stored as 4 bytes, the fourth overwritten by the next column, so the
        // last column is always left to the scalar row.
        std::uint32_t m = readable_columns(taps, out_width, readable, 16);
        if (m == out_width && m > 0)
            --m;
        for (; m - i >= 4; i += 4) {
            __m128i s[4];
            for (unsigned g = 0; g < 4; ++g)
                s[g] = pixel3_sums(padded + taps[i + g].offset, narrow + 4 * std::size_t{i + g});
            __m128i v = store.samples(s[0], s[1], s[2], s[3]);
            T* to = out + 3 * std::size_t{i};
            for (unsigned g = 0; g < 4; ++g, v = _mm_srli_si128(v, 4))
                store_4_bytes(to + 3 * g, v);
        }
    } else if (channels == 4) {
        const std::uint32_t m = readable_columns(taps, out_width, readable, 16);
        for (; m - i >= 4; i += 4) {
            __m128i s[4];
            for (unsigned g = 0; g < 4; ++g)
                s[g] = pixel4_sums(padded + taps[i + g].offset, narrow + 4 * std::size_t{i + g});
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * std::size_t{i}),
                             store.samples(s[0], s[1], s[2], s[3]));
        }
    }
    return i;
}

// Whether all four double weights of a tap are at most 1024 in magnitude (false for NaN).
bool small_weights(__m128d w01, __m128d w23)
{
    const __m128d sign = _mm_set1_pd(-0.0);
    const __m128d limit = _mm_set1_pd(1024.0);
    const __m128d ok = _mm_and_pd(_mm_cmple_pd(_mm_andnot_pd(sign, w01), limit),
                                  _mm_cmple_pd(_mm_andnot_pd(sign, w23), limit));
    return _mm_movemask_pd(ok) == 3;
}

// Four consecutive 16-bit samples as doubles: lanes 0, 1 in lo and 2, 3 in hi.
template <class T> void load4_double(const T* p, __m128d& lo, __m128d& hi)
{
    const __m128i q = widen32_lo<T>(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
    lo = _mm_cvtepi32_pd(q);
    hi = _mm_cvtepi32_pd(_mm_shuffle_epi32(q, 0xEE));
}

// 1 channel: the sums of columns a and b (lanes 0 and 1), each p0 w0 + p1 w1 + p2 w2 + p3 w3
// from the left, the products transposed so that every lane adds in that order.
template <class T>
__m128d column_pair_sum(const T* padded, const ZELK_CubicTap<double>& a,
                        const ZELK_CubicTap<double>& b)
{
    __m128d pa01, pa23, pb01, pb23;
    load4_double(padded + a.offset, pa01, pa23);
    load4_double(padded + b.offset, pb01, pb23);
    const __m128d ma01 = _mm_mul_pd(pa01, _mm_loadu_pd(a.w));
    const __m128d ma23 = _mm_mul_pd(pa23, _mm_loadu_pd(a.w + 2));
    const __m128d mb01 = _mm_mul_pd(pb01, _mm_loadu_pd(b.w));
    const __m128d mb23 = _mm_mul_pd(pb23, _mm_loadu_pd(b.w + 2));
    __m128d sum = _mm_add_pd(_mm_unpacklo_pd(ma01, mb01), _mm_unpackhi_pd(ma01, mb01));
    sum = _mm_add_pd(sum, _mm_unpacklo_pd(ma23, mb23));
    return _mm_add_pd(sum, _mm_unpackhi_pd(ma23, mb23));
}

// 3 or 4 channels: the sums of channels 0 to 3 of one column (four samples read per tap).
template <class T>
__m128i pixel_double_sums(const T* p, std::uint32_t channels, const double (&w)[4],
                          __m128d smallest, __m128d largest)
{
    __m128d lo, hi;
    load4_double(p, lo, hi);
    __m128d w_k = _mm_set1_pd(w[0]);
    __m128d sum_lo = _mm_mul_pd(lo, w_k);
    __m128d sum_hi = _mm_mul_pd(hi, w_k);
    for (unsigned k = 1; k < 4; ++k) {
        load4_double(p + k * channels, lo, hi);
        w_k = _mm_set1_pd(w[k]);
        sum_lo = _mm_add_pd(sum_lo, _mm_mul_pd(lo, w_k));
        sum_hi = _mm_add_pd(sum_hi, _mm_mul_pd(hi, w_k));
    }
    return _mm_unpacklo_epi64(store_double(sum_lo, smallest, largest),
                              store_double(sum_hi, smallest, largest));
}

bool small_tap(const ZELK_CubicTap<double>& tap)
{
    return small_weights(_mm_loadu_pd(tap.w), _mm_loadu_pd(tap.w + 2));
}

// 16-bit samples with double weights. Columns stop at the first tap with a weight the store's
// proof does not cover (the scalar row does the rest).
template <class T>
std::uint32_t width_vector_double(const T* padded, std::uint32_t readable,
                                  const ZELK_CubicTap<double>* taps, std::uint32_t out_width,
                                  std::uint32_t channels, const ZELK_CubicLimits<T>& limits, T* out,
                                  bool avx2)
{
    if (!matches_type(limits) || (channels != 1 && channels != 3 && channels != 4))
        return 0;
    const __m128d smallest = _mm_set1_pd(static_cast<double>(limits.smallest));
    const __m128d largest = _mm_set1_pd(static_cast<double>(limits.largest));
    std::uint32_t i = 0;
    if (avx2) {
        const std::uint32_t reach = channels == 1 ? 4 : 3 * channels + 4;
        return cubic_avx2::width_columns(
            padded, taps, readable_columns(taps, out_width, readable, reach), channels,
            static_cast<double>(limits.smallest), static_cast<double>(limits.largest), out);
    }
    if (channels == 1) {
        const std::uint32_t m = readable_columns(taps, out_width, readable, 4);
        for (; m - i >= 4; i += 4) {
            if (!small_tap(taps[i]) || !small_tap(taps[i + 1]) || !small_tap(taps[i + 2]) ||
                !small_tap(taps[i + 3]))
                break;
            const __m128i lo =
                store_double(column_pair_sum(padded, taps[i], taps[i + 1]), smallest, largest);
            const __m128i hi =
                store_double(column_pair_sum(padded, taps[i + 2], taps[i + 3]), smallest, largest);
            const __m128i v = _mm_unpacklo_epi64(lo, hi);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), narrow_16<T>(v, v));
        }
        return i;
    }
    const std::uint32_t m = readable_columns(taps, out_width, readable, 3 * channels + 4);
    for (; i < m && small_tap(taps[i]); ++i) {
        const __m128i v =
            pixel_double_sums(padded + taps[i].offset, channels, taps[i].w, smallest, largest);
        const __m128i samples = narrow_16<T>(v, v);
        cubic_avx2::store_column(out + std::size_t{i} * channels, samples, channels);
    }
    return i;
}

}  // namespace

#endif

template <class T>
std::uint32_t width_row(const T* padded, std::uint32_t readable,
                        const ZELK_CubicTap<ZELK_Q12>* taps, const std::int16_t* narrow,
                        std::uint32_t out_width, std::uint32_t channels,
                        const ZELK_CubicLimits<T>& limits, T* out)
{
#if defined(__SSE2__)
    return width_vector(padded, readable, taps, narrow, out_width, channels, limits, out);
#else
    return 0;
#endif
}

template <class T>
std::uint32_t width_row(const T* padded, std::uint32_t readable, const ZELK_CubicTap<double>* taps,
                        std::uint32_t out_width, std::uint32_t channels,
                        const ZELK_CubicLimits<T>& limits, T* out)
{
    return width_row_double(padded, readable, taps, out_width, channels, limits, out,
                            cpu_features().avx2);
}

template <class T>
std::uint32_t width_row_double(const T* padded, std::uint32_t readable,
                               const ZELK_CubicTap<double>* taps, std::uint32_t out_width,
                               std::uint32_t channels, const ZELK_CubicLimits<T>& limits, T* out,
                               bool avx2)
{
#if defined(__SSE2__)
    return width_vector_double(padded, readable, taps, out_width, channels, limits, out, avx2);
#else
    return 0;
#endif
}

template std::uint32_t width_row(const unsigned char*, std::uint32_t,
                                 const ZELK_CubicTap<ZELK_Q12>*, const std::int16_t*, std::uint32_t,
                                 std::uint32_t, const ZELK_CubicLimits<unsigned char>&,
                                 unsigned char*);
template std::uint32_t width_row(const char*, std::uint32_t, const ZELK_CubicTap<ZELK_Q12>*,
                                 const std::int16_t*, std::uint32_t, std::uint32_t,
                                 const ZELK_CubicLimits<char>&, char*);
template std::uint32_t width_row(const unsigned short*, std::uint32_t, const ZELK_CubicTap<double>*,
                                 std::uint32_t, std::uint32_t,
                                 const ZELK_CubicLimits<unsigned short>&, unsigned short*);
template std::uint32_t width_row(const short*, std::uint32_t, const ZELK_CubicTap<double>*,
                                 std::uint32_t, std::uint32_t, const ZELK_CubicLimits<short>&,
                                 short*);
template std::uint32_t width_row_double(const unsigned short*, std::uint32_t,
                                        const ZELK_CubicTap<double>*, std::uint32_t, std::uint32_t,
                                        const ZELK_CubicLimits<unsigned short>&, unsigned short*,
                                        bool);
template std::uint32_t width_row_double(const short*, std::uint32_t, const ZELK_CubicTap<double>*,
                                        std::uint32_t, std::uint32_t,
                                        const ZELK_CubicLimits<short>&, short*, bool);

}  // namespace cubic_vector

}  // namespace zelk
