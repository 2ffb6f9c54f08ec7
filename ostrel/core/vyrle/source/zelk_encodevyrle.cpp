#include "zelk_encodevyrle.h"

#include "zelk_buildengine.h"
#include "zelk_encodevyrleengine.h"
#include "zelk_header.h"
#include "zelk_openingchecks.h"

namespace zelk {

ZELK_Engine* ZELK_EncodeVYRLE::engine(ZELK_Engine* input)
{
    if (input_header(manager(), input, {"ZELK_EncodeVYRLE::engine()", "zelk_encodevyrle", 46}) ==
        nullptr)
        return nullptr;
    if (input->header()->encode_type() == ZELK_EncodeType_vy_rle::instance())
        return input;
    return build_engine<ZELK_EncodeVYRLEEngine>(manager(), input);
}

const ZELK_EncodeType* ZELK_EncodeVYRLE::encode_type() const
{
    return ZELK_EncodeType_vy_rle::instance();
}

}  // namespace zelk
