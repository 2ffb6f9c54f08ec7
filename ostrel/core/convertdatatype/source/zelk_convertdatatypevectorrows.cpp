// The vector rows of the data-type conversion (zelk_convertdatatyperows.h). The general rows:
// eight samples of 8- or 16-bit integers per step, widened to 32 bits, converted to double,
// taken through the scalar loop's formula and its store rule, and packed to the destination
// type. The fixed-point rows: 16-bit products widened to 32 bits, the addend, an arithmetic
// shift, and the saturating packs for the clamp; to 8 bits, where the form allows, the high
// halves of the products in 16-bit lanes.
#include "zelk_convertdatatyperows.h"

#include <cmath>

#include "zelk_cpufeatures.h"

#if defined(__i386__) || defined(__x86_64__)
#include <immintrin.h>
// Guards the intrinsics. On other processors the stubs in the #else branch keep the same
// signatures and answer 0 or null, so callers need no condition of their own.
#define ZELK_CONVERT_VECTOR 1
#endif

namespace zelk {

#if defined(ZELK_CONVERT_VECTOR)

namespace {

// The formula of the scalar loop the stored scale and offset choose.
enum class Form { add, multiply, multiply_add };

// The order of the tests matters: a scale near 1 wins even when the offset is near 0, so scale 1
// with offset 0 runs as an add. Within the tolerance the scale counts as exactly 1 and is not
// multiplied in, and a small offset is dropped. A NaN fails both comparisons and ends in
// multiply_add.
Form form_of(double scale, double offset)
{
    if (std::fabs(scale - 1.0) <= DOUBLE_TOLERANCE)
        return Form::add;
    if (std::fabs(offset) <= DOUBLE_TOLERANCE)
        return Form::multiply;
    return Form::multiply_add;
}

template <class T>
inline constexpr bool is_signed_sample = std::is_same_v<T, char> || std::is_same_v<T, short>;

// Eight samples of Src at p as 16-bit values (8-bit samples widened by their sign).
template <class Src> inline __m128i load8_words(const unsigned char* p)
{
    if constexpr (sizeof(Src) == 1) {
        // Reads exactly 8 bytes, so nothing beyond the eight samples is touched.
        const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
        // Unpacking a byte with itself puts it in both halves of the word, and the arithmetic
        // shift then leaves its sign in the high half: 0xFE becomes 0xFEFE, then 0xFFFE, which is
        // -2. Unsigned bytes get a zero high half instead.
        return is_signed_sample<Src> ? _mm_srai_epi16(_mm_unpacklo_epi8(bytes, bytes), 8)
                                     : _mm_unpacklo_epi8(bytes, _mm_setzero_si128());
    } else {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    }
}

// Eight samples of Src at p as two vectors of four 32-bit values.
template <class Src> inline void load8(const unsigned char* p, __m128i& low, __m128i& high)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i words = load8_words<Src>(p);
    if constexpr (is_signed_sample<Src>) {
        // The same self-unpack as for bytes, one size up: each word is doubled into 32 bits and
        // shifted down by 16 with its sign.
        low = _mm_srai_epi32(_mm_unpacklo_epi16(words, words), 16);
        high = _mm_srai_epi32(_mm_unpackhi_epi16(words, words), 16);
    } else {
        low = _mm_unpacklo_epi16(words, zero);
        high = _mm_unpackhi_epi16(words, zero);
    }
}

// Eight 32-bit values inside Dst's range stored as Dst at p.
template <class Dst> inline void store8(unsigned char* p, __m128i low, __m128i high)
{
    auto* q = reinterpret_cast<__m128i*>(p);
    if constexpr (std::is_same_v<Dst, unsigned char>) {
        // Two saturating packs in a row also clamp: 300 ends as 255, and -5 ends as 0. The
        // fixed-point rows rely on this, as they do not clamp beforehand. The second operand of
        // the outer pack is only filler, since just the low 8 bytes are stored.
        _mm_storel_epi64(q, _mm_packus_epi16(_mm_packs_epi32(low, high), low));
    } else if constexpr (std::is_same_v<Dst, char>) {
        _mm_storel_epi64(q, _mm_packs_epi16(_mm_packs_epi32(low, high), low));
    } else if constexpr (std::is_same_v<Dst, unsigned short>) {
        const __m128i half = _mm_set1_epi32(32768);
        // SSE2 has no pack from 32 bits to unsigned 16, so the range 0..65535 is moved down to the
        // signed one, packed with signed saturation, and moved back by flipping the top bit. 40000
        // becomes 7232, then 40000 again; 70000 becomes 37232, saturates to 32767 and ends as
        // 65535.
        const __m128i biased = _mm_packs_epi32(_mm_sub_epi32(low, half), _mm_sub_epi32(high, half));
        _mm_storeu_si128(q, _mm_xor_si128(biased, _mm_set1_epi16(static_cast<short>(0x8000))));
    } else {
        _mm_storeu_si128(q, _mm_packs_epi32(low, high));
    }
}

// The two numbers of the conversion as given; a form reads just the ones it needs.
struct Factors {
    double scale;
    double offset;
};

// F is fixed at compile time, so the loop over the samples carries no branch. Where both factors
// are used, the multiply comes first and the offset is added to the product.
template <Form F> inline __m128d formula(__m128d x, const Factors& k)
{
    if constexpr (F == Form::add)
        return _mm_add_pd(x, _mm_set1_pd(k.offset));
    else if constexpr (F == Form::multiply)
        return _mm_mul_pd(x, _mm_set1_pd(k.scale));
    else
        return _mm_add_pd(_mm_mul_pd(x, _mm_set1_pd(k.scale)), _mm_set1_pd(k.offset));
}

// The store rule of Dst on two lanes, as 32-bit values in the low half.
template <class Dst> inline __m128i store_rule(__m128d v)
{
    const __m128d max = _mm_set1_pd(static_cast<double>(sample_max<Dst>()));
    if constexpr (is_signed_sample<Dst>) {
        // The mask is taken before the clamp, because max_pd returns its second operand for a NaN
        // and so would turn it into the minimum. The AND with the mask makes such a lane 0.
        const __m128d ordered = _mm_cmpord_pd(v, v);
        const __m128d min = _mm_set1_pd(static_cast<double>(sample_min<Dst>()));
        v = _mm_and_pd(_mm_min_pd(_mm_max_pd(v, min), max), ordered);
        // Copies the sign of v onto 0.5, so that the truncation below rounds halves away from
        // zero: 2.5 gives 3, -2.5 gives -3, and -2.4 goes to -2.9 and gives -2.
        const __m128d half = _mm_or_pd(_mm_and_pd(v, _mm_set1_pd(-0.0)), _mm_set1_pd(0.5));
        // The clamp has to come before this conversion, which cannot represent values outside 32
        // bits. A lane clamped to the maximum stays there: 127 + 0.5 truncates to 127.
        return _mm_cvttpd_epi32(_mm_add_pd(v, half));
    } else {
        // The operand order carries the NaN rule: max_pd returns its second operand when either is
        // NaN, so a NaN becomes 0 without a mask. Swapping the operands would let it through to
        // the minimum.
        v = _mm_min_pd(_mm_max_pd(v, _mm_setzero_pd()), max);
        return _mm_cvttpd_epi32(_mm_add_pd(v, _mm_set1_pd(0.5)));
    }
}

// Converts whole groups of eight and returns how many samples it did; the caller has to convert
// the rest. With n = 21 it returns 16, and with n below 8 it returns 0 and writes nothing.
template <class Src, class Dst, Form F>
std::uint32_t row_sse2(const unsigned char* in, unsigned char* out, std::uint32_t n,
                       const Factors& k)
{
    std::uint32_t i = 0;
    for (; i + 8 <= n; i += 8) {
        __m128i low, high;
        load8<Src>(in + std::size_t{i} * sizeof(Src), low, high);
        __m128i lanes[4];
        // The conversion to double reads only the two low lanes, so the shuffle 0x4E swaps the
        // 64-bit halves to bring lanes 2 and 3 down.
        const __m128i quarters[4] = {low, _mm_shuffle_epi32(low, 0x4E), high,
                                     _mm_shuffle_epi32(high, 0x4E)};
        for (int q = 0; q < 4; ++q)
            lanes[q] = store_rule<Dst>(formula<F>(_mm_cvtepi32_pd(quarters[q]), k));
        // Each entry of lanes holds two results in its low half; joining them pairwise restores
        // the order of the eight samples.
        store8<Dst>(out + std::size_t{i} * sizeof(Dst), _mm_unpacklo_epi64(lanes[0], lanes[1]),
                    _mm_unpacklo_epi64(lanes[2], lanes[3]));
    }
    return i;
}

// The target attribute lets this one function use AVX2 while the rest of the file is built for the
// base processor. Whatever calls it must carry the same attribute and run only after the processor
// check.
template <Form F>
__attribute__((target("avx2"))) inline __m256d formula(__m256d x, const Factors& k)
{
    if constexpr (F == Form::add)
        return _mm256_add_pd(x, _mm256_set1_pd(k.offset));
    else if constexpr (F == Form::multiply)
        return _mm256_mul_pd(x, _mm256_set1_pd(k.scale));
    else
        return _mm256_add_pd(_mm256_mul_pd(x, _mm256_set1_pd(k.scale)), _mm256_set1_pd(k.offset));
}

// The same rule as the two-lane version, including the operand order that sends NaN to 0 for
// unsigned types. Four doubles convert to a full 128-bit vector, so the results need no joining
// afterwards.
template <class Dst> __attribute__((target("avx2"))) inline __m128i store_rule(__m256d v)
{
    const __m256d max = _mm256_set1_pd(static_cast<double>(sample_max<Dst>()));
    if constexpr (is_signed_sample<Dst>) {
        const __m256d ordered = _mm256_cmp_pd(v, v, _CMP_ORD_Q);
        const __m256d min = _mm256_set1_pd(static_cast<double>(sample_min<Dst>()));
        v = _mm256_and_pd(_mm256_min_pd(_mm256_max_pd(v, min), max), ordered);
        const __m256d half =
            _mm256_or_pd(_mm256_and_pd(v, _mm256_set1_pd(-0.0)), _mm256_set1_pd(0.5));
        return _mm256_cvttpd_epi32(_mm256_add_pd(v, half));
    } else {
        v = _mm256_min_pd(_mm256_max_pd(v, _mm256_setzero_pd()), max);
        return _mm256_cvttpd_epi32(_mm256_add_pd(v, _mm256_set1_pd(0.5)));
    }
}

// Steps by eight samples like row_sse2, as two vectors of four doubles, and so returns the same
// count for the same n. The loads and stores are the shared 128-bit ones.
template <class Src, class Dst, Form F>
__attribute__((target("avx2"))) std::uint32_t row_avx2(const unsigned char* in, unsigned char* out,
                                                       std::uint32_t n, const Factors& k)
{
    std::uint32_t i = 0;
    for (; i + 8 <= n; i += 8) {
        __m128i low, high;
        load8<Src>(in + std::size_t{i} * sizeof(Src), low, high);
        store8<Dst>(out + std::size_t{i} * sizeof(Dst),
                    store_rule<Dst>(formula<F>(_mm256_cvtepi32_pd(low), k)),
                    store_rule<Dst>(formula<F>(_mm256_cvtepi32_pd(high), k)));
    }
    return i;
}

// row.operator()<Src, Dst>() for the pair (src, dst) of sample codes; 0 for pairs without
// vector rows.
// (Result: what row gives, Result{} for those pairs.)
template <class Result = std::uint32_t, class Row>
Result with_pair(ZELK_SampleCode src, ZELK_SampleCode dst, Row row)
{
    // Result{} is 0 for a row count and null for a FixedVectorRow, so both uses read it as "no
    // vector row here".
    const auto none = [] { return Result{}; };
    return visit_sample_type<ZELK_SampleTypes>(
        src,
        [&](auto s) {
            return visit_sample_type<ZELK_SampleTypes>(
                dst,
                [&](auto d) -> Result {
                    using Src = typename decltype(s)::type;
                    using Dst = typename decltype(d)::type;
                    // The test is made at compile time, so row is never instantiated for a pair
                    // without vector rows; a run-time if would still have to compile it.
                    if constexpr (has_convert_vector_row<Src, Dst>)
                        return row.template operator()<Src, Dst>();
                    else
                        return Result{};
                },
                none);
        },
        none);
}

// The row of the pair (src, dst) for the loop that scale and offset choose.
template <class Row>
std::uint32_t by_pair(ZELK_SampleCode src, ZELK_SampleCode dst, double scale, double offset,
                      Row row)
{
    // The form is settled once per call, outside the sample loop, and passed on as a template
    // argument. Row must therefore accept Src, Dst and a Form.
    const Factors k{scale, offset};
    const Form form = form_of(scale, offset);
    return with_pair(src, dst, [&]<class Src, class Dst>() {
        switch (form) {
        case Form::add:
            return row.template operator()<Src, Dst, Form::add>(k);
        case Form::multiply:
            return row.template operator()<Src, Dst, Form::multiply>(k);
        default:
            return row.template operator()<Src, Dst, Form::multiply_add>(k);
        }
    });
}

// The fixed-point form on eight 16-bit samples: their exact 32-bit products (signed, or
// unsigned for unsigned 16-bit samples), the fraction's part (the high half of the unsigned
// 16 x 16-bit product), the addend, the shift (logical for unsigned 16-bit samples).
// Fraction: whether the fraction is not 0 (a zero fraction adds nothing and is left out).
template <class Src, bool Fraction>
inline void fixed8(__m128i x, const __m128i (&k)[4], __m128i& low, __m128i& high)
{
    // Trace for rounding with m = 16384, r = 16384, s = 15, that is a scale of one half: x = 201
    // gives 3293184, plus r 3309568, and shifted 101, so 100.5 rounds up.
    const __m128i m = k[0], f = k[1], r = k[2], s = k[3];
    const __m128i lo = _mm_mullo_epi16(x, m);
    // The low half of a product is the same for signed and unsigned factors, but the high half is
    // not, hence the choice here. Interleaving the halves forms the 32-bit product: -3 x 1000
    // gives 0xF448 and 0xFFFF, together -3000.
    const __m128i hi =
        std::is_same_v<Src, unsigned short> ? _mm_mulhi_epu16(x, m) : _mm_mulhi_epi16(x, m);
    __m128i low_sum = _mm_add_epi32(_mm_unpacklo_epi16(lo, hi), r);
    __m128i high_sum = _mm_add_epi32(_mm_unpackhi_epi16(lo, hi), r);
    if constexpr (Fraction) {
        // The fraction counts 65536ths of one unit of the multiplier: x = 300 with f = 32768 adds
        // 150. Both factors are read as unsigned, and the part is rounded down.
        const __m128i part = _mm_mulhi_epu16(x, f);
        const __m128i zero = _mm_setzero_si128();
        low_sum = _mm_add_epi32(low_sum, _mm_unpacklo_epi16(part, zero));
        high_sum = _mm_add_epi32(high_sum, _mm_unpackhi_epi16(part, zero));
    }
    if constexpr (std::is_same_v<Src, unsigned short>) {
        // Unsigned 16-bit products can reach bit 31: 65535 x 40000 is 2621400000, above the signed
        // maximum. An arithmetic shift would take such a sum for a negative number.
        low = _mm_srl_epi32(low_sum, s);
        high = _mm_srl_epi32(high_sum, s);
    } else {
        low = _mm_sra_epi32(low_sum, s);
        high = _mm_sra_epi32(high_sum, s);
    }
}

// Eight samples per step with the constants spread over vectors once, before the loop. There is no
// clamp step here: store8 does it by saturation. As in the general rows, the return value is the
// number of samples done.
template <class Src, class Dst, bool Fraction>
std::uint32_t fixed_sse2(const unsigned char* in, unsigned char* out, std::uint32_t n,
                         const FixedForm& f)
{
    // The cast to short keeps the 16 bits as they are, so a multiplier above 32767 is still read
    // correctly by the unsigned multiply. The order of the four entries is the one fixed8 unpacks.
    const __m128i k[4] = {_mm_set1_epi16(static_cast<short>(f.multiplier)),
                          _mm_set1_epi16(static_cast<short>(f.fraction)), _mm_set1_epi32(f.addend),
                          _mm_cvtsi32_si128(f.shift)};
    std::uint32_t i = 0;
    for (; i + 8 <= n; i += 8) {
        __m128i low, high;
        fixed8<Src, Fraction>(load8_words<Src>(in + std::size_t{i} * sizeof(Src)), k, low, high);
        store8<Dst>(out + std::size_t{i} * sizeof(Dst), low, high);
    }
    return i;
}

// The form on the high halves of the products (fixed_form_on_high_halves): eight 16-bit
// samples to ((x m >> 16) + r) >> s in 16-bit lanes, r and s the addend's and the shift's part
// above 16 bits (logical for unsigned 16-bit samples).
template <class Src> inline __m128i high8(__m128i x, __m128i m, __m128i r, __m128i s)
{
    // The add wraps at 16 bits instead of saturating, so the high half plus r has to fit the lane.
    // With m = 16384, r = 1, s = 1, x = 200 gives 50, then 51, then 25.
    if constexpr (std::is_same_v<Src, unsigned short>)
        return _mm_srl_epi16(_mm_add_epi16(_mm_mulhi_epu16(x, m), r), s);
    else
        return _mm_sra_epi16(_mm_add_epi16(_mm_mulhi_epi16(x, m), r), s);
}

// Sixteen 16-bit values packed with saturation into 8-bit Dst.
template <class Dst> inline __m128i pack_bytes(__m128i a, __m128i b)
{
    return std::is_same_v<Dst, char> ? _mm_packs_epi16(a, b) : _mm_packus_epi16(a, b);
}

// Does without the 32-bit widening of fixed_sse2 and leaves f.fraction unread. It writes one byte
// per sample, so Dst must be an 8-bit type.
template <class Src, class Dst>
std::uint32_t high_sse2(const unsigned char* in, unsigned char* out, std::uint32_t n,
                        const FixedForm& f)
{
    const __m128i m = _mm_set1_epi16(static_cast<short>(f.multiplier));
    // Dropping the low 16 bits of the product takes 16 off the shift and divides the addend by
    // 65536: addend 65536 with shift 17 becomes r = 1, s = 1. The shift must be at least 16, and
    // addend bits below 65536 are lost.
    const __m128i r = _mm_set1_epi16(static_cast<short>(f.addend / 65536));
    const __m128i s = _mm_cvtsi32_si128(f.shift - 16);
    std::uint32_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m128i v = high8<Src>(load8_words<Src>(in + std::size_t{i} * sizeof(Src)), m, r, s);
        // v is packed with itself only to fill the operand; the low 8 bytes hold the eight
        // results.
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), pack_bytes<Dst>(v, v));
    }
    return i;
}

