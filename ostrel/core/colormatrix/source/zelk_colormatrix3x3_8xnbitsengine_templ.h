// ZELK_ColorMatrix3x3_8xNbitsEngine<V, T>: the colour matrix for 3 x 3 matrices, one line per
// step, with the nine coefficients and the combined offsets in members and the three sums
// unrolled (the same order of terms as the general engine). Rounding as in
// zelk_colormatrixengine_templ.h.
#pragma once

#include "zelk_colormatrixengine_templ.h"
#include "zelk_report.h"

namespace zelk {

template <class V, class T>
class ZELK_ColorMatrix3x3_8xNbitsEngine : public ZELK_ColorMatrixEngine<V, T> {
    using Base = ZELK_ColorMatrixEngine<V, T>;
    using Coef = typename Base::Coef;
    using Sum = typename Base::Sum;

public:
    using Base::Base;
    using Base::initiate;

    bool initiate(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst,
                  const ZELK_Matrix<V>& matrix, const ZELK_Vector<V>* pre,
                  const ZELK_Vector<V>* post, const ZELK_ColorType* color_type) override
    {
        if (!Base::initiate(header, src, dst, matrix, pre, post, color_type))
            return false;
        // The unrolled sums read three channels and write three: any other image is refused
        // like an output the engine cannot make.
        if (this->in_channels_ != 3 || this->out_channels_ != 3) {
            report(this->manager(), ZELK_Status::ERROR_ARGUMENT,
                   {"ZELK_ColorMatrixEngine::initiate()", "zelk_colormatrixengine_templ", 103});
            return false;
        }
        for (std::uint32_t i = 0; i < 3; ++i) {
            pre_[i] = pre != nullptr ? Base::coef((*pre)[i]) : Coef{0};
            post_[i] = post != nullptr ? Base::coef((*post)[i]) : Coef{0};
            for (std::uint32_t j = 0; j < 3; ++j)
                c_[i * 3 + j] = Base::element(matrix, i, j);
        }
        for (std::uint32_t i = 0; i < 3; ++i)
            o_[i] = Base::combined_offset(pre_, c_ + i * 3, 3, post_[i]);
        return true;
    }

    bool process_line(const unsigned char* src_line, unsigned char* dst_line) override
    {
        const T* in = reinterpret_cast<const T*>(src_line);
        T* out = reinterpret_cast<T*>(dst_line);
        const Coef c0 = c_[0], c1 = c_[1], c2 = c_[2], c3 = c_[3], c4 = c_[4], c5 = c_[5],
                   c6 = c_[6], c7 = c_[7], c8 = c_[8];
        const Sum o0 = o_[0], o1 = o_[1], o2 = o_[2];
        for (std::uint32_t x = this->width_; x > 0; --x, in += 3, out += 3) {
            const T a = in[0], b = in[1], c = in[2];
            out[0] = Base::store(sum(a, b, c, c0, c1, c2, o0));
            out[1] = Base::store(sum(a, b, c, c3, c4, c5, o1));
            out[2] = Base::store(sum(a, b, c, c6, c7, c8, o2));
        }
        return true;
    }

private:
    static Sum sum(T a, T b, T c, Coef ma, Coef mb, Coef mc, Sum o)
    {
        const Sum acc = Base::term(a, ma) + Base::term(b, mb) + Base::term(c, mc);
        return acc + o;
    }

    Coef pre_[3] = {};
    Coef post_[3] = {};
    Coef c_[9] = {};
    Sum o_[3] = {};
};

}  // namespace zelk
