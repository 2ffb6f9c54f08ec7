/*
 * Turns input lines into output lines through process_line. Each execute call either makes a run
 * of lines, when the destination offers room for two or more, or a single line. Both ways advance
 * lines_, which ends the work at the output height.
 */
#include "zelk_processlinetolineengine.h"

#include "zelk_bytecount.h"
#include "zelk_dstbuffer.h"
#include "zelk_header.h"
#include "zelk_manager.h"
#include "zelk_report.h"
#include "zelk_srcbuffer.h"

namespace zelk {

bool ZELK_ProcessLineToLineEngine::initiate(const ZELK_Header* header, ZELK_SrcBuffer* src,
                                            ZELK_DstBuffer* dst)
{
    if (!ZELK_ProcessEngine::initiate(header, src, dst))
        return false;
    return read_raw(
        *header, Block::Line,
        {"ZELK_ProcessLineToLineEngine::initiate()", "zelk_processlinetolineengine", 52});
}

// Makes up to the given number of lines in one output piece. The input is either one run of blocks
// or, when in is null, fetched and released line by line.
bool ZELK_ProcessLineToLineEngine::execute_run(std::uint32_t lines)
{
    ZELK_SrcBuffer* src = input_buffer();
    ZELK_DstBuffer* dst = dst_buffer();
    unsigned char* out = dst->get_run(lines);
    if (out == nullptr)
        return false;
    const std::size_t out_line = output_line_bytes();
    const std::size_t in_line = src->block_bytes();
    const unsigned char* in = src->ready_blocks(lines) == lines ? src->get_run(lines) : nullptr;
    // made: lines stepped (the counter as single steps leave it); good: lines committed.
    std::uint32_t made = 0;
    // Only good lines take up room in the output. If the third of 5 lines fails, made is 3 and
    // good is 2: two lines are committed, three input lines are released and the step returns
    // false.
    std::uint32_t good = 0;
    bool ok = true;
    while (ok && made < lines) {
        const unsigned char* line = in != nullptr ? in + made * in_line : src->get(nullptr);
        if (line == nullptr)
            break;
        const bool processed = process_line(line, out + std::size_t{good} * out_line);
        // A failed line is discarded but its input line is released, as in a single step.
        const bool released = in != nullptr || src->release();
        ++made;
        ++lines_;
        good += processed ? 1 : 0;
        ok = processed && released;
    }
    // Runs after an early end of the loop too, so the good lines are committed in any case.
    const bool committed = dst->release(static_cast<std::uint32_t>(good * out_line));
    const bool released = in == nullptr || src->release_run(made);
    // When get yields no line the loop breaks with ok still true; made == lines catches that case.
    return ok && made == lines && committed && released;
}

bool ZELK_ProcessLineToLineEngine::execute()
{
    const ZELK_Header& out = output_header();
    // Also keeps the subtraction below from wrapping. With height 10 and lines_ 4, left is 6.
    if (lines_ >= out.height)
        return false;
    ZELK_SrcBuffer* src = input_buffer();
    ZELK_DstBuffer* dst = dst_buffer();
    const std::uint32_t left = out.height - lines_;
    // A run places its lines output_line_bytes() apart, so it is used only when a destination
    // block is exactly one line.
    if (left >= 2 && dst->block_bytes() == output_line_bytes()) {
        const std::uint32_t run = dst->writer_run(left);
        if (run >= 2)
            return execute_run(run);
    }
    const unsigned char* src_line = src->get(nullptr);
    if (src_line == nullptr)
        return false;
    unsigned char* dst_line = dst->get();
    if (dst_line == nullptr) {
        // The input line was already taken, so it is given back before the step fails.
        src->release();
        return false;
    }
    // A failed line is released with 0 bytes and still counts in lines_.
    const bool processed = process_line(src_line, dst_line);
    // An output header whose lines do not fit had no buffer, so this cannot wrap.
    const bool committed = dst->release(processed ? output_line_bytes() : 0u);
    const bool released = src->release();
    ++lines_;
    return processed && committed && released;
}

}  // namespace zelk
