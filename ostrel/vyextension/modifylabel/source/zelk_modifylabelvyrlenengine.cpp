/*
 * Rewrites a labelled run-length image line by line through a lookup table. initiate checks the
 * header and the list, copies the list, allocates the table and lets the derived class fill it,
 * then creates the line reader. Each execute call passes one line through the table into out_ and
 * on to the destination buffer. terminate gives back the table and the reader.
 */
#include "zelk_modifylabelvyrlenengine.h"

#include "zelk_bytecount.h"
#include "zelk_header.h"
#include "zelk_memory.h"
#include "zelk_openingchecks.h"
#include "zelk_report.h"
#include "zelk_srcbuffer.h"

namespace zelk {

ZELK_ModifyLabelVYRLENEngine::ZELK_ModifyLabelVYRLENEngine(ZELK_Manager* manager)
    : ZELK_ProcessEngine(manager), labels_(manager), out_(manager)
{
}

bool ZELK_ModifyLabelVYRLENEngine::initiate(const ZELK_Header* header, ZELK_SrcBuffer* src,
                                            ZELK_DstBuffer* dst,
                                            const ZELK_Vector<unsigned int>* labels,
                                            unsigned int max_label, bool renumber)
{
    static constexpr const char* method = "ZELK_ModifyLabelVYRLENEngine::initiate()";
    static constexpr const char* file = "zelk_modifylabelvyrlenengine";
    if (!check_version(manager(), {method, file, 91}))
        return false;
    if (!ZELK_ProcessEngine::initiate(header, src, dst))
        return false;
    if (header->encode_type() != ZELK_EncodeType_vy_rlen::instance() ||
        header->data_type() != ZELK_DataType::u_integer || header->bits_per_sample != 32 ||
        header->channels != 1 || header->color_type() != ZELK_ColorType_none::instance() ||
        !header->palette.is_empty()) {
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED, {method, file, 100});
        return false;
    }
    // The table of max_label + 1 entries must fit in 32 bits.
    const bool table_fits = fits_32((std::uint64_t{max_label} + 1) * sizeof(unsigned int));
    // The limit also keeps max_label + 1 from wrapping to 0 in the allocation below. For
    // 0x3FFFFFFF the table would need 2^30 x 4 = 2^32 bytes, one more than 32 bits can hold, so it
    // is refused.
    if (labels == nullptr || labels->empty() || max_label == 0 || !table_fits) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT, {method, file, 106});
        return false;
    }
    // All labels are tested before the table exists, because the build methods use them directly
    // as indexes.
    for (std::uint32_t i = 0; i < labels->size(); ++i) {
        if ((*labels)[i] > max_label) {
            report(manager(), ZELK_Status::ERROR_ARGUMENT, {method, file, 112});
            return false;
        }
    }
    labels_ = *labels;  // a failed copy is reported and leaves labels_ as it was
    // The list is not empty here, so a copy that failed into a still empty labels_ shows up as a
    // different size.
    if (labels_.size() != labels->size())
        return false;
    max_label_ = max_label;
    height_ = header->height;
    table_ = new_array<unsigned int>(manager(), max_label + 1);
    if (table_ == nullptr)
        return false;
    // The build methods read labels_ and write table_, so both must be in place by now.
    if (renumber)
        build_renumber_table();
    else
        build_keep_table();
    line_ = create_vyrlen_line(manager(), src, header);
    if (line_ == nullptr)
        return false;
    // Both buffers are set to the source's current block size, and both calls are made even if the
    // first one fails.
    const std::uint32_t block = src->block_bytes();
    const bool src_set = src->block_bytes(block);
    const bool dst_set = dst->block_bytes(block);
    return src_set && dst_set;
}

bool ZELK_ModifyLabelVYRLENEngine::terminate()
{
    delete_array(manager(), table_);
    table_ = nullptr;
    // A reader that was not created counts as ended. The result is held back so that the base
    // teardown runs even when destroy fails.
    const bool line_ended = line_ == nullptr || line_->destroy();
    line_ = nullptr;
    const bool ended = ZELK_ProcessEngine::terminate();
    return line_ended && ended;
}

bool ZELK_ModifyLabelVYRLENEngine::execute()
{
    // Counts calls, not successes: with height 3 the calls 1 to 3 go on and the fourth returns
    // false.
    if (++lines_done_ > height_)
        return false;
    return rewrite_vyrlen_line(
        *line_, out_, dst_buffer(), [this](const ZELK_VYRLENRun<unsigned int>& run) {
            // The image may hold labels above the maximum, so the bound is tested before the table
            // is read: with maximum 9, label 10 gives 0. A dropped run returns true, as a
            // successful add does, so false comes only from add_run.
            const unsigned int v = run.label <= max_label_ ? table_[run.label] : 0;
            return v == 0 || out_.add_run(v, run.start, run.end);
        });
}

}  // namespace zelk
