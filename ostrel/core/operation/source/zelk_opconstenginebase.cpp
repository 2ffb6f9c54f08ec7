/*
 * Opens a constant operator's engine: version, then base class, then header test, and only then
 * the sample count that the derived process_line loops over.
 */
#include "zelk_opconstenginebase.h"

#include "zelk_dstbuffer.h"
#include "zelk_header.h"
#include "zelk_openingchecks.h"
#include "zelk_report.h"

namespace zelk {

bool ZELK_OpConstEngineBase::initiate_const(const ZELK_Header* header, ZELK_SrcBuffer* src,
                                            ZELK_DstBuffer* dst, bool logical)
{
    const char* method = "ZELK_OpConstEngine::initiate()";
    const char* file = "zelk_opconstengine_templ";
    if (!check_version(manager(), {method, file, 52}))
        return false;
    if (!ZELK_ProcessLineToLineEngine::initiate(header, src, dst))
        return false;
    const unsigned bits = header->bits_per_sample;
    const bool suited =
        logical ? header->data_type() == ZELK_DataType::u_integer && (bits == 8 || bits == 16)
                : bits == 8 || bits == 16 || bits == 32 || bits == 64;
    // This test has to come before the division below: the widths it lets through are at least 8,
    // so bits / 8 is not 0. A 60-byte line of 16-bit samples then gives 60 / 2 = 30.
    if (!header->palette.is_empty() || !suited) {
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED, {method, file, 62});
        return false;
    }
    // Whole samples of at least a byte: the line, which the base has checked, holds them all.
    samples_ = output_line_bytes() / (bits / 8);
    return dst->block_bytes(output_line_bytes());
}

}  // namespace zelk
