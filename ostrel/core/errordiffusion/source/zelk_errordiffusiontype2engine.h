// ZELK_ErrorDiffusionType2Engine<T>: the large kernel (type value 1), 12 weights over 3 lines:
//                 x    w11  w10
//       w9   w8   w7   w6   w5
//       w4   w3   w2   w1   w0
// Without caller weights (the three-argument initiate) it takes the defaults 1, 3, 5, 3, 1, 3,
// 5, 7, 5, 3, 5, 7 (index 0 first) and divides by their sum, 48; caller weights divide by 256.
// Margin 2.
#pragma once

#include "zelk_errordiffusionkernelengine_templ.h"
#include "zelk_manager.h"

namespace zelk {

struct ZELK_ErrorDiffusionKernel2 {
    static constexpr std::uint32_t WEIGHTS = 12, LINES = 3, MARGIN = 2;
    static constexpr ZELK_ErrorDiffusionTap TAPS[] = {
        {0, 1, 11}, {0, 2, 10}, {1, -2, 9}, {1, -1, 8}, {1, 0, 7}, {1, 1, 6},
        {1, 2, 5},  {2, -2, 4}, {2, -1, 3}, {2, 0, 2},  {2, 1, 1}, {2, 2, 0}};
    static constexpr bool HAS_REST = false;
    static constexpr ZELK_ErrorDiffusionTap REST{0, 0, 0};
    static constexpr unsigned char DEFAULTS[WEIGHTS] = {1, 3, 5, 3, 1, 3, 5, 7, 5, 3, 5, 7};
    static constexpr std::int32_t DEFAULT_DIVISOR = 48;
    static constexpr ZELK_ErrorDiffusionEngine::Sites SITES{
        "ZELK_ErrorDiffusionType2Engine::initiate()", "zelk_errordiffusiontype2engine", 262, 272,
        286};
};

template <class T>
class ZELK_ErrorDiffusionType2Engine
    : public ZELK_ErrorDiffusionKernelEngine<T, ZELK_ErrorDiffusionKernel2> {
    using Base = ZELK_ErrorDiffusionKernelEngine<T, ZELK_ErrorDiffusionKernel2>;

public:
    using Base::Base;

    using Base::initiate;
    // The default weights and their divisor.
    bool initiate(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst) override
    {
        ZELK_Vector<unsigned char> defaults(this->manager());
        for (unsigned char w : ZELK_ErrorDiffusionKernel2::DEFAULTS) {
            if (!defaults.push_back(w))
                return false;
        }
        if (!this->initiate(header, src, dst, &defaults))
            return false;
        this->divisor(ZELK_ErrorDiffusionKernel2::DEFAULT_DIVISOR);
        return true;
    }
};

}  // namespace zelk