// Sixteen samples of Src at p as 16-bit values.
template <class Src>
__attribute__((target("avx2"))) inline __m256i load16_words(const unsigned char* p)
{
    if constexpr (sizeof(Src) == 1) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        // These widening conversions keep the sixteen samples in order across both 128-bit halves,
        // which a 256-bit unpack would not.
        return is_signed_sample<Src> ? _mm256_cvtepi8_epi16(bytes) : _mm256_cvtepu8_epi16(bytes);
    } else {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    }
}

// Sixteen 32-bit values, samples 0-3 and 8-11 in low, 4-7 and 12-15 in high (as the unpacks
// leave them in the two halves), stored as Dst with saturation.
template <class Dst>
__attribute__((target("avx2"))) inline void store16(unsigned char* p, __m256i low, __m256i high)
{
    if constexpr (std::is_same_v<Dst, unsigned short>) {
        // The same shift of range by 32768 as in store8, on sixteen values.
        const __m256i half = _mm256_set1_epi32(32768);
        const __m256i biased =
            _mm256_packs_epi32(_mm256_sub_epi32(low, half), _mm256_sub_epi32(high, half));
        _mm256_storeu_si256(
            reinterpret_cast<__m256i*>(p),
            _mm256_xor_si256(biased, _mm256_set1_epi16(static_cast<short>(0x8000))));
        return;
    }
    // The pack works within each 128-bit half, just as the unpacks did, so the two splits cancel:
    // 0-3 joins 4-7, and 8-11 joins 12-15. Vectors in plain order, 0-7 and 8-15, would come out
    // scrambled.
    const __m256i words = _mm256_packs_epi32(low, high);
    if constexpr (std::is_same_v<Dst, short>) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), words);
    } else {
        // For bytes the two halves are taken apart and packed as 128-bit vectors; a 256-bit pack
        // would again work per half and leave the sixteen bytes in two separate pieces.
        const __m128i a = _mm256_castsi256_si128(words), b = _mm256_extracti128_si256(words, 1);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), std::is_same_v<Dst, char>
                                                            ? _mm_packs_epi16(a, b)
                                                            : _mm_packus_epi16(a, b));
    }
}

