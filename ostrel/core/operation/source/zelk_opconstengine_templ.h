// ZELK_OpConstEngine<Op, T>: combines every sample of a line, of type T, with one constant:
// Or gives sample | c, And sample & c, Xor sample ^ c. Instances: Or over unsigned char and
// unsigned short (u_integer 8 and 16 bits without palette, any channel count).
#pragma once

#include <cstdint>
#include <cstring>

#include "zelk_opconstenginebase.h"
#include "zelk_pixeloperator.h"

namespace zelk {

template <class Op, class T> class ZELK_OpConstEngine : public ZELK_OpConstEngineBase {
    static_assert(ZELK_PixelOperator::is_logical<Op>, "the constant engines are bitwise");

public:
    using ZELK_OpConstEngineBase::ZELK_OpConstEngineBase;

    bool process_line(const unsigned char* src_line, unsigned char* dst_line) override
    {
        const std::uint32_t n = samples();
        const T c = constant_;
        for (std::uint32_t i = 0; i < n; ++i) {
            T v;
            std::memcpy(&v, src_line + std::size_t{i} * sizeof(T), sizeof(T));
            v = combine(v, c);
            std::memcpy(dst_line + std::size_t{i} * sizeof(T), &v, sizeof(T));
        }
        return true;
    }

    using ZELK_OpConstEngineBase::initiate;
    virtual bool initiate(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst,
                          T constant)
    {
        constant_ = constant;
        return initiate_const(header, src, dst, true);
    }

private:
    static T combine(T v, T c)
    {
        if constexpr (ZELK_PixelOperator::is<Op, ZELK_PixelOperator::Or>)
            return static_cast<T>(v | c);
        else if constexpr (ZELK_PixelOperator::is<Op, ZELK_PixelOperator::And>)
            return static_cast<T>(v & c);
        else
            return static_cast<T>(v ^ c);
    }

    T constant_ = 0;
};

}  // namespace zelk
