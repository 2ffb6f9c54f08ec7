// ZELK_ColorMatrix8xNbitsEngine<V, T>: the colour matrix for any shape, one line per step.
// Initiate copies the matrix (N x M, elements outside the given matrix 0) and the offsets
// (absent ones 0) into arrays in manager memory and combines the offsets once; a pixel costs
// N x M multiply-adds. Rounding as in zelk_colormatrixengine_templ.h; the rows, scalar and
// vector, in zelk_colormatrixrows.h.
#pragma once

#include "zelk_colormatrixengine_templ.h"
#include "zelk_colormatrixrows.h"
#include "zelk_memory.h"

namespace zelk {

template <class V, class T>
class ZELK_ColorMatrix8xNbitsEngine : public ZELK_ColorMatrixEngine<V, T> {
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
        const std::uint32_t m = this->in_channels_;
        const std::uint32_t n = this->out_channels_;
        ZELK_Manager* mm = this->manager();
        pre_ = new_array<Coef>(mm, m);
        post_ = new_array<Coef>(mm, n);
        matrix_ = new_array<Coef>(mm, n * m);  // n, m below 2^16
        offset_ = new_array<Sum>(mm, n);
        if (pre_ == nullptr || post_ == nullptr || matrix_ == nullptr || offset_ == nullptr)
            return false;
        for (std::uint32_t j = 0; j < m; ++j)
            pre_[j] = pre != nullptr ? Base::coef((*pre)[j]) : Coef{0};
        for (std::uint32_t i = 0; i < n; ++i) {
            post_[i] = post != nullptr ? Base::coef((*post)[i]) : Coef{0};
            for (std::uint32_t j = 0; j < m; ++j)
                matrix_[i * m + j] = Base::element(matrix, i, j);
            offset_[i] = Base::combined_offset(pre_, matrix_ + i * m, m, post_[i]);
        }
        return true;
    }

    bool terminate() override
    {
        ZELK_Manager* mm = this->manager();
        delete_array(mm, pre_);
        delete_array(mm, post_);
        delete_array(mm, matrix_);
        delete_array(mm, offset_);
        pre_ = post_ = matrix_ = nullptr;
        offset_ = nullptr;
        return Base::terminate();
    }

    bool process_line(const unsigned char* src_line, unsigned char* dst_line) override
    {
        colormatrix::color_matrix_row_fast<V, T>(
            reinterpret_cast<const T*>(src_line), reinterpret_cast<T*>(dst_line), this->width_,
            {matrix_, offset_, this->in_channels_, this->out_channels_}, false);
        return true;
    }

private:
    Coef* pre_ = nullptr;
    Coef* post_ = nullptr;
    Coef* matrix_ = nullptr;
    Sum* offset_ = nullptr;
};

}  // namespace zelk
