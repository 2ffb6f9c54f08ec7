// ZELK_ConvertDataTypeFrom1bitEngine<T>: a 1-bit line into samples of T (any of the eight
// sample types). The value for set bits (scale + offset) and for clear bits (offset) are stored
// by the rule of T once at initiate (zelk_sampletype.h: saturated, then rounded for integer
// types; NaN as that rule gives), so a line only selects between them: eight samples per whole
// source byte, most significant bit first, then the samples left over from the high bits of
// the next byte. Channels stay interleaved as stored.
#pragma once

#include <cstdint>

#include "zelk_processlinetolineengine.h"
#include "zelk_sampletype.h"

namespace zelk {

class ZELK_DataType;

// What does not depend on T: the checks, the line shape, the output header and block size.
class ZELK_ConvertDataTypeFrom1bitEngineBase : public ZELK_ProcessLineToLineEngine {
public:
    using ZELK_ProcessLineToLineEngine::ZELK_ProcessLineToLineEngine;

protected:
    using ZELK_ProcessLineToLineEngine::initiate;
    // t_bits: the width of T. The values are stored in between by the template.
    bool check(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst,
               std::uint16_t bits, std::uint16_t t_bits);
    bool set_output(const ZELK_DataType* type, std::uint16_t bits);

    std::uint32_t whole_bytes_ = 0;
    std::uint8_t bits_left_ = 0;
};

template <class T>
class ZELK_ConvertDataTypeFrom1bitEngine : public ZELK_ConvertDataTypeFrom1bitEngineBase {
public:
    using ZELK_ConvertDataTypeFrom1bitEngineBase::ZELK_ConvertDataTypeFrom1bitEngineBase;

    bool process_line(const unsigned char* src_line, unsigned char* dst_line) override
    {
        const T values[2] = {clear_, set_};
        const std::uint32_t whole = whole_bytes_;
        for (std::uint32_t i = 0; i < whole; ++i) {
            const unsigned byte = src_line[i];
            for (unsigned j = 0; j < 8; ++j)
                put_sample<T>(dst_line, 8 * std::size_t{i} + j, values[(byte >> (7 - j)) & 1u]);
        }
        const unsigned last = bits_left_ != 0 ? src_line[whole] : 0u;
        for (unsigned j = 0; j < bits_left_; ++j)
            put_sample<T>(dst_line, 8 * std::size_t{whole} + j, values[(last >> (7 - j)) & 1u]);
        return true;
    }
    using ZELK_ConvertDataTypeFrom1bitEngineBase::initiate;
    virtual bool initiate(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst,
                          const ZELK_DataType* type, std::uint16_t bits, double scale,
                          double offset)
    {
        if (!check(header, src, dst, bits, 8 * sizeof(T)))
            return false;
        set_ = store_sample<T>(scale + offset);
        clear_ = store_sample<T>(offset);
        return set_output(type, bits);
    }

private:
    T set_{};
    T clear_{};
};

}  // namespace zelk
