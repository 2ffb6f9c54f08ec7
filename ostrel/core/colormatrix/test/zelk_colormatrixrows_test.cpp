// The vector colour-matrix rows against the scalar rows they stand in for: every output sample
// equal, for 8- and 16-bit samples, Q12 and double, 1, 3 and 4 channels in and out (and a shape
// without a vector row), the 3 x 3 and the general order, widths 1 to 70 and a few long ones,
// rows at odd sample offsets, random and extreme samples and coefficients (colour matrices,
// random, large, tiny, infinite, NaN; Q12 sums at the very edge of 32 bits and just past it).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "zelk_colormatrixrows.h"
#include "zelk_cpufeatures.h"

namespace {

using namespace zelk::colormatrix;
using Q12 = zelk::ZELK_FixedRealImpl<int, 12>;

enum class Content { noise, zeros, maxima, alternating };

// A line of pixels x channels samples at an odd sample offset of its own buffer, so that it is
// aligned to no vector.
template <class T> struct Line {
    std::vector<T> buffer;
    std::size_t offset;

    Line(std::size_t samples, std::size_t offset_in, T fill)
        : buffer(offset_in + samples + 64, fill), offset(offset_in)
    {
    }
    T* data() { return buffer.data() + offset; }
};

template <class T>
Line<T> input_line(std::size_t samples, Content content, std::size_t offset, std::mt19937& random)
{
    const T max = std::numeric_limits<T>::max();
    std::uniform_int_distribution<unsigned> any(0, max);
    Line<T> line(samples, offset, T{0});
    for (std::size_t i = 0; i < samples; ++i) {
        T v = 0;
        switch (content) {
        case Content::noise:
            v = static_cast<T>(any(random));
            break;
        case Content::zeros:
            break;
        case Content::maxima:
            v = max;
            break;
        case Content::alternating:
            v = i % 2 == 0 ? max : T{0};
            break;
        }
        line.data()[i] = v;
    }
    return line;
}

// The coefficients of one case in the value type's own form.
template <class V> struct Matrix {
    std::vector<zelk::ZELK_ColorMatrixCoef<V>> m;
    std::vector<zelk::ZELK_ColorMatrixSum<V>> o;
    std::uint32_t rows = 0, columns = 0;
    Coefficients<V> view() const { return {m.data(), o.data(), columns, rows}; }
};

const double YCBCR[9] = {0.298992944, 0.587015974, 0.113991082,  -0.16873191, -0.331273123,
                         0.500005033, 0.500005033, -0.418698983, -0.08130605};

// Kinds: 0 colour-like (the YCbCr rows, repeated), 1 random within +-2, 2 random within +-8
// with large offsets, 3 large (Q12 beyond 16 bits, double 1e6), 4 tiny (double) or zero,
// 5 multiples of 0.5, 6 an infinite or NaN coefficient (double; Q12 random within +-1).
template <class V, class T>
Matrix<V> matrix_of(std::uint32_t rows, std::uint32_t columns, int kind, std::mt19937& random)
{
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    const double top = std::numeric_limits<T>::max();
    Matrix<V> k;
    k.rows = rows;
    k.columns = columns;
    for (std::uint32_t i = 0; i < rows * columns; ++i) {
        double x = 0;
        switch (kind) {
        case 0:
            x = YCBCR[i % 9];
            break;
        case 1:
            x = 2 * unit(random);
            break;
        case 2:
            x = 8 * unit(random);
            break;
        case 3: {
            const double u = unit(random);
            x = std::is_same_v<V, double> ? 1e6 * u : (u < 0 ? -16 : 16) + 600 * u;
            break;
        }
        case 4:
            x = std::is_same_v<V, double> ? 1e-300 * unit(random) : 0.0;
            break;
        case 5:
            // Halves: sums land on the rounding boundaries.
            x = 0.5 * static_cast<int>(5 * unit(random));
            break;
        default:
            x = unit(random);
            if constexpr (std::is_same_v<V, double>)
                if (i == rows * columns / 2)
                    x = i % 2 == 0 ? std::numeric_limits<double>::infinity() : std::nan("");
            break;
        }
        if constexpr (std::is_same_v<V, double>)
            k.m.push_back(x);
        else
            k.m.push_back(static_cast<int>(std::trunc(x * 4096.0)));
    }
    for (std::uint32_t i = 0; i < rows; ++i) {
        double o = (kind == 2 ? 4 * top : top / 2) * unit(random);
        if (kind == 5)
            o = 0.5 * std::trunc(o);
        if constexpr (std::is_same_v<V, double>)
            k.o.push_back(o);
        else
            k.o.push_back(static_cast<std::int64_t>(o * 4096.0));
    }
    return k;
}

template <class T> std::string first_difference(const T* got, const T* want, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        if (got[i] != want[i])
            return "first difference at sample " + std::to_string(i) + ": got " +
                   std::to_string(+got[i]) + ", want " + std::to_string(+want[i]);
    return "";
}

template <class V, class T>
void scalar_row(const T* in, T* out, std::uint32_t first, std::uint32_t pixels,
                const Coefficients<V>& k, bool three)
{
    if (three)
        color_matrix_row_3x3<V, T>(in, out, first, pixels, k);
    else
        color_matrix_row<V, T>(in, out, first, pixels, k);
}

// Whether a case must take the vector rows, must leave the line to the scalar row, or may do
// either (Q12 coefficients whose sums may or may not fit in 32 bits).
enum class Expect { vector, scalar, either };

// Each vector path alone, then the dispatched row: the scalar bytes for what a path writes, and
// nothing written past the line.
template <class V, class T>
void compare_paths(const Line<T>& in, std::uint32_t width, const Coefficients<V>& k, bool three,
                   Expect expect, const std::string& where)
{
    const std::size_t samples = std::size_t{width} * k.n;
    Line<T> want(samples, 3, T{0x5A});
    scalar_row<V, T>(in.buffer.data() + in.offset, want.data(), 0, width, k, three);
    const std::uint32_t lanes = 16 / sizeof(T);
    for (int path = 0; path < 3; ++path) {
        constexpr bool avx2_row = std::is_same_v<V, double> || sizeof(T) == 1;
        if (path == 1 && (!avx2_row || !zelk::cpu_features().avx2))
            continue;
        Line<T> got(samples, 5, T{0x5A});
        const T* src = in.buffer.data() + in.offset;
        std::uint32_t done = 0;
        if (path == 2) {
            color_matrix_row_fast<V, T>(src, got.data(), width, k, three);
            done = width;
        } else {
            done = path == 0 ? color_matrix_row_sse2(src, got.data(), width, k, !three)
                             : color_matrix_row_avx2(src, got.data(), width, k, !three);
        }
        const char* name = path == 0 ? "SSE2 row, " : path == 1 ? "AVX2 row, " : "dispatched row, ";
        const std::uint32_t whole = width / lanes * lanes;
        if (path < 2) {
            if (expect == Expect::vector)
                EXPECT_EQ(done, whole) << name << where;
            else if (expect == Expect::scalar)
                EXPECT_EQ(done, 0u) << name << where;
            else
                EXPECT_TRUE(done == 0 || done == whole) << name << where;
        }
        ASSERT_EQ(first_difference(got.data(), want.data(), std::size_t{done} * k.n), "")
            << name << where;
        for (std::size_t i = std::size_t{done} * k.n; i < got.buffer.size() - got.offset; ++i)
            ASSERT_EQ(got.data()[i], T{0x5A}) << name << "written past what it reports, " << where;
    }
}

template <class V, class T> void compare_rows(const char* type)
{
    std::mt19937 random(2027);
    std::vector<std::uint32_t> widths;
    for (std::uint32_t w = 1; w <= 70; ++w)
        widths.push_back(w);
    widths.insert(widths.end(), {97, 255, 1001});
    const std::uint32_t shapes[][2] = {{3, 3}, {1, 3}, {3, 1}, {4, 3}, {3, 4},
                                       {4, 4}, {1, 1}, {4, 1}, {2, 2}};
    for (const auto& shape : shapes)
        for (std::uint32_t width : widths) {
            const std::uint32_t rows = shape[0], columns = shape[1];
            const int kind = static_cast<int>((width + rows) % 7);
            const auto content = static_cast<Content>((width / 3 + columns) % 4);
            const Line<T> in =
                input_line<T>(std::size_t{width} * columns, content, 1 + width % 7, random);
            const Matrix<V> k = matrix_of<V, T>(rows, columns, kind, random);
            const bool shaped = (rows == 1 || rows == 3 || rows == 4) && columns != 2;
            Expect expect = shaped ? Expect::vector : Expect::scalar;
            if (shaped && !std::is_same_v<V, double> && kind != 0 && kind != 4 && kind != 5)
                expect = kind == 3 ? Expect::scalar : Expect::either;
            for (bool three : {false, true}) {
                if (three && (rows != 3 || columns != 3))
                    continue;
                const std::string where = std::string(type) + ", " + std::to_string(rows) + " x " +
                                          std::to_string(columns) +
                                          (three ? " (3 x 3 engine)" : "") + ", width " +
                                          std::to_string(width) + ", kind " + std::to_string(kind);
                compare_paths<V, T>(in, width, k.view(), three, expect, where);
            }
        }
}

TEST(ColorMatrixRows, Q12On8BitSamplesGivesTheScalarBytes)
{
    compare_rows<Q12, unsigned char>("Q12 8-bit");
}

TEST(ColorMatrixRows, Q12On16BitSamplesGivesTheScalarBytes)
{
    compare_rows<Q12, unsigned short>("Q12 16-bit");
}

TEST(ColorMatrixRows, DoubleOn8BitSamplesGivesTheScalarBytes)
{
    compare_rows<double, unsigned char>("double 8-bit");
}

TEST(ColorMatrixRows, DoubleOn16BitSamplesGivesTheScalarBytes)
{
    compare_rows<double, unsigned short>("double 16-bit");
}

// Q12 sums whose range touches the ends of 32 bits still take the vector row and give the scalar
// bytes; one step past either end, the row is left to the scalar code.
template <class T> void q12_edges(const char* type)
{
    const std::int64_t top = std::numeric_limits<T>::max();
    const std::int64_t int_max = std::numeric_limits<std::int32_t>::max();
    const std::int64_t int_min = std::numeric_limits<std::int32_t>::min();
    std::mt19937 random(7);
    for (int sign : {1, -1})
        for (std::int64_t past : {0, 1}) {
            Matrix<Q12> k;
            k.rows = 1;
            k.columns = 3;
            // The largest coefficients whose sums span less than 2^32.
            const int c = sizeof(T) == 1 ? (sign > 0 ? 32767 : -32768) : sign * 21845;
            k.m = {c, c, c};
            // The sum's far end: offset + 2048 + 3 x c x top at int_max (or int_min), plus past.
            const std::int64_t far = sign > 0 ? int_max + past : int_min - past;
            k.o = {far - 2048 - 3 * std::int64_t{c} * top};
            for (Content content : {Content::maxima, Content::noise, Content::zeros}) {
                const Line<T> in = input_line<T>(3 * 40, content, 1, random);
                const std::string where = std::string(type) + ", sign " + std::to_string(sign) +
                                          ", past " + std::to_string(past);
                compare_paths<Q12, T>(in, 40, k.view(), false,
                                      past == 0 ? Expect::vector : Expect::scalar, where);
            }
        }
}

TEST(ColorMatrixRows, Q12SumsAtTheEdgeOf32Bits)
{
    q12_edges<unsigned char>("8-bit");
    q12_edges<unsigned short>("16-bit");
}

// Offsets far beyond 32 bits (from huge pre-offsets) leave the line to the scalar row, which
// clamps every sum.
TEST(ColorMatrixRows, Q12OffsetsFarBeyond32BitsRunTheScalarRow)
{
    std::mt19937 random(3);
    for (std::int64_t offset : {std::int64_t{1} << 41, -(std::int64_t{1} << 41),
                                std::numeric_limits<std::int64_t>::max() / 2,
                                std::numeric_limits<std::int64_t>::min() / 2}) {
        Matrix<Q12> k;
        k.rows = 3;
        k.columns = 3;
        k.m = {1224, 2404, 466, 1224, 2404, 466, 1224, 2404, 466};
        k.o = {offset, 0, -offset};
        const Line<unsigned char> in = input_line<unsigned char>(3 * 33, Content::noise, 1, random);
        compare_paths<Q12, unsigned char>(in, 33, k.view(), true, Expect::scalar,
                                          "offset " + std::to_string(offset));
    }
}

// A hand-worked Q12 luma row: raw 1224, 2404, 466 on (255, 255, 255) sums to 4094 x 255, which
// rounds to 255; on (10, 20, 30) to 74300, (73700 + 2048) >> 12 = 18.
TEST(ColorMatrixRows, HandWorkedQ12Luma)
{
    const int m[3] = {1224, 2404, 466};
    const std::int64_t o[1] = {0};
    std::vector<unsigned char> in;
    for (int p = 0; p < 32; ++p) {
        const bool white = p % 2 == 0;
        in.insert(in.end(), {static_cast<unsigned char>(white ? 255 : 10),
                             static_cast<unsigned char>(white ? 255 : 20),
                             static_cast<unsigned char>(white ? 255 : 30)});
    }
    std::vector<unsigned char> out(32);
    color_matrix_row_fast<Q12, unsigned char>(in.data(), out.data(), 32, {m, o, 3, 1}, false);
    for (int p = 0; p < 32; ++p)
        EXPECT_EQ(out[p], p % 2 == 0 ? 255 : 18) << p;
}

}  // namespace
