/*
 * Decides, at the end of a front end's build, who has to clean up. With an engine it only
 * registers it, and the sources are not touched; without one it destroys the sources and the
 * destination the front end took. The several-source form hands the engine case to the
 * single-source form.
 */
#include "zelk_enginecreator.h"

#include "zelk_dstbuffer.h"
#include "zelk_engine.h"
#include "zelk_manager.h"
#include "zelk_srcbuffer.h"

namespace zelk {

ZELK_Engine* ZELK_EngineCreator::regist_engine(ZELK_Engine* engine, ZELK_SrcBuffer* src,
                                               ZELK_DstBuffer* dst)
{
    if (engine != nullptr) {
        // From here on only the engine is destroyed on failure; src and dst are not destroyed
        // separately.
        if (engine->manager()->regist(engine, dst) == nullptr) {
            engine->destroy();
            return nullptr;
        }
        return engine;
    }
    if (src != nullptr)
        src->destroy();
    if (dst != nullptr)
        dst->destroy();
    return nullptr;
}

ZELK_Engine* ZELK_EngineCreator::regist_engine(ZELK_Engine* engine,
                                               ZELK_Vector<ZELK_SrcBuffer*>& srcs,
                                               ZELK_DstBuffer* dst)
{
    // The typed null picks the single-source overload, which looks at its source only when there
    // is no engine. The vector keeps its contents.
    if (engine != nullptr)
        return regist_engine(engine, static_cast<ZELK_SrcBuffer*>(nullptr), dst);
    for (std::size_t i = 0; i < srcs.size(); ++i) {
        if (srcs[i] != nullptr)
            srcs[i]->destroy();
    }
    srcs.clear();
    if (dst != nullptr)
        dst->destroy();
    return nullptr;
}

}  // namespace zelk
