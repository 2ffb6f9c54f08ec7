/*
 * Turns a stream of runs into numbered components in two stages. The first execute() reads the
 * whole image, stores each line's runs with provisional labels and links labels that touch through
 * parent_, then rewrites parent_ so that a provisional label leads straight to its final number.
 * Each successful call, the first included, writes one stored line through that table. No line can
 * be written earlier, because a later line may still join two labels. initiate() has to succeed
 * first, since it creates the reader and sizes lines_.
 */
#include "zelk_labelingvyrlenengine.h"

#include <algorithm>

#include "zelk_dstbuffer.h"
#include "zelk_header.h"
#include "zelk_manager.h"
#include "zelk_openingchecks.h"
#include "zelk_report.h"
#include "zelk_vyrleline.h"
#include "zelk_vyrlerun.h"

namespace zelk {

namespace {

// The room the labels met by one run start with: the most runs a line can hold, within reason.
constexpr std::uint32_t MET_RESERVE_LIMIT = 1u << 16;

bool holds_error(ZELK_Manager* manager)
{
    return (manager->status().code() & ZELK_Status::ERROR) != 0;
}

}  // namespace

ZELK_LabelingVYRLENEngine::ZELK_LabelingVYRLENEngine(ZELK_Manager* manager)
    : ZELK_ProcessEngine(manager), lines_(manager), parent_(manager), met_(manager), out_(manager)
{
}

bool ZELK_LabelingVYRLENEngine::initiate(const ZELK_Header* header, ZELK_SrcBuffer* src,
                                         ZELK_DstBuffer* dst, unsigned int* count)
{
    static constexpr ZELK_ReportSite unsupported{"ZELK_LabelingVYRLENEngine::initiate()",
                                                 "zelk_labelingvyrlenengine", 151};
    if (!check_version(manager(),
                       {"ZELK_LabelingVYRLENEngine::initiate()", "zelk_labelingvyrlenengine", 137}))
        return false;
    if (!ZELK_ProcessEngine::initiate(header, src, dst))
        return false;
    std::uint32_t block = 0;
    if (header->bits_per_sample != 1 || header->channels != 1 ||
        header->data_type() != ZELK_DataType::u_integer ||
        header->encode_type() != ZELK_EncodeType_vy_rle::instance() ||
        !header->palette.is_empty() || !vyrlen_line_bytes_checked(header->width, block)) {
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED, unsupported);
        return false;
    }
    count_ = count;
    width_ = header->width;
    height_ = header->height;
    line_ = create_vyrle_line(manager(), src, header);
    // Separate runs need a gap between them, so a line of width 10 holds at most 5 and the reserve
    // asks for room for 6.
    if (line_ == nullptr || !lines_.resize(height_) ||
        !met_.reserve(std::min((width_ >> 1) + 1, MET_RESERVE_LIMIT)))
        return false;
    ZELK_Header& out = output_header();
    out.bits_per_sample = 32;
    out.channels = 1;
    return out.encode_type(ZELK_EncodeType_vy_rlen::instance()) &&
           out.color_type(ZELK_ColorType_none::instance()) &&
           out.data_type(ZELK_DataType::u_integer) && dst->block_bytes(block);
}

bool ZELK_LabelingVYRLENEngine::terminate()
{
    // The reader's result is kept rather than returned at once, so that a failure here still lets
    // the base teardown run.
    const bool line_ended = line_ == nullptr || line_->destroy();
    line_ = nullptr;
    lines_.clear();
    const bool ended = ZELK_ProcessEngine::terminate();
    return line_ended && ended;
}

