/*
 * Slides a window down the image and paints the expansion's cells at each hit, using two rings of
 * lines that move in step. The input ring keeps the samples as read, while the output ring holds
 * copies that receive the paint, so painted pixels do not count in later tests. initiate() copies
 * the kernels, lists their cells and creates the rings. Each execute() then moves the window one
 * line, tests it and writes the output ring's top line, which later windows no longer reach.
 */
#include "zelk_expantionbyweightpatternfilterengine.h"

#include <cstring>

#include "zelk_bytecount.h"
#include "zelk_checkinput.h"
#include "zelk_dstbuffer.h"
#include "zelk_header.h"
#include "zelk_memory.h"
#include "zelk_openingchecks.h"
#include "zelk_report.h"
#include "zelk_ringbuffer.h"
#include "zelk_weightpatternrows.h"

namespace zelk {

namespace {

// The interface version the document-analysis engines declare.
constexpr std::uint32_t ANALYSIS_VERSION = 0x01040000u;

constexpr const char* FILE_NAME = "zelk_expantionbyweightpatternfilterengine";

// A kernel the engine can work with: present, a valid window, coefficients.
bool is_usable(const ZELK_Kernel<unsigned int>* kernel)
{
    return kernel != nullptr && kernel->is_valid() && kernel->data() != nullptr;
}

bool same_shape(const ZELK_KernelAttr& a, const ZELK_KernelAttr& b)
{
    return a.width == b.width && a.height == b.height && a.anchor_x == b.anchor_x &&
           a.anchor_y == b.anchor_y;
}

}  // namespace

// The output ring.

bool ZELK_ExpansionByWeightPatternFilterEngine::RingBuf::initiate(std::uint32_t count,
                                                                  std::uint32_t length)
{
    const char* method = "RingBuf::initiate()";
    lines_ = new_array<unsigned char*>(manager(), count);
    if (lines_ == nullptr) {
        report(manager(), ZELK_Status::ERROR_MEMORY, {method, FILE_NAME, 273});
        return false;
    }
    // The product is taken in 64 bits: 5 lines of 1,000,000,000 bytes need 5,000,000,000, more
    // than 32 bits hold. storage_ then stays null and the size is reported as a memory failure.
    const std::uint64_t bytes = std::uint64_t{count} * length;
    if (fits_32(bytes))
        storage_ = new_array<unsigned char>(manager(), static_cast<std::uint32_t>(bytes));
    if (storage_ == nullptr) {
        report(manager(), ZELK_Status::ERROR_MEMORY, {method, FILE_NAME, 281});
        return false;
    }
    length_ = length;
    count_ = count;
    for (std::uint32_t i = 0; i < count; ++i)
        lines_[i] = storage_ + std::size_t{length} * i;
    return true;
}

bool ZELK_ExpansionByWeightPatternFilterEngine::RingBuf::terminate()
{
    delete_array(manager(), lines_);
    delete_array(manager(), storage_);
    lines_ = nullptr;
    storage_ = nullptr;
    return true;
}

void ZELK_ExpansionByWeightPatternFilterEngine::RingBuf::rotate()
{
    if (count_ == 0)
        return;
    // Only pointers move: lines A, B, C become B, C, A. The last line keeps its old content until
    // put() overwrites it.
    unsigned char* first = lines_[0];
    for (std::uint32_t i = 1; i < count_; ++i)
        lines_[i - 1] = lines_[i];
    lines_[count_ - 1] = first;
}

void ZELK_ExpansionByWeightPatternFilterEngine::RingBuf::put(std::uint32_t i,
                                                             const unsigned char* source)
{
    std::memcpy(lines_[i], source, length_);
}

// The engine.

bool ZELK_ExpansionByWeightPatternFilterEngine::initiate(const ZELK_Header* header,
                                                         ZELK_SrcBuffer* src, ZELK_DstBuffer* dst,
                                                         unsigned int threshold,
                                                         const ZELK_Kernel<unsigned int>* pattern,
                                                         const ZELK_Kernel<unsigned int>* expansion,
                                                         const ZELK_Kernel<double>* /*weights*/)
{
    const char* method = "ZELK_ExpansionByWeightPatternFilterEngine::initiate()";
    if (!check_version(manager(), {method, FILE_NAME, 120}, ANALYSIS_VERSION))
        return false;
    if (!ZELK_ProcessEngine::initiate(header, src, dst))
        return false;
    if (!check_8bit_raw_input(header)) {
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED, {method, FILE_NAME, 129});
        return false;
    }
    // The expansion is painted over the pattern's window, so it must have the same shape.
    if (!is_usable(pattern) || !is_usable(expansion) || !same_shape(*pattern, *expansion)) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT, {method, FILE_NAME, 134});
        return false;
    }
    width_ = header->width;
    height_ = header->height;
    threshold_ = threshold;
    // From here on the engine works with its own copies; a copy that tests false ends the set-up.
    if (!(pattern_ = *pattern) || !(expansion_ = *expansion))
        return false;
    pattern_cells_ = one_cells(pattern_, pattern_count_);
    expansion_cells_ = one_cells(expansion_, expansion_count_);
    if (pattern_cells_ == nullptr || expansion_cells_ == nullptr)
        return false;
    cell_rows_ = new_array<const unsigned char*>(manager(), pattern_count_);
    return cell_rows_ != nullptr && create_rings(header) && dst->block_bytes(width_);
}

