#include "zelk_or.h"

#include "zelk_oppixels_templ.h"

namespace zelk {

ZELK_Engine* ZELK_Or::engine(ZELK_Engine* image0, ZELK_Engine* image1, std::int32_t x,
                             std::int32_t y)
{
    return ZELK_OpPixelsUnMasked<ZELK_PixelOperator::Or>(manager()).engine(image0, image1, x, y);
}

}  // namespace zelk
