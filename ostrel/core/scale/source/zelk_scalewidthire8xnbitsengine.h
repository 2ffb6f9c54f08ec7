// ZELK_ScaleWidthIRE8xNBitsEngine<T>: enlargement of 8- and 16-bit lines by an integer factor,
// output pixel k = input pixel k div factor with all its channels. The copy depends only on the
// sample width, so the signed and unsigned instances of one width behave alike.
#pragma once

#include <cstdint>

#include "zelk_processlinetolineengine.h"

namespace zelk {

template <class T> class ZELK_ScaleWidthIRE8xNBitsEngine : public ZELK_ProcessLineToLineEngine {
public:
    using ZELK_ProcessLineToLineEngine::ZELK_ProcessLineToLineEngine;

    bool process_line(const unsigned char* in, unsigned char* out) override;
    using ZELK_ProcessLineToLineEngine::initiate;
    virtual bool initiate(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst,
                          std::uint32_t factor);

private:
    std::uint32_t factor_ = 0;
    std::uint32_t in_width_ = 0;
    std::uint32_t channels_ = 0;
};

}  // namespace zelk
