// ZELK_AnalyzePlaneEngine: an analyser that reads its whole input plane at once (raw input; the
// source block is height x line bytes) and analyses it in its single step.
#pragma once

#include <cstdint>

#include "zelk_analyzeengine.h"

namespace zelk {

class ZELK_AnalyzePlaneEngine : public ZELK_AnalyzeEngine {
public:
    using ZELK_AnalyzeEngine::ZELK_AnalyzeEngine;

    // Runs once: reads the plane and analyses it; every later call returns false.
    bool execute() override;
    virtual bool analyze(const unsigned char* plane) = 0;
    bool initiate(const ZELK_Header* header, ZELK_SrcBuffer* src) override;

    std::uint32_t run_count() const { return runs_; }

private:
    std::uint32_t runs_ = 0;
};

}  // namespace zelk
