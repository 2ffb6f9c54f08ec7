// ZELK_Rotate90VYRLEEngine: right-angle rotation of a vy_rle image (1 bit, 1 channel; geometry in
// zelk_rotate90.h) without expanding it to pixels. The first step reads the whole input into a
// run buffer and builds an edge list with one edge vector per output line:
//     90:  every pixel x of a run of input line i adds position i to vector x; the vectors are
//          then mirrored with H - 1
//     180: the runs of input line i are appended to vector H - 1 - i, then mirrored with W - 1
//     270: every pixel x of a run of input line i adds position i to vector W - 1 - x
// Each step then writes one output line, its vector's runs and the end record. Runs are cut at
// the last column (the run buffer accepts an end equal to the width).
#pragma once

#include <cstdint>

#include "zelk_processengine.h"

namespace zelk {

class ZELK_EdgeList;
class ZELK_VYRLEBuffer;

class ZELK_Rotate90VYRLEEngine : public ZELK_ProcessEngine {
public:
    using ZELK_ProcessEngine::ZELK_ProcessEngine;

    bool terminate() override;
    bool execute() override;
    using ZELK_ProcessEngine::initiate;
    virtual bool initiate(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst,
                          int angle);

private:
    bool build_edges();
    bool write_line(std::uint32_t n);

    ZELK_VYRLEBuffer* runs_ = nullptr;
    ZELK_EdgeList* edges_ = nullptr;
    std::uint32_t in_width_ = 0;
    std::uint32_t in_height_ = 0;
    std::uint32_t out_height_ = 0;
    std::uint32_t written_ = 0;
    int angle_ = 0;
    bool built_ = false;
};

}  // namespace zelk
