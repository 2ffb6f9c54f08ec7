/*
 * Produces the output of a pixel operation from top to bottom: initiate checks the inputs and
 * fixes the line sizes, set_lines marks the rows the operand covers, and execute then makes one
 * line or a run of lines per call. Without set_lines, covers_ stays false and the base is copied
 * through. line_counter_ decides the kind of the next line, and both paths of execute advance it.
 * Buffers are taken output first, then base, and released in reverse.
 */
#include "zelk_oppixelsengine.h"

#include <algorithm>
#include <cstring>

#include "zelk_dstbuffer.h"
#include "zelk_header.h"
#include "zelk_manager.h"
#include "zelk_openingchecks.h"
#include "zelk_report.h"
#include "zelk_srcbuffer.h"

namespace zelk {

namespace {

// Width and height are left out, so an operand smaller than its base passes.
bool same_samples(const ZELK_Header& a, const ZELK_Header& b)
{
    return a.color_type() == b.color_type() && a.bits_per_sample == b.bits_per_sample &&
           a.channels == b.channels && a.data_type() == b.data_type();
}

bool raw_without_palette(const ZELK_Header& h)
{
    return ZELK_EncodeType::is_raw(h.encode_type()) && h.palette.is_empty();
}

}  // namespace

bool ZELK_OpPixelsEngine::accepts(const ZELK_Vector<const ZELK_Header*>& headers)
{
    // The count is tested first because headers[0] and headers[1] are dereferenced right after.
    if (headers.size() != 2 && headers.size() != 3)
        return false;
    const ZELK_Header& base = *headers[0];
    const ZELK_Header& operand = *headers[1];
    if (!same_samples(base, operand) || !raw_without_palette(base) || !raw_without_palette(operand))
        return false;
    if (headers.size() == 2)
        return true;
    const ZELK_Header& mask = *headers[2];
    return ZELK_EncodeType::is_raw(mask.encode_type()) &&
           mask.data_type() == ZELK_DataType::u_integer &&
           mask.bits_per_sample == operand.bits_per_sample && mask.channels == operand.channels &&
           mask.width == operand.width && mask.height == operand.height;
}

bool ZELK_OpPixelsEngine::initiate(const ZELK_Vector<const ZELK_Header*>& headers,
                                   const ZELK_Vector<ZELK_SrcBuffer*>& srcs, ZELK_DstBuffer* dst)
{
    if (!check_version(manager(), {"ZELK_OpPixelsEngine::initiate()", "zelk_oppixelsengine", 50}))
        return false;
    if (!ZELK_MultiInputProcessEngine::initiate(headers, srcs, dst))
        return false;
    const ZELK_ReportSite unsupported{"ZELK_OpPixelsEngine::initiate()", "zelk_oppixelsengine", 59};
    if (!accepts(headers)) {
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED, unsupported);
        return false;
    }
    // The header copies are valid, so their lines fit in 32 bits or the header says why not.
    if (!input_header(0)->line_bytes(line_bytes_)) {
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED, unsupported);
        return false;
    }
    if (!dst->block_bytes(line_bytes_))
        return false;
    // Each input announces its own line size, since an operand narrower than the base has shorter
    // lines.
    for (std::uint32_t i = 0; i < input_count(); ++i) {
        std::uint32_t line = 0;
        if (!input_header(i)->line_bytes(line)) {
            report(manager(), ZELK_Status::ERROR_UNSUPPORTED, unsupported);
            return false;
        }
        if (!input_buffer(i)->block_bytes(line))
            return false;
        if (i == 1)
            operand_line_bytes_ = line;
    }
    from_base_ = combines_from_base();
    return true;
}

void ZELK_OpPixelsEngine::set_lines(std::uint32_t y)
{
    const ZELK_Header& base = *input_header(0);
    // The sum is formed in 64 bits so that a large y cannot wrap. With base height 100, y 90 and
    // operand height 20, end is min(100, 110) = 100 and rows 90 to 99 are covered; y = 100 or an
    // operand height of 0 covers nothing.
    const std::uint64_t end =
        std::min<std::uint64_t>(base.height, std::uint64_t{y} + input_header(1)->height);
    covers_ = y < end;
    first_line_ = y;
    last_line_ = covers_ ? static_cast<std::uint32_t>(end - 1) : 0;
}

