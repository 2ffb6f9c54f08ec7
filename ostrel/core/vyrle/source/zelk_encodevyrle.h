// ZELK_EncodeVYRLE: raw 1-bit images to vy_rle run-length lines (ZELK_EncodeVYRLEEngine). An
// input that already is vy_rle is returned as it is.
#pragma once

#include "zelk_encode.h"

namespace zelk {

class ZELK_EncodeVYRLE : public ZELK_Encode {
public:
    using ZELK_Encode::ZELK_Encode;
    // Null input, or an input without header, is reported; null then.
    ZELK_Engine* engine(ZELK_Engine* input) override;
    const ZELK_EncodeType* encode_type() const override;
};

}  // namespace zelk
