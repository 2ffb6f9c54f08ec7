// A counting manager for tests of the plain utilities (matrices), which need memory and the
// first-error handler but no workflow or relation: the stand-ins below answer "nothing".
#pragma once

#include "zelk_countingmemorymanager.h"
#include "zelk_relation.h"
#include "zelk_workflow.h"

namespace zelk_matrix_test {

class NoRelation : public zelk::ZELK_Relation {
public:
    explicit NoRelation(zelk::ZELK_Manager*) {}
    bool clear() override { return true; }
    int reserved(const void*, const void*) override { return 0; }
    zelk::ZELK_Engine* regist(zelk::ZELK_Engine*, zelk::ZELK_DstBuffer*) override
    {
        return nullptr;
    }
    bool unregist(zelk::ZELK_Engine*) override { return false; }
    zelk::ZELK_Engine* find_engine(const zelk::ZELK_DstBuffer*) override { return nullptr; }
    bool depend(zelk::ZELK_Object*, zelk::ZELK_Object*) override { return false; }
    bool end(zelk::ZELK_Object*) override { return false; }
};

class NoWorkflow : public zelk::ZELK_Workflow {
public:
    using relation_type = NoRelation;
    struct NoBuffer {
        bool destroy() { return true; }
    };
    struct NoProxy {
        bool attach(NoBuffer*) { return false; }
    };

    explicit NoWorkflow(zelk::ZELK_Manager*) {}
    zelk::ZELK_DstBuffer* create_buffer() override { return nullptr; }
    std::uint32_t default_block_bytes() override { return 4096; }
    static NoProxy* as_proxy(zelk::ZELK_DstBuffer*) { return nullptr; }
    NoBuffer* create_dst_buffer(zelk::ZELK_Engine*) { return nullptr; }
    bool execute(zelk::ZELK_Engine*) { return false; }
};

using Manager = zelk_test::CountingManager<NoWorkflow>;

}  // namespace zelk_matrix_test
