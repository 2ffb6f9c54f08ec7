/*
 * Checks the input, puts an encoder in front of raw data, builds the labeling engine and reads one
 * of its two branches dry, so that *count is settled before the other branch is handed back.
 */
#include "zelk_labelingvyrlen.h"

#include "zelk_buildengine.h"
#include "zelk_encodevyrle.h"
#include "zelk_header.h"
#include "zelk_labelingvyrlenengine.h"
#include "zelk_openingchecks.h"
#include "zelk_srcbuffer.h"

namespace zelk {

ZELK_Engine* ZELK_LabelingVYRLEN::engine(ZELK_Engine* input, unsigned int* count)
{
    if (input_header(manager(), input,
                     {"ZELK_LabelingVYRLEN::engine()", "zelk_labelingvyrlen", 63}) == nullptr)
        return nullptr;
    // The labeling engine takes vy_rle alone; any other encoding goes on unchanged and is refused
    // by its initiate().
    if (ZELK_EncodeType::is_raw(input->header()->encode_type()))
        input = ZELK_EncodeVYRLE(manager()).engine(input);
    if (input == nullptr)
        return nullptr;
    ZELK_Engine* labeling = build_engine<ZELK_LabelingVYRLENEngine>(manager(), input, count);
    if (labeling == nullptr)
        return nullptr;
    ZELK_Vector<ZELK_Engine*> branches = labeling->branch(2);
    if (branches.size() != 2)
        return nullptr;
    // Reading branch 0 to its end runs the labeling; branch 1 keeps every block.
    ZELK_SrcBuffer* drain = branches[0]->src_buffer();
    if (drain == nullptr)
        return nullptr;
    std::uint32_t bytes = 0;
    // Each block is released before the next one is asked for.
    while (drain->get(&bytes) != nullptr)
        drain->release();
    drain->destroy();
    return branches[1];
}

}  // namespace zelk
