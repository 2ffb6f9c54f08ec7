/*
 * Compares the bits the destination has to spare with the requested shift, to choose between a
 * saturating and a plain shift engine. A refused image and a request that changes nothing leave
 * before that choice, and the mode found on the way goes to the saturating engine alone.
 */
#include "zelk_shiftdatawl.h"

#include "zelk_openingchecks.h"
#include "zelk_shiftdatabuild.h"
#include "zelk_shiftdatanlengine.h"
#include "zelk_shiftdatawlengine.h"

namespace zelk {

bool ZELK_ShiftDataWL::need_limit(const ZELK_Header& header, const ZELK_DataType* type,
                                  std::uint16_t bits, std::int16_t shift, std::uint16_t& mode)
{
    const auto diff = static_cast<std::int16_t>(bits - header.bits_per_sample);
    std::int16_t headroom = diff;
    if (header.data_type() == ZELK_DataType::u_integer) {
        mode = 0;
        // The sign takes one bit: from unsigned 8 to signed 16 bits, 255 x 2^7 = 32640 fits but
        // 255 x 2^8 does not.
        if (type != ZELK_DataType::u_integer)
            --headroom;
    } else if (type == ZELK_DataType::u_integer) {
        mode = 1;  // negative values must become 0
        return true;
    } else {
        mode = 2;
    }
    // A right shift that rounds up can reach one above the narrower maximum.
    if (diff <= 0)
        --headroom;
    // Unsigned 16 to 8 bits has headroom -9: 65535 / 2^8 rounds to 256, 65535 / 2^9 to 128.
    return shift > headroom;
}

ZELK_Engine* ZELK_ShiftDataWL::engine(ZELK_Engine* image, const ZELK_DataType* type,
                                      std::uint16_t bits, std::int16_t shift)
{
    const ZELK_Header* header =
        input_header(manager(), image, {"ZELK_ShiftDataWL::engine()", "zelk_shiftdatawl", 54});
    if (header == nullptr)
        return nullptr;
    if (type == header->data_type() && bits == header->bits_per_sample && shift == 0)
        return image;
    std::uint16_t mode = 0;
    if (!need_limit(*header, type, bits, shift, mode))
        return build_shift_engine<ZELK_ShiftDataNLEngine>(manager(), image, type, bits, shift);
    return build_shift_engine<ZELK_ShiftDataWLEngine>(manager(), image, type, bits, shift, mode);
}

}  // namespace zelk
