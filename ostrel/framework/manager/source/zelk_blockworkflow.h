// ZELK_BlockWorkflow: the library's workflow. The real output buffer of an engine is a
// ZELK_STBlockDstBuffer sized from the engine's output header: line bytes x height for raw
// data (refused when that is 0 or leaves 32 bits), 0x40000000 bytes for encoded data. An engine
// runs one execute step per pull of its buffer and is destroyed by the step that returns false.
#pragma once

// The manager attaches the real buffer to the proxy through these.
#include "zelk_dstbufferbase.h"
#include "zelk_dstbufferproxy.h"
#include "zelk_relationforst.h"
#include "zelk_workflowimpl.h"

namespace zelk {

class ZELK_BlockWorkflow : public ZELK_WorkflowImpl {
public:
    // The relation the manager pairs with this workflow.
    using relation_type = ZELK_RelationForST;

    // Capacity of a buffer for encoded data.
    static constexpr std::uint32_t ENCODED_CAPACITY = 0x40000000u;

    using ZELK_WorkflowImpl::ZELK_WorkflowImpl;

    ZELK_DstBufferBase* create_dst_buffer(ZELK_Engine* engine) override;
    bool execute(ZELK_Engine* engine) override;

    // dst as a proxy, or null when it is another kind of buffer.
    static ZELK_DstBufferProxy* as_proxy(ZELK_DstBuffer* dst);
};

}  // namespace zelk
