/*
 * Computes the leading part of a cubic scaling row with SSE2, or hands it to the AVX2 loops, and
 * answers how many columns or samples were written, so that a scalar row can carry on from there.
 * Samples of 8 bits use Q12 integer weights and 16-bit samples use double weights. The width
 * functions first limit the columns to those whose vector reads stay inside the readable samples,
 * then sum four taps per column, round, clamp and narrow. The height functions do the same for
 * four lines at one position. An answer of 0 is a normal result: it comes back for weights, limits
 * or channel counts the vectors do not cover, and for every call in a build without SSE2.
 */
#include "zelk_cubicfastrows.h"

#include <cstring>
#include <limits>

#include "zelk_cpufeatures.h"
#include "zelk_cubicavx2rows.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zelk {

namespace {

// The multiply-add instruction behind the integer sums takes signed 16-bit words, so a weight
// outside -32768 to 32767 would be cut to a different value there.
bool fits_16(std::int32_t w)
{
    return w >= std::numeric_limits<std::int16_t>::min() &&
           w <= std::numeric_limits<std::int16_t>::max();
}

}  // namespace

// Packs the weights as four consecutive 16-bit words per tap, the layout column_sums and the pixel
// sums load directly. It stops with false at the first weight that does not fit, leaving the
// earlier ones already written, so the array is usable only after true. A count of 0 answers true.
bool cubic_narrow_weights(const ZELK_CubicTap<ZELK_Q12>* taps, std::uint32_t count,
                          std::int16_t* narrow)
{
    for (std::uint32_t i = 0; i < count; ++i) {
        for (unsigned k = 0; k < 4; ++k) {
            if (!fits_16(taps[i].w[k]))
                return false;
            // The index is widened before it is added to, and the multiplication is done in
            // std::size_t, so a large tap count does not wrap at 32 bits where std::size_t is
            // wider.
            narrow[4 * std::size_t{i} + k] = static_cast<std::int16_t>(taps[i].w[k]);
        }
    }
    return true;
}

