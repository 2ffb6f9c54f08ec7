// ZELK_AnalyzeLabelInfoVYRLENEngine: the bounding box and pixel count of every label of a
// vy_rlen image, one line per step, into the caller's list (index = label; entry 0 belongs to
// no label). Labels that do not occur keep cleared records, and the list ends at the largest
// label met.
//
// Input: 32 bits, 1 channel, u_integer, vy_rlen, colour type none, no palette. Runs must lie
// inside the image (start <= end < width), and a label must index a record the list can hold
// (label + 1 at most ZELK_Vector's MAX_RESERVE elements, in either build); anything else is
// refused as invalid data. Any label value within that is taken: renumbering and extraction
// give labels that are not bounded by the image's size. An engine without output: the caller
// steps it until execute returns false.
#pragma once

#include <cstdint>

#include "zelk_analyzeengine.h"
#include "zelk_labelinfo.h"
#include "zelk_vector.h"
#include "zelk_vyrlenline.h"

namespace zelk {

class ZELK_AnalyzeLabelInfoVYRLENEngine : public ZELK_AnalyzeEngine {
public:
    using ZELK_AnalyzeEngine::ZELK_AnalyzeEngine;

    bool execute() override;
    // Ends the line reader first.
    bool terminate() override;
    using ZELK_AnalyzeEngine::initiate;
    virtual bool initiate(const ZELK_Header* header, ZELK_SrcBuffer* src,
                          ZELK_Vector<ZELK_LabelInfo>* infos);

private:
    bool add_run(std::uint32_t y, unsigned int label, std::uint32_t start, std::uint32_t end);

    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
    std::uint32_t lines_done_ = 0;
    ZELK_Vector<ZELK_LabelInfo>* infos_ = nullptr;
    ZELK_VYRLENLine<unsigned int>* line_ = nullptr;
};

}  // namespace zelk
