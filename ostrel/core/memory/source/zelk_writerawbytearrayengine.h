// ZELK_WriteRawByteArrayEngine: the memory sink of a raw image into one caller array. Without a
// last-byte mask the whole image is copied in one step (straight into the array where the
// block buffer can write there directly); with one (a 1-bit line that ends inside a byte) one
// line per step, each line's last byte masked. The counter holds the bytes really delivered.
#pragma once

#include <cstdint>

#include "zelk_analyzeengine.h"

namespace zelk {

class ZELK_WriteRawByteArrayEngine : public ZELK_AnalyzeEngine {
public:
    using ZELK_AnalyzeEngine::ZELK_AnalyzeEngine;

    bool execute() override;
    using ZELK_AnalyzeEngine::initiate;
    // counter (or an internal one when null) holds the bytes written so far.
    virtual bool initiate(const ZELK_Header* header, ZELK_SrcBuffer* src, void* data,
                          std::uint32_t size, std::uint32_t* counter);

private:
    bool copy_image();
    bool copy_line();

    unsigned char* current_ = nullptr;
    std::uint32_t remaining_ = 0;
    bool short_ = false;
    std::uint32_t calls_ = 0;
    std::uint32_t height_ = 0;
    unsigned char mask_ = 0xFF;
    std::uint32_t* counter_ = &own_counter_;
    std::uint32_t own_counter_ = 0;
    std::uint32_t line_ = 0;
};

}  // namespace zelk
