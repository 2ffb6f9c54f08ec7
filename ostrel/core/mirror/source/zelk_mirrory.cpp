/*
 * Builds an engine that gets its input as one whole plane and copies one line out of it per step,
 * the bottom line first. The checks and both sizes are settled once in initiate, and process_line
 * relies on them without testing again.
 */
#include "zelk_mirrory.h"

#include "zelk_buildengine.h"
#include "zelk_header.h"
#include "zelk_mirrorrows.h"
#include "zelk_openingchecks.h"
#include "zelk_report.h"

namespace zelk {

ZELK_Engine* ZELK_MirrorY::engine(ZELK_Engine* input)
{
    const ZELK_Header* header =
        input_header(manager(), input, {"ZELK_MirrorY::engine()", "zelk_mirrory", 46});
    if (header == nullptr)
        return nullptr;
    if (header->height == 1)
        return input;
    return build_engine<ZELK_MirrorYEngine>(manager(), input);
}

bool ZELK_MirrorYEngine::initiate(const ZELK_Header* header, ZELK_SrcBuffer* src,
                                  ZELK_DstBuffer* dst)
{
    const char* method = "ZELK_MirrorYEngine::initiate()";
    const char* file = "zelk_mirroryengine";
    if (!check_version(manager(), {method, file, 63}))
        return false;
    if (!ZELK_ProcessPlaneToLineEngine::initiate(header, src, dst))
        return false;
    const unsigned bits = header->bits_per_sample;
    if (header->data_type() != ZELK_DataType::u_integer ||
        !((bits == 1 && header->channels == 1) || bits == 8 || bits == 16)) {
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED, {method, file, 72});
        return false;
    }
    height_ = header->height;
    header->line_bytes(line_bytes_);  // the plane fits, so the line does
    return dst->block_bytes(line_bytes_);
}

bool ZELK_MirrorYEngine::process_line(const unsigned char* plane, unsigned char* out)
{
    mirror_line(plane, line_bytes_, height_, line_count(), out);
    return true;
}

}  // namespace zelk
