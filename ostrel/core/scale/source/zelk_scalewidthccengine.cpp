/*
 * Resamples lines horizontally with a column table that is built once and reused for every line.
 * initiate() allocates the arrays, and execute() pads one input line, combines it with the table
 * and writes one output line, carrying nothing over to the next. When initiate() fails midway,
 * arrays already allocated stay in the members until terminate() frees them.
 */
#include "zelk_scalewidthccengine.h"

#include "zelk_dstbuffer.h"
#include "zelk_header.h"
#include "zelk_openingchecks.h"
#include "zelk_report.h"
#include "zelk_scaletables.h"
#include "zelk_srcbuffer.h"

namespace zelk {

namespace {

constexpr ZELK_ReportSite HEADER_SITE{"ZELK_ScaleWidthCCEngine::initiate()",
                                      "zelk_scalewidthccengine", 427};

}  // namespace

template <class T, class W>
bool ZELK_ScaleWidthCCEngine<T, W>::initiate(const ZELK_Header* header, ZELK_SrcBuffer* src,
                                             ZELK_DstBuffer* dst, std::uint32_t width, double a,
                                             std::uint16_t significant)
{
    if (!check_version(manager(),
                       {"ZELK_ScaleWidthCCEngine::initiate()", "zelk_scalewidthccengine", 417}))
        return false;
    if (!ZELK_ScaleWidthEngine::initiate(header, src, dst, width))
        return false;
    const bool is_unsigned = header->data_type() == ZELK_DataType::u_integer;
    if (!cubic_sample_header(*header, sizeof(T))) {
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED, HEADER_SITE);
        return false;
    }
    // The 4 is two extra pixels at each end: 100 pixels of 3 channels need 104 x 3 = 312 samples
    // plus the slack. The sum is formed in 64 bits so that a huge width cannot wrap before the
    // size check.
    const std::uint64_t readable = (std::uint64_t{in_width_} + 4) * channels_ + CUBIC_PADDED_SLACK;
    padded_ = new_scale_table<T>(manager(), readable, HEADER_SITE);
    if (padded_ == nullptr)
        return false;
    // Loses nothing, as new_scale_table has already refused counts beyond 32 bits.
    readable_ = static_cast<std::uint32_t>(readable);
    taps_ = new_scale_table<ZELK_CubicTap<W>>(manager(), out_width_, HEADER_SITE);
    if (taps_ == nullptr)
        return false;
    build_cubic_taps<W>(in_width_, out_width_, channels_, a, taps_);
    // For other pairs of T and W, narrow_ stays null and no second weight table is allocated.
    if constexpr (cubic_vector_width<T, W>) {
        narrow_ =
            new_scale_table<std::int16_t>(manager(), std::uint64_t{out_width_} * 4, HEADER_SITE);
        if (narrow_ == nullptr)
            return false;
        // Weights that cannot be narrowed are no error: the table is dropped, narrow_ becomes null
        // again and the row function is given that null.
        if (!cubic_narrow_weights(taps_, out_width_, narrow_))
            free_scale_table(manager(), narrow_);
    }
    limits_ = cubic_limits<T>(header->bits_per_sample, significant, is_unsigned);
    return true;
}

template <class T, class W> bool ZELK_ScaleWidthCCEngine<T, W>::execute()
{
    ZELK_SrcBuffer* src = input_buffer();
    const unsigned char* line = src->get(nullptr);
    if (line == nullptr)
        return false;
    cubic_pad_line(reinterpret_cast<const T*>(line), in_width_, channels_, padded_);
    ZELK_DstBuffer* dst = dst_buffer();
    unsigned char* out = dst->get();
    if (out == nullptr) {
        // The source window is already open at this point, so this exit has to give it back as
        // well.
        src->release();
        return false;
    }
    cubic_width_row_fast<T, W>(padded_, readable_, taps_, narrow_, out_width_, channels_, limits_,
                               reinterpret_cast<T*>(out));
    // Kept in a variable so that a failure here does not skip the release of the finished output
    // line.
    const bool released = src->release();
    return dst->release(out_line_bytes_) && released;
}

template <class T, class W> bool ZELK_ScaleWidthCCEngine<T, W>::terminate()
{
    free_scale_table(manager(), narrow_);
    free_scale_table(manager(), taps_);
    free_scale_table(manager(), padded_);
    return ZELK_ScaleWidthEngine::terminate();
}

// Each of the four sample types is paired with both weight types; the member bodies are defined
// here, so a new pair needs its own line.
template class ZELK_ScaleWidthCCEngine<unsigned char, ZELK_Q12>;
template class ZELK_ScaleWidthCCEngine<unsigned char, double>;
template class ZELK_ScaleWidthCCEngine<unsigned short, ZELK_Q12>;
template class ZELK_ScaleWidthCCEngine<unsigned short, double>;
template class ZELK_ScaleWidthCCEngine<char, ZELK_Q12>;
template class ZELK_ScaleWidthCCEngine<char, double>;
template class ZELK_ScaleWidthCCEngine<short, ZELK_Q12>;
template class ZELK_ScaleWidthCCEngine<short, double>;

}  // namespace zelk
