// ZELK_MergeChannelEngine: the base of the merge engines. Its typed initiate checks that every
// input is raw without palette and of the same width, height, bits and data type as the one
// before it, and makes the output header: the channels summed (at most 65535), size and bits of
// input 0, the caller's colour type. Each step reads one line of every input and writes one
// output line through merge_line; when an input has no line left, the lines already taken are
// given back and the engine ends.
#pragma once

#include <cstdint>

#include "zelk_multiinputprocessengine.h"

namespace zelk {

class ZELK_ColorType;

class ZELK_MergeChannelEngine : public ZELK_MultiInputProcessEngine {
public:
    using ZELK_MultiInputProcessEngine::ZELK_MultiInputProcessEngine;

    using ZELK_MultiInputProcessEngine::initiate;
    virtual bool initiate(const ZELK_Vector<const ZELK_Header*>& headers,
                          const ZELK_Vector<ZELK_SrcBuffer*>& srcs, ZELK_DstBuffer* dst,
                          const ZELK_ColorType* color_type);

protected:
    // One step into lines, which has room for one line pointer per input.
    bool merge_step(const unsigned char** lines);
    virtual void merge_line(const unsigned char* const* lines, unsigned char* out) = 0;

    std::uint16_t bits_per_sample() const { return bits_per_sample_; }
    std::uint32_t width() const { return width_; }
    std::uint32_t output_line() const { return output_line_; }

private:
    std::uint16_t bits_per_sample_ = 0;
    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
    std::uint32_t lines_ = 0;
    std::uint32_t output_line_ = 0;
};

}  // namespace zelk
