#include "cimagescalecubicconvolution.h"

#include "zelk_scalecc.h"

namespace ostrel {

// ZELK_ScaleCC with its defaults: Q12 for 8-bit samples, double for 16-bit ones, a = -1.0. Equal
// sizes give the input engine back.
zelk::ZELK_Engine* CImageScaleCubicConvolution::scale(zelk::ZELK_Manager* manager,
                                                      zelk::ZELK_Engine* input, std::uint32_t width,
                                                      std::uint32_t height)
{
    return zelk::ZELK_ScaleCC(manager).engine(input, width, height);
}

}  // namespace ostrel
