// ZELK_ScaleWidthCCEngine<T, W>: the width pass of cubic-convolution scaling, one output line
// per step. Samples T: unsigned char, unsigned short, char, short (raw u_integer or s_integer,
// 8 or 16 bits, no palette); weights W: ZELK_FixedRealImpl<int, 12> or double.
//
// Initiate computes the column table once (zelk_cubickernel.h: positions accumulated from
// r x 0.5 + 1.5, four weights and an integer tap offset per output column); each step reads one
// input line into a padded line with two replicated pixels at each end and forms every output
// sample from four taps (zelk_cubicfastrows.h: the scalar rows of zelk_cubicrows.h, vectorised
// for 8-bit Q12 work). Memory: the padded line with a few samples of slack for the vector loads,
// the table and, for 8-bit Q12 work, its weights in 16 bits, all sized in 64 bits and refused
// beyond 32; nothing is allocated per line.
#pragma once

#include <cstdint>

#include "zelk_cubicfastrows.h"
#include "zelk_scalewidthengine.h"

namespace zelk {

template <class T, class W> class ZELK_ScaleWidthCCEngine : public ZELK_ScaleWidthEngine {
public:
    using ZELK_ScaleWidthEngine::ZELK_ScaleWidthEngine;

    bool terminate() override;
    bool execute() override;
    using ZELK_ScaleWidthEngine::initiate;
    // significant: the bits that carry data (0: all of them).
    virtual bool initiate(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst,
                          std::uint32_t width, double a, std::uint16_t significant);

private:
    T* padded_ = nullptr;
    std::uint32_t readable_ = 0;  // padded samples with the slack behind them
    ZELK_CubicTap<W>* taps_ = nullptr;
    std::int16_t* narrow_ = nullptr;  // 16-bit weights of the vector row, or null
    ZELK_CubicLimits<T> limits_{};
};

}  // namespace zelk
