/*
 * Crops run-length lines by arithmetic on run ends, without decoding to pixels. initiate turns the
 * rectangle into inclusive limits and creates the line reader, execute handles one line per call,
 * and terminate gives the reader back. The counter read_ decides whether a line is dropped,
 * cropped or past the end.
 */
#include "zelk_cropvyrleengine.h"

#include <algorithm>

#include "zelk_croprows.h"
#include "zelk_dstbuffer.h"
#include "zelk_header.h"
#include "zelk_manager.h"
#include "zelk_openingchecks.h"
#include "zelk_report.h"
#include "zelk_vyrleline.h"
#include "zelk_vyrlerun.h"

namespace zelk {

ZELK_CropVYRLEEngine::ZELK_CropVYRLEEngine(ZELK_Manager* manager)
    : ZELK_ProcessEngine(manager), out_(manager)
{
}

bool ZELK_CropVYRLEEngine::initiate(const ZELK_Header* header, ZELK_SrcBuffer* src,
                                    ZELK_DstBuffer* dst, std::uint32_t x, std::uint32_t y,
                                    std::uint32_t width, std::uint32_t height)
{
    const char* method = "ZELK_CropVYRLEEngine::initiate()";
    const char* file = "zelk_cropvyrleengine";
    if (!check_version(manager(), {method, file, 111}))
        return false;
    if (header == nullptr || x >= header->width || y >= header->height || width == 0 ||
        height == 0) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT, {method, file, 120});
        return false;
    }
    if (!ZELK_ProcessEngine::initiate(header, src, dst))
        return false;
    if (header->bits_per_sample != 1 || header->channels != 1 ||
        header->encode_type() != ZELK_EncodeType_vy_rle::instance()) {
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED, {method, file, 131});
        return false;
    }
    // For an image width of 24, x = 20 and width 0xFFFFFFFF, the cut gives 4 and x1_ becomes 23.
    const std::uint32_t out_width = crop_cut(header->width, x, width);
    const std::uint32_t out_height = crop_cut(header->height, y, height);
    x0_ = x;
    x1_ = x + out_width - 1;  // at most the last column
    y0_ = y;
    y1_ = y + out_height - 1;  // at most the last line
    output_header().width = out_width;
    output_header().height = out_height;
    line_ = create_vyrle_line(manager(), src, header);
    if (line_ == nullptr)
        return false;
    std::uint32_t block = 0;
    return vyrle_line_bytes_checked(out_width, block) && dst->block_bytes(block);
}

bool ZELK_CropVYRLEEngine::terminate()
{
    // line_ is still null when initiate stopped early. The base class is ended even if destroy()
    // fails, and either failure makes the result false.
    const bool line_ended = line_ == nullptr || line_->destroy();
    line_ = nullptr;
    const bool ended = ZELK_ProcessEngine::terminate();
    return line_ended && ended;
}

bool ZELK_CropVYRLEEngine::read_line()
{
    // A line the input no longer delivers reads as empty; only a failure ends the step.
    line_->get_next_line();
    // Counts missing lines too, so a short input still reaches y1_.
    ++read_;
    return manager()->status().code() == ZELK_Status::SUCCESS;
}

bool ZELK_CropVYRLEEngine::execute()
{
    if (read_ < y0_)
        return read_line();
    if (read_ > y1_)
        return false;
    if (!read_line())
        return false;
    if (!out_.clear())
        return false;
    ZELK_VYRLERunVector& in = line_->line();
    ZELK_VYRLERun run;
    while (in.get_next_run(run)) {
        // Without this test, a run ending left of x0_ would wrap in the subtraction for end.
        if (run.end < x0_ || run.start > x1_)
            continue;
        const std::uint32_t start = std::max(run.start, x0_) - x0_;
        const std::uint32_t end = std::min(run.end, x1_) - x0_;
        // A record whose start lies after its end is not a run; it is not passed on.
        if (start > end)
            continue;
        if (!out_.add_run(start, end))
            return false;
    }
    // Reached for a line without runs as well, which keeps the output height.
    return out_.put_line(dst_buffer());
}

}  // namespace zelk
