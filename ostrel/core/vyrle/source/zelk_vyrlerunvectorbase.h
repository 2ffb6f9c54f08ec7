// ZELK_VYRLERunVectorBase<Run>: the runs of one line, appended in line order and read back from
// a cursor. ZELK_VYRLERunVector holds (start, end) runs for vy_rle and
// ZELK_VYRLENRunVector<unsigned int> (label, start, end) runs for vy_rlen; put_line writes them,
// with the end record, into a destination buffer (zelk_vyrleputline.h).
#pragma once

#include <cstdint>
#include <cstring>

#include "zelk_dstbuffer.h"
#include "zelk_report.h"
#include "zelk_utility.h"
#include "zelk_vector.h"
#include "zelk_vyrleputline.h"
#include "zelk_vyrlerun.h"

namespace zelk {

template <typename Run> class ZELK_VYRLERunVectorBase : public ZELK_Utility {
public:
    explicit ZELK_VYRLERunVectorBase(ZELK_Manager* manager) : ZELK_Utility(manager), runs_(manager)
    {
    }

    // Every run removed, cursor 0.
    bool clear()
    {
        cursor_ = 0;
        return runs_.clear();
    }

    std::uint32_t size() const { return static_cast<std::uint32_t>(runs_.size()); }
    std::uint32_t cursor() const { return cursor_; }
    const ZELK_Vector<Run>& runs() const { return runs_; }

    // Appends one run record as read from a stream.
    bool append(const Run& run) { return runs_.push_back(run); }

    // The run at the cursor, cursor + 1; false after the last run.
    bool get_next_run(Run& run)
    {
        if (cursor_ >= runs_.size()) {
            return false;
        }
        run = runs_[cursor_++];
        return true;
    }

    bool put_line(ZELK_DstBuffer* dst)
    {
        return vyrle_detail::put_line<Run>(dst, size(), cursor_, put_line_site(),
                                           [this](std::uint32_t i, unsigned char* memory) {
                                               std::memcpy(memory, &runs_[i], Run::RECORD_BYTES);
                                           });
    }

protected:
    virtual const ZELK_ReportSite& put_line_site() const = 0;

private:
    std::uint32_t cursor_ = 0;
    ZELK_Vector<Run> runs_;
};

}  // namespace zelk
