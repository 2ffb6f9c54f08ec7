#include "zelk_workflowimpl.h"

#include "zelk_dstbufferproxy.h"
#include "zelk_manager.h"
#include "zelk_memory.h"

namespace zelk {

ZELK_DstBuffer* ZELK_WorkflowImpl::create_buffer()
{
    if (manager_->status().has_error())
        return nullptr;
    return create_initiated<ZELK_DstBufferProxy>(manager_);
}

}  // namespace zelk
