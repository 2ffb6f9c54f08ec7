/*
 * Scales lines by looking up, for each output pixel, where its input pixel starts. The base
 * class's initiate supplies the widths, channels and line sizes, from which initiate here builds
 * the table; execute applies it to one line per call, and terminate frees it.
 */
#include "zelk_scalewidthnnengine.h"

#include "zelk_checkscaleheader.h"
#include "zelk_dstbuffer.h"
#include "zelk_nearestrows.h"
#include "zelk_openingchecks.h"
#include "zelk_report.h"
#include "zelk_scaletables.h"
#include "zelk_srcbuffer.h"

namespace zelk {

bool ZELK_ScaleWidthNNEngine::initiate(const ZELK_Header* header, ZELK_SrcBuffer* src,
                                       ZELK_DstBuffer* dst, std::uint32_t width)
{
    const ZELK_ReportSite site{"ZELK_ScaleWidthNNEngine::initiate()", "zelk_scalewidthnnengine",
                               138};
    if (!check_version(manager(), site))
        return false;
    // Must precede the table: it sets out_width_, in_width_ and channels_, and refuses a width of
    // 0.
    if (!ZELK_ScaleWidthEngine::initiate(header, src, dst, width))
        return false;
    const ZELK_ReportSite header_site{site.function, site.file, 147};
    if (!check_scale_header(*header)) {
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED, header_site);
        return false;
    }
    bits_ = header->bits_per_sample;
    pixel_bytes_ = (std::uint32_t{bits_} * channels_ + 7) / 8;
    table_ = new_scale_table<std::uint32_t>(manager(), out_width_, header_site);
    if (table_ == nullptr)
        return false;
    // Widths 3 to 4 give r = 0.75 and positions 0.375, 1.125, 1.875 and 2.625, so input pixels 0,
    // 1, 1, 2. With 3 bytes per pixel the table holds 0, 3, 3, 6.
    nearest_offsets(in_width_, out_width_, bits_ == 1 ? 1u : pixel_bytes_, table_);
    return true;
}

bool ZELK_ScaleWidthNNEngine::execute()
{
    ZELK_SrcBuffer* src = input_buffer();
    const unsigned char* line = src->get(nullptr);
    if (line == nullptr)
        return false;
    ZELK_DstBuffer* dst = dst_buffer();
    unsigned char* out = dst->get();
    // The source block is already held here, so it has to be released before giving up.
    if (out == nullptr) {
        src->release();
        return false;
    }
    if (bits_ == 1)
        nearest_row_1bit(line, table_, out_width_, out);
    else
        nearest_row_bytes(line, table_, out_width_, pixel_bytes_, out);
    // The rows above read directly from the source block, so it is released only after they
    // finish.
    const bool released = src->release();
    return dst->release(out_line_bytes_) && released;
}

bool ZELK_ScaleWidthNNEngine::terminate()
{
    free_scale_table(manager(), table_);
    return ZELK_ScaleWidthEngine::terminate();
}

}  // namespace zelk
