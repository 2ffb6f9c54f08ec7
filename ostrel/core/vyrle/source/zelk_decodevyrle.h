// ZELK_DecodeVYRLE: vy_rle run-length images back to raw 1-bit lines (ZELK_DecodeVYRLEEngine).
// A raw input is returned as it is.
#pragma once

#include "zelk_encode.h"

namespace zelk {

class ZELK_DecodeVYRLE : public ZELK_Decode {
public:
    using ZELK_Decode::ZELK_Decode;
    // Null input, or an input without header, is reported; null then.
    ZELK_Engine* engine(ZELK_Engine* input) override;
    const ZELK_EncodeType* encode_type() const override;
};

}  // namespace zelk
