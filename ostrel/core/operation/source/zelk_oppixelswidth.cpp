/*
 * Turns a list of input engines into one operator engine: build collects each input's header and a
 * new source, adds a destination and passes them to new_engine. Once the inputs are accepted,
 * success and failure alike end in regist_engine, which receives the sources gathered so far.
 */
#include "zelk_oppixelswidth.h"

#include "zelk_engine.h"
#include "zelk_manager.h"
#include "zelk_srcbuffer.h"

namespace zelk {

bool ZELK_OpPixelsWidth::is_valid_inputs(const ZELK_Vector<ZELK_Engine*>& inputs)
{
    if (inputs.size() != input_count())
        return false;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        if (inputs[i] == nullptr || inputs[i]->header() == nullptr)
            return false;
    }
    return true;
}

ZELK_Engine* ZELK_OpPixelsWidth::build(const ZELK_Vector<ZELK_Engine*>& inputs, std::uint32_t x,
                                       std::uint32_t y, const ZELK_ReportSite& site)
{
    if (!is_valid_inputs(inputs)) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT, site);
        return nullptr;
    }
    ZELK_Vector<const ZELK_Header*> headers(manager());
    ZELK_Vector<ZELK_SrcBuffer*> srcs(manager());
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        ZELK_SrcBuffer* src = nullptr;
        if (!headers.push_back(inputs[i]->header()) || (src = inputs[i]->src_buffer()) == nullptr ||
            !srcs.push_back(src)) {
            // A non-null src here means the last push failed: it is not in srcs, so regist_engine
            // would not be handed it.
            if (src != nullptr)
                src->destroy();
            return regist_engine(nullptr, srcs, nullptr);
        }
    }
    ZELK_DstBuffer* dst = manager()->create_buffer();
    ZELK_Engine* engine = dst != nullptr ? new_engine(headers, srcs, dst, x, y) : nullptr;
    return regist_engine(engine, srcs, dst);
}

}  // namespace zelk
