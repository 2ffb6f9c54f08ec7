// The shape shared by the merge front ends: every input non-null (else ERROR_ARGUMENT at
// site), a header and a new source taken from each input in order, a destination from the
// workflow, the engine that make(first header) creates (make reports when it creates none),
// initiated and registered. Whatever was taken is destroyed, each once, when the engine
// cannot be built.
#pragma once

#include "zelk_engine.h"
#include "zelk_enginecreator.h"
#include "zelk_header.h"
#include "zelk_manager.h"
#include "zelk_mergechannelengine.h"
#include "zelk_report.h"
#include "zelk_srcbuffer.h"
#include "zelk_vector.h"

namespace zelk {

template <class Make>
ZELK_Engine* merge_channel_engine(ZELK_Manager* manager, const ZELK_Vector<ZELK_Engine*>& inputs,
                                  const ZELK_ColorType* color_type, const ZELK_ReportSite& site,
                                  Make make)
{
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        if (inputs[i] == nullptr) {
            report(manager, ZELK_Status::ERROR_ARGUMENT, site);
            return nullptr;
        }
    }
    ZELK_Vector<const ZELK_Header*> headers(manager);
    ZELK_Vector<ZELK_SrcBuffer*> srcs(manager);
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const ZELK_Header* header = inputs[i]->header();
        if (header == nullptr)
            report(manager, ZELK_Status::ERROR_ARGUMENT, site);
        ZELK_SrcBuffer* src = header != nullptr ? inputs[i]->src_buffer() : nullptr;
        if (src == nullptr || !headers.push_back(header) || !srcs.push_back(src)) {
            if (src != nullptr && (srcs.size() == 0 || srcs[srcs.size() - 1] != src))
                src->destroy();
            return ZELK_EngineCreator::regist_engine(nullptr, srcs, nullptr);
        }
    }
    ZELK_DstBuffer* dst = manager->create_buffer();
    ZELK_MergeChannelEngine* engine = dst != nullptr ? make(*headers[0]) : nullptr;
    if (engine != nullptr && !ZELK_EngineCreator::initiate_or_destroy(
                                 engine, engine->initiate(headers, srcs, dst, color_type)))
        engine = nullptr;
    return ZELK_EngineCreator::regist_engine(engine, srcs, dst);
}

}  // namespace zelk
