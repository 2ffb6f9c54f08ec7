/*
 * Prepares a colour-matrix engine for a run, in the part that is the same for every sample type.
 * The typed initiate hands in its sample width, row count and offset sizes; the checks run in
 * order and the first failure returns false. The row count then shapes the output header, from
 * which the destination's block size is computed.
 */
#include "zelk_colormatrixengine_templ.h"

#include "zelk_bytecount.h"
#include "zelk_dstbuffer.h"
#include "zelk_header.h"
#include "zelk_openingchecks.h"
#include "zelk_report.h"

namespace zelk {

bool ZELK_ColorMatrixEngineBase::initiate_common(const ZELK_Header* header, ZELK_SrcBuffer* src,
                                                 ZELK_DstBuffer* dst, std::uint16_t sample_bits,
                                                 std::uint32_t rows, const std::size_t* pre_size,
                                                 const std::size_t* post_size,
                                                 const ZELK_ColorType* color_type)
{
    const char* method = "ZELK_ColorMatrixEngine::initiate()";
    const char* file = "zelk_colormatrixengine_templ";
    if (!check_version(manager(), {method, file, 52}))
        return false;
    if (!ZELK_ProcessLineToLineEngine::initiate(header, src, dst))
        return false;
    const ZELK_DataType* type = header->data_type();
    if (header->bits_per_sample != sample_bits ||
        (type != ZELK_DataType::u_integer && type != ZELK_DataType::floating) ||
        !header->palette.is_empty()) {
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED, {method, file, 62});
        return false;
    }
    in_channels_ = header->channels;
    width_ = header->width;
    // Each pre offset is multiplied by one matrix column, so there must be one per input channel;
    // post offsets go one per row.
    if (pre_size != nullptr && *pre_size != in_channels_) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT, {method, file, 80});
        return false;
    }
    if (post_size != nullptr && *post_size != rows) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT, {method, file, 91});
        return false;
    }
    // More rows than a header holds channels, or a line beyond 32 bits, is no valid output.
    ZELK_Header& out = output_header();
    // The cast keeps 16 bits, so 65537 rows would become 1 channel; testing rows itself below
    // rejects that.
    out.channels = static_cast<std::uint16_t>(rows);
    if (color_type != nullptr)
        out.color_type(color_type);
    std::uint32_t line = 0;
    if (rows > 0xFFFF || !out.is_valid() ||
        !line_bytes(out.bits_per_sample, out.channels, out.width, line)) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT, {method, file, 103});
        return false;
    }
    // Reached only when the checks above pass, whereas in_channels_, width_ and the output header
    // may already have changed on a failed call.
    out_channels_ = out.channels;
    return dst->block_bytes(line);
}

}  // namespace zelk