// The arithmetic of fixed8 on sixteen samples per step. The count returned is a multiple of 16, so
// it can differ from that of fixed_sse2: n = 40 gives 32 here and 40 there. Callers must go on
// from the returned count, not from one they work out.
template <class Src, class Dst, bool Fraction>
__attribute__((target("avx2"))) std::uint32_t
fixed_avx2(const unsigned char* in, unsigned char* out, std::uint32_t n, const FixedForm& f)
{
    const __m256i m = _mm256_set1_epi16(static_cast<short>(f.multiplier));
    const __m256i fraction = _mm256_set1_epi16(static_cast<short>(f.fraction));
    const __m256i r = _mm256_set1_epi32(f.addend);
    const __m128i s = _mm_cvtsi32_si128(f.shift);
    const __m256i zero = _mm256_setzero_si256();
    std::uint32_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m256i x = load16_words<Src>(in + std::size_t{i} * sizeof(Src));
        const __m256i lo = _mm256_mullo_epi16(x, m);
        const __m256i hi = std::is_same_v<Src, unsigned short> ? _mm256_mulhi_epu16(x, m)
                                                               : _mm256_mulhi_epi16(x, m);
        // The unpacks leave samples 0-3 and 8-11 in the low sum and the others in the high one,
        // the layout store16 expects.
        __m256i low_sum = _mm256_add_epi32(_mm256_unpacklo_epi16(lo, hi), r);
        __m256i high_sum = _mm256_add_epi32(_mm256_unpackhi_epi16(lo, hi), r);
        if constexpr (Fraction) {
            const __m256i part = _mm256_mulhi_epu16(x, fraction);
            low_sum = _mm256_add_epi32(low_sum, _mm256_unpacklo_epi16(part, zero));
            high_sum = _mm256_add_epi32(high_sum, _mm256_unpackhi_epi16(part, zero));
        }
        const bool logical = std::is_same_v<Src, unsigned short>;
        const __m256i low = logical ? _mm256_srl_epi32(low_sum, s) : _mm256_sra_epi32(low_sum, s);
        const __m256i high =
            logical ? _mm256_srl_epi32(high_sum, s) : _mm256_sra_epi32(high_sum, s);
        store16<Dst>(out + std::size_t{i} * sizeof(Dst), low, high);
    }
    return i;
}