namespace cubic_vector {

#if defined(__SSE2__)

namespace {

// Eight samples (the low or high half of 16 bytes) widened to 16-bit lanes.
template <class T> __m128i widen_lo(__m128i v)
{
    // Unpacking v with itself puts each byte in the high half of its 16-bit lane, and the
    // arithmetic shift brings it down with its sign: 0x80 becomes 0x8080, then 0xFF80, which is
    // -128. Unsigned bytes only need a zero high half.
    if constexpr (std::is_signed_v<T>)
        return _mm_srai_epi16(_mm_unpacklo_epi8(v, v), 8);
    else
        return _mm_unpacklo_epi8(v, _mm_setzero_si128());
}

template <class T> __m128i widen_hi(__m128i v)
{
    // Same widening as widen_lo, for bytes 8 to 15.
    if constexpr (std::is_signed_v<T>)
        return _mm_srai_epi16(_mm_unpackhi_epi8(v, v), 8);
    else
        return _mm_unpackhi_epi8(v, _mm_setzero_si128());
}

// Reads 16 bytes whatever T is: 16 samples of 8 bits or 8 samples of 16 bits. No alignment is
// needed, but all 16 bytes must be readable.
template <class T> __m128i load16(const T* p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// The Q12 store of 32-bit sums, then the clamp and the narrowing to samples.
template <class T> class Store {
public:
    explicit Store(const ZELK_CubicLimits<T>& limits)
        : smallest_(_mm_set1_epi16(limits.smallest)), largest_(_mm_set1_epi16(limits.largest))
    {
    }

    // Sixteen sums (four lanes each, in order) to sixteen samples.
    __m128i samples(__m128i s0, __m128i s1, __m128i s2, __m128i s3) const
    {
        // The pack to 16 bits saturates, which keeps the order of values, so a sum beyond 16 bits
        // still ends at the correct limit in the clamp. The clamp comes before the pack to bytes
        // because the limits may be narrower than the byte range.
        const __m128i lo = clamp(_mm_packs_epi32(round(s0), round(s1)));
        const __m128i hi = clamp(_mm_packs_epi32(round(s2), round(s3)));
        if constexpr (std::is_signed_v<T>)
            return _mm_packs_epi16(lo, hi);
        else
            return _mm_packus_epi16(lo, hi);
    }

private:
    static __m128i round(__m128i sum)
    {
        // 2048 is half of 4096, the Q12 one. For signed samples a negative sum gets 2047 instead,
        // as the comparison yields -1 in its lanes, so ties go away from zero: 2048 gives 4096 >>
        // 12 = 1, and -2048 gives -1 >> 12 = -1, where a bias of 2048 would give 0.
        __m128i bias = _mm_set1_epi32(2048);
        if constexpr (std::is_signed_v<T>)
            bias = _mm_add_epi32(bias, _mm_cmplt_epi32(sum, _mm_setzero_si128()));
        return _mm_srai_epi32(_mm_add_epi32(sum, bias), 12);
    }

    __m128i clamp(__m128i v) const { return _mm_min_epi16(_mm_max_epi16(v, smallest_), largest_); }

    __m128i smallest_;
    __m128i largest_;
};

// The vector store's rule is the one of the sample type's signedness.
template <class T> bool matches_type(const ZELK_CubicLimits<T>& limits)
{
    // Rounding and packing are chosen at compile time from T, while the limits carry their
    // signedness as a value. When the two disagree the vector functions answer 0 and write
    // nothing.
    return limits.is_unsigned == !std::is_signed_v<T>;
}

// Two words (low w_lo, high w_hi) in every 32-bit lane, the weight pair of pmaddwd.
__m128i weight_pair(std::int32_t w_lo, std::int32_t w_hi)
{
    // The low weight is masked so that the sign bits of a negative value do not overwrite the high
    // one: w_lo = -1 and w_hi = 2 give 0x0002FFFF. The shift is done on an unsigned value to keep
    // it well defined for a negative w_hi.
    const std::uint32_t pair =
        (static_cast<std::uint32_t>(w_hi) << 16) | (static_cast<std::uint32_t>(w_lo) & 0xFFFFu);
    return _mm_set1_epi32(static_cast<int>(pair));
}

// Height sums of eight samples given as 16-bit lanes: w0 d0 + w2 d2 + w3 d3 + 4096 p1.
void height_sums(__m128i p0, __m128i p1, __m128i p2, __m128i p3, __m128i w02, __m128i w3k,
                 __m128i& lo, __m128i& hi)
{
    const __m128i d0 = _mm_sub_epi16(p0, p1);
    const __m128i d2 = _mm_sub_epi16(p2, p1);
    const __m128i d3 = _mm_sub_epi16(p3, p1);
    lo = _mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(d0, d2), w02),
                       _mm_madd_epi16(_mm_unpacklo_epi16(d3, p1), w3k));
    hi = _mm_add_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(d0, d2), w02),
                       _mm_madd_epi16(_mm_unpackhi_epi16(d3, p1), w3k));
}

// Takes a count of samples, not pixels: the height pass treats the channels alike, so interleaved
// channels need no special case. It works in blocks of 16 and leaves the rest, so 35 samples
// answer 32.
template <class T>
std::uint32_t height_vector(const T* l0, const T* l1, const T* l2, const T* l3, std::uint32_t count,
                            const std::int32_t (&w)[4], const ZELK_CubicLimits<T>& limits, T* out)
{
    // w[1] is not tested because height_sums never uses it.
    if (!fits_16(w[0]) || !fits_16(w[2]) || !fits_16(w[3]) || !matches_type(limits))
        return 0;
    const __m128i w02 = weight_pair(w[0], w[2]);
    // The 4096 multiplies p1 itself, adding the reference line at weight one in the same
    // multiply-add as the w3 term.
    const __m128i w3k = weight_pair(w[3], 4096);
    const Store<T> store(limits);
    std::uint32_t k = 0;
    // k never passes count, so the unsigned difference cannot wrap, whereas k + 16 could near the
    // top of the 32-bit range.
    for (; count - k >= 16; k += 16) {
        const __m128i a0 = load16(l0 + k);
        const __m128i a1 = load16(l1 + k);
        const __m128i a2 = load16(l2 + k);
        const __m128i a3 = load16(l3 + k);
        __m128i s[4];
        // The low halves fill s[0] and s[1], the high halves s[2] and s[3], each four samples in
        // line order, which is the order Store::samples packs them in.
        height_sums(widen_lo<T>(a0), widen_lo<T>(a1), widen_lo<T>(a2), widen_lo<T>(a3), w02, w3k,
                    s[0], s[1]);
        height_sums(widen_hi<T>(a0), widen_hi<T>(a1), widen_hi<T>(a2), widen_hi<T>(a3), w02, w3k,
                    s[2], s[3]);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k),
                         store.samples(s[0], s[1], s[2], s[3]));
    }
    return k;
}