ZELK_ExpansionByWeightPatternFilterEngine::Cell*
ZELK_ExpansionByWeightPatternFilterEngine::one_cells(const ZELK_Kernel<unsigned int>& kernel,
                                                     std::uint32_t& count)
{
    // The kernel holds width x height coefficients, so their number fits in memory.
    const std::size_t cells = std::size_t{kernel.width} * kernel.height;
    count = 0;
    // A first pass counts the cells so that the table gets its exact size. Only a coefficient of
    // exactly 1 selects a cell; 2 or 255 is skipped like 0.
    for (std::size_t i = 0; i < cells; ++i)
        count += kernel.data()[i] == 1u ? 1u : 0u;
    Cell* table = new_array<Cell>(manager(), count);
    if (table == nullptr)
        return nullptr;
    std::uint32_t n = 0;
    // The index runs row by row: in a kernel 5 wide, i = 7 is row 1, column 2.
    for (std::size_t i = 0; i < cells; ++i) {
        if (kernel.data()[i] == 1u)
            table[n++] = Cell{static_cast<std::uint32_t>(i / kernel.width),
                              static_cast<std::uint32_t>(i % kernel.width)};
    }
    return table;
}

bool ZELK_ExpansionByWeightPatternFilterEngine::create_rings(const ZELK_Header* header)
{
    out_ring_ = create_initiated<RingBuf>(manager(), pattern_.height, width_);
    if (out_ring_ == nullptr)
        return false;
    // Samples outside the image read as 0, so they add nothing to a window's sum.
    ZELK_Vector<unsigned int> zero(manager());
    if (!zero.push_back(0u))
        return false;
    in_ring_ =
        ZELK_RingBufferConstantFill::create(manager(), input_buffer(), header, &pattern_, &zero);
    return in_ring_ != nullptr;
}

bool ZELK_ExpansionByWeightPatternFilterEngine::terminate()
{
    // The null tests cover an initiate() that stopped before the rings existed.
    if (in_ring_ != nullptr)
        in_ring_->destroy();
    if (out_ring_ != nullptr)
        out_ring_->destroy();
    in_ring_ = nullptr;
    out_ring_ = nullptr;
    delete_array(manager(), pattern_cells_);
    delete_array(manager(), expansion_cells_);
    delete_array(manager(), cell_rows_);
    pattern_cells_ = nullptr;
    expansion_cells_ = nullptr;
    cell_rows_ = nullptr;
    return ZELK_ProcessEngine::terminate();
}

void ZELK_ExpansionByWeightPatternFilterEngine::shift_in()
{
    const std::uint32_t last = pattern_.height - 1;
    out_ring_->rotate();
    out_ring_->put(last, in_ring_->rows()[last] + in_ring_->left_margin_bytes());
}

