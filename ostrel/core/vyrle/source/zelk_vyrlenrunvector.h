// ZELK_VYRLENRunVector<unsigned int>: the (label, start, end) runs of one vy_rlen line.
#pragma once

#include <cstdint>

#include "zelk_manager.h"
#include "zelk_vyrlerunvectorbase.h"

namespace zelk {

template <typename Label>
class ZELK_VYRLENRunVector : public ZELK_VYRLERunVectorBase<ZELK_VYRLENRun<Label>> {
    using Base = ZELK_VYRLERunVectorBase<ZELK_VYRLENRun<Label>>;

public:
    using Base::Base;
    using Base::get_next_run;

    bool add_run(Label label, std::uint32_t start, std::uint32_t end)
    {
        return this->append({label, start, end});
    }
    bool get_next_run(Label& label, std::uint32_t& start, std::uint32_t& end)
    {
        ZELK_VYRLENRun<Label> run;
        if (!get_next_run(run)) {
            return false;
        }
        label = run.label;
        start = run.start;
        end = run.end;
        return true;
    }

private:
    const ZELK_ReportSite& put_line_site() const override
    {
        static constexpr ZELK_ReportSite site{"ZELK_VYRLENRunVector::put_line()",
                                              "zelk_vyrlenrunvector", 120};
        return site;
    }
};

// A new labelled run vector in manager memory, or null.
ZELK_VYRLENRunVector<unsigned int>* create_vyrlen_run_vector(ZELK_Manager* manager);

}  // namespace zelk
