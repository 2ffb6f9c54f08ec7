// ZELK_SmoothLUTEngine: the engine of ZELK_SmoothLUT. Initiate checks input and table, seeds the
// generator and builds the expanded tables (channel c's 4096 sub-steps from c x 4096); each step
// dithers one input line into one output line.
#pragma once

#include <cstdint>

#include "zelk_processengine.h"
#include "zelk_vector.h"

namespace zelk {

class ZELK_LutData;

class ZELK_SmoothLUTEngine : public ZELK_ProcessEngine {
public:
    explicit ZELK_SmoothLUTEngine(ZELK_Manager* manager)
        : ZELK_ProcessEngine(manager), table_(manager)
    {
    }

    bool execute() override;
    bool terminate() override;
    using ZELK_ProcessEngine::initiate;
    virtual bool initiate(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst,
                          const ZELK_LutData* table);

private:
    bool build_table(const ZELK_LutData& table);

    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
    std::uint32_t channels_ = 0;
    std::uint32_t lines_done_ = 0;
    ZELK_Vector<unsigned char> table_;
};

}  // namespace zelk