// Four 16-bit samples (the low or high half of 16 bytes) widened to 32-bit lanes.
template <class T> __m128i widen32_lo(__m128i v)
{
    // The 16-bit counterpart of widen_lo: the sample lands in the high half of a 32-bit lane and
    // is shifted down with its sign, or is paired with zero when unsigned.
    if constexpr (std::is_signed_v<T>)
        return _mm_srai_epi32(_mm_unpacklo_epi16(v, v), 16);
    else
        return _mm_unpacklo_epi16(v, _mm_setzero_si128());
}

template <class T> __m128i widen32_hi(__m128i v)
{
    if constexpr (std::is_signed_v<T>)
        return _mm_srai_epi32(_mm_unpackhi_epi16(v, v), 16);
    else
        return _mm_unpackhi_epi16(v, _mm_setzero_si128());
}

// Two double sums stored as the low two 32-bit lanes: the half-shifted sum (by its sign)
// clamped to [smallest, largest], then truncated.
__m128i store_double(__m128d sum, __m128d smallest, __m128d largest)
{
    // The half takes the sign of the sum, so truncation rounds ties away from zero: 2.5 becomes
    // 3.0 and gives 3, -2.5 becomes -3.0 and gives -3, while 7.4 becomes 7.9 and gives 7.
    const __m128d up = _mm_cmpge_pd(sum, _mm_setzero_pd());
    const __m128d half =
        _mm_or_pd(_mm_and_pd(up, _mm_set1_pd(0.5)), _mm_andnot_pd(up, _mm_set1_pd(-0.5)));
    const __m128d v = _mm_add_pd(sum, half);
    // The clamp must come before the conversion, which answers 0x80000000 for a value outside 32
    // bits. The conversion leaves the upper two lanes zero.
    return _mm_cvttpd_epi32(_mm_max_pd(_mm_min_pd(v, largest), smallest));
}

// Two double height sums, in the scalar order, stored: the half-shifted sum clamped, truncated.
struct DoubleHeight {
    __m128d w0, w2, w3, smallest, largest;

    // Lanes 0 and 1 of the 32-bit samples q0..q3 of the four lines, as two 32-bit results.
    __m128i pair(__m128i q0, __m128i q1, __m128i q2, __m128i q3) const
    {
        const __m128d p1 = _mm_cvtepi32_pd(q1);
        // The terms are added in the order w0, w2, w3 onto p1. Double addition is not associative,
        // so another order, or a fused multiply-add, could change the last bits and with them a
        // sample near a rounding boundary.
        __m128d sum = _mm_add_pd(p1, _mm_mul_pd(w0, _mm_sub_pd(_mm_cvtepi32_pd(q0), p1)));
        sum = _mm_add_pd(sum, _mm_mul_pd(w2, _mm_sub_pd(_mm_cvtepi32_pd(q2), p1)));
        sum = _mm_add_pd(sum, _mm_mul_pd(w3, _mm_sub_pd(_mm_cvtepi32_pd(q3), p1)));
        return store_double(sum, smallest, largest);
    }

    // Four lanes of each line: both pairs, the upper one moved down first.
    __m128i quad(__m128i q0, __m128i q1, __m128i q2, __m128i q3) const
    {
        // The conversion to double reads only lanes 0 and 1, so 0xEE copies lanes 2 and 3 down to
        // them for the second pair.
        const auto up = [](__m128i q) { return _mm_shuffle_epi32(q, 0xEE); };
        return _mm_unpacklo_epi64(pair(q0, q1, q2, q3), pair(up(q0), up(q1), up(q2), up(q3)));
    }
};

