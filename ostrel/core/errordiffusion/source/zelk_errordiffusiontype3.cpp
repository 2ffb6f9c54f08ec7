/*
 * Connects the nine-weight kernel and its engine to the shared front end; the two overloads differ
 * in where the weights come from.
 */
#include "zelk_errordiffusiontype3.h"

#include "zelk_errordiffusionfrontend.h"
#include "zelk_errordiffusiontype3engine.h"

namespace zelk {

namespace {

// Site 69 is expected for a null input, 75 for a weight vector that is null or too short, 97 for
// an unsupported depth.
constexpr ZELK_ErrorDiffusionFrontSites SITES{"ZELK_ErrorDiffusionType3::engine()",
                                              "zelk_errordiffusiontype3", 69, 75, 97};

}  // namespace

ZELK_Engine* ZELK_ErrorDiffusionType3::engine(ZELK_Engine* input,
                                              const ZELK_Vector<unsigned char>* weights)
{
    return error_diffusion_engine<ZELK_ErrorDiffusionType3Engine, ZELK_ErrorDiffusionKernel3>(
        manager(), input, weights, SITES);
}

ZELK_Engine* ZELK_ErrorDiffusionType3::engine(ZELK_Engine* input)
{
    return error_diffusion_defaults<ZELK_ErrorDiffusionType3Engine, ZELK_ErrorDiffusionKernel3>(
        manager(), input, SITES);
}

}  // namespace zelk