// The sixteen-sample counterpart of high_sse2, with the same conditions on the shift, the addend
// and the size of Dst.
template <class Src, class Dst>
__attribute__((target("avx2"))) std::uint32_t high_avx2(const unsigned char* in, unsigned char* out,
                                                        std::uint32_t n, const FixedForm& f)
{
    const __m256i m = _mm256_set1_epi16(static_cast<short>(f.multiplier));
    const __m256i r = _mm256_set1_epi16(static_cast<short>(f.addend / 65536));
    const __m128i s = _mm_cvtsi32_si128(f.shift - 16);
    std::uint32_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m256i x = load16_words<Src>(in + std::size_t{i} * sizeof(Src));
        const __m256i v = std::is_same_v<Src, unsigned short>
                              ? _mm256_srl_epi16(_mm256_add_epi16(_mm256_mulhi_epu16(x, m), r), s)
                              : _mm256_sra_epi16(_mm256_add_epi16(_mm256_mulhi_epi16(x, m), r), s);
        _mm_storeu_si128(
            reinterpret_cast<__m128i*>(out + i),
            pack_bytes<Dst>(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1)));
    }
    return i;
}

}  // namespace

// Returns the number of leading samples converted, 0 for a pair without a vector row; the caller
// finishes the line. It asks nothing of the processor beyond SSE2.
std::uint32_t convert_row_sse2(ZELK_SampleCode src, ZELK_SampleCode dst, const unsigned char* in,
                               unsigned char* out, std::uint32_t n, double scale, double offset)
{
    return by_pair(src, dst, scale, offset, [&]<class Src, class Dst, Form F>(const Factors& k) {
        return row_sse2<Src, Dst, F>(in, out, n, k);
    });
}

