// ZELK_ExpansionByWeightPatternFilterEngine: the directional gap bridge of the edge
// binarisation. For every window position (centre line c, column x) the input samples under
// the pattern's 1-cells are summed (0 outside the image); when the sum reaches threshold x 255
// (compared in double) every expansion 1-cell of the window that lies inside the image is
// painted 255 in the output. Tests read the input only, so painted pixels never feed later
// tests: the output is the input with the painted pixels set to 255.
//
// Two rings: the input ring (zero fill, the pattern's window) that the tests read, and the
// output ring of kernel-height lines (RingBuf) that collects the paint. The output ring holds
// image lines c - anchor y .. c - anchor y + height - 1 of the window being tested, so image
// line t is final, and written, once the window centred on t + anchor y has been tested;
// every window whose centre lies on an image line or on one of the anchor-y lines below the
// image is tested once. One output line per step.
//
// The kernels are copied; pattern and expansion share one shape (the front end checks it).
// The edge binarisation uses 5 x 5 lines through the centre; any shape with its anchor inside
// works the same way. Input: 8 bits, 1 channel, u_integer, raw, no palette; output header =
// input header. Cost per pixel: one sum over the pattern's 1-cells (summed 256 columns at a
// time, zelk_weightpatternrows.h), and the paint only where the test fires.
#pragma once

#include <cstdint>

#include "zelk_kernel.h"
#include "zelk_object.h"
#include "zelk_processengine.h"

namespace zelk {

class ZELK_RingBufferConstantFill;

class ZELK_ExpansionByWeightPatternFilterEngine : public ZELK_ProcessEngine {
public:
    // count lines of length bytes in one block; rotate moves the first line to the end.
    class RingBuf : public ZELK_Object {
    public:
        using ZELK_Object::ZELK_Object;

        // Returns both blocks to the manager.
        bool terminate() override;
        // The line pointers and the storage; a ring of more than 32 bits of bytes is refused.
        virtual bool initiate(std::uint32_t count, std::uint32_t length);

        // The first line pointer moves to the end, the others move up.
        void rotate();
        // Copies length bytes of source into line i.
        void put(std::uint32_t i, const unsigned char* source);
        unsigned char* line(std::uint32_t i) const { return lines_[i]; }

    private:
        std::uint32_t length_ = 0;
        std::uint32_t count_ = 0;
        unsigned char** lines_ = nullptr;
        unsigned char* storage_ = nullptr;
    };

    explicit ZELK_ExpansionByWeightPatternFilterEngine(ZELK_Manager* manager)
        : ZELK_ProcessEngine(manager), pattern_(manager), expansion_(manager)
    {
    }

    // Ends both rings and the cell tables, then the process-engine terminate.
    bool terminate() override;
    bool execute() override;
    using ZELK_ProcessEngine::initiate;
    // weights is accepted and not used: the test sums plain sample values.
    virtual bool initiate(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst,
                          unsigned int threshold, const ZELK_Kernel<unsigned int>* pattern,
                          const ZELK_Kernel<unsigned int>* expansion,
                          const ZELK_Kernel<double>* weights);

private:
    // A 1-cell of a kernel: its row and column.
    struct Cell {
        std::uint32_t row;
        std::uint32_t column;
    };

    // The 1-cells of kernel in memory order into a new table; count receives their number.
    Cell* one_cells(const ZELK_Kernel<unsigned int>& kernel, std::uint32_t& count);
    bool create_rings(const ZELK_Header* header);
    // The first step: the window's lines into the output ring, then the windows centred above
    // line anchor y, each followed by one advance.
    bool prime();
    // Rotates the output ring and copies the input ring's new bottom line into its last line.
    void shift_in();
    // Tests every column of the window now in the input ring; top = the image line of the
    // output ring's first line.
    void test_window(std::int64_t top);
    void paint(std::uint32_t x, std::int64_t top);
    // paint for a window whose cells all lie in the image.
    void paint_inside(std::uint32_t x);

    ZELK_RingBufferConstantFill* in_ring_ = nullptr;
    RingBuf* out_ring_ = nullptr;
    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
    std::uint32_t lines_written_ = 0;
    ZELK_Kernel<unsigned int> pattern_;
    ZELK_Kernel<unsigned int> expansion_;
    std::uint32_t threshold_ = 0;
    Cell* pattern_cells_ = nullptr;
    std::uint32_t pattern_count_ = 0;
    Cell* expansion_cells_ = nullptr;
    std::uint32_t expansion_count_ = 0;
    // Per pattern cell, where its samples start in the current window.
    const unsigned char** cell_rows_ = nullptr;
};

}  // namespace zelk
