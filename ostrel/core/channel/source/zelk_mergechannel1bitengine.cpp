/*
 * Checks the inputs of a 1-bit merge and merges its lines. The base class accepts the arguments
 * first, then the plane check runs, and last the pointer array is sized.
 */
#include "zelk_mergechannel1bitengine.h"

#include "zelk_header.h"
#include "zelk_manager.h"
#include "zelk_mergechannelrow.h"
#include "zelk_report.h"

namespace zelk {

bool ZELK_MergeChannel1bitEngine::initiate(const ZELK_Vector<const ZELK_Header*>& headers,
                                           const ZELK_Vector<ZELK_SrcBuffer*>& srcs,
                                           ZELK_DstBuffer* dst, const ZELK_ColorType* color_type)
{
    if (!ZELK_MergeChannelEngine::initiate(headers, srcs, dst, color_type))
        return false;
    bool planes = input_header(0)->data_type() == ZELK_DataType::u_integer &&
                  input_header(0)->bits_per_sample == 1;
    // Depth and data type are tested on input 0 alone, but the channel count on every input, since
    // one wider input would break the one-plane-per-channel layout.
    for (std::uint32_t i = 0; i < input_count(); ++i)
        planes = planes && input_header(i)->channels == 1;
    if (!planes) {
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED,
               {"ZELK_MergeChannel1bitEngine::initiate()", "zelk_mergechannel1bitengine", 224});
        return false;
    }
    // One slot per input; a failed resize fails initiate.
    return lines_.resize(input_count(), nullptr);
}

void ZELK_MergeChannel1bitEngine::merge_line(const unsigned char* const* lines, unsigned char* out)
{
    merge_channel_row_1bit(lines, input_count(), width(), out, output_line());
}

}  // namespace zelk
