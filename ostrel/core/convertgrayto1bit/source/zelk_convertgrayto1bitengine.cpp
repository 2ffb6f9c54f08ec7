/*
 * Thresholds an image line by line with a row function chosen once. initiate() refuses unsuitable
 * input, then stores the function with the threshold, mode and width; process_line() passes these
 * on for each line without checking them, so it depends on initiate() having succeeded.
 */
#include "zelk_convertgrayto1bitengine.h"

#include <limits>

#include "zelk_dstbuffer.h"
#include "zelk_graythresholdfastrows.h"
#include "zelk_header.h"
#include "zelk_openingchecks.h"
#include "zelk_report.h"
#include "zelk_sampletypevisit.h"

namespace zelk {

bool ZELK_ConvertGrayTo1bitEngine::initiate(const ZELK_Header* header, ZELK_SrcBuffer* src,
                                            ZELK_DstBuffer* dst, unsigned int threshold,
                                            bool invert)
{
    const char* method = "ZELK_ConvertGrayTo1bitEngine::initiate()";
    const char* file = "zelk_convertgrayto1bitengine";
    if (!check_version(manager(), {method, file, 50}))
        return false;
    if (!ZELK_ProcessLineToLineEngine::initiate(header, src, dst))
        return false;
    // 8- and 16-bit rows have vector forms.
    std::uint32_t largest = 0;
    // The visitor sets largest as it picks the row. For a width outside the list row_ becomes null
    // and largest stays 0, so the null test has to come before the threshold test.
    row_ = visit_sample_type<ZELK_SampleTypeList<unsigned char, unsigned short, unsigned int>>(
        unsigned_sample_code(header->bits_per_sample),
        [&](auto sample) -> Row {
            using T = typename decltype(sample)::type;
            largest = std::numeric_limits<T>::max();
            if constexpr (sizeof(T) < 4)
                return gray_threshold_row_fast<T>;
            else
                return gray_threshold_row<T>;
        },
        []() -> Row { return nullptr; });
    if (row_ == nullptr || header->channels != 1 || !header->palette.is_empty() ||
        header->data_type() != ZELK_DataType::u_integer) {
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED, {method, file, 59});
        return false;
    }
    // At 8 bits 254 passes, leaving 255 as the one sample above it; 255 is refused.
    if (threshold >= largest) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT, {method, file, 68});
        return false;
    }
    threshold_ = threshold;
    invert_ = invert ? 1 : 0;
    width_ = header->width;
    bits_ = header->bits_per_sample;
    // The depth is set before the line size is requested, so that the destination block fits 1-bit
    // lines.
    output_header().bits_per_sample = 1;
    return dst->block_bytes(output_line_bytes());
}

bool ZELK_ConvertGrayTo1bitEngine::process_line(const unsigned char* src_line,
                                                unsigned char* dst_line)
{
    row_(src_line, dst_line, width_, threshold_, invert_ != 0);
    return true;
}

}  // namespace zelk
