/*
 * Prepares the column crop engines and passes each line to the row copy that fits its layout. Each
 * initiate calls that of its base class before its own layout checks, so the geometry is formed,
 * and the output width and block size are set, before depth or shift is judged. A bad rectangle is
 * therefore reported ahead of an unsupported layout. process_line reads geometry_ unchecked and
 * depends on an initiate that returned true.
 */
#include "zelk_cropwidthengine.h"

#include "zelk_dstbuffer.h"
#include "zelk_header.h"
#include "zelk_openingchecks.h"
#include "zelk_report.h"

namespace zelk {

bool ZELK_CropWidthEngine::initiate(const ZELK_Header* header, ZELK_SrcBuffer* src,
                                    ZELK_DstBuffer* dst, std::uint32_t left, std::uint32_t width)
{
    if (!ZELK_ProcessLineToLineEngine::initiate(header, src, dst))
        return false;
    // Also false when an input or output line does not fit in 32 bits, so that case is reported as
    // an argument error too.
    if (!crop_width_geometry(header->bits_per_sample, header->channels, header->width, left, width,
                             geometry_)) {
        // The Refusals test of the crop compares this function name and the value 56.
        report(manager(), ZELK_Status::ERROR_ARGUMENT,
               {"ZELK_CropWidthEngine::initiate()", "zelk_cropwidthengine", 56});
        return false;
    }
    // Takes the cut width, not the requested one: left 8 and width 100 in a 20 pixel line give 12.
    output_header().width = geometry_.out_width;
    return dst->block_bytes(geometry_.out_line_bytes);
}

bool ZELK_CropWidth8xNBitsEngine::initiate(const ZELK_Header* header, ZELK_SrcBuffer* src,
                                           ZELK_DstBuffer* dst, std::uint32_t left,
                                           std::uint32_t width)
{
    const char* method = "ZELK_CropWidth8xNBitsEngine::initiate()";
    const char* file = "zelk_cropwidth8xnbitsengine";
    if (!check_version(manager(), {method, file, 65}) ||
        !ZELK_CropWidthEngine::initiate(header, src, dst, left, width))
        return false;
    const ZELK_DataType* type = header->data_type();
    const unsigned bits = header->bits_per_sample;
    // The depth has to be whole bytes because crop_row_bytes starts at left_byte_offset and
    // ignores shift and last_mask.
    if ((type != ZELK_DataType::u_integer && type != ZELK_DataType::s_integer &&
         type != ZELK_DataType::floating) ||
        (bits != 8 && bits != 16 && bits != 32 && bits != 64)) {
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED, {method, file, 74});
        return false;
    }
    return true;
}

bool ZELK_CropWidth8xNBitsEngine::process_line(const unsigned char* in, unsigned char* out)
{
    crop_row_bytes(in, geometry_, out);
    return true;
}

bool ZELK_CropWidth1BitEngine::initiate(const ZELK_Header* header, ZELK_SrcBuffer* src,
                                        ZELK_DstBuffer* dst, std::uint32_t left,
                                        std::uint32_t width)
{
    // The two derived engines make the version check themselves before they come here.
    if (!ZELK_CropWidthEngine::initiate(header, src, dst, left, width))
        return false;
    if (header->bits_per_sample != 1) {
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED,
               {"ZELK_CropWidth1BitEngine::initiate()", "zelk_cropwidth1bitengine", 53});
        return false;
    }
    return true;
}

bool ZELK_CropWidth1BitBSEngine::initiate(const ZELK_Header* header, ZELK_SrcBuffer* src,
                                          ZELK_DstBuffer* dst, std::uint32_t left,
                                          std::uint32_t width)
{
    const char* method = "ZELK_CropWidth1BitBSEngine::initiate()";
    const char* file = "zelk_cropwidth1bitbsengine";
    if (!check_version(manager(), {method, file, 66}) ||
        !ZELK_CropWidth1BitEngine::initiate(header, src, dst, left, width))
        return false;
    // The aligned copy does not look at shift; with left 3 in a one-channel line it would start
    // three pixels too early.
    if (geometry_.shift != 0) {
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED, {method, file, 76});
        return false;
    }
    return true;
}

bool ZELK_CropWidth1BitBSEngine::process_line(const unsigned char* in, unsigned char* out)
{
    crop_row_1bit_aligned(in, geometry_, out);
    return true;
}

bool ZELK_CropWidth1BitISEngine::initiate(const ZELK_Header* header, ZELK_SrcBuffer* src,
                                          ZELK_DstBuffer* dst, std::uint32_t left,
                                          std::uint32_t width)
{
    const char* method = "ZELK_CropWidth1BitISEngine::initiate()";
    const char* file = "zelk_cropwidth1bitisengine";
    if (!check_version(manager(), {method, file, 79}) ||
        !ZELK_CropWidth1BitEngine::initiate(header, src, dst, left, width))
        return false;
    // Counterpart of the test in ZELK_CropWidth1BitBSEngine: no geometry passes both. Three
    // channels at left 8 give 24 bits, hence shift 0 and a refusal here.
    if (geometry_.shift == 0) {
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED, {method, file, 89});
        return false;
    }
    return true;
}

bool ZELK_CropWidth1BitISEngine::process_line(const unsigned char* in, unsigned char* out)
{
    // shift is 1 to 7 here, so both parts of each output byte contribute bits.
    crop_row_1bit_shifted(in, geometry_, out);
    return true;
}

}  // namespace zelk
