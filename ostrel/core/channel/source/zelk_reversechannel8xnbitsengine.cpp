#include "zelk_reversechannel8xnbitsengine.h"

#include "zelk_dstbuffer.h"
#include "zelk_header.h"
#include "zelk_manager.h"
#include "zelk_openingchecks.h"
#include "zelk_report.h"
#include "zelk_reversechannelrow.h"

namespace zelk {

bool ZELK_ReverseChannel8xNbitsEngine::initiate(const ZELK_Header* header, ZELK_SrcBuffer* src,
                                                ZELK_DstBuffer* dst)
{
    if (!check_version(manager(), {"ZELK_ReverseChannel8xNbitsEngine::initiate()",
                                   "zelk_reversechannel8xnbitsengine", 113}))
        return false;
    if (!ZELK_ProcessLineToLineEngine::initiate(header, src, dst))
        return false;
    // Samples move whole, so the data type does not matter; the width does.
    switch (ZELK_EncodeType::is_raw(header->encode_type()) ? header->bits_per_sample : 0) {
    case 8:
        row_ = reverse_channel_row<unsigned char>;
        break;
    case 16:
        row_ = reverse_channel_row<unsigned short>;
        break;
    default:
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED,
               {"ZELK_ReverseChannel8xNbitsEngine::initiate()", "zelk_reversechannel8xnbitsengine",
                121});
        return false;
    }
    bits_per_sample_ = header->bits_per_sample;
    channels_ = header->channels;
    width_ = header->width;
    header->line_bytes(line_bytes_);
    return dst->block_bytes(line_bytes_);
}

bool ZELK_ReverseChannel8xNbitsEngine::process_line(const unsigned char* src_line,
                                                    unsigned char* dst_line)
{
    row_(src_line, dst_line, width_, channels_);
    return true;
}

}  // namespace zelk
