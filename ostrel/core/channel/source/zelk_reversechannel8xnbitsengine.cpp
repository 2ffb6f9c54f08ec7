/*
 * Reverses channels in lines of whole-byte samples through a row kernel chosen once, in initiate,
 * by sample size. process_line calls that kernel through row_ without testing it, so it may run
 * only after initiate has succeeded.
 */
#include "zelk_reversechannel8xnbitsengine.h"

#include "zelk_dstbuffer.h"
#include "zelk_header.h"
#include "zelk_manager.h"
#include "zelk_openingchecks.h"
#include "zelk_report.h"
#include "zelk_reversechannelrow.h"
#include "zelk_sampletypevisit.h"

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
    const ZELK_SampleCode sample = ZELK_EncodeType::is_raw(header->encode_type())
                                       ? unsigned_sample_code(header->bits_per_sample)
                                       : ZELK_SampleCode::none;
    // 8 bits select the unsigned char kernel and 16 bits the unsigned short one; a code outside
    // the list, such as none for encoded input, gives a null pointer, which the test below turns
    // into the report.
    row_ = visit_sample_type<ZELK_SampleTypeList<unsigned char, unsigned short>>(
        sample, [](auto tag) -> Row { return reverse_channel_row<typename decltype(tag)::type>; },
        []() -> Row { return nullptr; });
    if (row_ == nullptr) {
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
    // Whole samples change places and their own bytes keep their order: a 16-bit pixel with
    // samples 1, 2, 3 becomes 3, 2, 1.
    row_(src_line, dst_line, width_, channels_);
    return true;
}

}  // namespace zelk
