// The AVX2 steps of the colour-matrix vector rows (zelk_colormatrixvectorblocks.h has the SSE2
// ones and the arithmetic they share). Three channels are taken apart and put together with
// byte shuffles (nine each way per step, in place of four zip layers); the Q12 sums of 8-bit
// samples take 256-bit vectors (32 pixels per step for one or three channels, 16 for four),
// the double sums four pixels per vector. The same products and sums in the same order: the
// bytes of the SSE2 steps and of the scalar rows.
#pragma once

#include "zelk_colormatrixvectorblocks.h"

#if defined(ZELK_COLORMATRIX_VECTOR)

namespace zelk {

namespace colormatrix {

// The byte shuffles of three channels of E-byte samples. Taking apart: byte i of channel c's
// vector comes from input vector r at gather[c][r][i] (-128 where another vector holds it).
// Putting together: byte i of output vector r comes from channel c's vector at scatter[r][c][i].
template <std::size_t E> struct ShuffleMasks {
    alignas(16) signed char gather[3][3][16] = {};
    alignas(16) signed char scatter[3][3][16] = {};

    constexpr ShuffleMasks()
    {
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < 3; ++r)
                for (int i = 0; i < 16; ++i) {
                    const int from = (i / static_cast<int>(E) * 3 + c) * static_cast<int>(E) +
                                     i % static_cast<int>(E);
                    gather[c][r][i] = static_cast<signed char>(from / 16 == r ? from % 16 : -128);
                    const int element = (16 * r + i) / static_cast<int>(E);
                    const int byte = (16 * r + i) % static_cast<int>(E);
                    scatter[r][c][i] = static_cast<signed char>(
                        element % 3 == c ? element / 3 * static_cast<int>(E) + byte : -128);
                }
    }
};

template <std::size_t E> inline constexpr ShuffleMasks<E> SHUFFLES{};

__attribute__((target("avx2"))) inline __m128i shuffled(__m128i v, const signed char* mask)
{
    return _mm_shuffle_epi8(v, _mm_load_si128(reinterpret_cast<const __m128i*>(mask)));
}

template <class T, std::uint32_t M>
__attribute__((target("avx2"))) inline void load_channels_avx2(const T* in, __m128i* v)
{
    if constexpr (M == 3) {
        const auto* p = reinterpret_cast<const __m128i*>(in);
        const __m128i a = _mm_loadu_si128(p), b = _mm_loadu_si128(p + 1),
                      c = _mm_loadu_si128(p + 2);
        const auto& g = SHUFFLES<sizeof(T)>.gather;
        for (int ch = 0; ch < 3; ++ch)
            v[ch] = _mm_or_si128(_mm_or_si128(shuffled(a, g[ch][0]), shuffled(b, g[ch][1])),
                                 shuffled(c, g[ch][2]));
    } else {
        load_channels<T, M>(in, v);
    }
}

template <class T, std::uint32_t N>
__attribute__((target("avx2"))) inline void store_channels_avx2(T* out, __m128i* v)
{
    if constexpr (N == 3) {
        auto* p = reinterpret_cast<__m128i*>(out);
        const auto& s = SHUFFLES<sizeof(T)>.scatter;
        for (int r = 0; r < 3; ++r)
            _mm_storeu_si128(
                p + r, _mm_or_si128(_mm_or_si128(shuffled(v[0], s[r][0]), shuffled(v[1], s[r][1])),
                                    shuffled(v[2], s[r][2])));
    } else {
        store_channels<T, N>(out, v);
    }
}

// --- Q12, 8-bit samples ----------------------------------------------------------------------

template <std::uint32_t N> struct Q12Constants256 {
    __m256i pair[N][2];
    __m256i bias[N];
};

template <std::uint32_t N>
__attribute__((target("avx2"))) Q12Constants256<N> widened(const Q12Constants<N>& k)
{
    Q12Constants256<N> out;
    for (std::uint32_t i = 0; i < N; ++i) {
        out.pair[i][0] = _mm256_broadcastsi128_si256(k.pair[i][0]);
        out.pair[i][1] = _mm256_broadcastsi128_si256(k.pair[i][1]);
        out.bias[i] = _mm256_broadcastsi128_si256(k.bias[i]);
    }
    return out;
}

// The words of 16 pixels hold pixels 0-7 in the low half and 8-15 in the high one; the
// unpacks and packs below work within halves, so the sums come back in pixel order.
template <std::uint32_t M, std::uint32_t N>
__attribute__((target("avx2"))) inline void
q12_step_avx2(const unsigned char* in, unsigned char* out, const Q12Constants256<N>& k)
{
    constexpr std::uint32_t PAIRS = (M + 1) / 2;
    __m128i channels[4];
    load_channels_avx2<unsigned char, M>(in, channels);
    __m256i words[4];
    for (std::uint32_t c = 0; c < 2 * PAIRS; ++c)
        words[c] = c < M ? _mm256_cvtepu8_epi16(channels[c]) : _mm256_setzero_si256();
    __m256i pairs[2][2];
    for (std::uint32_t q = 0; q < PAIRS; ++q) {
        pairs[q][0] = _mm256_unpacklo_epi16(words[2 * q], words[2 * q + 1]);
        pairs[q][1] = _mm256_unpackhi_epi16(words[2 * q], words[2 * q + 1]);
    }
    __m128i result[N];
    for (std::uint32_t i = 0; i < N; ++i) {
        __m256i t[2];
        for (int g = 0; g < 2; ++g) {
            __m256i s = _mm256_madd_epi16(pairs[0][g], k.pair[i][0]);
            if constexpr (PAIRS > 1)
                s = _mm256_add_epi32(s, _mm256_madd_epi16(pairs[1][g], k.pair[i][1]));
            t[g] = _mm256_srai_epi32(_mm256_add_epi32(s, k.bias[i]), 12);
        }
        const __m256i packed = _mm256_packs_epi32(t[0], t[1]);
        result[i] =
            _mm_packus_epi16(_mm256_castsi256_si128(packed), _mm256_extracti128_si256(packed, 1));
    }
    store_channels_avx2<unsigned char, N>(out, result);
}

// Two steps at once for one or three channels in and out: the 256-bit vectors hold the first
// 16 pixels in their low half and the next 16 in the high one, so the shuffles, unpacks and
// packs, which work within halves, serve both. The same sums as q12_step_avx2.
template <std::uint32_t C>
__attribute__((target("avx2"))) inline void load_channels_32(const unsigned char* in, __m256i* v)
{
    const auto* p = reinterpret_cast<const __m128i*>(in);
    if constexpr (C == 1) {
        v[0] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in));
    } else {
        __m256i x[3];
        for (int r = 0; r < 3; ++r)
            x[r] = _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(p + r)),
                                           _mm_loadu_si128(p + 3 + r), 1);
        const auto& g = SHUFFLES<1>.gather;
        for (int ch = 0; ch < 3; ++ch) {
            __m256i c = _mm256_setzero_si256();
            for (int r = 0; r < 3; ++r)
                c = _mm256_or_si256(
                    c, _mm256_shuffle_epi8(x[r], _mm256_broadcastsi128_si256(_mm_load_si128(
                                                     reinterpret_cast<const __m128i*>(g[ch][r])))));
            v[ch] = c;
        }
    }
}

