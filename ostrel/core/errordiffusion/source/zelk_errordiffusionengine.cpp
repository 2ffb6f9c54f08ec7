/*
 * Sets up and releases what the kernel engines share. initiate_kernel refuses unfit input, copies
 * the weights and allocates the error lines; rotate_error_lines then moves them on after a line,
 * and terminate frees them, including those left by an initiate that failed halfway. lines_ holds
 * the pointers to delete, while rows_ points into the same arrays at pixel 0, so the two must
 * change together.
 */
#include "zelk_errordiffusionengine.h"

#include "zelk_bytecount.h"
#include "zelk_dstbuffer.h"
#include "zelk_header.h"
#include "zelk_memory.h"
#include "zelk_openingchecks.h"
#include "zelk_report.h"

namespace zelk {

bool ZELK_ErrorDiffusionEngine::terminate()
{
    for (std::uint32_t k = 0; k < MAX_LINES; ++k) {
        delete_array(manager(), lines_[k]);
        lines_[k] = nullptr;
        rows_[k] = nullptr;
    }
    return ZELK_ProcessLineToLineEngine::terminate();
}

bool ZELK_ErrorDiffusionEngine::initiate(const ZELK_Header* header, ZELK_SrcBuffer* src,
                                         ZELK_DstBuffer* dst)
{
    if (!ZELK_ProcessLineToLineEngine::initiate(header, src, dst))
        return false;
    const unsigned bits = header->bits_per_sample;
    if ((bits != 8 && bits != 16) || header->channels != 1 || !header->palette.is_empty() ||
        header->data_type() != ZELK_DataType::u_integer) {
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED,
               {"ZELK_ErrorDiffusionEngine::initiate()", "zelk_errordiffusionengine", 53});
        return false;
    }
    width_ = header->width;
    output_header().bits_per_sample = 1;
    return dst->block_bytes(output_line_bytes());
}

bool ZELK_ErrorDiffusionEngine::initiate_kernel(const ZELK_Header* header, ZELK_SrcBuffer* src,
                                                ZELK_DstBuffer* dst,
                                                const ZELK_Vector<unsigned char>* weights,
                                                std::uint16_t bits, const Shape& shape,
                                                const Sites& sites)
{
    if (!check_version(manager(), {sites.method, sites.file, sites.version_line}))
        return false;
    // Back to 256 on each call, so a kernel that divides by something else has to set its divisor
    // afterwards.
    divisor_ = 256;
    if (!ZELK_ErrorDiffusionEngine::initiate(header, src, dst))
        return false;
    // The member of the other sample type is refused like any other depth.
    if (header->bits_per_sample != bits) {
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED,
               {"ZELK_ErrorDiffusionEngine::initiate()", "zelk_errordiffusionengine", 53});
        return false;
    }
    if (weights == nullptr || weights->size() < shape.weights) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT,
               {sites.method, sites.file, sites.count_line});
        return false;
    }
    std::uint32_t sum = 0;
    for (std::uint32_t i = 0; i < shape.weights; ++i) {
        if (!weights_.push_back((*weights)[i]))
            return false;
        sum += (*weights)[i];
    }
    // At divisor 256 a sum of 256 hands the whole error on; a larger one would hand on more than
    // there is, and pending errors could grow from pixel to pixel.
    if (sum > 256) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT, {sites.method, sites.file, sites.sum_line});
        return false;
    }
    // Lines of a width whose ints leave 32 bits cannot be held.
    const std::uint64_t ints = std::uint64_t{width_} + 2 * shape.margin;
    // Added in 64 bits so that the excess shows: width 4294967295 with margin 1 gives 4294967297,
    // which 32 bits would wrap to 1.
    if (!fits_32(ints)) {
        report(manager(), ZELK_Status::ERROR_MEMORY,
               {"ZELK_ManagerImpl::allocate()", "zelk_managerimpl", 62});
        return false;
    }
    line_ints_ = static_cast<std::uint32_t>(ints);
    margin_ = shape.margin;
    line_count_ = shape.lines;
    for (std::uint32_t k = 0; k < line_count_; ++k) {
        lines_[k] = new_array<std::int32_t>(manager(), line_ints_);
        if (lines_[k] == nullptr)
            return false;
        // With margin 2 and width 10 the array has 14 ints and this points at the third, so
        // columns -2 to 11 can be indexed without an edge test.
        rows_[k] = lines_[k] + margin_;
    }
    return true;
}

// Only pointers move: arrays A, B, C become B, C, A, so the errors gathered for the next line are
// now at index 0.
void ZELK_ErrorDiffusionEngine::rotate_error_lines()
{
    std::int32_t* done = lines_[0];
    for (std::uint32_t k = 0; k + 1 < line_count_; ++k) {
        lines_[k] = lines_[k + 1];
        rows_[k] = rows_[k + 1];
    }
    lines_[line_count_ - 1] = done;
    rows_[line_count_ - 1] = done + margin_;
}

}  // namespace zelk
