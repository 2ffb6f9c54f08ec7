// The last steps of the front-end pattern in one place: take a source on the input and a
// destination from the workflow, create the engine in manager memory, call its typed initiate
// with (input header, source, destination, args...), mark it initiated or destroy it, and
// register it (regist_engine releases the buffers when there is no engine).
#pragma once

#include <utility>

#include "zelk_dstbuffer.h"
#include "zelk_engine.h"
#include "zelk_enginecreator.h"
#include "zelk_manager.h"
#include "zelk_memory.h"

namespace zelk {

template <class Engine, class... Args>
ZELK_Engine* build_engine(ZELK_Manager* manager, ZELK_Engine* input, Args&&... args)
{
    ZELK_SrcBuffer* src = input->src_buffer();
    ZELK_DstBuffer* dst = manager->create_buffer();
    Engine* engine = create<Engine>(manager);
    if (engine != nullptr &&
        !ZELK_EngineCreator::initiate_or_destroy(
            engine, engine->initiate(input->header(), src, dst, std::forward<Args>(args)...)))
        engine = nullptr;
    return ZELK_EngineCreator::regist_engine(engine, src, dst);
}

}  // namespace zelk
