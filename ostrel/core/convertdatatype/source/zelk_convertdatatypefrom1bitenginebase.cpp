/*
 * Holds the two halves of initiate that do not depend on the sample type. check() must succeed
 * first, as it starts the base engine and splits the line into whole bytes and leftover bits; the
 * template then stores its two values and calls set_output() to complete the output header and
 * block size.
 */
#include "zelk_bytecount.h"
#include "zelk_convertdatatypefrom1bitengine_templ.h"
#include "zelk_dstbuffer.h"
#include "zelk_header.h"
#include "zelk_manager.h"
#include "zelk_openingchecks.h"
#include "zelk_report.h"

namespace zelk {

namespace {
const char* const FUNCTION = "ZELK_ConvertDataTypeFrom1bitEngine::initiate()";
const char* const FILE_NAME = "zelk_convertdatatypefrom1bitengine_templ";
}  // namespace

bool ZELK_ConvertDataTypeFrom1bitEngineBase::check(const ZELK_Header* header, ZELK_SrcBuffer* src,
                                                   ZELK_DstBuffer* dst, std::uint16_t bits,
                                                   std::uint16_t t_bits)
{
    if (!check_version(manager(), {FUNCTION, FILE_NAME, 94}))
        return false;
    if (!ZELK_ProcessLineToLineEngine::initiate(header, src, dst))
        return false;
    if (!header->palette.is_empty() || header->bits_per_sample != 1) {
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED, {FUNCTION, FILE_NAME, 104});
        return false;
    }
    std::uint32_t line = 0;
    // Here line serves the size test alone; set_output() asks for the line size again.
    if (bits != t_bits || !line_bytes(bits, header->channels, header->width, line)) {
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED, {FUNCTION, FILE_NAME, 111});
        return false;
    }
    // Samples are counted across channels, without a byte boundary between pixels: 3 channels by
    // 10 pixels are 30 samples, so 3 whole bytes and 6 bits left.
    const std::uint64_t samples = std::uint64_t{header->channels} * header->width;
    whole_bytes_ = static_cast<std::uint32_t>(samples / 8);
    bits_left_ = static_cast<std::uint8_t>(samples % 8);
    return true;
}

bool ZELK_ConvertDataTypeFrom1bitEngineBase::set_output(const ZELK_DataType* type,
                                                        std::uint16_t bits)
{
    if (!output_header().data_type(type))
        return false;
    output_header().bits_per_sample = bits;
    // The type and depth are set before the output line size is requested for the block.
    return dst_buffer()->block_bytes(output_line_bytes());
}

}  // namespace zelk
