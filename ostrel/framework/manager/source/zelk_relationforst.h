// ZELK_RelationForST: the single-thread relation that goes with the block workflow. It keeps the
// registered engines (ZELK_EngDstTable) and the dependencies between objects (ZELK_DependMap);
// the manager forwards its ZELK_Relation interface here.
#pragma once

#include "zelk_dependmap.h"
#include "zelk_engdsttable.h"
#include "zelk_relation.h"

namespace zelk {

class ZELK_RelationForST : public ZELK_Relation {
public:
    explicit ZELK_RelationForST(ZELK_Manager* manager);
    ZELK_RelationForST(const ZELK_RelationForST&) = delete;
    ZELK_RelationForST& operator=(const ZELK_RelationForST&) = delete;
    // Destroys every engine still registered (as clear), then the map and the table.
    ~ZELK_RelationForST() override;

    bool clear() override;
    int reserved(const void* first, const void* second) override;
    ZELK_Engine* regist(ZELK_Engine* engine, ZELK_DstBuffer* dst) override;
    bool unregist(ZELK_Engine* engine) override;
    ZELK_Engine* find_engine(const ZELK_DstBuffer* dst) override;
    bool depend(ZELK_Object* object, ZELK_Object* other) override;
    bool end(ZELK_Object* object) override;

    ZELK_Manager* manager() const { return manager_; }
    const ZELK_EngDstTable& table() const { return table_; }
    const ZELK_DependMap& depend_map() const { return map_; }

private:
    ZELK_Manager* manager_;
    ZELK_EngDstTable table_;
    ZELK_DependMap map_;
};

}  // namespace zelk
