/*
 * Builds the label information engine on the input's source buffer and registers it with null in
 * place of a destination buffer.
 */
#include "zelk_analyzelabelinfovyrlen.h"

#include "zelk_analyzelabelinfovyrlenengine.h"
#include "zelk_engine.h"
#include "zelk_memory.h"
#include "zelk_openingchecks.h"

namespace zelk {

ZELK_Engine* ZELK_AnalyzeLabelInfoVYRLEN::engine(ZELK_Engine* input,
                                                 ZELK_Vector<ZELK_LabelInfo>* infos)
{
    // Must come before the calls on input, which is not tested again; a null infos is refused
    // later, in the engine's initiate.
    if (input_header(manager(), input,
                     {"ZELK_AnalyzeLabelInfoVYRLEN::engine()", "zelk_analyzelabelinfovyrlen",
                      52}) == nullptr)
        return nullptr;
    ZELK_SrcBuffer* src = input->src_buffer();
    auto* engine =
        create_initiated<ZELK_AnalyzeLabelInfoVYRLENEngine>(manager(), input->header(), src, infos);
    return regist_engine(engine, src, nullptr);
}

}  // namespace zelk
