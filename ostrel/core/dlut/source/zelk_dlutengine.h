// ZELK_DLutEngine: the part of the direct-lookup engines that does not depend on the sample
// type: the checks, the engine's own copy of the table at the input's depth, the per-value
// cell table and the strides.
//
// Nodes: G^N nodes of M entries each. With first_slowest the first input channel varies
// slowest (stride[N-1] = M, stride[i] = stride[i+1] x G), otherwise fastest (stride[0] = M,
// stride[i] = stride[i-1] x G); stride[N] is the whole table. A value v of an input channel
// lies in cell floor(v x scale), scale = (G - 1) / max, max = 2^bits - 1; the top value max
// takes the last cell (G - 2) with full weight, so no pixel reads beyond the table.
// A table whose size leaves 32 bits is memory the manager cannot give.
#pragma once

#include <cstdint>

#include "zelk_processlinetolineengine.h"

namespace zelk {

class ZELK_ColorType;

class ZELK_DLutEngine : public ZELK_ProcessLineToLineEngine {
public:
    static constexpr std::uint32_t MAX_CHANNELS = 16;

    using ZELK_ProcessLineToLineEngine::initiate;
    using ZELK_ProcessLineToLineEngine::ZELK_ProcessLineToLineEngine;

    virtual bool initiate(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst,
                          std::uint16_t table_bits, std::uint16_t outputs,
                          std::uint32_t grid_points, bool first_slowest, const void* table,
                          const ZELK_ColorType* color_type);
    bool terminate() override;

protected:
    std::uint32_t inputs_ = 0;   // N
    std::uint32_t outputs_ = 0;  // M
    std::uint32_t grid_ = 0;     // G
    std::uint32_t width_ = 0;
    void* table_ = nullptr;  // G^N x M samples of the input's type
    double scale_ = 0;
    std::uint32_t max_ = 0;
    std::uint32_t stride_[MAX_CHANNELS + 1] = {};
    std::int32_t* cell_ = nullptr;  // max + 1 cell indices

private:
    bool copy_table(std::uint16_t table_bits, std::uint16_t bits, std::uint64_t entries,
                    const void* table);
};

}  // namespace zelk
