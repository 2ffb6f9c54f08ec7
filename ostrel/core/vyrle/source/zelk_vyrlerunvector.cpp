/*
 * Unpacks run records into separate columns and supplies the site that put_line reports when a
 * destination block cannot hold one record.
 */
#include "zelk_vyrlerunvector.h"

namespace zelk {

// After the last run, start and end stay untouched.
bool ZELK_VYRLERunVector::get_next_run(std::uint32_t& start, std::uint32_t& end)
{
    ZELK_VYRLERun run;
    if (!get_next_run(run)) {
        return false;
    }
    start = run.start;
    end = run.end;
    return true;
}

const ZELK_ReportSite& ZELK_VYRLERunVector::put_line_site() const
{
    static constexpr ZELK_ReportSite site{"ZELK_VYRLERunVector::put_line()", "zelk_vyrlerunvector",
                                          120};
    return site;
}

}  // namespace zelk
