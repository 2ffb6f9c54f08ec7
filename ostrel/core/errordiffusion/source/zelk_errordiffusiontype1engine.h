// ZELK_ErrorDiffusionType1Engine<T>: the small kernel (type value 0), 4 weights over 2 lines:
//            x    w3
//       w2   w1   rest
// The rest tap takes what the three shares leave over; w0 only counts in the sum check.
// Defaults 16, 80, 48, 112 (index 0 first), divisor 256; margin 1.
#pragma once

#include "zelk_errordiffusionkernelengine_templ.h"

namespace zelk {

struct ZELK_ErrorDiffusionKernel1 {
    static constexpr std::uint32_t WEIGHTS = 4, LINES = 2, MARGIN = 1;
    static constexpr ZELK_ErrorDiffusionTap TAPS[] = {{0, 1, 3}, {1, -1, 2}, {1, 0, 1}};
    static constexpr bool HAS_REST = true;
    static constexpr ZELK_ErrorDiffusionTap REST{1, 1, 0};
    static constexpr unsigned char DEFAULTS[WEIGHTS] = {16, 80, 48, 112};
    static constexpr std::int32_t DEFAULT_DIVISOR = 256;
    static constexpr ZELK_ErrorDiffusionEngine::Sites SITES{
        "ZELK_ErrorDiffusionType1Engine::initiate()", "zelk_errordiffusiontype1engine", 170, 180,
        194};
};

template <class T>
using ZELK_ErrorDiffusionType1Engine =
    ZELK_ErrorDiffusionKernelEngine<T, ZELK_ErrorDiffusionKernel1>;

}  // namespace zelk
