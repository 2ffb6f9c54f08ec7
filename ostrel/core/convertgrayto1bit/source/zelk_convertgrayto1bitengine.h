// ZELK_ConvertGrayTo1bitEngine: the threshold engine of ZELK_ConvertGrayTo1bit, one packed
// output line from one input line per step; the row kernel for the input depth is chosen once
// at initiate.
#pragma once

#include <cstdint>

#include "zelk_processlinetolineengine.h"

namespace zelk {

class ZELK_ConvertGrayTo1bitEngine : public ZELK_ProcessLineToLineEngine {
public:
    using ZELK_ProcessLineToLineEngine::ZELK_ProcessLineToLineEngine;

    bool process_line(const unsigned char* src_line, unsigned char* dst_line) override;
    using ZELK_ProcessLineToLineEngine::initiate;
    virtual bool initiate(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst,
                          unsigned int threshold, bool invert);

private:
    using Row = void (*)(const unsigned char*, unsigned char*, std::uint32_t, std::uint32_t, bool);

    std::uint32_t threshold_ = 0;
    unsigned char invert_ = 0;
    std::uint32_t width_ = 0;
    std::uint16_t bits_ = 0;
    Row row_ = nullptr;
};

}  // namespace zelk