std::uint32_t convert_row_avx2(ZELK_SampleCode src, ZELK_SampleCode dst, const unsigned char* in,
                               unsigned char* out, std::uint32_t n, double scale, double offset)
{
    // Without AVX2 nothing is converted and 0 says so; the fallback to SSE2 is made in
    // convert_row_vector().
    if (!cpu_features().avx2)
        return 0;
    return by_pair(src, dst, scale, offset, [&]<class Src, class Dst, Form F>(const Factors& k) {
        return row_avx2<Src, Dst, F>(in, out, n, k);
    });
}

std::uint32_t convert_row_vector(ZELK_SampleCode src, ZELK_SampleCode dst, const unsigned char* in,
                                 unsigned char* out, std::uint32_t n, double scale, double offset)
{
    if (cpu_features().avx2)
        return convert_row_avx2(src, dst, in, out, n, scale, offset);
    return convert_row_sse2(src, dst, in, out, n, scale, offset);
}

// Unlike convert_row_sse2(), this does not pass through form_of(): the full formula runs for every
// scale and offset, so a scale within the tolerance of 1 is still multiplied in and a tiny offset
// still added.
std::uint32_t table_row_sse2(ZELK_SampleCode src, ZELK_SampleCode dst, const unsigned char* in,
                             unsigned char* out, std::uint32_t n, double scale, double offset)
{
    return with_pair(src, dst, [&]<class Src, class Dst>() {
        return row_sse2<Src, Dst, Form::multiply_add>(in, out, n, {scale, offset});
    });
}