// Eight 32-bit results, already inside the sample range, narrowed to 16-bit samples.
template <class T> __m128i narrow_16(__m128i lo, __m128i hi)
{
    // The SSE2 pack from 32 to 16 bits saturates as signed, which suits signed samples directly.
    if constexpr (std::is_signed_v<T>) {
        return _mm_packs_epi32(lo, hi);
    } else {
        // Unsigned values above 32767 would saturate in the signed pack, so the range is moved
        // down by 32768 first and the top bit flipped back afterwards: 65535 becomes 32767, or
        // 0x7FFF, and the flip gives 0xFFFF, while 0 becomes -32768, or 0x8000, and returns to 0.
        const __m128i bias = _mm_set1_epi32(32768);
        return _mm_xor_si128(_mm_packs_epi32(_mm_sub_epi32(lo, bias), _mm_sub_epi32(hi, bias)),
                             _mm_set1_epi16(static_cast<short>(0x8000)));
    }
}

bool small_weight(double w)
{
    return w >= -1024.0 && w <= 1024.0;  // false for NaN
}

// The double form of height_vector, in blocks of 8 samples. Both instruction sets share the checks
// at the top, since the AVX2 loops rely on their caller having made them.
template <class T>
std::uint32_t height_vector_double(const T* l0, const T* l1, const T* l2, const T* l3,
                                   std::uint32_t count, const double (&w)[4],
                                   const ZELK_CubicLimits<T>& limits, T* out, bool avx2)
{
    if (!small_weight(w[0]) || !small_weight(w[2]) || !small_weight(w[3]) || !matches_type(limits))
        return 0;
    if (avx2)
        return cubic_avx2::height_samples(l0, l1, l2, l3, count, w,
                                          static_cast<double>(limits.smallest),
                                          static_cast<double>(limits.largest), out);
    const DoubleHeight rows{_mm_set1_pd(w[0]), _mm_set1_pd(w[2]), _mm_set1_pd(w[3]),
                            _mm_set1_pd(static_cast<double>(limits.smallest)),
                            _mm_set1_pd(static_cast<double>(limits.largest))};
    std::uint32_t k = 0;
    for (; count - k >= 8; k += 8) {
        const __m128i a0 = load16(l0 + k);
        const __m128i a1 = load16(l1 + k);
        const __m128i a2 = load16(l2 + k);
        const __m128i a3 = load16(l3 + k);
        // Each quad call yields four results in line order, so lo and hi together are eight
        // consecutive samples for the narrowing.
        const __m128i lo =
            rows.quad(widen32_lo<T>(a0), widen32_lo<T>(a1), widen32_lo<T>(a2), widen32_lo<T>(a3));
        const __m128i hi =
            rows.quad(widen32_hi<T>(a0), widen32_hi<T>(a1), widen32_hi<T>(a2), widen32_hi<T>(a3));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), narrow_16<T>(lo, hi));
    }
    return k;
}

// 1 channel: the four taps of four columns, 4 bytes each, gathered into one vector.
template <class T> __m128i gather_columns(const T* padded, const ZELK_CubicTap<ZELK_Q12>* taps)
{
    // Offsets count samples, which are one byte here, so one 32-bit read takes all four taps of a
    // column. The copy through memcpy allows any alignment. Column j ends up in bytes 4j to 4j +
    // 3.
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
    // Each multiply-add leaves two partial sums per column, p0 w0 + p1 w1 and p2 w2 + p3 w3, side
    // by side. m0 holds columns 0 and 1, m1 columns 2 and 3, matching eight narrow weights each.
    const __m128i m0 = _mm_madd_epi16(widen_lo<T>(bytes), load16(narrow));
    const __m128i m1 = _mm_madd_epi16(widen_hi<T>(bytes), load16(narrow + 8));
    const __m128 f0 = _mm_castsi128_ps(m0);
    const __m128 f1 = _mm_castsi128_ps(m1);
    // The first shuffle gathers the even lanes, the first partial sum of all four columns, and the
    // second the odd lanes, so one addition finishes them in column order. The float casts only
    // relabel the bits, to use a shuffle that takes two sources.
    return _mm_add_epi32(_mm_castps_si128(_mm_shuffle_ps(f0, f1, _MM_SHUFFLE(2, 0, 2, 0))),
                         _mm_castps_si128(_mm_shuffle_ps(f0, f1, _MM_SHUFFLE(3, 1, 3, 1))));
}

