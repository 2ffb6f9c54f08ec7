/*
 * Checks the arguments of a background estimate, builds the analysis engine that will read the
 * input's lines, and registers it without a destination.
 */
#include "zelk_extractbackgroundbyedgearea.h"

#include "zelk_buildengine.h"
#include "zelk_openingchecks.h"

namespace zelk {

ZELK_Engine*
ZELK_ExtractBackgroundByEdgeArea::engine(ZELK_Engine* input, unsigned int* level,
                                         const ZELK_ExtractBackgroundByEdgeAreaOption* option)
{
    // The result and the option are needed as much as the input.
    if (input_header(
            manager(), input,
            {"ZELK_ExtractBackgroundByEdgeArea::engine()", "zelk_extractbackgroundbyedgearea", 64},
            level != nullptr && option != nullptr) == nullptr)
        return nullptr;
    ZELK_SrcBuffer* src = input->src_buffer();
    // The engine keeps the level pointer but copies the option, so level must stay valid until the
    // last step while option may go earlier.
    auto* engine = create_initiated<ZELK_ExtractBackgroundByEdgeAreaEngine>(
        manager(), input->header(), src, level, option);
    return regist_engine(engine, src, nullptr);
}

}  // namespace zelk