template <std::uint32_t C>
__attribute__((target("avx2"))) inline void store_channels_32(unsigned char* out, const __m256i* v)
{
    auto* p = reinterpret_cast<__m128i*>(out);
    if constexpr (C == 1) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), v[0]);
    } else {
        const auto& s = SHUFFLES<1>.scatter;
        for (int r = 0; r < 3; ++r) {
            __m256i y = _mm256_setzero_si256();
            for (int ch = 0; ch < 3; ++ch)
                y = _mm256_or_si256(
                    y,
                    _mm256_shuffle_epi8(v[ch], _mm256_broadcastsi128_si256(_mm_load_si128(
                                                   reinterpret_cast<const __m128i*>(s[r][ch])))));
            _mm_storeu_si128(p + r, _mm256_castsi256_si128(y));
            _mm_storeu_si128(p + 3 + r, _mm256_extracti128_si256(y, 1));
        }
    }
}

template <std::uint32_t M, std::uint32_t N>
__attribute__((target("avx2"))) inline void
q12_step_32_avx2(const unsigned char* in, unsigned char* out, const Q12Constants256<N>& k)
{
    constexpr std::uint32_t PAIRS = (M + 1) / 2;
    const __m256i zero = _mm256_setzero_si256();
    __m256i channels[3];
    load_channels_32<M>(in, channels);
    __m256i pairs[2][4];  // [pair of channels][group of four pixels per half]
    for (std::uint32_t q = 0; q < PAIRS; ++q)
        for (int h = 0; h < 2; ++h) {
            const __m256i a = h == 0 ? _mm256_unpacklo_epi8(channels[2 * q], zero)
                                     : _mm256_unpackhi_epi8(channels[2 * q], zero);
            __m256i b = zero;
            if (2 * q + 1 < M)
                b = h == 0 ? _mm256_unpacklo_epi8(channels[2 * q + 1], zero)
                           : _mm256_unpackhi_epi8(channels[2 * q + 1], zero);
            pairs[q][2 * h] = _mm256_unpacklo_epi16(a, b);
            pairs[q][2 * h + 1] = _mm256_unpackhi_epi16(a, b);
        }
    __m256i result[N];
    for (std::uint32_t i = 0; i < N; ++i) {
        __m256i t[4];
        for (int g = 0; g < 4; ++g) {
            __m256i s = _mm256_madd_epi16(pairs[0][g], k.pair[i][0]);
            if constexpr (PAIRS > 1)
                s = _mm256_add_epi32(s, _mm256_madd_epi16(pairs[1][g], k.pair[i][1]));
            t[g] = _mm256_srai_epi32(_mm256_add_epi32(s, k.bias[i]), 12);
        }
        result[i] =
            _mm256_packus_epi16(_mm256_packs_epi32(t[0], t[1]), _mm256_packs_epi32(t[2], t[3]));
    }
    store_channels_32<N>(out, result);
}