// The sums of one 3-channel column (lanes R, G, B and one unused) from 16 bytes at its taps.
template <class T> __m128i pixel3_sums(const T* p, const std::int16_t* narrow)
{
    // Loads 16 bytes although the four pixels fill only 12, which is why the 3-channel columns ask
    // for a reach of 16.
    const __m128i raw = load16(p);
    const __m128i lo = widen_lo<T>(raw);                                // r0 g0 b0 r1 g1 b1 r2 g2
    // Pixel 2 begins at byte 6, so the shift lets the same low-half widening deliver pixels 2 and
    // 3 whole.
    const __m128i hi = widen_lo<T>(_mm_srli_si128(raw, 6));             // r2 g2 b2 r3 g3 b3 . .
    // After widening, 6 bytes are three lanes, so the shifted copy lines pixel 1 up with pixel 0
    // and each channel's two samples become neighbours for the multiply-add.
    const __m128i t01 = _mm_unpacklo_epi16(lo, _mm_srli_si128(lo, 6));  // r0 r1 g0 g1 b0 b1
    const __m128i t23 = _mm_unpacklo_epi16(hi, _mm_srli_si128(hi, 6));  // r2 r3 g2 g3 b2 b3
    const __m128i w = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(narrow));
    // 0x00 repeats the weight pair w0, w1 in every lane and 0x55 the pair w2, w3. The fourth lane
    // mixes unrelated samples, and its result must not reach the final row.
    return _mm_add_epi32(_mm_madd_epi16(t01, _mm_shuffle_epi32(w, 0x00)),
                         _mm_madd_epi16(t23, _mm_shuffle_epi32(w, 0x55)));
}

// The sums of one 4-channel column (lanes R, G, B, A) from the 16 bytes of its taps.
template <class T> __m128i pixel4_sums(const T* p, const std::int16_t* narrow)
{
    const __m128i raw = load16(p);
    const __m128i lo = widen_lo<T>(raw);  // pixels 0 and 1
    const __m128i hi = widen_hi<T>(raw);  // pixels 2 and 3
    // The upper half of lo is pixel 1, so the interleave gives r0 r1 g0 g1 b0 b1 a0 a1, and every
    // lane of the sums is a real channel.
    const __m128i t01 = _mm_unpacklo_epi16(lo, _mm_unpackhi_epi64(lo, lo));
    const __m128i t23 = _mm_unpacklo_epi16(hi, _mm_unpackhi_epi64(hi, hi));
    const __m128i w = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(narrow));
    return _mm_add_epi32(_mm_madd_epi16(t01, _mm_shuffle_epi32(w, 0x00)),
                         _mm_madd_epi16(t23, _mm_shuffle_epi32(w, 0x55)));
}

void store_4_bytes(void* to, __m128i v)
{
    // Going through an integer and memcpy writes exactly 4 bytes at any alignment.
    const std::int32_t word = _mm_cvtsi128_si32(v);
    std::memcpy(to, &word, sizeof word);
}

// Columns [0, result) whose reads of `reach` samples from their offset stay within readable
// (offsets never decrease along the table).
template <class W>
std::uint32_t readable_columns(const ZELK_CubicTap<W>* taps, std::uint32_t out_width,
                               std::uint32_t readable, std::uint32_t reach)
{
    // Without this test the unsigned readable - reach below would wrap to a huge limit and admit
    // every column.
    if (readable < reach)
        return 0;
    std::uint32_t m = out_width;
    // Walks back from the last column. As offsets never decrease, the first one that fits proves
    // all before it. With readable 20 and reach 16 the limit is 4, so offsets 0, 2, 4, 6 answer 3
    // columns.
    while (m > 0 && taps[m - 1].offset > readable - reach)
        --m;
    return m;
}

