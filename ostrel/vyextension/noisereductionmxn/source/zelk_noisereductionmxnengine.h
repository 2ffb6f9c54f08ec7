// ZELK_NoiseReductionMxNEngine: the engine of ZELK_NoiseReductionMxN, on the 8-bit view of a
// 1-bit image (each sample one packed byte, the first pixel in the most significant bit), one
// output line per step.
//
// A ring of N + 2 lines (ZELK_RingBufferConstantFill, white outside the image) holds, when line
// t is produced, image lines t - 1 .. t + N: ring line 0 above, lines 1..N inner, line N + 1
// below. D, the OR of the window's lines, is kept incrementally: as the window moves down a zero
// byte of D takes the new bottom line's byte and only the other bytes are recomputed. The erase
// step finds the maximal runs of D and clears, in the inner lines and in D, every run of at most
// M pixels that is white in the line above and the line below (zelk_shortruns.h: all runs of a
// line at once, with word operations); since the run is maximal in D, the columns beside it are
// white in every window line, so what it clears is a blob with a white frame. The first line also
// runs the windows whose upper inner lines lie above the image, and near the bottom the window's
// bottom index is the first line past the image.
//
// Cost per line: the D update (sixteen bytes per SSE2 step: the OR of the N + 2 lines, kept
// where D is set; the last bytes from a step that ends at the line's end, keeping the bytes
// already updated, and byte by byte only for lines shorter than sixteen bytes), the marks of the
// runs to clear made with a few dozen word operations per 64 pixels, and the marks cleared from up
// to N lines. Memory: the ring, D, and five words of work per 64 pixels of a line.
#pragma once

#include <cstdint>

#include "zelk_kernelattr.h"
#include "zelk_processengine.h"

namespace zelk {

class ZELK_RingBufferConstantFill;

class ZELK_NoiseReductionMxNEngine : public ZELK_ProcessEngine {
public:
    using ZELK_ProcessEngine::ZELK_ProcessEngine;

    bool execute() override;
    bool terminate() override;
    using ZELK_ProcessEngine::initiate;
    virtual bool initiate(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst,
                          unsigned int M, unsigned int N);

private:
    bool allocate_work();
    // D |= row, bytewise.
    void or_line(const unsigned char* row);
    // D as the OR of ring lines 0..k after the window moved down.
    void update_or_line(std::uint32_t k);
    // Clears the short runs of D that are white in ring lines 0 and k from lines 1..k-1 and D.
    void erase(std::uint32_t k);

    std::uint32_t m_ = 0;
    std::uint32_t n_ = 0;
    std::uint32_t line_bytes_ = 0;
    std::uint32_t height_ = 0;
    ZELK_KernelAttr window_;
    ZELK_RingBufferConstantFill* ring_ = nullptr;
    std::uint64_t* work_ = nullptr;
    unsigned char* or_line_ = nullptr;
    std::uint32_t lines_done_ = 0;
};

}  // namespace zelk
