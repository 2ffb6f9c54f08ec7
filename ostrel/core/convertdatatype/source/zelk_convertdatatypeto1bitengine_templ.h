// ZELK_ConvertDataTypeTo1bitEngine<T>: samples of T (any of the eight sample types; unsigned
// 32-bit samples are never negative) into a 1-bit line. An output bit is 1 exactly when
// sample x scale >= threshold, threshold = 0.5 - offset computed once; a NaN product or
// threshold compares false and gives 0. Eight samples make a byte, the first in the most
// significant bit; samples left over fill the high bits of one more byte, whose low bits are 0.
#pragma once

#include <cstdint>

#include "zelk_processlinetolineengine.h"
#include "zelk_sampletype.h"

namespace zelk {

class ZELK_DataType;

// What does not depend on T: the checks, the threshold, the line shape, the output header and
// block size.
class ZELK_ConvertDataTypeTo1bitEngineBase : public ZELK_ProcessLineToLineEngine {
public:
    using ZELK_ProcessLineToLineEngine::ZELK_ProcessLineToLineEngine;

protected:
    using ZELK_ProcessLineToLineEngine::initiate;
    // t_bits: the width of T.
    bool initiate_threshold(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst,
                            const ZELK_DataType* type, double scale, double offset,
                            std::uint16_t t_bits);

    double scale_ = 0.0;
    double threshold_ = 0.0;
    std::uint32_t whole_bytes_ = 0;
    std::uint8_t samples_left_ = 0;
};

template <class T>
class ZELK_ConvertDataTypeTo1bitEngine : public ZELK_ConvertDataTypeTo1bitEngineBase {
public:
    using ZELK_ConvertDataTypeTo1bitEngineBase::ZELK_ConvertDataTypeTo1bitEngineBase;

    bool process_line(const unsigned char* src_line, unsigned char* dst_line) override
    {
        const double scale = scale_;
        const double threshold = threshold_;
        auto bits_of = [&](std::size_t first, unsigned count) {
            unsigned byte = 0;
            for (unsigned j = 0; j < count; ++j) {
                const double v = static_cast<double>(load_sample<T>(src_line, first + j)) * scale;
                byte |= (v >= threshold ? 1u : 0u) << (7 - j);
            }
            return static_cast<unsigned char>(byte);
        };
        const std::uint32_t whole = whole_bytes_;
        for (std::uint32_t i = 0; i < whole; ++i)
            dst_line[i] = bits_of(8 * std::size_t{i}, 8);
        if (samples_left_ != 0)
            dst_line[whole] = bits_of(8 * std::size_t{whole}, samples_left_);
        return true;
    }
    using ZELK_ConvertDataTypeTo1bitEngineBase::initiate;
    virtual bool initiate(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst,
                          const ZELK_DataType* type, double scale, double offset)
    {
        return initiate_threshold(header, src, dst, type, scale, offset, 8 * sizeof(T));
    }
};

}  // namespace zelk
