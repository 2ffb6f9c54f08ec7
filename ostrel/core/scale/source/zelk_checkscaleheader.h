// zelk::check_scale_header: the headers the nearest-neighbour and replication engines accept:
// raw, u_integer or s_integer, and 1 bit with 1 channel, or 8 or 16 bits with any channels.
#pragma once

#include "zelk_header.h"

namespace zelk {

inline bool check_scale_header(const ZELK_Header& header)
{
    if (!ZELK_EncodeType::is_raw(header.encode_type()))
        return false;
    if (header.data_type() != ZELK_DataType::u_integer &&
        header.data_type() != ZELK_DataType::s_integer)
        return false;
    const unsigned bits = header.bits_per_sample;
    return (bits == 1 && header.channels == 1) || bits == 8 || bits == 16;
}

}  // namespace zelk
