#include "cimagescalecubicconvolution.h"

namespace ostrel {

// The cubic-convolution front end is not part of the library yet. Until it is, no scaling
// stage can be built: the result is null, so ImageZoomed returns 0 and writes nothing.
zelk::ZELK_Engine* CImageScaleCubicConvolution::scale(zelk::ZELK_Manager*, zelk::ZELK_Engine*,
                                                      std::uint32_t, std::uint32_t)
{
    return nullptr;
}

}  // namespace ostrel