// Handles 1, 3 and 4 channels, 16 samples per store for 1 and 4 channels and 4 pixels at a time
// for 3. Any other channel count falls through with i at 0.
template <class T>
std::uint32_t width_vector(const T* padded, std::uint32_t readable,
                           const ZELK_CubicTap<ZELK_Q12>* taps, const std::int16_t* narrow,
                           std::uint32_t out_width, std::uint32_t channels,
                           const ZELK_CubicLimits<T>& limits, T* out)
{
    // A null narrow means there are no 16-bit weights to load, so the whole row is declined.
    if (narrow == nullptr || !matches_type(limits))
        return 0;
    const Store<T> store(limits);
    std::uint32_t i = 0;
    if (channels == 1) {
        const std::uint32_t m = readable_columns(taps, out_width, readable, 4);
        for (; m - i >= 16; i += 16) {
            __m128i s[4];
            // Each group is four columns, and with four weights per column its narrow weights
            // start at 4 * (i + 4g).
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
        // Only a range that reaches the end of the row has to give up a column; otherwise the
        // spare byte falls on a column still to be written. With 8 columns all readable, m becomes
        // 7 and the loop stops after 4.
        if (m == out_width && m > 0)
            --m;
        for (; m - i >= 4; i += 4) {
            __m128i s[4];
            for (unsigned g = 0; g < 4; ++g)
                s[g] = pixel3_sums(padded + taps[i + g].offset, narrow + 4 * std::size_t{i + g});
            __m128i v = store.samples(s[0], s[1], s[2], s[3]);
            T* to = out + 3 * std::size_t{i};
            // Each shift brings the next column's 4 bytes to the bottom of v. The stores must run
            // upwards, since each spills one byte onto the column after it.
            for (unsigned g = 0; g < 4; ++g, v = _mm_srli_si128(v, 4))
                store_4_bytes(to + 3 * g, v);
        }
    } else if (channels == 4) {
        // Here the reach of 16 is exact: four pixels of four bytes, and the store fills four whole
        // columns without a spill.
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
    // -0.0 has only the sign bit set, so the and-not clears the sign and leaves the magnitude. One
    // comparison per weight then covers both ends of the range.
    const __m128d sign = _mm_set1_pd(-0.0);
    const __m128d limit = _mm_set1_pd(1024.0);
    const __m128d ok = _mm_and_pd(_mm_cmple_pd(_mm_andnot_pd(sign, w01), limit),
                                  _mm_cmple_pd(_mm_andnot_pd(sign, w23), limit));
    return _mm_movemask_pd(ok) == 3;
}

// Four consecutive 16-bit samples as doubles: lanes 0, 1 in lo and 2, 3 in hi.
template <class T> void load4_double(const T* p, __m128d& lo, __m128d& hi)
{
    // Reads 8 bytes only, exactly the four samples, so the reach of a column is not enlarged by
    // the load.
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
    // The low unpack pairs the first products of a and b, the high unpack their second ones, so
    // each lane accumulates one column from left to right.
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
        // Taps are one pixel apart, so with 3 channels the fourth sample read belongs to the next
        // pixel. The last tap starts at 3 * channels, which makes the read 3 * channels + 4
        // samples long: 13 for 3 channels, 16 for 4.
        load4_double(p + k * channels, lo, hi);
        w_k = _mm_set1_pd(w[k]);
        sum_lo = _mm_add_pd(sum_lo, _mm_mul_pd(lo, w_k));
        sum_hi = _mm_add_pd(sum_hi, _mm_mul_pd(hi, w_k));
    }
    // Joins channels 0 and 1 with 2 and 3. With 3 channels the fourth result is meaningless and
    // store_column leaves it out.
    return _mm_unpacklo_epi64(store_double(sum_lo, smallest, largest),
                              store_double(sum_hi, smallest, largest));
}

// All four weights are tested, unlike in the height pass, because the width sums multiply every
// sample by its own weight. The sum then stays within 4 * 1024 * 65535 = 268431360.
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
    // The AVX2 loop receives the readable column count and itself stops at the first large weight,
    // so its answer has the same meaning as i below.
    if (avx2) {
        const std::uint32_t reach = channels == 1 ? 4 : 3 * channels + 4;
        return cubic_avx2::width_columns(
            padded, taps, readable_columns(taps, out_width, readable, reach), channels,
            static_cast<double>(limits.smallest), static_cast<double>(limits.largest), out);
    }
    if (channels == 1) {
        const std::uint32_t m = readable_columns(taps, out_width, readable, 4);
        for (; m - i >= 4; i += 4) {
            // One large weight gives up the whole group of four, so up to three acceptable columns
            // before it are also left undone.
            if (!small_tap(taps[i]) || !small_tap(taps[i + 1]) || !small_tap(taps[i + 2]) ||
                !small_tap(taps[i + 3]))
                break;
            const __m128i lo =
                store_double(column_pair_sum(padded, taps[i], taps[i + 1]), smallest, largest);
            const __m128i hi =
                store_double(column_pair_sum(padded, taps[i + 2], taps[i + 3]), smallest, largest);
            // Four results fill the low half after narrowing, and the 8-byte store writes exactly
            // those four samples.
            const __m128i v = _mm_unpacklo_epi64(lo, hi);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), narrow_16<T>(v, v));
        }
        return i;
    }
    const std::uint32_t m = readable_columns(taps, out_width, readable, 3 * channels + 4);
    // One column per step, so this stops exactly at the first tap with a large weight.
    for (; i < m && small_tap(taps[i]); ++i) {
        const __m128i v =
            pixel_double_sums(padded + taps[i].offset, channels, taps[i].w, smallest, largest);
        const __m128i samples = narrow_16<T>(v, v);
        // Writes exactly the column's channels, so the last column of the row can be done here,
        // unlike in the 8-bit 3-channel loop.
        cubic_avx2::store_column(out + std::size_t{i} * channels, samples, channels);
    }
    return i;
}

}  // namespace

