// ZELK_ErrorDiffusionType3Engine<T>: the wide kernel (type value 2), 9 weights over 2 lines:
//                      x    w8   w7   w6
//       w5   w4   w3   w2   w1   w0
// Defaults 0, 64, 32, 16, 16, 0, 0, 0, 128 (index 0 first), divisor 256; margin 3.
#pragma once

#include "zelk_errordiffusionkernelengine_templ.h"

namespace zelk {

struct ZELK_ErrorDiffusionKernel3 {
    static constexpr std::uint32_t WEIGHTS = 9, LINES = 2, MARGIN = 3;
    static constexpr ZELK_ErrorDiffusionTap TAPS[] = {{0, 1, 8},  {0, 2, 7},  {0, 3, 6},
                                                      {1, -3, 5}, {1, -2, 4}, {1, -1, 3},
                                                      {1, 0, 2},  {1, 1, 1},  {1, 2, 0}};
    static constexpr bool HAS_REST = false;
    static constexpr ZELK_ErrorDiffusionTap REST{0, 0, 0};
    static constexpr unsigned char DEFAULTS[WEIGHTS] = {0, 64, 32, 16, 16, 0, 0, 0, 128};
    static constexpr std::int32_t DEFAULT_DIVISOR = 256;
    static constexpr ZELK_ErrorDiffusionEngine::Sites SITES{
        "ZELK_ErrorDiffusionType3Engine::initiate()", "zelk_errordiffusiontype3engine", 186, 196,
        210};
};

template <class T>
using ZELK_ErrorDiffusionType3Engine =
    ZELK_ErrorDiffusionKernelEngine<T, ZELK_ErrorDiffusionKernel3>;

}  // namespace zelk
