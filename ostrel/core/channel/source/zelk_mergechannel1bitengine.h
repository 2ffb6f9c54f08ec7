// ZELK_MergeChannel1bitEngine: merge of one-channel 1-bit u_integer planes, one output line per
// step (zelk_mergechannelrow.h).
#pragma once

#include "zelk_mergechannelengine.h"
#include "zelk_vector.h"

namespace zelk {

class ZELK_MergeChannel1bitEngine : public ZELK_MergeChannelEngine {
public:
    explicit ZELK_MergeChannel1bitEngine(ZELK_Manager* manager)
        : ZELK_MergeChannelEngine(manager), lines_(manager)
    {
    }

    // lines_ is empty until initiate has sized it, so execute may run only after initiate has
    // returned true.
    bool execute() override { return merge_step(lines_.data()); }
    using ZELK_MergeChannelEngine::initiate;
    bool initiate(const ZELK_Vector<const ZELK_Header*>& headers,
                  const ZELK_Vector<ZELK_SrcBuffer*>& srcs, ZELK_DstBuffer* dst,
                  const ZELK_ColorType* color_type) override;

private:
    void merge_line(const unsigned char* const* lines, unsigned char* out) override;

    // Holds one line pointer per input. It is a member so that steps reuse the array instead of
    // allocating it again.
    ZELK_Vector<const unsigned char*> lines_;
};

}  // namespace zelk