// --- double ----------------------------------------------------------------------------------

template <class T, std::uint32_t M, std::uint32_t N, bool Z>
__attribute__((target("avx2"))) inline void double_step_avx2(const T* in, T* out,
                                                             const DoubleConstants<N>& k)
{
    const __m256d max = _mm256_set1_pd(static_cast<double>(static_cast<T>(~T{0})));
    __m128i channels[4];
    load_channels_avx2<T, M>(in, channels);
    __m128i t[N][4];
    for (int g = 0; g < Groups<T>; ++g) {
        __m256d x[4];
        for (std::uint32_t j = 0; j < M; ++j)
            x[j] = _mm256_cvtepi32_pd(group_of<T>(channels[j], g));
        for (std::uint32_t i = 0; i < N; ++i) {
            // Z, the general engine's order, starts the sum from 0.0.
            __m256d acc = _mm256_mul_pd(x[0], _mm256_set1_pd(k.m[i][0]));
            if constexpr (Z)
                acc = _mm256_add_pd(_mm256_setzero_pd(), acc);
            for (std::uint32_t j = 1; j < M; ++j)
                acc = _mm256_add_pd(acc, _mm256_mul_pd(x[j], _mm256_set1_pd(k.m[i][j])));
            __m256d v = _mm256_add_pd(acc, _mm256_set1_pd(k.o[i]));
            v = _mm256_max_pd(_mm256_min_pd(v, max), _mm256_setzero_pd());
            t[i][g] = _mm256_cvttpd_epi32(_mm256_add_pd(v, _mm256_set1_pd(0.5)));
        }
    }
    store_sums<T, N, store_channels_avx2<T, N>>(out, t);
}

}  // namespace colormatrix

}  // namespace zelk

#endif
