// The vector rows of the colour matrices (zelk_colormatrixrows.h) for 8- and 16-bit unsigned
// samples, SSE2 (the i386 and x86-64 baseline), and where the processor has AVX2 the double rows
// and the Q12 rows of 8-bit samples in 256-bit vectors with byte shuffles for three channels
// (zelk_colormatrixavx2blocks.h). A step takes one vector of pixels per channel: 16 pixels of
// 8-bit samples, 8 of 16-bit.
//
// De-interleave: the m x P samples of P pixels (m = 3 or 4) are one sequence held in m vectors.
// A zip layer interleaves its first half with its second (unpack low and high), which moves
// element k to 2k mod (mP - 1); log2(P) layers move it to Pk mod (mP - 1), and since
// mP = 1 there, sample c of pixel p (k = mp + c) lands at Pc + p: channel c whole in vector c.
// The output is interleaved again by the inverse layer (even elements, then odd ones, by packs).
#include "zelk_colormatrixrows.h"

#include <limits>

#include "zelk_colormatrixavx2blocks.h"
#include "zelk_cpufeatures.h"

namespace zelk {

namespace colormatrix {

using Q12 = ZELK_FixedRealImpl<int, 12>;

#if defined(ZELK_COLORMATRIX_VECTOR)

namespace {

// Whether 32-bit lanes give every Q12 sum of the line exactly: 16-bit coefficients, and for
// every output the range of sample sums plus offset plus the rounding half within 32 bits.
bool q12_fits(const Coefficients<Q12>& k, std::int64_t max)
{
    for (std::uint32_t i = 0; i < k.n; ++i) {
        if (k.offset[i] < -(std::int64_t{1} << 40) || k.offset[i] > (std::int64_t{1} << 40))
            return false;
        std::int64_t low = k.offset[i] + 2048, high = low;
        for (std::uint32_t j = 0; j < k.m; ++j) {
            const std::int64_t c = k.matrix[std::size_t{i} * k.m + j];
            if (c < -32768 || c > 32767)
                return false;
            (c < 0 ? low : high) += c * max;
        }
        if (low < std::numeric_limits<std::int32_t>::min() ||
            high > std::numeric_limits<std::int32_t>::max())
            return false;
    }
    return true;
}

template <class T, std::uint32_t M, std::uint32_t N>
std::uint32_t q12_row(const T* in, T* out, std::uint32_t pixels, const Coefficients<Q12>& k)
{
    const Q12Constants<N> constants = q12_constants<T, M, N>(k);
    std::uint32_t x = 0;
    for (; x + Lanes<T> <= pixels; x += Lanes<T>)
        q12_step<T, M, N>(in + std::size_t{x} * M, out + std::size_t{x} * N, constants);
    return x;
}

template <std::uint32_t M, std::uint32_t N>
__attribute__((target("avx2"))) std::uint32_t q12_row_avx2(const unsigned char* in,
                                                           unsigned char* out, std::uint32_t pixels,
                                                           const Coefficients<Q12>& k)
{
    const Q12Constants256<N> constants = widened(q12_constants<unsigned char, M, N>(k));
    std::uint32_t x = 0;
    if constexpr (M != 4 && N != 4)
        for (; x + 32 <= pixels; x += 32)
            q12_step_32_avx2<M, N>(in + std::size_t{x} * M, out + std::size_t{x} * N, constants);
    for (; x + 16 <= pixels; x += 16)
        q12_step_avx2<M, N>(in + std::size_t{x} * M, out + std::size_t{x} * N, constants);
    return x;
}

template <class T, std::uint32_t M, std::uint32_t N, bool Z>
std::uint32_t double_row(const T* in, T* out, std::uint32_t pixels, const Coefficients<double>& k)
{
    const DoubleConstants<N> constants = double_constants<T, M, N>(k);
    std::uint32_t x = 0;
    for (; x + Lanes<T> <= pixels; x += Lanes<T>)
        double_step<T, M, N, Z>(in + std::size_t{x} * M, out + std::size_t{x} * N, constants);
    return x;
}

template <class T, std::uint32_t M, std::uint32_t N, bool Z>
__attribute__((target("avx2"))) std::uint32_t
double_row_avx2(const T* in, T* out, std::uint32_t pixels, const Coefficients<double>& k)
{
    const DoubleConstants<N> constants = double_constants<T, M, N>(k);
    std::uint32_t x = 0;
    for (; x + Lanes<T> <= pixels; x += Lanes<T>)
        double_step_avx2<T, M, N, Z>(in + std::size_t{x} * M, out + std::size_t{x} * N, constants);
    return x;
}

// f.template operator()<M, N>() for the shape of k; 0 for shapes without a vector row.
template <class F> std::uint32_t by_shape(std::uint32_t m, std::uint32_t n, F&& f)
{
    auto outputs = [&](auto in) -> std::uint32_t {
        constexpr std::uint32_t M = decltype(in)::value;
        switch (n) {
        case 1:
            return f.template operator()<M, 1>();
        case 3:
            return f.template operator()<M, 3>();
        case 4:
            return f.template operator()<M, 4>();
        default:
            return 0;
        }
    };
    switch (m) {
    case 1:
        return outputs(std::integral_constant<std::uint32_t, 1>{});
    case 3:
        return outputs(std::integral_constant<std::uint32_t, 3>{});
    case 4:
        return outputs(std::integral_constant<std::uint32_t, 4>{});
    default:
        return 0;
    }
}

template <class T>
std::uint32_t q12_sse2(const T* in, T* out, std::uint32_t pixels, const Coefficients<Q12>& k)
{
    return by_shape(k.m, k.n, [&]<std::uint32_t M, std::uint32_t N>() -> std::uint32_t {
        if (!q12_fits(k, std::numeric_limits<T>::max()))
            return 0;
        return q12_row<T, M, N>(in, out, pixels, k);
    });
}

std::uint32_t q12_avx2(const unsigned char* in, unsigned char* out, std::uint32_t pixels,
                       const Coefficients<Q12>& k)
{
    return by_shape(k.m, k.n, [&]<std::uint32_t M, std::uint32_t N>() -> std::uint32_t {
        if (!q12_fits(k, 255))
            return 0;
        return q12_row_avx2<M, N>(in, out, pixels, k);
    });
}

template <class T>
std::uint32_t double_sse2(const T* in, T* out, std::uint32_t pixels, const Coefficients<double>& k,
                          bool from_zero)
{
    return by_shape(k.m, k.n, [&]<std::uint32_t M, std::uint32_t N>() {
        return from_zero ? double_row<T, M, N, true>(in, out, pixels, k)
                         : double_row<T, M, N, false>(in, out, pixels, k);
    });
}

template <class T>
std::uint32_t double_avx2(const T* in, T* out, std::uint32_t pixels, const Coefficients<double>& k,
                          bool from_zero)
{
    return by_shape(k.m, k.n, [&]<std::uint32_t M, std::uint32_t N>() {
        return from_zero ? double_row_avx2<T, M, N, true>(in, out, pixels, k)
                         : double_row_avx2<T, M, N, false>(in, out, pixels, k);
    });
}

}  // namespace

template <class V, class T>
std::uint32_t color_matrix_row_sse2(const T* in, T* out, std::uint32_t pixels,
                                    const Coefficients<V>& k, bool from_zero)
{
    if constexpr (std::is_same_v<V, double>)
        return double_sse2(in, out, pixels, k, from_zero);
    else
        return q12_sse2(in, out, pixels, k);
}

template <class V, class T>
std::uint32_t color_matrix_row_avx2(const T* in, T* out, std::uint32_t pixels,
                                    const Coefficients<V>& k, bool from_zero)
{
    if (!cpu_features().avx2)
        return 0;
    if constexpr (std::is_same_v<V, double>)
        return double_avx2(in, out, pixels, k, from_zero);
    else if constexpr (std::is_same_v<T, unsigned char>)
        return q12_avx2(in, out, pixels, k);
    else
        return 0;
}

template <class V, class T>
std::uint32_t color_matrix_row_vector(const T* in, T* out, std::uint32_t pixels,
                                      const Coefficients<V>& k, bool from_zero)
{
    constexpr bool avx2_row = std::is_same_v<V, double> || std::is_same_v<T, unsigned char>;
    if (avx2_row && cpu_features().avx2)
        return color_matrix_row_avx2(in, out, pixels, k, from_zero);
    return color_matrix_row_sse2(in, out, pixels, k, from_zero);
}

#else

template <class V, class T>
std::uint32_t color_matrix_row_sse2(const T*, T*, std::uint32_t, const Coefficients<V>&, bool)
{
    return 0;
}

template <class V, class T>
std::uint32_t color_matrix_row_avx2(const T*, T*, std::uint32_t, const Coefficients<V>&, bool)
{
    return 0;
}

template <class V, class T>
std::uint32_t color_matrix_row_vector(const T*, T*, std::uint32_t, const Coefficients<V>&, bool)
{
    return 0;
}

#endif

#define ZELK_COLOR_MATRIX_ROWS(V, T)                                                               \
    template std::uint32_t color_matrix_row_sse2<V, T>(const T*, T*, std::uint32_t,                \
                                                       const Coefficients<V>&, bool);              \
    template std::uint32_t color_matrix_row_avx2<V, T>(const T*, T*, std::uint32_t,                \
                                                       const Coefficients<V>&, bool);              \
    template std::uint32_t color_matrix_row_vector<V, T>(const T*, T*, std::uint32_t,              \
                                                         const Coefficients<V>&, bool);
ZELK_COLOR_MATRIX_ROWS(Q12, unsigned char)
ZELK_COLOR_MATRIX_ROWS(Q12, unsigned short)
ZELK_COLOR_MATRIX_ROWS(double, unsigned char)
ZELK_COLOR_MATRIX_ROWS(double, unsigned short)
#undef ZELK_COLOR_MATRIX_ROWS

}  // namespace colormatrix

}  // namespace zelk
