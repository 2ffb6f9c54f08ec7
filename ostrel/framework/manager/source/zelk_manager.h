// ZELK_Manager: the per-call owner of everything a run allocates, as the library's code sees it:
// memory, the first-error handler, the workflow and the relation, plus the end of a run (finish)
// and the pull of a buffer's writer when a reader of that buffer is short of data.
#pragma once

#include "zelk_errorhandler.h"
#include "zelk_memorymanager.h"
#include "zelk_relation.h"
#include "zelk_workflow.h"

namespace zelk {

class ZELK_Manager : public ZELK_MemoryManager,
                     public ZELK_ErrorHandler,
                     public ZELK_Workflow,
                     public ZELK_Relation {
public:
    // Ends the run: destroys what is still registered, hands out the run's status in out and
    // resets the handler; true when out holds no error.
    virtual bool finish(ZELK_Status& out) = 0;
    // Runs one step of the engine that writes dst; false when there is none or it ended.
    virtual bool pull(ZELK_DstBuffer* dst) = 0;
};

}  // namespace zelk
