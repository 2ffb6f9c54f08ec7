// ZELK_EngineCreator: the common base of every front end. A front end checks its input, takes a
// source on the input engine and a destination from the workflow, creates and initiates its
// engine in manager memory and hands everything to regist_engine:
//
//     ZELK_SrcBuffer* src = input->src_buffer();
//     ZELK_DstBuffer* dst = manager()->create_buffer();   // null once the run holds an error
//     auto* engine = create<MyEngine>(manager());
//     if (engine != nullptr && !initiate_or_destroy(engine, engine->initiate(...)))
//         engine = nullptr;
//     return regist_engine(engine, src, dst);
//
// regist_engine registers the engine (which also gives its proxy the real buffer), destroying
// it when that fails; without an engine it destroys the source(s) and the destination, so that
// nothing the front end took is left behind.
#pragma once

#include "zelk_vector.h"

namespace zelk {

class ZELK_DstBuffer;
class ZELK_Engine;
class ZELK_SrcBuffer;

class ZELK_EngineCreator {
public:
    static ZELK_Engine* regist_engine(ZELK_Engine* engine, ZELK_SrcBuffer* src,
                                      ZELK_DstBuffer* dst);
    // The same for an engine with several inputs; without an engine the vector is emptied.
    static ZELK_Engine* regist_engine(ZELK_Engine* engine, ZELK_Vector<ZELK_SrcBuffer*>& srcs,
                                      ZELK_DstBuffer* dst);

    // After an initiate: sets the initiated flag when it succeeded, else destroys the engine.
    // True when the engine lives on.
    template <class Engine> static bool initiate_or_destroy(Engine* engine, bool initiated)
    {
        if (!initiated) {
            engine->destroy();
            return false;
        }
        engine->set_initiated();
        return true;
    }

protected:
    ZELK_EngineCreator() = default;
    ZELK_EngineCreator(const ZELK_EngineCreator&) = default;
    ZELK_EngineCreator& operator=(const ZELK_EngineCreator&) = default;
    ~ZELK_EngineCreator() = default;
};

}  // namespace zelk
