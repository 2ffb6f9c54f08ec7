// ZELK_WorkflowImpl: what every workflow does the same way. It hands each engine a
// ZELK_DstBufferProxy as its output (none once the run holds an error, so that the front ends
// of a chain stop building at the first error); the concrete workflow creates the real buffer
// when the engine is registered and runs an engine's steps when its readers pull.
#pragma once

#include "zelk_workflow.h"

namespace zelk {

class ZELK_DstBufferBase;
class ZELK_Engine;
class ZELK_Manager;

class ZELK_WorkflowImpl : public ZELK_Workflow {
public:
    explicit ZELK_WorkflowImpl(ZELK_Manager* manager) : manager_(manager) {}
    ZELK_WorkflowImpl(const ZELK_WorkflowImpl&) = delete;
    ZELK_WorkflowImpl& operator=(const ZELK_WorkflowImpl&) = delete;

    ZELK_DstBuffer* create_buffer() override;
    std::uint32_t default_block_bytes() override { return 4096; }

    // The real output buffer for engine's output header, or null.
    virtual ZELK_DstBufferBase* create_dst_buffer(ZELK_Engine* engine) = 0;
    // One step of engine; an engine whose step returns false is destroyed.
    virtual bool execute(ZELK_Engine* engine) = 0;

    ZELK_Manager* manager() const { return manager_; }

private:
    ZELK_Manager* manager_;
};

}  // namespace zelk
