// ZELK_ErrorDiffusionKernelEngine<T, Kernel>: error diffusion of unsigned char or unsigned short
// grey into 1 bit with one kernel (the row of zelk_errordiffusionrow.h, run as
// zelk_errordiffusionfastrow.h). Kernel names its taps, weight count, error lines, margin, default
// weights and report sites; the three kernel engines are this template over their kernel.
#pragma once

#include "zelk_errordiffusionengine.h"
#include "zelk_errordiffusionfastrow.h"

namespace zelk {

template <class T, class Kernel>
class ZELK_ErrorDiffusionKernelEngine : public ZELK_ErrorDiffusionEngine {
public:
    using ZELK_ErrorDiffusionEngine::ZELK_ErrorDiffusionEngine;

    using ZELK_ErrorDiffusionEngine::initiate;
    bool initiate(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst,
                  const ZELK_Vector<unsigned char>* weights) override
    {
        return initiate_kernel(header, src, dst, weights, 8 * sizeof(T),
                               {Kernel::WEIGHTS, Kernel::LINES, Kernel::MARGIN}, Kernel::SITES);
    }
    bool process_line(const unsigned char* src_line, unsigned char* dst_line) override
    {
        error_diffusion_row_clearing<T, Kernel>(src_line, dst_line, width(), error_lines(),
                                                weights(), divisor());
        rotate_error_lines();
        return true;
    }
};

}  // namespace zelk
