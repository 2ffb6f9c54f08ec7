/*
 * Collects a box and a pixel count per label straight into the caller's list. initiate checks the
 * format, opens the line reader and resets the list; execute then reads one line per call and
 * hands its runs to add_run. The list is only pointed to, so it must outlive the last execute.
 */
#include "zelk_analyzelabelinfovyrlenengine.h"

#include <algorithm>

#include "zelk_header.h"
#include "zelk_manager.h"
#include "zelk_openingchecks.h"
#include "zelk_report.h"

namespace zelk {

namespace {
// The largest label whose record the list can hold: the list has label + 1 records.
constexpr std::uint32_t LABEL_LIMIT = ZELK_Vector<ZELK_LabelInfo>::MAX_RESERVE - 1;
}  // namespace

bool ZELK_AnalyzeLabelInfoVYRLENEngine::initiate(const ZELK_Header* header, ZELK_SrcBuffer* src,
                                                 ZELK_Vector<ZELK_LabelInfo>* infos)
{
    static constexpr const char* method = "ZELK_AnalyzeLabelInfoVYRLENEngine::initiate()";
    static constexpr const char* file = "zelk_analyzelabelinfovyrlenengine";
    if (!check_version(manager(), {method, file, 104}))
        return false;
    if (!ZELK_AnalyzeEngine::initiate(header, src))
        return false;
    if (header->bits_per_sample != 32 || header->channels != 1 ||
        header->data_type() != ZELK_DataType::u_integer ||
        header->encode_type() != ZELK_EncodeType_vy_rlen::instance() ||
        header->color_type() != ZELK_ColorType_none::instance() || !header->palette.is_empty()) {
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED, {method, file, 113});
        return false;
    }
    // Tested after the format, so an unsupported image with a null list reports ERROR_UNSUPPORTED.
    if (infos == nullptr) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT, {method, file, 119});
        return false;
    }
    width_ = header->width;
    height_ = header->height;
    infos_ = infos;
    line_ = create_vyrlen_line(manager(), src, header);
    // Old contents go, and entry 0 exists even when the image has no runs.
    return line_ != nullptr && infos_->clear() && infos_->push_back(ZELK_LabelInfo());
}

bool ZELK_AnalyzeLabelInfoVYRLENEngine::terminate()
{
    const bool line_ended = line_ == nullptr || line_->destroy();
    line_ = nullptr;
    const bool ended = ZELK_AnalyzeEngine::terminate();
    return line_ended && ended;
}

bool ZELK_AnalyzeLabelInfoVYRLENEngine::add_run(std::uint32_t y, unsigned int label,
                                                std::uint32_t start, std::uint32_t end)
{
    // Runs before the list is touched. With start <= end, testing end against width_ bounds both
    // columns, and the label limit keeps label + 1 within what the list can hold.
    if (start > end || end >= width_ || label > LABEL_LIMIT) {
        report(manager(), ZELK_Status::ERROR_DATA,
               {"ZELK_AnalyzeLabelInfoVYRLENEngine::execute()", "zelk_analyzelabelinfovyrlenengine",
                157});
        return false;
    }
    // With one record in the list, label 5 resizes it to 6, and labels 1 to 4 get cleared records.
    // The reference below is taken after this, since a resize may move the elements.
    if (infos_->size() <= label && !infos_->resize(std::size_t{label} + 1, ZELK_LabelInfo()))
        return false;
    ZELK_LabelInfo& info = (*infos_)[label];
    // A cleared record has minima of 0, which std::min would keep for good, so the first run sets
    // the box outright. Even a run at row 0, column 0 then differs from a cleared record by its
    // pixel count of 1.
    if (info == ZELK_LabelInfo())
        info.set_box(y, y, start, end);
    else
        info.set_box(std::min(info.y_min(), y), std::max(info.y_max(), y),
                     std::min(info.x_min(), start), std::max(info.x_max(), end));
    info.set_pixel_count(info.pixel_count() + (end - start + 1));
    return true;
}

bool ZELK_AnalyzeLabelInfoVYRLENEngine::execute()
{
    // Stops at the header's height or at the end of a shorter stream; records gathered so far stay
    // in the list.
    if (lines_done_ >= height_ || !line_->get_next_line())
        return false;
    unsigned int label = 0;
    std::uint32_t start = 0;
    std::uint32_t end = 0;
    while (line_->line().get_next_run(label, start, end))
        if (!add_run(lines_done_, label, start, end))
            return false;
    // Raised only after the runs are added, because it is also their y.
    ++lines_done_;
    return true;
}

}  // namespace zelk
