// ZELK_ScaleWidthIRE1BitEngine: enlargement of 1-bit single-channel lines by an integer factor.
// A table of 256 x factor bytes (sized in 64 bits, refused beyond 32) holds every byte value
// with each bit repeated factor times; each step copies one input line to the start of the
// output line and widens it in place from its last byte towards its first.
#pragma once

#include <cstdint>

#include "zelk_processengine.h"

namespace zelk {

class ZELK_ScaleWidthIRE1BitEngine : public ZELK_ProcessEngine {
public:
    using ZELK_ProcessEngine::ZELK_ProcessEngine;

    bool terminate() override;
    bool execute() override;
    using ZELK_ProcessEngine::initiate;
    virtual bool initiate(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst,
                          std::uint32_t factor);

private:
    std::uint32_t factor_ = 0;
    std::uint32_t in_width_ = 0;
    std::uint32_t in_line_bytes_ = 0;
    std::uint32_t out_line_bytes_ = 0;
    unsigned char* table_ = nullptr;
};

}  // namespace zelk
