// The input test of the bilevel neighbourhood filters (noise reduction, expand and shrink): a
// raw image of one channel of 8-bit u_integer samples without palette.
#pragma once

#include "zelk_header.h"

namespace zelk {

inline bool check_8bit_raw_input(const ZELK_Header* header)
{
    return header != nullptr && header->bits_per_sample == 8 && header->channels == 1 &&
           header->data_type() == ZELK_DataType::u_integer &&
           ZELK_EncodeType::is_raw(header->encode_type()) && header->palette.is_empty();
}

}  // namespace zelk
