/*
 * Recognizes raw by its singleton's address, so null gives false.
 */
#include "zelk_encodetype.h"

namespace zelk {

bool ZELK_EncodeType::is_raw(const ZELK_EncodeType* type)
{
    return type == ZELK_EncodeType_raw::instance();
}

}  // namespace zelk
