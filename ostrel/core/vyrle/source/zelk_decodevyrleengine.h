// ZELK_DecodeVYRLEEngine: vy_rle lines in, raw 1-bit lines out, one output line per step, until
// the header's height.
//
// The decoder's word stream copies each source block (with its length) into memory of its own,
// the source block size rounded up to 8 bytes, releases it at once and hands out its words; a
// block that is empty or not a whole number of records is refused, and so is a stream that
// ends before the last line. Any failure of a line (short stream, a run outside the width, a
// run that ends before its start) is reported as invalid data. Input: 1 bit, 1 channel, vy_rle,
// u_integer, width below 2^31.
#pragma once

#include <cstdint>

#include "vyrledecoder.h"
#include "zelk_object.h"
#include "zelk_processengine.h"

namespace zelk {

class ZELK_DecodeVYRLEEngine : public ZELK_ProcessEngine {
public:
    // Words out of source blocks.
    class DataInStream : public ZELK_Object, public VYRLEDecoder::DataInStream {
    public:
        using ZELK_Object::ZELK_Object;
        // Frees the block memory.
        bool terminate() override;
        virtual bool initiate(ZELK_SrcBuffer* src);
        bool read(std::uint32_t* word) override;

    private:
        ZELK_SrcBuffer* src_ = nullptr;
        unsigned char* block_ = nullptr;
        std::uint32_t position_ = 0;
        std::uint32_t count_ = 0;
    };

    using ZELK_ProcessEngine::ZELK_ProcessEngine;

    bool execute() override;
    // Frees the decoder and the stream, then the base teardown.
    bool terminate() override;
    using ZELK_ProcessEngine::initiate;
    bool initiate(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst) override;

private:
    DataInStream* stream_ = nullptr;
    VYRLEDecoder* decoder_ = nullptr;
    std::uint32_t lines_ = 0;
    std::uint32_t height_ = 0;
    std::uint32_t line_bytes_ = 0;
};

}  // namespace zelk
