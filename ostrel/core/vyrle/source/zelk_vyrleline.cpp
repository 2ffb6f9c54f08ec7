#include "zelk_vyrleline.h"

namespace zelk {

bool ZELK_VYRLELine::accepts(const ZELK_Header* header) const
{
    return header->bits_per_sample == 1 && header->channels == 1 &&
           header->encode_type() == ZELK_EncodeType_vy_rle::instance();
}

bool ZELK_VYRLELine::largest_line_bytes(std::uint32_t width, std::uint32_t& out) const
{
    return vyrle_line_bytes_checked(width, out);
}

ZELK_VYRLELine* create_vyrle_line(ZELK_Manager* manager, ZELK_SrcBuffer* src,
                                  const ZELK_Header* header)
{
    return create_initiated<ZELK_VYRLELine>(manager, src, header);
}

}  // namespace zelk
