// ZELK_VYRLERunVector: the (start, end) runs of one vy_rle line.
#pragma once

#include <cstdint>

#include "zelk_vyrlerunvectorbase.h"

namespace zelk {

class ZELK_VYRLERunVector : public ZELK_VYRLERunVectorBase<ZELK_VYRLERun> {
public:
    using ZELK_VYRLERunVectorBase::get_next_run;
    using ZELK_VYRLERunVectorBase::ZELK_VYRLERunVectorBase;

    bool add_run(std::uint32_t start, std::uint32_t end) { return append({start, end}); }
    bool get_next_run(std::uint32_t& start, std::uint32_t& end);

private:
    const ZELK_ReportSite& put_line_site() const override;
};

}  // namespace zelk