std::uint32_t table_row_avx2(ZELK_SampleCode src, ZELK_SampleCode dst, const unsigned char* in,
                             unsigned char* out, std::uint32_t n, double scale, double offset)
{
    if (!cpu_features().avx2)
        return 0;
    return with_pair(src, dst, [&]<class Src, class Dst>() {
        return row_avx2<Src, Dst, Form::multiply_add>(in, out, n, {scale, offset});
    });
}

std::uint32_t table_row_vector(ZELK_SampleCode src, ZELK_SampleCode dst, const unsigned char* in,
                               unsigned char* out, std::uint32_t n, double scale, double offset)
{
    if (cpu_features().avx2)
        return table_row_avx2(src, dst, in, out, n, scale, offset);
    return table_row_sse2(src, dst, in, out, n, scale, offset);
}

// Returns the row function instead of running it, so that a caller can choose once and use it for
// many lines. The choice depends on f, so the row must later be called with the same form: one
// chosen for a zero fraction ignores any other.
FixedVectorRow fixed_row_sse2_for(ZELK_SampleCode src, ZELK_SampleCode dst, const FixedForm& f)
{
    return with_pair<FixedVectorRow>(src, dst, [&]<class Src, class Dst>() -> FixedVectorRow {
        // The high-half rows store bytes only, hence the compile-time test on Dst, which also
        // keeps them from being instantiated for 16-bit types.
        if constexpr (sizeof(Dst) == 1)
            if (fixed_form_on_high_halves<Src>(f))
                return high_sse2<Src, Dst>;
        return f.fraction != 0 ? fixed_sse2<Src, Dst, true> : fixed_sse2<Src, Dst, false>;
    });
}