bool ZELK_LabelingVYRLENEngine::label_run(const RunVector* previous, std::uint32_t& cursor,
                                          std::uint32_t start, std::uint32_t end,
                                          unsigned int& label)
{
    const auto next = static_cast<unsigned int>(parent_.size());
    unsigned int smallest = next;
    if (!met_.clear())
        return false;
    const std::uint32_t count = previous != nullptr ? previous->size() : 0;
    // 64 bits: end + 1 and p.end + 1 never wrap.
    while (cursor < count) {
        const ZELK_VYRLENRun<unsigned int>& p = previous->runs()[cursor];
        if (std::uint64_t{p.start} > std::uint64_t{end} + 1)
            break;
        if (std::uint64_t{p.end} + 1 >= start) {
            unsigned int b = p.label;
            if (!met_.push_back(b))
                return false;
            // Every label on the way is noted as well, so the loop at the end can shorten the
            // whole chain.
            while (parent_[b] < b) {
                b = parent_[b];
                if (!met_.push_back(b))
                    return false;
            }
            smallest = std::min(smallest, b);
        }
        // A previous run that reaches past end may touch the next run of this line too, so the
        // cursor stays on it: under a run 0..6, both 0..0 and 2..2 must see it.
        if (p.end > end)
            break;
        ++cursor;
    }
    if (smallest == next) {
        label = next;
        return parent_.push_back(next);
    }
    for (std::uint32_t i = 0; i < met_.size(); ++i)
        parent_[met_[i]] = smallest;
    label = smallest;
    return true;
}

bool ZELK_LabelingVYRLENEngine::label_line(std::uint32_t y)
{
    // A line the input no longer delivers is empty; a failure of the reader ends the pass.
    if (!line_->get_next_line() && holds_error(manager()))
        return false;
    RunVector* runs = create_vyrlen_run_vector(manager());
    if (runs == nullptr)
        return false;
    // Stored before any run is read, so an early return leaves the vector with lines_, which
    // terminate() clears.
    lines_[y].reset(runs);
    const RunVector* previous = y > 0 ? lines_[y - 1].get() : nullptr;
    std::uint32_t cursor = 0;
    ZELK_VYRLERun run;
    while (line_->line().get_next_run(run)) {
        // Checked before label_run(), whose overlap tests count on start <= end. With width 10 the
        // last valid end is 9.
        if (run.start > run.end || run.end >= width_) {
            report(manager(), ZELK_Status::ERROR_DATA,
                   {"ZELK_LabelingVYRLENEngine::execute()", "zelk_labelingvyrlenengine", 214});
            return false;
        }
        unsigned int label = 0;
        if (!label_run(previous, cursor, run.start, run.end, label) ||
            !runs->add_run(label, run.start, run.end))
            return false;
    }
    return true;
}

void ZELK_LabelingVYRLENEngine::renumber()
{
    const auto largest = static_cast<unsigned int>(parent_.size() - 1);
    for (unsigned int n = largest; n >= 1; --n) {
        unsigned int b = n;
        while (parent_[b] < b)
            b = parent_[b];
        parent_[n] = b;
    }
    // Roots in ascending order are the components in the raster order of their first run.
    unsigned int k = 0;
    // Going upwards, a root's entry already holds its final number when a label above it looks
    // there. Flattened parents 1, 1, 3, 3 for labels 1 to 4 become 1, 1, 2, 2.
    for (unsigned int n = 1; n <= largest; ++n)
        parent_[n] = parent_[n] == n ? ++k : parent_[parent_[n]];
    if (count_ != nullptr)
        *count_ = k;
}

bool ZELK_LabelingVYRLENEngine::label_image()
{
    // Entry 0 is a filler, so the first new label, taken from the table's size, is 1.
    if (!parent_.clear() || !parent_.push_back(0))
        return false;
    for (std::uint32_t y = 0; y < height_; ++y)
        if (!label_line(y))
            return false;
    renumber();
    return true;
}

bool ZELK_LabelingVYRLENEngine::write_line(std::uint32_t y)
{
    if (!out_.clear())
        return false;
    const RunVector& runs = *lines_[y];
    for (std::uint32_t i = 0; i < runs.size(); ++i) {
        const ZELK_VYRLENRun<unsigned int>& run = runs.runs()[i];
        if (!out_.add_run(parent_[run.label], run.start, run.end))
            return false;
    }
    return out_.put_line(dst_buffer());
}

bool ZELK_LabelingVYRLENEngine::execute()
{
    if (lines_written_ >= height_)
        return false;
    if (lines_written_ == 0 && !label_image()) {
        // Marks every line as done, so a further call returns false instead of labeling again from
        // a reader that has moved on.
        lines_written_ = height_;
        return false;
    }
    const bool written = write_line(lines_written_);
    ++lines_written_;
    return written;
}

}  // namespace zelk
