// CImageScaleCubicConvolution: the wrapper of ImageZoomed; it scales by cubic convolution.
#pragma once

#include "cimagescalebase.h"

namespace ostrel {

class CImageScaleCubicConvolution : public CImageScaleBase {
public:
    zelk::ZELK_Engine* scale(zelk::ZELK_Manager* manager, zelk::ZELK_Engine* input,
                             std::uint32_t width, std::uint32_t height) override;
};

}  // namespace ostrel
