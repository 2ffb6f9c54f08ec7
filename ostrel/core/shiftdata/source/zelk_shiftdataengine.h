// ZELK_ShiftDataEngine: what the two bit-shift engine families share, whatever their sample
// types: the checks of the input header, the destination pair and the shift, the shift
// parameters, the output header and the destination's block size. The NL and WL templates
// (zelk_shiftdatanlengine.h, zelk_shiftdatawlengine.h) add their line loops and report with
// their own texts and lines.
#pragma once

#include <cstdint>

#include "zelk_processlinetolineengine.h"
#include "zelk_report.h"
#include "zelk_shiftdatarows.h"

namespace zelk {

class ZELK_DataType;

class ZELK_ShiftDataEngine : public ZELK_ProcessLineToLineEngine {
public:
    using ZELK_ProcessLineToLineEngine::ZELK_ProcessLineToLineEngine;

    // The report lines of one family, in the order of the checks.
    struct Sites {
        const char* function;
        const char* file;
        std::int32_t version, input, bits, type, shift;
    };
    // What the engine's sample types are.
    struct Samples {
        std::uint16_t src_bits;
        bool src_signed;
        std::uint16_t dst_bits;
        bool dst_signed;
    };

protected:
    using ZELK_ProcessLineToLineEngine::initiate;
    // Version test, the line-to-line initiate, the checks, the shift parameters, the output
    // header and the block size.
    bool initiate_shift(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst,
                        const ZELK_DataType* type, std::uint16_t bits, std::int16_t shift,
                        const Samples& samples, const Sites& sites);

    ZELK_ShiftRow row_;
    std::uint32_t samples_ = 0;  // channels x width
};

}  // namespace zelk
