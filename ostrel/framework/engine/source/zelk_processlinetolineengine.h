// ZELK_ProcessLineToLineEngine: a process engine that makes one output line from one input line
// per step. Input must be raw; the source reads one input line per block. Engine families
// implement process_line and set the destination's block size in their typed initiate.
//
// Where the destination has room for several output lines in one piece (a memory sink that
// lends its whole destination, a reader of whole planes), one step makes them all, process_line
// line after line, with the input lines taken together when they are at hand in one piece (a
// memory source) and one by one otherwise (each get may run the writer before, as in single
// steps). A line that fails ends the step as it would end a single one: the lines before it
// committed, its own discarded.
#pragma once

#include <cstdint>

#include "zelk_processengine.h"

namespace zelk {

class ZELK_ProcessLineToLineEngine : public ZELK_ProcessEngine {
public:
    using ZELK_ProcessEngine::ZELK_ProcessEngine;

    // One output line per call; false once the output height is reached.
    bool execute() override;
    using ZELK_ProcessEngine::initiate;
    bool initiate(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst) override;
    virtual bool process_line(const unsigned char* src_line, unsigned char* dst_line) = 0;

    std::uint32_t line_count() const { return lines_; }

private:
    bool execute_run(std::uint32_t lines);

    std::uint32_t lines_ = 0;
};

}  // namespace zelk
