// ZELK_VYRLELine: the reader of vy_rle lines (zelk_vyrlelinebase.h).
#pragma once

#include <cstdint>

#include "zelk_vyrlelinebase.h"
#include "zelk_vyrlerunvector.h"

namespace zelk {

class ZELK_VYRLELine : public ZELK_VYRLELineBase<ZELK_VYRLERun, ZELK_VYRLERunVector> {
public:
    using ZELK_VYRLELineBase::ZELK_VYRLELineBase;
    // 1 bit, 1 channel, vy_rle; the data type is not looked at.
    bool accepts(const ZELK_Header* header) const override;

protected:
    bool largest_line_bytes(std::uint32_t width, std::uint32_t& out) const override;
};

// A new initiated reader in manager memory, or null.
ZELK_VYRLELine* create_vyrle_line(ZELK_Manager* manager, ZELK_SrcBuffer* src,
                                  const ZELK_Header* header);

}  // namespace zelk
