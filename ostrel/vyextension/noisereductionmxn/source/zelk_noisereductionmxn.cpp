/*
 * Builds the M x N blob filter as a chain of three engines: a header rewrite to bytes, the filter,
 * and a rewrite back to the input's header. Each stage takes the one before as its source, and a
 * null from any of them ends the build.
 */
#include "zelk_noisereductionmxn.h"

#include "zelk_buildengine.h"
#include "zelk_header.h"
#include "zelk_noisereductionmxnengine.h"
#include "zelk_openingchecks.h"
#include "zelk_report.h"
#include "zelk_rewriteheader.h"

namespace zelk {

ZELK_Engine* ZELK_NoiseReductionMxN::engine(const ZELK_Engine* input, unsigned int M,
                                            unsigned int N)
{
    // Taking a source changes the input engine's output side, not the input as an image.
    auto* in = const_cast<ZELK_Engine*>(input);
    const ZELK_Header* header = input_header(
        manager(), in, {"ZELK_NoiseReductionMxN::engine()", "zelk_noisereductionmxn", 62});
    if (header == nullptr)
        return nullptr;
    std::uint32_t line = 0;
    // The line size is computed last, once the format is known to fit.
    if (header->bits_per_sample != 1 || header->channels != 1 ||
        header->data_type() != ZELK_DataType::u_integer ||
        !ZELK_EncodeType::is_raw(header->encode_type()) || !header->palette.is_empty() ||
        !header->line_bytes(line)) {
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED,
               {"ZELK_NoiseReductionMxN::initiate()", "zelk_noisereductionmxn", 69});
        return nullptr;
    }
    ZELK_Header bytes(manager());
    if (!bytes.copy(*header))
        return nullptr;
    bytes.bits_per_sample = 8;
    // A line of 100 pixels becomes 13 samples, yet M still counts pixels.
    bytes.width = line;
    ZELK_Engine* view = ZELK_RewriteHeader(manager()).engine(in, &bytes);
    if (view == nullptr)
        return nullptr;
    // Zero M or N is refused in this engine's initiate.
    ZELK_Engine* filtered = build_engine<ZELK_NoiseReductionMxNEngine>(manager(), view, M, N);
    if (filtered == nullptr)
        return nullptr;
    return ZELK_RewriteHeader(manager()).engine(filtered, header);
}

}  // namespace zelk
