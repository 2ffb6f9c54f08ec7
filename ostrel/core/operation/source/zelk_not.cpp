/*
 * Sends an image to one of two inverters by its encoding: vy_rle goes to the run-based one,
 * anything else to the byte engine here, whose initiate refuses what it cannot invert.
 * process_line then depends on the line length that initiate stored.
 */
#include "zelk_not.h"

#include "zelk_buildengine.h"
#include "zelk_dstbuffer.h"
#include "zelk_header.h"
#include "zelk_notvyrle.h"
#include "zelk_openingchecks.h"
#include "zelk_report.h"

namespace zelk {

ZELK_Engine* ZELK_Not::engine(ZELK_Engine* image)
{
    const ZELK_Header* header =
        input_header(manager(), image, {"ZELK_Not::engine()", "zelk_not", 47});
    if (header == nullptr)
        return nullptr;
    // Encoded lines describe runs, not pixels, so flipping their bytes would not invert the image.
    if (header->encode_type() == ZELK_EncodeType_vy_rle::instance())
        return ZELK_NotVYRLE(manager()).engine(image);
    return build_engine<ZELK_OpNotEngine>(manager(), image);
}

bool ZELK_OpNotEngine::initiate(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst)
{
    const char* method = "ZELK_OpNotEngine::initiate()";
    const char* file = "zelk_opnotengine";
    if (!check_version(manager(), {method, file, 47}))
        return false;
    if (!ZELK_ProcessLineToLineEngine::initiate(header, src, dst))
        return false;
    const unsigned bits = header->bits_per_sample;
    // With a palette the samples are indices, and a flipped index picks another entry, not the
    // inverse colour.
    if ((bits != 1 && bits != 8 && bits != 16) || header->data_type() != ZELK_DataType::u_integer ||
        !header->palette.is_empty()) {
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED, {method, file, 56});
        return false;
    }
    line_bytes_ = output_line_bytes();  // the base has checked that the line fits
    return dst->block_bytes(line_bytes_);
}

bool ZELK_OpNotEngine::process_line(const unsigned char* src_line, unsigned char* dst_line)
{
    const std::uint32_t bytes = line_bytes_;
    // ~ works on an int, so the cast keeps the low byte: ~0x0F is -16 and becomes 0xF0. Bits do
    // not affect each other, so 16-bit samples need no regard for byte order.
    for (std::uint32_t i = 0; i < bytes; ++i)
        dst_line[i] = static_cast<unsigned char>(~src_line[i]);
    return true;
}

}  // namespace zelk
