/*
 * Estimates a background level from four border histograms in one pass over the lines. initiate()
 * admits only 8-bit grey input and must succeed before the first execute(), which counts one line
 * per call. Once lines_ reaches the height, execute() turns each histogram into a band level and
 * lets combine() reduce the four to the value written through level_. Until then the caller's
 * value stays as it was.
 */
#include "zelk_extractbackgroundbyedgeareaengine.h"

#include <algorithm>
#include <cstdint>

#include "zelk_header.h"
#include "zelk_numeric.h"
#include "zelk_openingchecks.h"
#include "zelk_report.h"
#include "zelk_srcbuffer.h"

namespace zelk {

namespace {

// The interface version the document-analysis engines declare.
constexpr std::uint32_t ANALYSIS_VERSION = 0x01040000u;

bool is_grey_8bit(const ZELK_Header& header)
{
    return header.bits_per_sample == 8 && header.channels == 1 &&
           header.data_type() == ZELK_DataType::u_integer &&
           ZELK_EncodeType::is_raw(header.encode_type()) &&
           ZELK_ColorType::is_gray(header.color_type()) && header.palette.is_empty();
}

}  // namespace

ZELK_ExtractBackgroundByEdgeAreaOption::ZELK_ExtractBackgroundByEdgeAreaOption(std::uint32_t dpi_)
    : dpi(dpi_)
{
    // At 75 dpi the member's default of 4 stands. 300 dpi gives 300 / 75 * 4 = 16, and 40 dpi is
    // raised to 50, giving 2.67 and so 3; the lower bound keeps the width from becoming zero.
    if (dpi != 75)
        band_width = static_cast<std::uint32_t>(
            round_half_away(static_cast<double>(std::max<std::uint32_t>(dpi, 50)) / 75.0 * 4.0));
}

bool ZELK_ExtractBackgroundByEdgeAreaEngine::initiate(
    const ZELK_Header* header, ZELK_SrcBuffer* src, unsigned int* level,
    const ZELK_ExtractBackgroundByEdgeAreaOption* option)
{
    const char* method = "ZELK_ExtractBackgroundByEdgeAreaEngine::initiate()";
    const char* file = "zelk_extractbackgroundbyedgeareaengine";
    if (!check_version(manager(), {method, file, 174}, ANALYSIS_VERSION))
        return false;
    if (!ZELK_AnalyzeEngine::initiate(header, src))
        return false;
    if (!is_grey_8bit(*header)) {
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED, {method, file, 183});
        return false;
    }
    width_ = header->width;
    height_ = header->height;
    level_ = level;
    option_ = *option;
    for (auto& histogram : histograms_)
        std::fill(std::begin(histogram), std::end(histogram), 0u);
    return src->block_bytes(width_);
}

void ZELK_ExtractBackgroundByEdgeAreaEngine::count_line(const unsigned char* line)
{
    // Bands are compared in 64 bits, so that a band deeper than the image covers all of it.
    const std::uint64_t band = option_.band_width;
    // lines_ is still the index of the current line, because execute() raises it only after this
    // call.
    const std::uint64_t y = lines_;
    if (y < band) {
        for (std::uint32_t x = 0; x < width_; ++x)
            ++histograms_[TOP][line[x]];
    }
    if (y + band >= height_) {
        for (std::uint32_t x = 0; x < width_; ++x)
            ++histograms_[BOTTOM][line[x]];
    }
    const std::uint32_t left = static_cast<std::uint32_t>(std::min<std::uint64_t>(band, width_));
    for (std::uint32_t x = 0; x < left; ++x)
        ++histograms_[LEFT][line[x]];
    for (std::uint32_t x =
             width_ - static_cast<std::uint32_t>(std::min<std::uint64_t>(band, width_));
         x < width_; ++x)
        ++histograms_[RIGHT][line[x]];
}

unsigned int ZELK_ExtractBackgroundByEdgeAreaEngine::band_level(Band band) const
{
    const std::uint64_t across = band == TOP || band == BOTTOM ? width_ : height_;
    const double size = static_cast<double>(across * option_.band_width);
    // A band 100 pixels long and 4 deep has size 400 and goal 20. The size takes the full depth
    // even where the image is shallower, so the goal can exceed the pixels counted; the bound of
    // 256 then ends the walk and the level is 0.
    const double goal = static_cast<double>(truncate_to_int64(size * option_.ratio));
    std::uint64_t sum = 0;
    unsigned int walked = 0;
    while (walked < 256 && static_cast<double>(sum) < goal)
        sum += histograms_[band][walked++];
    return 256 - walked;
}

unsigned int ZELK_ExtractBackgroundByEdgeAreaEngine::combine(
    const unsigned int (&levels)[4], const ZELK_ExtractBackgroundByEdgeAreaOption& option)
{
    // Signed 64-bit copies let l[1] - tol and m - tol go below zero instead of wrapping.
    std::int64_t l[4] = {levels[0], levels[1], levels[2], levels[3]};
    std::sort(std::begin(l), std::end(l));
    const std::int64_t limit = option.limit;
    const std::int64_t tol = option.tolerance;
    const auto n =
        std::count_if(std::begin(l), std::end(l), [&](std::int64_t v) { return v <= limit; });
    std::int64_t sum = 0;
    std::int64_t count = 1;
    switch (n) {
    case 0:
        return option.limit;
    case 1:
        return static_cast<unsigned int>(l[0]);
    case 2:
        return static_cast<unsigned int>((l[0] + l[1]) / 2);
    case 3:
        sum = l[1];
        if (l[0] >= std::max<std::int64_t>(l[1] - tol, 0)) {
            sum += l[0];
            ++count;
        }
        if (l[2] <= l[1] + tol) {
            sum += l[2];
            ++count;
        }
        return static_cast<unsigned int>(sum / count);
    default:
        break;
    }
    if (l[1] + 2 * tol < l[2])
        return static_cast<unsigned int>((l[0] + l[1] + l[2] + l[3]) / 4);
    const std::int64_t m = (l[1] + l[2]) / 2;
    sum = l[1] + l[2];
    count = 2;
    // The lower bound counts only while it is positive. For 20, 30, 36, 39 and tolerance 5, m is
    // 33 and the range 28 to 38, so both outer levels drop out and 66 / 2 = 33 remains.
    if (!(m - tol > 0 && l[0] < m - tol)) {
        sum += l[0];
        ++count;
    }
    if (l[3] <= m + tol) {
        sum += l[3];
        ++count;
    }
    return static_cast<unsigned int>(sum / count);
}

bool ZELK_ExtractBackgroundByEdgeAreaEngine::execute()
{
    if (lines_ >= height_)
        return false;
    const unsigned char* line = input_buffer()->get(nullptr);
    // An input that ends early stops the run here, before any level is written.
    if (line == nullptr)
        return false;
    count_line(line);
    if (!input_buffer()->release())
        return false;
    if (++lines_ == height_) {
        const unsigned int levels[4] = {band_level(TOP), band_level(RIGHT), band_level(BOTTOM),
                                        band_level(LEFT)};
        *level_ = combine(levels, option_);
    }
    return true;
}

}  // namespace zelk
