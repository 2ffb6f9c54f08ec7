// ZELK_OpPixelsEngine: the common base of the pixel operator engines, which combine an operand
// image (and, for the masked overwrite, a mask) into a base image. Inputs are, in this order,
// 0 base, 1 operand, 2 mask; the output has the base's header.
//
// Every step makes one output line: the next base line is copied into the output block and,
// on the lines the operand covers, the derived engine combines the operand line into it
// (combine_line). An engine that can write a covered line from the base line itself
// (combines_from_base) reads that base line in place instead and writes the whole output line
// (combine_from), so the line is not copied first and then overwritten; the base and operand
// lines are taken in the same order and the output is the same. The front ends have cut the operand
// and the mask so that they lie wholly inside the base from (x, y) with x, y >= 0, so every operand
// line is read once, in order.
//
// Where the lines of a step's kind (above, on or below the operand) are already at hand in one
// piece in every input and the output has room for them in one piece (memory sources, a sink
// that lends its whole destination), one step makes all of them: the same lines in the same
// order, with one get and release per buffer instead of one per line. Covered lines take such
// runs only in engines that write them from the base line (combine_lines).
//
// Inputs 0 and 1 must agree in colour type, bits, channels and data type, be raw and have no
// palette (their sizes may differ); a mask must be raw u_integer of the operand's bits,
// channels, width and height.
#pragma once

#include <cstdint>

#include "zelk_multiinputprocessengine.h"

namespace zelk {

class ZELK_OpPixelsEngine : public ZELK_MultiInputProcessEngine {
public:
    using ZELK_MultiInputProcessEngine::ZELK_MultiInputProcessEngine;

    using ZELK_MultiInputProcessEngine::initiate;
    bool initiate(const ZELK_Vector<const ZELK_Header*>& headers,
                  const ZELK_Vector<ZELK_SrcBuffer*>& srcs, ZELK_DstBuffer* dst) override;

    bool execute() override;

    // Whether the inputs agree as described above.
    static bool accepts(const ZELK_Vector<const ZELK_Header*>& headers);

protected:
    // Records the rows the operand covers: first line y, last line min(base height, y + operand
    // height) - 1.
    void set_lines(std::uint32_t y);
    // Combines the next operand line (and mask line) into out, which holds the base line.
    virtual bool combine_line(unsigned char* out) = 0;
    // Whether combine_from serves the covered lines.
    virtual bool combines_from_base() const { return false; }
    // Writes the whole output line out: the base line where the operand does not lie, the
    // combination of base and the next operand line where it does.
    virtual bool combine_from(const unsigned char* base, unsigned char* out);
    // Writes `lines` output lines from out on (line_bytes() apart) from as many base lines
    // (as far apart) and operand lines (one operand line apart), without reading a buffer,
    // line after line (engines whose combines_from_base() is true).
    virtual void combine_lines(const unsigned char* base, const unsigned char* operand,
                               unsigned char* out, std::uint32_t lines)
    {
        (void)base, (void)operand, (void)out, (void)lines;
    }

    std::uint32_t line_bytes() const { return line_bytes_; }
    std::uint32_t operand_line_bytes() const { return operand_line_bytes_; }

private:
    bool covered(std::uint32_t line) const
    {
        return covers_ && line >= first_line_ && line <= last_line_;
    }
    // The lines from the next one that one step can make at once (below 2: one line alone).
    std::uint32_t run_lines();
    bool execute_run(std::uint32_t lines);

    std::uint32_t line_bytes_ = 0;
    std::uint32_t operand_line_bytes_ = 0;
    bool from_base_ = false;
    std::uint32_t line_counter_ = 0;
    std::uint32_t first_line_ = 0;
    std::uint32_t last_line_ = 0;
    bool covers_ = false;
};

}  // namespace zelk