std::uint32_t width_row(const unsigned char* padded, std::uint32_t readable,
                        const ZELK_CubicTap<ZELK_Q12>* taps, const std::int16_t* narrow,
                        std::uint32_t out_width, std::uint32_t channels,
                        const ZELK_CubicLimits<unsigned char>& limits, unsigned char* out)
{
    return width_vector(padded, readable, taps, narrow, out_width, channels, limits, out);
}

// Whether plain char is signed depends on the platform, and the widening, rounding and packing
// follow it at compile time. Limits of the other signedness make this answer 0.
std::uint32_t width_row(const char* padded, std::uint32_t readable,
                        const ZELK_CubicTap<ZELK_Q12>* taps, const std::int16_t* narrow,
                        std::uint32_t out_width, std::uint32_t channels,
                        const ZELK_CubicLimits<char>& limits, char* out)
{
    return width_vector(padded, readable, taps, narrow, out_width, channels, limits, out);
}

// Lets the caller pick the instruction set, whereas the width_row overloads for 16-bit samples ask
// cpu_features(). Passing true for avx2 is valid only on a processor that has it.
template <class T>
std::uint32_t width_row_double(const T* padded, std::uint32_t readable,
                               const ZELK_CubicTap<double>* taps, std::uint32_t out_width,
                               std::uint32_t channels, const ZELK_CubicLimits<T>& limits, T* out,
                               bool avx2)
{
    return width_vector_double(padded, readable, taps, out_width, channels, limits, out, avx2);
}

// The height counterpart of width_row_double, with the same condition on avx2.
template <class T>
std::uint32_t height_row_double(const T* l0, const T* l1, const T* l2, const T* l3,
                                std::uint32_t count, const double (&w)[4],
                                const ZELK_CubicLimits<T>& limits, T* out, bool avx2)
{
    return height_vector_double(l0, l1, l2, l3, count, w, limits, out, avx2);
}

std::uint32_t width_row(const unsigned short* padded, std::uint32_t readable,
                        const ZELK_CubicTap<double>* taps, std::uint32_t out_width,
                        std::uint32_t channels, const ZELK_CubicLimits<unsigned short>& limits,
                        unsigned short* out)
{
    // The processor is asked on each call and the flag passed down, so one binary can serve
    // processors with and without AVX2.
    return width_vector_double(padded, readable, taps, out_width, channels, limits, out,
                               cpu_features().avx2);
}

std::uint32_t width_row(const short* padded, std::uint32_t readable,
                        const ZELK_CubicTap<double>* taps, std::uint32_t out_width,
                        std::uint32_t channels, const ZELK_CubicLimits<short>& limits, short* out)
{
    return width_vector_double(padded, readable, taps, out_width, channels, limits, out,
                               cpu_features().avx2);
}

std::uint32_t height_row(const unsigned char* l0, const unsigned char* l1, const unsigned char* l2,
                         const unsigned char* l3, std::uint32_t count, const std::int32_t (&w)[4],
                         const ZELK_CubicLimits<unsigned char>& limits, unsigned char* out)
{
    return height_vector(l0, l1, l2, l3, count, w, limits, out);
}

