// One step of the colour-matrix vector rows (zelk_colormatrixvectorrows.cpp): Lanes<T> pixels of
// M channels in, N out (M and N 1, 3 or 4), for 8- and 16-bit unsigned samples T. The channels
// are taken apart and put together by zip layers (see zelk_colormatrixvectorrows.cpp); the sums
// are formed channel by channel, four pixels per 32-bit or double vector.
//
// Q12: the samples become 16-bit words (16-bit samples less 32768, so that they are signed;
// the bias adds 32768 x the coefficients back), two channels per multiply-add
// (_mm_madd_epi16), then the bias (offset + 2048) and the arithmetic shift by 12. Packing with
// saturation to T's range is the scalar clamp: a shifted sum below 0 is a sum below 0, one at or
// above the maximum is a sum above max x 4096 or the maximum itself.
// Double: samples to double exactly, products and sums per lane in the scalar order, then the
// store rule: min(v, max) (a NaN gives max, as it fails both scalar tests), max(v, 0), then
// truncate(v + 0.5).
#pragma once

#if defined(__i386__) || defined(__x86_64__)
#include <immintrin.h>
#define ZELK_COLORMATRIX_VECTOR 1
#endif

#include <cstddef>
#include <cstdint>

#include "zelk_colormatrixrows.h"

#if defined(ZELK_COLORMATRIX_VECTOR)

