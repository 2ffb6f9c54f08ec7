// ZELK_LabelingVYRLENEngine: 8-connected component labeling of a vy_rle image into a vy_rlen
// image, every run carrying the number of its component; components are numbered 1..n in the
// raster order of their first run (top line first, then by start column).
//
// One pass at the first step reads the whole image line by line and keeps every line's runs
// with a provisional label. A run of line y touches a run of line y - 1 when their column
// ranges overlap or meet diagonally (previous start <= end + 1 and previous end + 1 >= start);
// a run that touches nothing takes a new label, otherwise the smallest root among the labels it
// touches, and every root it met (with the labels on the way to it) is pointed at that root.
// Parents never point upwards, so every chain ends at the smallest provisional label of its
// component, which is the label of its first run. The renumbering then flattens every chain
// and numbers the roots in ascending order. Later steps write one stored line each, with the
// final numbers, as vy_rlen records.
//
// Input: 1 bit, 1 channel, u_integer, vy_rle, no palette. Runs must lie inside the image
// (start <= end < width); a line the input no longer delivers counts as empty. Output: the same
// size, 32 bits, 1 channel, vy_rlen, colour type none, u_integer. Cost: every run of the image
// is held once (12 bytes) plus a run vector per line; the parent table holds one entry per run
// that starts a label.
#pragma once

#include <cstdint>

#include "zelk_autodestroyptr.h"
#include "zelk_processengine.h"
#include "zelk_vector.h"
#include "zelk_vyrlenrunvector.h"

namespace zelk {

class ZELK_VYRLELine;

class ZELK_LabelingVYRLENEngine : public ZELK_ProcessEngine {
public:
    explicit ZELK_LabelingVYRLENEngine(ZELK_Manager* manager);

    bool execute() override;
    // Ends the line reader and the line store, then the base teardown.
    bool terminate() override;
    using ZELK_ProcessEngine::initiate;
    // count receives the number of labels once the pass is done (may be null).
    virtual bool initiate(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst,
                          unsigned int* count);

private:
    using RunVector = ZELK_VYRLENRunVector<unsigned int>;

    bool label_image();
    bool label_line(std::uint32_t y);
    // The provisional label of run (start, end) of line y, touching the runs of previous from
    // cursor on.
    bool label_run(const RunVector* previous, std::uint32_t& cursor, std::uint32_t start,
                   std::uint32_t end, unsigned int& label);
    void renumber();
    bool write_line(std::uint32_t y);

    unsigned int* count_ = nullptr;
    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
    std::uint32_t lines_written_ = 0;
    ZELK_VYRLELine* line_ = nullptr;
    ZELK_Vector<ZELK_AutoDestroyPtr<RunVector>> lines_;
    ZELK_Vector<unsigned int> parent_;
    ZELK_Vector<unsigned int> met_;  // labels met by one run
    RunVector out_;
};

}  // namespace zelk
