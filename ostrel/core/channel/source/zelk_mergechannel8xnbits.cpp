#include "zelk_mergechannel8xnbits.h"

#include "zelk_memory.h"
#include "zelk_mergechannel8xnbitsengine_templ.h"
#include "zelk_mergechannelinputs.h"
#include "zelk_sampletypevisit.h"

namespace zelk {

namespace {

template <class T> ZELK_MergeChannelEngine* make(ZELK_Manager* manager)
{
    return create<ZELK_MergeChannel8xNbitsEngine<T>>(manager);
}

// The sample type of the first input: by bits, then by data type; any other count of bits is
// moved as doubles.
ZELK_SampleCode sample_of(const ZELK_Header& first)
{
    switch (first.bits_per_sample) {
    case 8:
    case 16:
    case 32:
        return sample_code_of(first);
    default:
        return ZELK_SampleCode::f64;
    }
}

ZELK_MergeChannelEngine* engine_for(ZELK_Manager* manager, ZELK_SampleCode sample)
{
    return visit_sample_type<ZELK_AllSampleTypes>(
        sample, [&](auto tag) { return make<typename decltype(tag)::type>(manager); },
        []() -> ZELK_MergeChannelEngine* { return nullptr; });
}

}  // namespace

ZELK_Engine* ZELK_MergeChannel8xNbits::engine(const ZELK_Vector<ZELK_Engine*>& inputs,
                                              const ZELK_ColorType* color_type)
{
    const ZELK_ReportSite site{"ZELK_MergeChannel8xNbits::engine()", "zelk_mergechannel8xnbits",
                               52};
    return merge_channel_engine(
        manager(), inputs, color_type, site,
        [this, &site](const ZELK_Header& first) -> ZELK_MergeChannelEngine* {
            const ZELK_SampleCode sample = sample_of(first);
            // A data type without a sample type at its depth has no engine.
            if (sample == ZELK_SampleCode::none)
                report(manager(), ZELK_Status::ERROR_UNSUPPORTED, site);
            return engine_for(manager(), sample);
        });
}

}  // namespace zelk
