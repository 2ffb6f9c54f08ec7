/*
 * Interpolates one output line per execute() call from four input lines that slide down the image.
 * initiate() has to succeed first: it checks the header, allocates the ring's storage and sets the
 * start position and sample limits. Each execute() moves the ring to the whole part of position_,
 * weights the four lines by the fraction and then adds ratio_.
 */
#include "zelk_scaleheightccengine.h"

#include "zelk_dstbuffer.h"
#include "zelk_header.h"
#include "zelk_openingchecks.h"
#include "zelk_report.h"
#include "zelk_scaletables.h"
#include "zelk_srcbuffer.h"

namespace zelk {

namespace {

constexpr ZELK_ReportSite HEADER_SITE{"ZELK_ScaleHeightCCEngine::initiate()",
                                      "zelk_scaleheightccengine", 436};

// The ring reads whole input lines from the engine's source.
class SourceLines final : public ZELK_CubicLineSource {
public:
    // Borrows the buffer; the object lives only for one execute() call.
    explicit SourceLines(ZELK_SrcBuffer* src) : src_(src) {}
    bool read_line(unsigned char* into) override
    {
        return src_->get(into, nullptr) && src_->release();
    }

private:
    ZELK_SrcBuffer* src_;
};

}  // namespace

template <class T, class W>
bool ZELK_ScaleHeightCCEngine<T, W>::initiate(const ZELK_Header* header, ZELK_SrcBuffer* src,
                                              ZELK_DstBuffer* dst, std::uint32_t height, double a,
                                              std::uint16_t significant)
{
    if (!check_version(manager(),
                       {"ZELK_ScaleHeightCCEngine::initiate()", "zelk_scaleheightccengine", 426}))
        return false;
    // Has to come first: line_bytes_, in_height_ and ratio_, used for the storage, the ring and
    // the position below, are set there.
    if (!ZELK_ScaleHeightEngine::initiate(header, src, dst, height))
        return false;
    const bool is_unsigned = header->data_type() == ZELK_DataType::u_integer;
    if (!cubic_sample_header(*header, sizeof(T))) {
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED, HEADER_SITE);
        return false;
    }
    // A line of 2^30 bytes would need 2^32, which wraps to 0 in 32 bits; the 64-bit product lets
    // new_scale_table refuse it.
    storage_ =
        new_scale_table<unsigned char>(manager(), std::uint64_t{line_bytes_} * 4, HEADER_SITE);
    if (storage_ == nullptr)
        return false;
    ring_.attach(storage_, line_bytes_, in_height_);
    // Counts samples of all channels, not pixels: 600 bytes of 16-bit samples give 300.
    samples_ = line_bytes_ / sizeof(T);
    a_ = a;
    position_ = cubic_start_position(ratio_);
    limits_ = cubic_limits<T>(header->bits_per_sample, significant, is_unsigned);
    return true;
}

template <class T, class W> bool ZELK_ScaleHeightCCEngine<T, W>::execute()
{
    if (++produced_ > out_height_)
        return false;
    SourceLines source(input_buffer());
    // Input is first read here, with the first output line, not in initiate().
    if (produced_ == 1 && !ring_.fill(source))
        return false;
    // For 4 lines to 2, ratio_ is 2 and the positions are 2.5 and 4.5, so n is 2, then 4, and the
    // fraction passed to the weights is 0.5 both times.
    const auto n = static_cast<std::uint64_t>(position_);
    if (!ring_.advance(n, source))
        return false;
    consumed_ = static_cast<std::uint32_t>(ring_.consumed());
    ZELK_DstBuffer* dst = dst_buffer();
    unsigned char* out = dst->get();
    if (out == nullptr)
        return false;
    ZELK_CubicRaw<W> w[4];
    cubic_weights<W>(position_ - static_cast<double>(n), a_, w);
    const auto line = [this](unsigned k) { return reinterpret_cast<const T*>(ring_.line(k)); };
    cubic_height_row_fast<T, W>(line(0), line(1), line(2), line(3), samples_, w, limits_,
                                reinterpret_cast<T*>(out));
    position_ += ratio_;
    return dst->release(line_bytes_);
}

template <class T, class W> bool ZELK_ScaleHeightCCEngine<T, W>::terminate()
{
    // ring_ was attached to this memory, so no line may be read through it afterwards.
    free_scale_table(manager(), storage_);
    return ZELK_ScaleHeightEngine::terminate();
}

// The member bodies are defined in this source file, so a pair of T and W that is not listed here
// has no code to link against.
template class ZELK_ScaleHeightCCEngine<unsigned char, ZELK_Q12>;
template class ZELK_ScaleHeightCCEngine<unsigned char, double>;
template class ZELK_ScaleHeightCCEngine<unsigned short, ZELK_Q12>;
template class ZELK_ScaleHeightCCEngine<unsigned short, double>;
template class ZELK_ScaleHeightCCEngine<char, ZELK_Q12>;
template class ZELK_ScaleHeightCCEngine<char, double>;
template class ZELK_ScaleHeightCCEngine<short, ZELK_Q12>;
template class ZELK_ScaleHeightCCEngine<short, double>;

}  // namespace zelk