bool ZELK_ExpansionByWeightPatternFilterEngine::prime()
{
    unsigned char* const* rows = in_ring_->rows();
    for (std::uint32_t j = 0; j < pattern_.height; ++j)
        out_ring_->put(j, rows[j] + in_ring_->left_margin_bytes());
    // Windows that start above the image can still paint into its first lines, so they are tested
    // before anything is written. With anchor_y = 2 the loop tests tops -2 and -1, advancing after
    // each, and execute() then tests top 0.
    const std::int64_t above = pattern_.anchor_y;
    for (std::int64_t c = 0; c < above; ++c) {
        test_window(c - above);
        if (!in_ring_->next_line())
            return false;
        shift_in();
    }
    return true;
}

void ZELK_ExpansionByWeightPatternFilterEngine::test_window(std::int64_t top)
{
    unsigned char* const* rows = in_ring_->rows();
    // Each pointer is offset by its cell's column, so index x reaches that cell's sample for the
    // window anchored at image column x. The left margin is deliberately not skipped here, unlike
    // in shift_in().
    for (std::uint32_t k = 0; k < pattern_count_; ++k)
        cell_rows_[k] = rows[pattern_cells_[k].row] + pattern_cells_[k].column;
    // The threshold counts full samples: 3 becomes a sum of 765. In double a large threshold does
    // not wrap as it would in 32 bits.
    const double goal = static_cast<double>(threshold_) * 255.0;
    // Where every cell of the window lies in the image, a hit paints without the bounds.
    const bool lines_inside = top >= 0 && top + expansion_.height <= height_;
    // With width_ = 10 and an expansion 5 wide anchored at 2, x from 2 to 7 can take the short
    // path; x = 8 would reach column 10 and goes to paint().
    const std::uint32_t left = expansion_.anchor_x;
    const std::uint32_t right = expansion_.width - 1 - expansion_.anchor_x;
    window_hits(cell_rows_, pattern_count_, width_, goal, [&](std::uint32_t x) {
        if (lines_inside && x >= left && std::uint64_t{x} + right < width_)
            paint_inside(x);
        else
            paint(x, top);
    });
}

void ZELK_ExpansionByWeightPatternFilterEngine::paint_inside(std::uint32_t x)
{
    // Needs x >= anchor_x, or this unsigned subtraction wraps; test_window() checks that before
    // calling.
    const std::uint32_t first = x - expansion_.anchor_x;
    for (std::uint32_t k = 0; k < expansion_count_; ++k) {
        const Cell& cell = expansion_cells_[k];
        out_ring_->line(cell.row)[first + cell.column] = 255;
    }
}

void ZELK_ExpansionByWeightPatternFilterEngine::paint(std::uint32_t x, std::int64_t top)
{
    for (std::uint32_t k = 0; k < expansion_count_; ++k) {
        const Cell& cell = expansion_cells_[k];
        // Signed arithmetic lets cells outside the image come out negative and be skipped: x = 0,
        // cell column 0 and anchor 2 give -2. The pattern's anchor serves here because initiate()
        // demands equal shapes.
        const std::int64_t column = std::int64_t{x} + cell.column - pattern_.anchor_x;
        const std::int64_t line = top + cell.row;
        if (column >= 0 && column < width_ && line >= 0 && line < height_)
            out_ring_->line(cell.row)[column] = 255;
    }
}

bool ZELK_ExpansionByWeightPatternFilterEngine::execute()
{
    if (lines_written_ >= height_ || !in_ring_->next_line())
        return false;
    if (lines_written_ == 0) {
        if (!prime())
            return false;
    } else {
        shift_in();
    }
    test_window(lines_written_);
    unsigned char* out = dst_buffer()->get();
    if (out == nullptr)
        return false;
    std::memcpy(out, out_ring_->line(0), width_);
    if (!dst_buffer()->release(width_))
        return false;
    ++lines_written_;
    return true;
}

}  // namespace zelk
