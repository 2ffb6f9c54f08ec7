/*
 * Holds the steps of initiation that are shared by the sample types: check() runs before the table
 * is built, set_output() after it, and a false from either makes initiate() fail. check() leaves
 * the line shape in whole_bytes_ and bits_left_, which process_line() reads for each line.
 * set_output() works on the output header, so the base initiate called in check() has to come
 * first.
 */
#include "zelk_convert1to8xnbitsengine.h"

#include "zelk_bytecount.h"
#include "zelk_datatype.h"
#include "zelk_dstbuffer.h"
#include "zelk_header.h"
#include "zelk_manager.h"
#include "zelk_openingchecks.h"
#include "zelk_report.h"

namespace zelk {

bool ZELK_Convert1To8xNBitsEngineBase::check(const ZELK_Header* header, ZELK_SrcBuffer* src,
                                             ZELK_DstBuffer* dst, const ZELK_DataType* type,
                                             std::uint16_t bits, int clear_value, int set_value,
                                             int lo, int hi, std::uint16_t t_bits, bool t_signed)
{
    const char* function = "ZELK_Convert1To8xNBitsEngine::initiate()";
    const char* file = "zelk_convert1to8xnbitsengine";
    if (!check_version(manager(), {function, file, 174}))
        return false;
    if (!ZELK_ProcessLineToLineEngine::initiate(header, src, dst))
        return false;
    if (header->data_type() != ZELK_DataType::u_integer || header->bits_per_sample != 1 ||
        !header->palette.is_empty()) {
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED, {function, file, 183});
        return false;
    }
    const bool integer = type == ZELK_DataType::u_integer || type == ZELK_DataType::s_integer;
    // The values are compared as int, before initiate() narrows them to T: 256 would otherwise
    // become 0 in an unsigned char. Width and sign must match T as well, because table entries are
    // copied unchanged into the output line.
    if ((bits != 8 && bits != 16) || !integer || bits != t_bits ||
        (type == ZELK_DataType::s_integer) != t_signed || clear_value < lo || clear_value > hi ||
        set_value < lo || set_value > hi) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT, {function, file, 194});
        return false;
    }
    // Whole bytes fit: the input line does.
    const std::uint64_t samples = std::uint64_t{header->channels} * header->width;
    // A line of 13 samples gives 1 whole byte and 5 samples left over.
    whole_bytes_ = static_cast<std::uint32_t>(samples / 8);
    bits_left_ = static_cast<std::uint16_t>(samples % 8);
    return true;
}

bool ZELK_Convert1To8xNBitsEngineBase::set_output(const ZELK_DataType* type, std::uint16_t bits)
{
    const ZELK_Header& in = output_header();
    // An output line beyond 32 bits: the target bits do not suit the image, reported where
    // the target is checked.
    std::uint32_t line = 0;
    // Measured before the header is changed; three channels of 0xFFFFFFFF samples at 8 bits need
    // 12884901885 bytes and stop here.
    if (!line_bytes(bits, in.channels, in.width, line)) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT,
               {"ZELK_Convert1To8xNBitsEngine::initiate()", "zelk_convert1to8xnbitsengine", 194});
        return false;
    }
    if (!output_header().data_type(type))
        return false;
    output_header().bits_per_sample = bits;
    return dst_buffer()->block_bytes(line);
}

}  // namespace zelk
