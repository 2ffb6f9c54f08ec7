// ZELK_EncodeVYRLEEngine: raw 1-bit lines in, vy_rle lines out, one input line per step.
//
// Each line goes through a VYRLEEncoder whose word stream fills the destination block by block:
// a block is taken when the first word goes in and released whole when it is full, so lines run
// on across blocks and blocks end between any two words. At the end of the input the partly
// filled block is committed with its fill count. The destination block is at least the largest
// line of the width (zelk::vyrle_line_bytes) and a multiple of 8 bytes, so records are never
// split by the block size alone. Input: 1 bit, 1 channel, raw, u_integer, width below 2^31 whose
// largest line fits in 32 bits.
#pragma once

#include <cstdint>

#include "vyrleencoder.h"
#include "zelk_processengine.h"

namespace zelk {

class ZELK_EncodeVYRLEEngine : public ZELK_ProcessEngine {
public:
    // Words into destination blocks; the destructor commits a partly filled block.
    class DataOutStream : public VYRLEEncoder::DataOutStream {
    public:
        DataOutStream(ZELK_DstBuffer* dst, std::uint32_t block_bytes);
        DataOutStream(const DataOutStream&) = delete;
        DataOutStream& operator=(const DataOutStream&) = delete;
        ~DataOutStream() override;

        bool write(std::uint32_t word) override;
        // Releases the words of the block in hand; true when there is none.
        bool commit();

    private:
        ZELK_DstBuffer* dst_;
        std::uint32_t block_bytes_;
        std::uint32_t fill_ = 0;
        unsigned char* block_ = nullptr;
    };

    using ZELK_ProcessEngine::ZELK_ProcessEngine;

    bool execute() override;
    // Frees the encoder and the stream (which commits its block), then the base teardown.
    bool terminate() override;
    using ZELK_ProcessEngine::initiate;
    bool initiate(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst) override;

private:
    DataOutStream* stream_ = nullptr;
    VYRLEEncoder* encoder_ = nullptr;
};

}  // namespace zelk
