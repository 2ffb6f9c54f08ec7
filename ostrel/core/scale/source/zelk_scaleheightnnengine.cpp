/*
 * Maps each output line to one input line through a position that grows by ratio_, reading the
 * source strictly forwards. execute() chooses the shrinking or enlarging step, and both count the
 * input lines taken in consumed_. The enlarging step can leave a source window open between calls,
 * with held_ pointing into it.
 */
#include "zelk_scaleheightnnengine.h"

#include <cstring>

#include "zelk_checkscaleheader.h"
#include "zelk_dstbuffer.h"
#include "zelk_openingchecks.h"
#include "zelk_report.h"
#include "zelk_srcbuffer.h"

namespace zelk {

bool ZELK_ScaleHeightNNEngine::initiate(const ZELK_Header* header, ZELK_SrcBuffer* src,
                                        ZELK_DstBuffer* dst, std::uint32_t height)
{
    if (!check_version(manager(),
                       {"ZELK_ScaleHeightNNEngine::initiate()", "zelk_scaleheightnnengine", 111}))
        return false;
    if (!ZELK_ScaleHeightEngine::initiate(header, src, dst, height))
        return false;
    if (!check_scale_header(*header)) {
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED,
               {"ZELK_ScaleHeightNNEngine::initiate()", "zelk_scaleheightnnengine", 120});
        return false;
    }
    // Starting half a step in picks lines from the middle of their span: 4 lines to 2 has ratio 2
    // and positions 1 and 3.
    position_ = ratio_ / 2.0;
    return true;
}

bool ZELK_ScaleHeightNNEngine::shrink_step(unsigned char* out, std::uint32_t k)
{
    ZELK_SrcBuffer* src = input_buffer();
    while (consumed_ < k) {
        if (src->get(nullptr) == nullptr || !src->release())
            return false;
        ++consumed_;
    }
    if (!src->get(out, nullptr))
        return false;
    ++consumed_;
    return src->release();
}

bool ZELK_ScaleHeightNNEngine::enlarge_step(unsigned char* out, std::uint32_t k)
{
    ZELK_SrcBuffer* src = input_buffer();
    const auto next = static_cast<std::uint64_t>(position_ + ratio_);
    if (consumed_ > k && held_ != nullptr) {
        std::memcpy(out, held_, line_bytes_);
        // The held line has index consumed_ - 1, so here the next output line lies beyond it and
        // the window can be given back.
        if (consumed_ <= next) {
            held_ = nullptr;
            return src->release();
        }
        return true;
    }
    bool ok = true;
    // True when the next output line still wants the line about to be read; otherwise it is copied
    // out and released at once.
    if (std::uint64_t{consumed_} + 1 > next) {
        held_ = src->get(nullptr);
        if (held_ == nullptr)
            return false;
        std::memcpy(out, held_, line_bytes_);
    } else {
        ok = src->get(out, nullptr) && src->release();
    }
    ++consumed_;
    return ok;
}

bool ZELK_ScaleHeightNNEngine::execute()
{
    if (++produced_ > out_height_)
        return false;
    ZELK_DstBuffer* dst = dst_buffer();
    unsigned char* out = dst->get();
    if (out == nullptr)
        return false;
    const auto k = static_cast<std::uint32_t>(position_);
    const bool ok = in_height_ > out_height_ ? shrink_step(out, k) : enlarge_step(out, k);
    // The output block is released on failure too, but with 0 bytes.
    const bool released = dst->release(ok ? line_bytes_ : 0u);
    position_ += ratio_;
    return ok && released;
}

}  // namespace zelk
