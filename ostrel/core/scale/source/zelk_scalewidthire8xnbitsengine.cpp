/*
 * Repeats whole pixels along a line of 8- or 16-bit samples. initiate validates the factor, output
 * size and sample type and stores what process_line needs, so process_line can work on each line
 * without checks of its own.
 */
#include "zelk_scalewidthire8xnbitsengine.h"

#include "zelk_bytecount.h"
#include "zelk_dstbuffer.h"
#include "zelk_header.h"
#include "zelk_nearestrows.h"
#include "zelk_openingchecks.h"
#include "zelk_report.h"

namespace zelk {

template <class T>
bool ZELK_ScaleWidthIRE8xNBitsEngine<T>::initiate(const ZELK_Header* header, ZELK_SrcBuffer* src,
                                                  ZELK_DstBuffer* dst, std::uint32_t factor)
{
    const char* method = "ZELK_ScaleWidthIRE8xNBitsEngine::initiate()";
    const char* file = "zelk_scalewidthire8xnbitsengine";
    if (!check_version(manager(), {method, file, 196}))
        return false;
    if (!ZELK_ProcessLineToLineEngine::initiate(header, src, dst))
        return false;
    std::uint32_t out_width = 0;
    std::uint32_t out_line = 0;
    // Both results must fit in 32 bits, the width in pixels and then the line in bytes. The order
    // matters, since line_bytes takes the out_width that multiply_bytes has just set.
    if (factor == 0 || !multiply_bytes(header->width, factor, out_width) ||
        !line_bytes(header->bits_per_sample, header->channels, out_width, out_line)) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT, {method, file, 206});
        return false;
    }
    // Compares the depth with T but not the signedness, so either integer type passes as long as
    // the sample size matches.
    if ((header->data_type() != ZELK_DataType::u_integer &&
         header->data_type() != ZELK_DataType::s_integer) ||
        header->bits_per_sample != 8 * sizeof(T)) {
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED, {method, file, 213});
        return false;
    }
    factor_ = factor;
    in_width_ = header->width;
    channels_ = header->channels;
    output_header().width = out_width;
    return dst->block_bytes(out_line);
}

template <class T>
bool ZELK_ScaleWidthIRE8xNBitsEngine<T>::process_line(const unsigned char* in, unsigned char* out)
{
    // The casts rely on the depth check in initiate. With factor 3, a line of two pixels A B
    // becomes A A A B B B.
    replicate_width_row(reinterpret_cast<const T*>(in), in_width_, channels_, factor_,
                        reinterpret_cast<T*>(out));
    return true;
}

// The member bodies are defined in this source, so other sources can link only to these instances.
// A new sample type needs a line here as well as an entry in the creator's type list.
template class ZELK_ScaleWidthIRE8xNBitsEngine<unsigned char>;
template class ZELK_ScaleWidthIRE8xNBitsEngine<unsigned short>;
template class ZELK_ScaleWidthIRE8xNBitsEngine<char>;
template class ZELK_ScaleWidthIRE8xNBitsEngine<short>;

}  // namespace zelk
