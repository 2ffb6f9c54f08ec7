// The shape shared by the reverse front ends: refuse a null input or one without header at
// site, return a one-channel input as it is, otherwise build Engine over a new source on the
// input and a destination from the workflow and register it.
#pragma once

#include "zelk_engine.h"
#include "zelk_enginecreator.h"
#include "zelk_header.h"
#include "zelk_manager.h"
#include "zelk_memory.h"
#include "zelk_openingchecks.h"

namespace zelk {

template <class Engine>
ZELK_Engine* reverse_channel_engine(ZELK_Manager* manager, ZELK_Engine* input,
                                    const ZELK_ReportSite& site)
{
    const ZELK_Header* header = input_header(manager, input, site);
    if (header == nullptr)
        return nullptr;
    if (header->channels == 1)
        return input;
    ZELK_SrcBuffer* src = input->src_buffer();
    ZELK_DstBuffer* dst = manager->create_buffer();
    auto* engine = src != nullptr && dst != nullptr
                       ? create_initiated<Engine>(manager, header, src, dst)
                       : nullptr;
    return ZELK_EngineCreator::regist_engine(engine, src, dst);
}

}  // namespace zelk
