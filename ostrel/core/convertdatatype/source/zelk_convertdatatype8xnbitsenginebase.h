// ZELK_ConvertDataType8xNbitsEngineBase: what every engine of the general conversion route
// shares, whatever its pair of sample types: the version test, the checks of the source and of
// the target bits against the widths of the pair, the scale and offset, the samples per line,
// the output header and the destination's block size. ZELK_ConvertDataType8xNbitsEngine<Src,
// Dst> (zelk_convertdatatype8xnbitsengine_templ.h) adds the line loop.
#pragma once

#include <cstdint>

#include "zelk_processlinetolineengine.h"

namespace zelk {

class ZELK_DataType;

class ZELK_ConvertDataType8xNbitsEngineBase : public ZELK_ProcessLineToLineEngine {
public:
    using ZELK_ProcessLineToLineEngine::ZELK_ProcessLineToLineEngine;

protected:
    using ZELK_ProcessLineToLineEngine::initiate;
    // src_bits and dst_bits: the widths of the engine's Src and Dst.
    bool initiate_conversion(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst,
                             const ZELK_DataType* type, std::uint16_t bits, double scale,
                             double offset, std::uint16_t src_bits, std::uint16_t dst_bits);

    double scale_ = 0.0;
    double offset_ = 0.0;
    std::uint32_t samples_ = 0;  // channels x width
};

}  // namespace zelk
