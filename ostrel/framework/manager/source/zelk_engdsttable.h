// ZELK_EngDstTable: the registered engines. Engines without a destination buffer (sinks and
// analysers) are kept in registration order; every other engine is kept as the one writer of
// its destination buffer, so that a reader short of data can have that writer run.
#pragma once

#include "zelk_list.h"
#include "zelk_map.h"
#include "zelk_utility.h"

namespace zelk {

class ZELK_DstBuffer;
class ZELK_Engine;

class ZELK_EngDstTable : public ZELK_Utility {
public:
    explicit ZELK_EngDstTable(ZELK_Manager* manager);

    // Records engine (as the writer of dst when dst is not null); the engine, or null when it
    // cannot be recorded or dst already has a writer.
    ZELK_Engine* regist(ZELK_Engine* engine, ZELK_DstBuffer* dst);
    // Removes the first entry that holds engine; false when there is none.
    bool unregist(ZELK_Engine* engine);
    ZELK_Engine* find_engine(const ZELK_DstBuffer* dst) const;
    // Destroys every registered engine: the ones without output newest first, then the writers
    // in the order of their buffers. Each entry leaves the table before its engine is destroyed.
    void clear();

    std::size_t engine_count() const { return outputless_.size() + writers_.size(); }

private:
    // Takes every entry that holds engine out of the table.
    void forget(const ZELK_Engine* engine);

    ZELK_List<ZELK_Engine*> outputless_;
    ZELK_Map<const ZELK_DstBuffer*, ZELK_Engine*> writers_;
};

}  // namespace zelk
