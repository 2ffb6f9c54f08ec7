#include "zelk_engdsttable.h"

#include <utility>

#include "zelk_engine.h"
#include "zelk_manager.h"
#include "zelk_report.h"

namespace zelk {

ZELK_EngDstTable::ZELK_EngDstTable(ZELK_Manager* manager)
    : ZELK_Utility(manager), outputless_(manager), writers_(manager)
{
}

ZELK_Engine* ZELK_EngDstTable::regist(ZELK_Engine* engine, ZELK_DstBuffer* dst)
{
    if (dst == nullptr)
        return outputless_.push_back(engine) ? engine : nullptr;
    if (writers_.find(dst) != writers_.end()) {
        report(manager(), ZELK_Status::ERROR_ILLEGAL_OPERATION,
               {"ZELK_EngDstTable::regist()", "zelk_engdsttable", 47});
        return nullptr;
    }
    return writers_.insert(std::make_pair(static_cast<const ZELK_DstBuffer*>(dst), engine)).second
               ? engine
               : nullptr;
}

bool ZELK_EngDstTable::unregist(ZELK_Engine* engine)
{
    for (auto it = outputless_.begin(); it != outputless_.end(); ++it) {
        if (*it == engine) {
            outputless_.erase(it);
            return true;
        }
    }
    for (auto it = writers_.begin(); it != writers_.end(); ++it) {
        if (it->second == engine)
            return writers_.erase(it);
    }
    return false;
}

ZELK_Engine* ZELK_EngDstTable::find_engine(const ZELK_DstBuffer* dst) const
{
    auto it = writers_.find(dst);
    return it != writers_.end() ? it->second : nullptr;
}

void ZELK_EngDstTable::forget(const ZELK_Engine* engine)
{
    for (auto it = outputless_.begin(); it != outputless_.end();) {
        if (*it == engine)
            it = outputless_.erase(it);
        else
            ++it;
    }
    for (auto it = writers_.begin(); it != writers_.end();) {
        if (it->second == engine) {
            auto next = std::next(it);
            writers_.erase(it);
            it = next;
        } else {
            ++it;
        }
    }
}

void ZELK_EngDstTable::clear()
{
    // Taking the entries out first means that an engine listed twice, or one that was never
    // initiated (and so does not unregister itself), is destroyed exactly once.
    while (!outputless_.empty()) {
        ZELK_Engine* engine = outputless_.back();
        forget(engine);
        if (engine != nullptr)
            engine->destroy();
    }
    while (!writers_.empty()) {
        ZELK_Engine* engine = writers_.begin()->second;
        forget(engine);
        if (engine != nullptr)
            engine->destroy();
    }
}

}  // namespace zelk