FixedVectorRow fixed_row_avx2_for(ZELK_SampleCode src, ZELK_SampleCode dst, const FixedForm& f)
{
    // Null stands both for a processor without AVX2 and for a pair without a vector row; a caller
    // cannot tell them apart.
    if (!cpu_features().avx2)
        return nullptr;
    return with_pair<FixedVectorRow>(src, dst, [&]<class Src, class Dst>() -> FixedVectorRow {
        if constexpr (sizeof(Dst) == 1)
            if (fixed_form_on_high_halves<Src>(f))
                return high_avx2<Src, Dst>;
        return f.fraction != 0 ? fixed_avx2<Src, Dst, true> : fixed_avx2<Src, Dst, false>;
    });
}

FixedVectorRow fixed_row_vector_for(ZELK_SampleCode src, ZELK_SampleCode dst, const FixedForm& f)
{
    if (cpu_features().avx2)
        return fixed_row_avx2_for(src, dst, f);
    return fixed_row_sse2_for(src, dst, f);
}

#else

// Without vector support no row is ever offered, and run() below turns the null into a count of 0.
FixedVectorRow fixed_row_sse2_for(ZELK_SampleCode, ZELK_SampleCode, const FixedForm&)
{
    return nullptr;
}
FixedVectorRow fixed_row_avx2_for(ZELK_SampleCode, ZELK_SampleCode, const FixedForm&)
{
    return nullptr;
}
FixedVectorRow fixed_row_vector_for(ZELK_SampleCode, ZELK_SampleCode, const FixedForm&)
{
    return nullptr;
}

