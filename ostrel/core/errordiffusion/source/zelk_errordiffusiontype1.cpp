/*
 * Connects the four-weight kernel and its engine to the shared front end, with the caller's
 * weights or with the kernel's defaults.
 */
#include "zelk_errordiffusiontype1.h"

#include "zelk_errordiffusionfrontend.h"
#include "zelk_errordiffusiontype1engine.h"

namespace zelk {

namespace {

// Both overloads share these sites: 64 is expected for a null input, 70 for too few weights and 92
// for an unsupported depth.
constexpr ZELK_ErrorDiffusionFrontSites SITES{"ZELK_ErrorDiffusionType1::engine()",
                                              "zelk_errordiffusiontype1", 64, 70, 92};

}  // namespace

ZELK_Engine* ZELK_ErrorDiffusionType1::engine(ZELK_Engine* input,
                                              const ZELK_Vector<unsigned char>* weights)
{
    return error_diffusion_engine<ZELK_ErrorDiffusionType1Engine, ZELK_ErrorDiffusionKernel1>(
        manager(), input, weights, SITES);
}

ZELK_Engine* ZELK_ErrorDiffusionType1::engine(ZELK_Engine* input)
{
    return error_diffusion_defaults<ZELK_ErrorDiffusionType1Engine, ZELK_ErrorDiffusionKernel1>(
        manager(), input, SITES);
}

}  // namespace zelk
