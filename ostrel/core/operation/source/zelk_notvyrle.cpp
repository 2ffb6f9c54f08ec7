/*
 * Inverts run-encoded lines without unpacking them to pixels. initiate sets up a run buffer over
 * the source; each execute takes one line from it, collects the gaps in out_ and puts them into
 * the destination, with line_ carrying the position between steps. terminate gives the run buffer
 * up before the base class ends.
 */
#include "zelk_notvyrle.h"

#include "zelk_buildengine.h"
#include "zelk_dstbuffer.h"
#include "zelk_header.h"
#include "zelk_openingchecks.h"
#include "zelk_report.h"
#include "zelk_vyrlebuffer.h"
#include "zelk_vyrlerun.h"

namespace zelk {

ZELK_Engine* ZELK_NotVYRLE::engine(ZELK_Engine* image)
{
    if (input_header(manager(), image, {"ZELK_NotVYRLE::engine()", "zelk_notvyrle", 61}) == nullptr)
        return nullptr;
    return build_engine<ZELK_NotVYRLEEngine>(manager(), image);
}

ZELK_NotVYRLEEngine::ZELK_NotVYRLEEngine(ZELK_Manager* manager)
    : ZELK_ProcessEngine(manager), out_(manager)
{
}

bool ZELK_NotVYRLEEngine::initiate(const ZELK_Header* header, ZELK_SrcBuffer* src,
                                   ZELK_DstBuffer* dst)
{
    const char* method = "ZELK_NotVYRLEEngine::initiate()";
    const char* file = "zelk_notvyrleengine";
    if (!check_version(manager(), {method, file, 95}))
        return false;
    if (!ZELK_ProcessEngine::initiate(header, src, dst))
        return false;
    // A width whose largest line leaves 32 bits could never be written: not suited either.
    std::uint32_t block = 0;
    if (header->encode_type() != ZELK_EncodeType_vy_rle::instance() ||
        header->bits_per_sample != 1 || header->channels != 1 ||
        !vyrle_line_bytes_checked(header->width, block)) {
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED, {method, file, 104});
        return false;
    }
    last_column_ = header->width - 1;
    runs_ = create_vyrle_buffer(manager(), src, header);
    if (runs_ == nullptr)
        return false;
    return dst->block_bytes(block);
}

bool ZELK_NotVYRLEEngine::terminate()
{
    // A null runs_ means that initiate stopped before the buffer existed. Both endings run even if
    // the first one fails, and clearing the pointer keeps a second call from destroying the buffer
    // twice.
    const bool runs_ended = runs_ == nullptr || runs_->destroy();
    runs_ = nullptr;
    const bool ended = ZELK_ProcessEngine::terminate();
    return runs_ended && ended;
}

bool ZELK_NotVYRLEEngine::execute()
{
    if (line_ >= runs_->line_count())
        return false;
    ZELK_VYRLERunArray in = runs_->get_line(line_);
    if (!out_.clear())
        return false;
    // next: the first column not yet covered by an input run or an output gap (the buffer
    // hands out ascending runs that do not overlap).
    std::uint64_t next = 0;
    unsigned int start = 0;
    unsigned int end = 0;
    while (in.get_next_run(start, end)) {
        // With last_column_ 9 and runs [2, 4] and [7, 9], the gaps are [0, 1] and [5, 6], and next
        // ends at 10, so no tail is added. A run that starts at column 0 skips this branch, so
        // start - 1 does not wrap.
        if (start > next && !out_.add_run(static_cast<std::uint32_t>(next), start - 1))
            return false;
        // The sum is made in 64 bits because end + 1 would wrap to 0 for the largest 32-bit
        // column.
        if (std::uint64_t{end} + 1 > next)
            next = std::uint64_t{end} + 1;
    }
    if (next <= last_column_ && !out_.add_run(static_cast<std::uint32_t>(next), last_column_))
        return false;
    // The line counts as done before it is put, so a failing put_line does not bring it back on a
    // later call.
    ++line_;
    return out_.put_line(dst_buffer());
}

}  // namespace zelk
