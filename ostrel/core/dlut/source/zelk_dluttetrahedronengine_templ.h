// ZELK_DLutTetrahedronEngine<T, W>: tetrahedral interpolation in the direct lookup table, one
// line per step. T is the sample type (unsigned char or unsigned short), W the weight type:
//   unsigned char, unsigned int  weights in units of 1/16384: weight(v) = (x - floor(x)) x 16384
//                                rounded half away from zero, x = v x scale; out =
//                                min(max, (8192 + sum of node x weight) >> 14)
//   unsigned short, double       fractions x - floor(x); out = trunc(min(max, 0.5 + sum of
//                                node x weight)), the sum accumulated onto 0.5 in vertex order
// For a pixel the channels are ordered by weight, largest first (o_0 .. o_N-1); the vertices
// are P_0 = the cell's base node and P_k = P_k-1 + stride[o_k-1], with weights one - w(o_0),
// w(o_k-1) - w(o_k) and, for P_N, w(o_N-1): non-negative, summing to one. Two equal weights
// may come in either order, since the vertex between them then has weight 0.
#pragma once

#include <cmath>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "zelk_dlutengine.h"
#include "zelk_memory.h"
#include "zelk_numeric.h"
#include "zelk_openingchecks.h"
#include "zelk_vector.h"

namespace zelk {

template <class T, class W> class ZELK_DLutTetrahedronEngine : public ZELK_DLutEngine {
    static_assert((std::is_same_v<T, unsigned char> && std::is_same_v<W, unsigned int>) ||
                  (std::is_same_v<T, unsigned short> && std::is_same_v<W, double>));
    static constexpr bool FIXED = std::is_same_v<W, unsigned int>;
    static constexpr W ONE = FIXED ? W(16384) : W(1);
    static constexpr W HALF = FIXED ? W(8192) : W(0.5);
    static constexpr unsigned SHIFT = FIXED ? 14 : 0;
    using Pair = std::pair<std::uint32_t, W>;  // channel, weight

public:
    explicit ZELK_DLutTetrahedronEngine(ZELK_Manager* manager)
        : ZELK_DLutEngine(manager), order_(manager)
    {
    }
    using ZELK_DLutEngine::initiate;

    bool initiate(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst,
                  std::uint16_t table_bits, std::uint16_t outputs, std::uint32_t grid_points,
                  bool first_slowest, const void* table, const ZELK_ColorType* color_type) override
    {
        if (!check_version(manager(), {"ZELK_DLutTetrahedronEngine::initiate()",
                                       "zelk_dluttetrahedronengine_templ", 64}))
            return false;
        if (!ZELK_DLutEngine::initiate(header, src, dst, table_bits, outputs, grid_points,
                                       first_slowest, table, color_type))
            return false;
        weight_ = new_array<W>(manager(), max_ + 1);
        if (weight_ == nullptr)
            return false;
        for (std::uint32_t v = 0; v < max_; ++v) {
            const double x = v * scale_;
            const double cell = std::floor(x);
            cell_[v] = static_cast<std::int32_t>(cell);
            if constexpr (FIXED)
                weight_[v] = static_cast<W>(round_half_away((x - cell) * 16384));
            else
                weight_[v] = x - cell;
        }
        cell_[max_] = static_cast<std::int32_t>(grid_ - 2);
        weight_[max_] = ONE;
        return inputs_ < 5 || order_.resize(inputs_);
    }

    bool terminate() override
    {
        delete_array(manager(), weight_);
        weight_ = nullptr;
        return ZELK_DLutEngine::terminate();
    }

    bool process_line(const unsigned char* src_line, unsigned char* dst_line) override
    {
        const T* in = reinterpret_cast<const T*>(src_line);
        T* out = reinterpret_cast<T*>(dst_line);
        const T* table = static_cast<const T*>(table_);
        const std::uint32_t n = inputs_;
        const std::uint32_t m = outputs_;
        Pair small[4];
        Pair* order = n < 5 ? small : order_.data();
        std::uint32_t offset[MAX_CHANNELS + 1];
        W vertex_weight[MAX_CHANNELS + 1];
        for (std::uint32_t x = width_; x > 0; --x, in += n, out += m) {
            std::uint32_t base = 0;
            for (std::uint32_t i = 0; i < n; ++i) {
                const T v = in[i];
                base += static_cast<std::uint32_t>(cell_[v]) * stride_[i];
                order[i] = {i, weight_[v]};
            }
            sort_by_weight(order, n);
            offset[0] = base;
            vertex_weight[0] = ONE - order[0].second;
            for (std::uint32_t k = 1; k <= n; ++k) {
                offset[k] = offset[k - 1] + stride_[order[k - 1].first];
                vertex_weight[k] =
                    k < n ? order[k - 1].second - order[k].second : order[n - 1].second;
            }
            for (std::uint32_t j = 0; j < m; ++j) {
                W acc = HALF;
                for (std::uint32_t k = 0; k <= n; ++k)
                    acc += table[offset[k] + j] * vertex_weight[k];
                out[j] = store(acc);
            }
        }
        return true;
    }

private:
    T store(W acc) const
    {
        if constexpr (FIXED) {
            const W v = acc >> SHIFT;
            return static_cast<T>(v < max_ ? v : max_);
        } else {
            const double max = max_;
            return static_cast<T>(acc < max ? acc : max);
        }
    }

    static void order_two(Pair& a, Pair& b)
    {
        if (a.second < b.second)
            std::swap(a, b);
    }

    // Largest weight first: comparison networks up to four channels, insertion beyond.
    static void sort_by_weight(Pair* p, std::uint32_t n)
    {
        switch (n) {
        case 1:
            return;
        case 2:
            order_two(p[0], p[1]);
            return;
        case 3:
            order_two(p[0], p[1]);
            order_two(p[1], p[2]);
            order_two(p[0], p[1]);
            return;
        case 4:
            order_two(p[0], p[1]);
            order_two(p[2], p[3]);
            order_two(p[0], p[2]);
            order_two(p[1], p[3]);
            order_two(p[1], p[2]);
            return;
        default:
            for (std::uint32_t i = 1; i < n; ++i) {
                const Pair item = p[i];
                std::uint32_t j = i;
                for (; j > 0 && p[j - 1].second < item.second; --j)
                    p[j] = p[j - 1];
                p[j] = item;
            }
        }
    }

    W* weight_ = nullptr;  // max + 1 weights or fractions
    ZELK_Vector<Pair> order_;
};

}  // namespace zelk
