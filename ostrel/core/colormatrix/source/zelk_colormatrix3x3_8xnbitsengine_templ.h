// ZELK_ColorMatrix3x3_8xNbitsEngine<V, T>: the colour matrix for 3 x 3 matrices, one line per
// step, with the nine coefficients and the combined offsets in members and the three sums
// unrolled (the same order of terms as the general engine). Rounding as in
// zelk_colormatrixengine_templ.h; the rows, scalar and vector, in zelk_colormatrixrows.h (8-bit
// samples under a double matrix first take the estimated row, planned in initiate).
#pragma once

#include "zelk_colormatrixengine_templ.h"
#include "zelk_colormatrixrows.h"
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
        if constexpr (ESTIMATED)
            colormatrix::plan_estimate({c_, o_, 3, 3}, estimate_);
        return true;
    }

    bool process_line(const unsigned char* src_line, unsigned char* dst_line) override
    {
        const T* in = reinterpret_cast<const T*>(src_line);
        T* out = reinterpret_cast<T*>(dst_line);
        std::uint32_t done = 0;
        if constexpr (ESTIMATED)
            done = colormatrix::color_matrix_row_estimate(in, out, this->width_, {c_, o_, 3, 3},
                                                          estimate_);
        colormatrix::color_matrix_row_fast<V, T>(in + std::size_t{done} * 3,
                                                 out + std::size_t{done} * 3, this->width_ - done,
                                                 {c_, o_, 3, 3}, true);
        return true;
    }

private:
    // 8-bit samples under a double matrix take the estimated row where its plan allows.
    static constexpr bool ESTIMATED = std::is_same_v<V, double> && std::is_same_v<T, unsigned char>;

    colormatrix::EstimatePlan estimate_;
    Coef pre_[3] = {};
    Coef post_[3] = {};
    Coef c_[9] = {};
    Sum o_[3] = {};
};

}  // namespace zelk
