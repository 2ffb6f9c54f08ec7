// ZELK_DstBufferImpl: creation of the sources that read a destination buffer. A buffer gives
// out either one single source, or one set of n sources (a branch); after either, a further
// single source is refused.
#pragma once

#include "zelk_dstbuffer.h"

namespace zelk {

class ZELK_DstBufferImpl : public ZELK_DstBuffer {
public:
    using ZELK_DstBuffer::create_src_buffer;
    using ZELK_DstBuffer::ZELK_DstBuffer;

    ZELK_Vector<ZELK_SrcBuffer*> create_src_buffer(ZELK_DstBuffer* owner, std::uint32_t n) override;
    ZELK_SrcBuffer* create_src_buffer(ZELK_DstBuffer* owner) override;
    void dst_end() override {}

    bool has_sources() const { return sources_created_; }

private:
    bool sources_created_ = false;
};

}  // namespace zelk