namespace zelk {

namespace colormatrix {

template <class T> inline constexpr std::uint32_t Lanes = 16 / sizeof(T);
// log2(Lanes<T>): the zip layers of one step.
template <class T> inline constexpr int Layers = sizeof(T) == 1 ? 4 : 3;
// Groups of four pixels in one step.
template <class T> inline constexpr int Groups = Lanes<T> / 4;

template <class T> inline __m128i zip_low(__m128i a, __m128i b)
{
    if constexpr (sizeof(T) == 1)
        return _mm_unpacklo_epi8(a, b);
    else
        return _mm_unpacklo_epi16(a, b);
}

template <class T> inline __m128i zip_high(__m128i a, __m128i b)
{
    if constexpr (sizeof(T) == 1)
        return _mm_unpackhi_epi8(a, b);
    else
        return _mm_unpackhi_epi16(a, b);
}

// The even and the odd elements of a vector, widened so that pack<T> keeps them unchanged.
template <class T> inline __m128i even_part(__m128i a)
{
    if constexpr (sizeof(T) == 1)
        return _mm_and_si128(a, _mm_set1_epi16(0x00FF));
    else
        return _mm_srai_epi32(_mm_slli_epi32(a, 16), 16);
}

template <class T> inline __m128i odd_part(__m128i a)
{
    if constexpr (sizeof(T) == 1)
        return _mm_srli_epi16(a, 8);
    else
        return _mm_srai_epi32(a, 16);
}

template <class T> inline __m128i pack(__m128i a, __m128i b)
{
    if constexpr (sizeof(T) == 1)
        return _mm_packus_epi16(a, b);
    else
        return _mm_packs_epi32(a, b);
}

// v[c] := channel c of the Lanes<T> pixels at in.
template <class T, std::uint32_t M> inline void load_channels(const T* in, __m128i* v)
{
    const auto* p = reinterpret_cast<const __m128i*>(in);
    for (std::uint32_t c = 0; c < M; ++c)
        v[c] = _mm_loadu_si128(p + c);
    for (int layer = 0; layer < Layers<T> && M > 1; ++layer) {
        if constexpr (M == 3) {
            const __m128i a = v[0], b = v[1], c = v[2];
            v[0] = zip_low<T>(a, _mm_srli_si128(b, 8));
            v[1] = zip_high<T>(a, _mm_slli_si128(c, 8));
            v[2] = zip_high<T>(_mm_slli_si128(b, 8), c);
        } else if constexpr (M == 4) {
            const __m128i a = v[0], b = v[1], c = v[2], d = v[3];
            v[0] = zip_low<T>(a, c);
            v[1] = zip_high<T>(a, c);
            v[2] = zip_low<T>(b, d);
            v[3] = zip_high<T>(b, d);
        }
    }
}

// The Lanes<T> pixels of N channels (channel c in v[c]) interleaved at out.
template <class T, std::uint32_t N> inline void store_channels(T* out, __m128i* v)
{
    for (int layer = 0; layer < Layers<T> && N > 1; ++layer) {
        if constexpr (N == 3) {
            const __m128i a = v[0], b = v[1], c = v[2];
            v[0] = pack<T>(even_part<T>(a), even_part<T>(b));
            v[1] = pack<T>(even_part<T>(c), odd_part<T>(a));
            v[2] = pack<T>(odd_part<T>(b), odd_part<T>(c));
        } else if constexpr (N == 4) {
            const __m128i a = v[0], b = v[1], c = v[2], d = v[3];
            v[0] = pack<T>(even_part<T>(a), even_part<T>(b));
            v[1] = pack<T>(even_part<T>(c), even_part<T>(d));
            v[2] = pack<T>(odd_part<T>(a), odd_part<T>(b));
            v[3] = pack<T>(odd_part<T>(c), odd_part<T>(d));
        }
    }
    auto* p = reinterpret_cast<__m128i*>(out);
    for (std::uint32_t c = 0; c < N; ++c)
        _mm_storeu_si128(p + c, v[c]);
}

// Groups<T> vectors of four 32-bit values, each within [0, max of T] or beyond it, as one vector
// of T clamped to T's range.
template <class T> inline __m128i narrow(const __m128i* t)
{
    if constexpr (sizeof(T) == 1) {
        return _mm_packus_epi16(_mm_packs_epi32(t[0], t[1]), _mm_packs_epi32(t[2], t[3]));
    } else {
        const __m128i half = _mm_set1_epi32(32768);
        const __m128i low = _mm_packs_epi32(_mm_sub_epi32(t[0], half), _mm_sub_epi32(t[1], half));
        return _mm_xor_si128(low, _mm_set1_epi16(static_cast<short>(0x8000)));
    }
}

// The tail of a step: the Groups<T> vectors of 32-bit values of each output channel narrowed
// to T (narrow), and the N channels interleaved at out by Store (store_channels, or an AVX2
// form of it). Always inlined: inside an AVX2 step the AVX2 store is then inlined as well (an
// out-of-line tail could not take it in).
template <class T, std::uint32_t N, void (*Store)(T*, __m128i*)>
[[gnu::always_inline]] inline void store_sums(T* out, const __m128i (&t)[N][4])
{
    __m128i result[N];
    for (std::uint32_t i = 0; i < N; ++i)
        result[i] = narrow<T>(t[i]);
    Store(out, result);
}

// The four samples of group g of a channel vector as 32-bit values.
template <class T> inline __m128i group_of(__m128i v, int g)
{
    const __m128i zero = _mm_setzero_si128();
    if constexpr (sizeof(T) == 1) {
        const __m128i words = g < 2 ? _mm_unpacklo_epi8(v, zero) : _mm_unpackhi_epi8(v, zero);
        return g % 2 == 0 ? _mm_unpacklo_epi16(words, zero) : _mm_unpackhi_epi16(words, zero);
    } else {
        return g == 0 ? _mm_unpacklo_epi16(v, zero) : _mm_unpackhi_epi16(v, zero);
    }
}

// --- Q12 -------------------------------------------------------------------------------------

template <std::uint32_t N> struct Q12Constants {
    __m128i pair[N][2];  // (m_i,2q low, m_i,2q+1 high) in every 32-bit lane
    __m128i bias[N];     // o_i + 2048, with 32768 x the row's sum for 16-bit samples
};

template <class T, std::uint32_t M, std::uint32_t N>
Q12Constants<N> q12_constants(const Coefficients<ZELK_FixedRealImpl<int, 12>>& k)
{
    Q12Constants<N> out;
    for (std::uint32_t i = 0; i < N; ++i) {
        const int* row = k.matrix + std::size_t{i} * M;
        std::int64_t bias = k.offset[i] + 2048;
        for (std::uint32_t j = 0; j < M; ++j)
            bias += sizeof(T) == 2 ? std::int64_t{32768} * row[j] : 0;
        for (std::uint32_t q = 0; q < 2; ++q) {
            const std::uint32_t low = 2 * q < M ? static_cast<std::uint16_t>(row[2 * q]) : 0u;
            const std::uint32_t high =
                2 * q + 1 < M ? static_cast<std::uint16_t>(row[2 * q + 1]) : 0u;
            out.pair[i][q] = _mm_set1_epi32(static_cast<int>(low | (high << 16)));
        }
        // The lanes add modulo 2^32: the bias is taken the same way.
        out.bias[i] = _mm_set1_epi32(static_cast<int>(static_cast<std::uint32_t>(bias)));
    }
    return out;
}

// The words of half h of a channel vector: 8 signed 16-bit values.
template <class T> inline __m128i words_of(__m128i v, int h)
{
    if constexpr (sizeof(T) == 1) {
        const __m128i zero = _mm_setzero_si128();
        return h == 0 ? _mm_unpacklo_epi8(v, zero) : _mm_unpackhi_epi8(v, zero);
    } else {
        return _mm_xor_si128(v, _mm_set1_epi16(static_cast<short>(0x8000)));
    }
}

template <class T, std::uint32_t M, std::uint32_t N>
inline void q12_step(const T* in, T* out, const Q12Constants<N>& k)
{
    constexpr std::uint32_t PAIRS = (M + 1) / 2;
    __m128i channels[4];
    load_channels<T, M>(in, channels);
    __m128i pairs[2][4];  // [pair of channels][group of four pixels]
    for (std::uint32_t q = 0; q < PAIRS; ++q)
        for (int h = 0; h < Groups<T> / 2; ++h) {
            const __m128i a = words_of<T>(channels[2 * q], h);
            const __m128i b =
                2 * q + 1 < M ? words_of<T>(channels[2 * q + 1], h) : _mm_setzero_si128();
            pairs[q][2 * h] = _mm_unpacklo_epi16(a, b);
            pairs[q][2 * h + 1] = _mm_unpackhi_epi16(a, b);
        }
    __m128i t[N][4];
    for (std::uint32_t i = 0; i < N; ++i)
        for (int g = 0; g < Groups<T>; ++g) {
            __m128i s = _mm_madd_epi16(pairs[0][g], k.pair[i][0]);
            if constexpr (PAIRS > 1)
                s = _mm_add_epi32(s, _mm_madd_epi16(pairs[1][g], k.pair[i][1]));
            t[i][g] = _mm_srai_epi32(_mm_add_epi32(s, k.bias[i]), 12);
        }
    store_sums<T, N, store_channels<T, N>>(out, t);
}

// --- double ----------------------------------------------------------------------------------

template <std::uint32_t N> struct DoubleConstants {
    double m[N][4];
    double o[N];
};

template <class T, std::uint32_t M, std::uint32_t N>
DoubleConstants<N> double_constants(const Coefficients<double>& k)
{
    DoubleConstants<N> out{};
    for (std::uint32_t i = 0; i < N; ++i) {
        for (std::uint32_t j = 0; j < M; ++j)
            out.m[i][j] = k.matrix[std::size_t{i} * M + j];
        out.o[i] = k.offset[i];
    }
    return out;
}

template <class T, std::uint32_t M, std::uint32_t N, bool Z>
inline void double_step(const T* in, T* out, const DoubleConstants<N>& k)
{
    const __m128d max = _mm_set1_pd(static_cast<double>(static_cast<T>(~T{0})));
    __m128i channels[4];
    load_channels<T, M>(in, channels);
    __m128i t[N][4];
    for (int g = 0; g < Groups<T>; ++g) {
        __m128d x[2][4];
        for (std::uint32_t j = 0; j < M; ++j) {
            const __m128i d = group_of<T>(channels[j], g);
            x[0][j] = _mm_cvtepi32_pd(d);
            x[1][j] = _mm_cvtepi32_pd(_mm_shuffle_epi32(d, 0x4E));
        }
        for (std::uint32_t i = 0; i < N; ++i) {
            __m128i lanes[2];
            for (int h = 0; h < 2; ++h) {
                // Z, the general engine's order, starts the sum from 0.0.
                __m128d acc = _mm_mul_pd(x[h][0], _mm_set1_pd(k.m[i][0]));
                if constexpr (Z)
                    acc = _mm_add_pd(_mm_setzero_pd(), acc);
                for (std::uint32_t j = 1; j < M; ++j)
                    acc = _mm_add_pd(acc, _mm_mul_pd(x[h][j], _mm_set1_pd(k.m[i][j])));
                __m128d v = _mm_add_pd(acc, _mm_set1_pd(k.o[i]));
                v = _mm_max_pd(_mm_min_pd(v, max), _mm_setzero_pd());
                lanes[h] = _mm_cvttpd_epi32(_mm_add_pd(v, _mm_set1_pd(0.5)));
            }
            t[i][g] = _mm_unpacklo_epi64(lanes[0], lanes[1]);
        }
    }
    store_sums<T, N, store_channels<T, N>>(out, t);
}

}  // namespace colormatrix

}  // namespace zelk

#endif
