// ZELK_Workflow: how engines are connected. It hands every engine its destination buffer.
#pragma once

#include <cstdint>

namespace zelk {

class ZELK_DstBuffer;

class ZELK_Workflow {
public:
    // A new destination buffer for an engine's output, or null.
    virtual ZELK_DstBuffer* create_buffer() = 0;
    // The default block size in bytes.
    virtual std::uint32_t default_block_bytes() = 0;
    virtual ~ZELK_Workflow() = default;
};

}  // namespace zelk
