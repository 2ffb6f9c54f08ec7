// ZELK_Rotate90_1Engine: right-angle rotation of a raw 1-bit single-channel image (geometry in
// zelk_rotate90.h). The input is read in strips of strip lines (the last one shorter, read with
// its exact size); each strip is rotated by the block rotator of the angle into its place in the
// output, which is one block holding the whole image, cleared before the first strip:
//     90:  the first strip at the right end of the output lines, each further one strip / 8
//          bytes to the left, at the bit offset H mod 8; the short last strip at byte 0
//     180: the first strip at the bottom, each further one strip lines higher
//     270: the first strip at byte 0, each further one strip / 8 bytes to the right
#pragma once

#include <cstdint>

#include "zelk_processengine.h"
#include "zelk_rotate90block.h"

namespace zelk {

class ZELK_Rotate90_1Engine : public ZELK_ProcessEngine {
public:
    using ZELK_ProcessEngine::ZELK_ProcessEngine;

    bool terminate() override;
    bool execute() override;
    using ZELK_ProcessEngine::initiate;
    virtual bool initiate(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst,
                          int angle, std::uint32_t strip);

private:
    // Rotates the window of lines input lines, from input line first_line on, into its place.
    void place(const unsigned char* window, std::uint32_t lines, unsigned char* out,
               std::uint32_t first_line) const;

    int angle_ = 0;
    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
    std::uint32_t strip_ = 0;
    std::uint32_t in_line_bytes_ = 0;
    std::uint32_t out_line_bytes_ = 0;
    std::uint32_t out_bytes_ = 0;
    bool done_ = false;
    Rotate90Block<unsigned char>* rotator_ = nullptr;
};

}  // namespace zelk
