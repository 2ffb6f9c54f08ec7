// The colour-matrix engines' shared part: ZELK_ColorMatrixEngineBase (everything that does not
// depend on the sample type: the checks of initiate, channel counts, width, output header and
// block size) and ZELK_ColorMatrixEngine<V, T>, its typed initiate and the conversion of one
// accumulated output value to a sample of T.
//
// V is the value type: double, or ZELK_FixedRealImpl<int, 12> (Q12, raw 4096 = 1.0) for
// unsigned char and unsigned short samples. Per output channel i of a pixel,
// acc = sum over j of in_j x m_ij (j in order) and v = acc + o_i, where the combined offset
// o_i = sum over j of pre_j x m_ij, plus post_i, is computed once in initiate. Then
//   double, integer T  v < 0 gives 0, v <= max gives trunc(v + 0.5), larger gives max
//   Q12, integer T     terms are sample x raw coefficient, acc and v raw sums in 64 bits
//                      (a 16-bit sample times a coefficient near 2^31 passes 32 bits, and so
//                      do sums of such terms); v < 0 gives 0, v <= max x 4096 gives
//                      (v + 2048) >> 12, larger gives max; the offsets are sums of Q12
//                      products floor(a x b / 4096), also in 64 bits
//   float, double T    v converted to T, no clamping; only a value beyond the float range
//                      becomes the largest finite float of its sign (NaN stays NaN)
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "zelk_fixedrealimpl.h"
#include "zelk_matrix.h"
#include "zelk_numeric.h"
#include "zelk_processlinetolineengine.h"
#include "zelk_vector.h"

namespace zelk {

class ZELK_ColorType;

class ZELK_ColorMatrixEngineBase : public ZELK_ProcessLineToLineEngine {
public:
    using ZELK_ProcessLineToLineEngine::initiate;
    using ZELK_ProcessLineToLineEngine::ZELK_ProcessLineToLineEngine;

protected:
    // The version test, the line-to-line initiate, the header (sample_bits, u_integer or
    // floating, no palette), the offset sizes (null: absent) against M and rows, the output
    // header (rows channels, the colour type when given) and the destination block (one line).
    bool initiate_common(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst,
                         std::uint16_t sample_bits, std::uint32_t rows, const std::size_t* pre_size,
                         const std::size_t* post_size, const ZELK_ColorType* color_type);

    std::uint16_t in_channels_ = 0;
    std::uint16_t out_channels_ = 0;
    std::uint32_t width_ = 0;
};

template <class V> inline constexpr bool is_q12_v = std::is_same_v<V, ZELK_FixedRealImpl<int, 12>>;

// What the engines keep per coefficient: the double, or the Q12 raw value.
template <class V> using ZELK_ColorMatrixCoef = std::conditional_t<is_q12_v<V>, int, double>;
// What they sum in, offsets included: double, or Q12 raw values in 64 bits.
template <class V>
using ZELK_ColorMatrixSum = std::conditional_t<is_q12_v<V>, std::int64_t, double>;

template <class V, class T> class ZELK_ColorMatrixEngine : public ZELK_ColorMatrixEngineBase {
    static_assert(std::is_same_v<V, double> ||
                  (is_q12_v<V> &&
                   (std::is_same_v<T, unsigned char> || std::is_same_v<T, unsigned short>)));

public:
    using Coef = ZELK_ColorMatrixCoef<V>;
    using Sum = ZELK_ColorMatrixSum<V>;
    using ZELK_ColorMatrixEngineBase::initiate;
    using ZELK_ColorMatrixEngineBase::ZELK_ColorMatrixEngineBase;

    virtual bool initiate(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst,
                          const ZELK_Matrix<V>& matrix, const ZELK_Vector<V>* pre,
                          const ZELK_Vector<V>* post, const ZELK_ColorType* color_type)
    {
        const std::size_t pre_size = pre != nullptr ? pre->size() : 0;
        const std::size_t post_size = post != nullptr ? post->size() : 0;
        return initiate_common(header, src, dst, 8 * sizeof(T), matrix.rows(),
                               pre != nullptr ? &pre_size : nullptr,
                               post != nullptr ? &post_size : nullptr, color_type);
    }

    // The arithmetic of the rows (zelk_colormatrixrows.h).
    static Coef coef(V v)
    {
        if constexpr (is_q12_v<V>)
            return v.raw();
        else
            return v;
    }

    // Element (i, j) of m, 0 outside it.
    static Coef element(const ZELK_Matrix<V>& m, std::uint32_t i, std::uint32_t j)
    {
        return i < m.rows() && j < m.columns() ? coef(m.at(i, j)) : Coef{0};
    }

    // o = sum over j of pre_j x m_ij (Q12 products in the fixed-point engines), plus post.
    static Sum combined_offset(const Coef* pre, const Coef* row, std::uint32_t m, Coef post)
    {
        if constexpr (is_q12_v<V>) {
            // floor(a x b / 4096), the arithmetic shift of the exact product, has at most 51
            // bits, and 65535 of them can pass 64 bits in any order of addition: the high and
            // the low 24 bits of the terms are summed apart (neither sum can wrap) and the total
            // is exact where it fits and saturated where it does not. A saturated offset gives
            // the result the exact one gives (0 or max; see with_offset).
            std::int64_t high = 0;
            std::int64_t low = post;
            for (std::uint32_t j = 0; j < m; ++j) {
                const std::int64_t t = (std::int64_t{pre[j]} * row[j]) >> 12;
                high += t >> 24;
                low += t & 0xFFFFFF;
            }
            std::int64_t o = 0;
            if (__builtin_mul_overflow(high, std::int64_t{1} << 24, &o))
                return high > 0 ? std::numeric_limits<std::int64_t>::max()
                                : std::numeric_limits<std::int64_t>::min();
            return saturating_add(o, low);
        } else {
            double o = 0;
            for (std::uint32_t j = 0; j < m; ++j)
                o += pre[j] * row[j];
            return o + post;
        }
    }

    // v = acc + o. In Q12 a sum of terms stays 2^48 inside the 64-bit range (at most 65535
    // terms of a 16-bit sample times a 32-bit coefficient), so where acc + o passes the range,
    // or o is saturated, the exact v lies past 0 or max x 4096 on the same side: the saturated
    // sum stores what the exact one would.
    static Sum with_offset(Sum acc, Sum o)
    {
        if constexpr (is_q12_v<V>)
            return saturating_add(acc, o);
        else
            return acc + o;
    }

    // One term of a sum: the product of a sample with a coefficient.
    static Sum term(T sample, Coef c)
    {
        if constexpr (is_q12_v<V>)
            return std::int64_t{sample} * c;
        else
            return sample * c;
    }

    // The sample of an accumulated value v (acc + offset).
    static T store(Sum v)
    {
        constexpr T max = std::numeric_limits<T>::max();
        if constexpr (is_q12_v<V>) {
            if (v < 0)
                return T{0};
            if (v <= std::int64_t{max} * 4096)
                return static_cast<T>((v + 2048) >> 12);
            return max;
        } else if constexpr (std::is_same_v<T, float>) {
            // A double beyond the float range has no float value: the largest of its sign.
            if (v > max)
                return max;
            if (v < -max)
                return -max;
            return static_cast<T>(v);
        } else if constexpr (std::is_floating_point_v<T>) {
            return v;
        } else {
            if (v < 0)
                return T{0};
            if (v <= max)
                return static_cast<T>(static_cast<int>(v + 0.5));
            return max;
        }
    }
};

}  // namespace zelk
