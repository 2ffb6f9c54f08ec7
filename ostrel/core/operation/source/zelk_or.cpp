/*
 * Only decides who does the work: each overload builds a temporary operator on this object's
 * manager and returns the engine that operator gives back.
 */
#include "zelk_or.h"

#include "zelk_encodetype.h"
#include "zelk_engine.h"
#include "zelk_header.h"
#include "zelk_opconstlogical_templ.h"
#include "zelk_oppixels_templ.h"
#include "zelk_orvyrle.h"

namespace zelk {

ZELK_Engine* ZELK_Or::engine(ZELK_Engine* image0, ZELK_Engine* image1, std::int32_t x,
                             std::int32_t y)
{
    // A null image, or one without a header, counts as not run-length coded, so such a pair goes
    // on to the pixel operator with its pointers as given.
    const auto run_length = [](ZELK_Engine* image) {
        return image != nullptr && image->header() != nullptr &&
               image->header()->encode_type() == ZELK_EncodeType_vy_rle::instance();
    };
    if (run_length(image0) && run_length(image1) && x == 0 && y == 0)
        return ZELK_OrVYRLE(manager()).engine(image0, image1);
    return ZELK_OpPixelsUnMasked<ZELK_PixelOperator::Or>(manager()).engine(image0, image1, x, y);
}

ZELK_Engine* ZELK_Or::engine(ZELK_Engine* image, std::uint32_t constant)
{
    return ZELK_OpConstLogical<ZELK_PixelOperator::Or>(manager()).engine(image, constant);
}

}  // namespace zelk
