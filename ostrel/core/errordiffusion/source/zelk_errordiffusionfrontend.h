// The shape shared by the three kernel front ends: refuse a null input or one without header and
// too few weights, take a source and a destination, pick the kernel engine by the input's depth
// (8 bits unsigned char, 16 bits unsigned short, any other depth refused) and build it with the
// weights. Without weights, a kernel's defaults are put in a vector of the run first.
#pragma once

#include <cstdint>

#include "zelk_engine.h"
#include "zelk_enginecreator.h"
#include "zelk_errordiffusionengine.h"
#include "zelk_header.h"
#include "zelk_manager.h"
#include "zelk_memory.h"
#include "zelk_openingchecks.h"
#include "zelk_report.h"
#include "zelk_sampletypevisit.h"

namespace zelk {

struct ZELK_ErrorDiffusionFrontSites {
    const char* method;
    const char* file;
    std::int32_t null_line;
    std::int32_t count_line;
    std::int32_t bits_line;
};

template <template <class> class Engine, class Kernel>
ZELK_Engine* error_diffusion_engine(ZELK_Manager* manager, ZELK_Engine* input,
                                    const ZELK_Vector<unsigned char>* weights,
                                    const ZELK_ErrorDiffusionFrontSites& sites)
{
    const ZELK_Header* header =
        input_header(manager, input, {sites.method, sites.file, sites.null_line});
    if (header == nullptr)
        return nullptr;
    if (weights == nullptr || weights->size() < Kernel::WEIGHTS) {
        report(manager, ZELK_Status::ERROR_ARGUMENT, {sites.method, sites.file, sites.count_line});
        return nullptr;
    }
    ZELK_SrcBuffer* src = input->src_buffer();
    ZELK_DstBuffer* dst = manager->create_buffer();
    ZELK_ErrorDiffusionEngine* engine =
        visit_sample_type<ZELK_SampleTypeList<unsigned char, unsigned short>>(
            unsigned_sample_code(header->bits_per_sample),
            [&](auto sample) -> ZELK_ErrorDiffusionEngine* {
                return create<Engine<typename decltype(sample)::type>>(manager);
            },
            [&]() -> ZELK_ErrorDiffusionEngine* {
                report(manager, ZELK_Status::ERROR_UNSUPPORTED,
                       {sites.method, sites.file, sites.bits_line});
                return nullptr;
            });
    if (engine != nullptr && !ZELK_EngineCreator::initiate_or_destroy(
                                 engine, engine->initiate(header, src, dst, weights)))
        engine = nullptr;
    return ZELK_EngineCreator::regist_engine(engine, src, dst);
}

template <template <class> class Engine, class Kernel>
ZELK_Engine* error_diffusion_defaults(ZELK_Manager* manager, ZELK_Engine* input,
                                      const ZELK_ErrorDiffusionFrontSites& sites)
{
    ZELK_Vector<unsigned char> defaults(manager);
    for (unsigned char w : Kernel::DEFAULTS) {
        if (!defaults.push_back(w))
            return nullptr;
    }
    return error_diffusion_engine<Engine, Kernel>(manager, input, &defaults, sites);
}

}  // namespace zelk