bool ZELK_OpPixelsEngine::combine_from(const unsigned char* base, unsigned char* out)
{
    std::memcpy(out, base, line_bytes_);
    return combine_line(out);
}

// Relies on execute having checked line_counter_ against the height, so the subtraction below
// stays positive. With height 100 and operand rows 20 to 29, the upper bounds are 20 lines from
// row 0, 10 from row 20 and 70 from row 30.
std::uint32_t ZELK_OpPixelsEngine::run_lines()
{
    const bool on = covered(line_counter_);
    // combine_line works on a single output line, so these lines go one by one.
    if (on && !from_base_)
        return 0;
    // The lines of this kind: to the operand's first line, past its last, or to the end.
    std::uint32_t end = output_header().height;
    if (on)
        end = last_line_ + 1;
    else if (covers_ && line_counter_ < first_line_)
        end = first_line_;
    std::uint32_t n = end - line_counter_;
    // Each buffer can only be asked for what the previous one granted; below 2 a run gains nothing
    // and the asking stops.
    if (n >= 2)
        n = dst_buffer()->writer_run(n);
    if (n >= 2)
        n = input_buffer(0)->ready_blocks(n);
    if (n >= 2 && on)
        n = input_buffer(1)->ready_blocks(n);
    return n;
}

// The steps of the lines one after another, each buffer got and released once: the output
// run, the base lines, the operand lines (on covered lines), then the releases in the
// reverse order, as one line's step takes them.
bool ZELK_OpPixelsEngine::execute_run(std::uint32_t lines)
{
    ZELK_DstBuffer* dst = dst_buffer();
    unsigned char* out = dst->get_run(lines);
    if (out == nullptr)
        return false;
    ZELK_SrcBuffer* base = input_buffer(0);
    const unsigned char* in = base->get_run(lines);
    if (in == nullptr) {
        dst->release(0);
        return false;
    }
    const bool on = covered(line_counter_);
    ZELK_SrcBuffer* operand = on ? input_buffer(1) : nullptr;
    const unsigned char* operand_lines = on ? operand->get_run(lines) : nullptr;
    const bool done = !on || operand_lines != nullptr;
    if (on && done) {
        combine_lines(in, operand_lines, out, lines);
    } else if (done) {
        for (std::uint32_t i = 0; i < lines; ++i) {
            // Base lines that already lie in the output need no copy; memmove allows for a partial
            // overlap.
            const std::size_t k = std::size_t{i} * line_bytes_;
            if (out + k != in + k)
                std::memmove(out + k, in + k, line_bytes_);
        }
    }
    // The operand is released only if its lines were obtained, while the base and output are
    // released either way.
    const bool operand_released = !on || (done && operand->release_run(lines));
    const bool released = base->release_run(lines);
    const bool committed = dst->release(done ? lines * line_bytes_ : 0u);
    line_counter_ += lines;
    return done && operand_released && released && committed;
}

bool ZELK_OpPixelsEngine::execute()
{
    if (line_counter_ >= output_header().height)
        return false;
    const std::uint32_t run = run_lines();
    if (run >= 2)
        return execute_run(run);
    ZELK_DstBuffer* dst = dst_buffer();
    unsigned char* out = dst->get();
    if (out == nullptr)
        return false;
    ZELK_SrcBuffer* base = input_buffer(0);
    const bool covered = this->covered(line_counter_);
    const bool from_base = covered && from_base_;
    const unsigned char* line = from_base ? base->get(nullptr) : nullptr;
    // The output block is taken before this because, without from_base, the base line is read
    // straight into it.
    if (from_base ? line == nullptr : !base->get(out, nullptr)) {
        dst->release(0);
        return false;
    }
    bool done = true;
    if (from_base)
        done = combine_from(line, out);
    else if (covered)
        done = combine_line(out);
    // Both releases are separate statements so that a failed combination cannot skip them through
    // short-circuiting.
    const bool released = base->release();
    const bool committed = dst->release(done ? line_bytes_ : 0u);
    ++line_counter_;
    return done && released && committed;
}

}  // namespace zelk