// A count of 0 leaves the whole line to the caller.
std::uint32_t table_row_sse2(ZELK_SampleCode, ZELK_SampleCode, const unsigned char*, unsigned char*,
                             std::uint32_t, double, double)
{
    return 0;
}
std::uint32_t table_row_avx2(ZELK_SampleCode, ZELK_SampleCode, const unsigned char*, unsigned char*,
                             std::uint32_t, double, double)
{
    return 0;
}
std::uint32_t table_row_vector(ZELK_SampleCode, ZELK_SampleCode, const unsigned char*,
                               unsigned char*, std::uint32_t, double, double)
{
    return 0;
}

std::uint32_t convert_row_sse2(ZELK_SampleCode, ZELK_SampleCode, const unsigned char*,
                               unsigned char*, std::uint32_t, double, double)
{
    return 0;
}
std::uint32_t convert_row_avx2(ZELK_SampleCode, ZELK_SampleCode, const unsigned char*,
                               unsigned char*, std::uint32_t, double, double)
{
    return 0;
}
std::uint32_t convert_row_vector(ZELK_SampleCode, ZELK_SampleCode, const unsigned char*,
                                 unsigned char*, std::uint32_t, double, double)
{
    return 0;
}

#endif

namespace {

// Maps "no row" to "no samples done", so the three functions below report like the general rows.
std::uint32_t run(FixedVectorRow row, const unsigned char* in, unsigned char* out, std::uint32_t n,
                  const FixedForm& f)
{
    return row != nullptr ? row(in, out, n, f) : 0;
}

}  // namespace

// Chooses the row anew on each call. For many lines with one form, take the pointer from
// fixed_row_sse2_for() once instead.
std::uint32_t fixed_row_sse2(ZELK_SampleCode src, ZELK_SampleCode dst, const unsigned char* in,
                             unsigned char* out, std::uint32_t n, const FixedForm& f)
{
    return run(fixed_row_sse2_for(src, dst, f), in, out, n, f);
}

std::uint32_t fixed_row_avx2(ZELK_SampleCode src, ZELK_SampleCode dst, const unsigned char* in,
                             unsigned char* out, std::uint32_t n, const FixedForm& f)
{
    return run(fixed_row_avx2_for(src, dst, f), in, out, n, f);
}

std::uint32_t fixed_row_vector(ZELK_SampleCode src, ZELK_SampleCode dst, const unsigned char* in,
                               unsigned char* out, std::uint32_t n, const FixedForm& f)
{
    return run(fixed_row_vector_for(src, dst, f), in, out, n, f);
}

}  // namespace zelk
