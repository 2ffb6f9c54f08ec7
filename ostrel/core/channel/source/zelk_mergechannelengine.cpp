/*
 * Checks that a set of images can be merged by channel, then runs the merge line by line. The
 * typed initiate has to succeed before the first step, since merge_step counts against the height
 * and releases the output with the line size stored there. A step borrows one output line and one
 * line per input, and merge_line of the derived class fills the output.
 */
#include "zelk_mergechannelengine.h"

#include "zelk_dstbuffer.h"
#include "zelk_header.h"
#include "zelk_manager.h"
#include "zelk_report.h"
#include "zelk_srcbuffer.h"

namespace zelk {

namespace {

bool same_image_shape(const ZELK_Header& a, const ZELK_Header& b)
{
    return a.width == b.width && a.height == b.height && a.bits_per_sample == b.bits_per_sample &&
           a.data_type() == b.data_type();
}

}  // namespace

bool ZELK_MergeChannelEngine::initiate(const ZELK_Vector<const ZELK_Header*>& headers,
                                       const ZELK_Vector<ZELK_SrcBuffer*>& srcs,
                                       ZELK_DstBuffer* dst, const ZELK_ColorType* color_type)
{
    if (!ZELK_MultiInputProcessEngine::initiate(headers, srcs, dst))
        return false;
    const ZELK_ReportSite unsupported{"ZELK_MergeChannelEngine::initiate()",
                                      "zelk_mergechannelengine", 58};
    const ZELK_ReportSite output{"ZELK_MergeChannelEngine::initiate()", "zelk_mergechannelengine",
                                 100};
    const std::uint32_t n = input_count();
    for (std::uint32_t i = 0; i < n; ++i) {
        const ZELK_Header& in = *input_header(i);
        if (!ZELK_EncodeType::is_raw(in.encode_type()) || !in.palette.is_empty()) {
            report(manager(), ZELK_Status::ERROR_UNSUPPORTED, unsupported);
            return false;
        }
    }
    // Summed in 32 bits so that the total can be tested before it is narrowed: two inputs of 40000
    // channels give 80000, which a 16-bit cast would turn into 14464.
    std::uint32_t channels = input_header(0)->channels;
    for (std::uint32_t i = 1; i < n; ++i) {
        // Comparing neighbours is enough because equality carries along the chain: if input 1
        // matches 0 and input 2 matches 1, then 2 matches 0.
        if (!same_image_shape(*input_header(i), *input_header(i - 1))) {
            report(manager(), ZELK_Status::ERROR_ARGUMENT,
                   {"ZELK_MergeChannelEngine::initiate()", "zelk_mergechannelengine", 79});
            return false;
        }
        channels += input_header(i)->channels;
    }
    // The channel field has 16 bits; more than it holds is not a header.
    ZELK_Header& out = output_header();
    if (channels > 0xFFFFu) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT, output);
        return false;
    }
    out.channels = static_cast<std::uint16_t>(channels);
    if (!out.color_type(color_type))
        return false;
    if (!out.is_valid() || !out.line_bytes(output_line_)) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT, output);
        return false;
    }
    for (std::uint32_t i = 0; i < n; ++i) {
        std::uint32_t line = 0;
        if (!input_header(i)->line_bytes(line)) {
            report(manager(), ZELK_Status::ERROR_UNSUPPORTED, unsupported);
            return false;
        }
        if (!input_buffer(i)->block_bytes(line))
            return false;
    }
    bits_per_sample_ = out.bits_per_sample;
    width_ = out.width;
    height_ = out.height;
    return dst->block_bytes(output_line_);
}

bool ZELK_MergeChannelEngine::merge_step(const unsigned char** lines)
{
    if (lines_ >= height_)
        return false;
    // Counted before a buffer is asked for its line, so a step that fails still uses up one line.
    ++lines_;
    ZELK_DstBuffer* dst = dst_buffer();
    unsigned char* out = dst->get();
    if (out == nullptr)
        return false;
    const std::uint32_t n = input_count();
    for (std::uint32_t i = 0; i < n; ++i) {
        lines[i] = input_buffer(i)->get(nullptr);
        if (lines[i] == nullptr) {
            // Inputs 0 to i - 1 hold a line here and input i does not, so just those are released;
            // the output line goes back with size 0.
            for (std::uint32_t k = 0; k < i; ++k)
                input_buffer(k)->release();
            dst->release(0);
            return false;
        }
    }
    merge_line(lines, out);
    bool released = true;
    // release() stands left of && so that it runs for every input even after one has failed. The
    // return below keeps the same order, so the output line is released before the inputs' result
    // is looked at.
    for (std::uint32_t i = 0; i < n; ++i)
        released = input_buffer(i)->release() && released;
    return dst->release(output_line_) && released;
}

}  // namespace zelk
