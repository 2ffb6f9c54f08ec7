#include "zelk_decodevyrle.h"

#include "zelk_buildengine.h"
#include "zelk_decodevyrleengine.h"
#include "zelk_header.h"
#include "zelk_openingchecks.h"

namespace zelk {

ZELK_Engine* ZELK_DecodeVYRLE::engine(ZELK_Engine* input)
{
    if (input_header(manager(), input, {"ZELK_DecodeVYRLE::engine()", "zelk_decodevyrle", 46}) ==
        nullptr)
        return nullptr;
    if (ZELK_EncodeType::is_raw(input->header()->encode_type()))
        return input;
    return build_engine<ZELK_DecodeVYRLEEngine>(manager(), input);
}

const ZELK_EncodeType* ZELK_DecodeVYRLE::encode_type() const
{
    return ZELK_EncodeType_vy_rle::instance();
}

}  // namespace zelk