std::uint32_t height_row(const char* l0, const char* l1, const char* l2, const char* l3,
                         std::uint32_t count, const std::int32_t (&w)[4],
                         const ZELK_CubicLimits<char>& limits, char* out)
{
    return height_vector(l0, l1, l2, l3, count, w, limits, out);
}

std::uint32_t height_row(const unsigned short* l0, const unsigned short* l1,
                         const unsigned short* l2, const unsigned short* l3, std::uint32_t count,
                         const double (&w)[4], const ZELK_CubicLimits<unsigned short>& limits,
                         unsigned short* out)
{
    return height_vector_double(l0, l1, l2, l3, count, w, limits, out, cpu_features().avx2);
}

std::uint32_t height_row(const short* l0, const short* l1, const short* l2, const short* l3,
                         std::uint32_t count, const double (&w)[4],
                         const ZELK_CubicLimits<short>& limits, short* out)
{
    return height_vector_double(l0, l1, l2, l3, count, w, limits, out, cpu_features().avx2);
}

#else  // no SSE2: the scalar rows do everything

// Answers 0 whatever the flag says, so the caller's own loop starts at the first column and out is
// left untouched.
template <class T>
std::uint32_t width_row_double(const T*, std::uint32_t, const ZELK_CubicTap<double>*, std::uint32_t,
                               std::uint32_t, const ZELK_CubicLimits<T>&, T*, bool)
{
    return 0;
}

template <class T>
std::uint32_t height_row_double(const T*, const T*, const T*, const T*, std::uint32_t,
                                const double (&)[4], const ZELK_CubicLimits<T>&, T*, bool)
{
    return 0;
}

// The overloads below keep the same signatures as the SSE2 ones, so callers need no condition of
// their own.
std::uint32_t width_row(const unsigned char*, std::uint32_t, const ZELK_CubicTap<ZELK_Q12>*,
                        const std::int16_t*, std::uint32_t, std::uint32_t,
                        const ZELK_CubicLimits<unsigned char>&, unsigned char*)
{
    return 0;
}

std::uint32_t width_row(const char*, std::uint32_t, const ZELK_CubicTap<ZELK_Q12>*,
                        const std::int16_t*, std::uint32_t, std::uint32_t,
                        const ZELK_CubicLimits<char>&, char*)
{
    return 0;
}

std::uint32_t width_row(const unsigned short*, std::uint32_t, const ZELK_CubicTap<double>*,
                        std::uint32_t, std::uint32_t, const ZELK_CubicLimits<unsigned short>&,
                        unsigned short*)
{
    return 0;
}

std::uint32_t width_row(const short*, std::uint32_t, const ZELK_CubicTap<double>*, std::uint32_t,
                        std::uint32_t, const ZELK_CubicLimits<short>&, short*)
{
    return 0;
}

std::uint32_t height_row(const unsigned char*, const unsigned char*, const unsigned char*,
                         const unsigned char*, std::uint32_t, const std::int32_t (&)[4],
                         const ZELK_CubicLimits<unsigned char>&, unsigned char*)
{
    return 0;
}

std::uint32_t height_row(const char*, const char*, const char*, const char*, std::uint32_t,
                         const std::int32_t (&)[4], const ZELK_CubicLimits<char>&, char*)
{
    return 0;
}

std::uint32_t height_row(const unsigned short*, const unsigned short*, const unsigned short*,
                         const unsigned short*, std::uint32_t, const double (&)[4],
                         const ZELK_CubicLimits<unsigned short>&, unsigned short*)
{
    return 0;
}

std::uint32_t height_row(const short*, const short*, const short*, const short*, std::uint32_t,
                         const double (&)[4], const ZELK_CubicLimits<short>&, short*)
{
    return 0;
}

#endif

// The template bodies are defined only in this source file, so other files can link just the
// sample types instantiated here, and a further type needs its own lines. They stand after the
// #endif to serve both the SSE2 and the plain definitions.
template std::uint32_t width_row_double(const unsigned short*, std::uint32_t,
                                        const ZELK_CubicTap<double>*, std::uint32_t, std::uint32_t,
                                        const ZELK_CubicLimits<unsigned short>&, unsigned short*,
                                        bool);
template std::uint32_t width_row_double(const short*, std::uint32_t, const ZELK_CubicTap<double>*,
                                        std::uint32_t, std::uint32_t,
                                        const ZELK_CubicLimits<short>&, short*, bool);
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
