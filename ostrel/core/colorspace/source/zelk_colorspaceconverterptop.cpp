/*
 * Chooses the engine in two steps, first the sample type from the image depth, then the converter
 * from the pair of colour types. The converter passes into a counted holder, and the holder into
 * the engine's initiate. Whatever comes out, null included, is handed to regist_engine together
 * with the source and output buffers.
 */
#include "zelk_colorspaceconverterptop.h"

#include "zelk_colorspaceconverterptopengine.h"
#include "zelk_csintconverters.h"
#include "zelk_engine.h"
#include "zelk_manager.h"
#include "zelk_memory.h"
#include "zelk_openingchecks.h"
#include "zelk_sampletypevisit.h"

namespace zelk {

namespace {

// The converter of the pair, or null for any other pair.
template <class T>
ZELK_CsPointConverter<T>* pair_converter(ZELK_Manager* manager, const ZELK_ColorType* source,
                                         const ZELK_ColorType* target)
{
    if (ZELK_ColorType::is_s_rgb(source) && ZELK_ColorType::is_hsl(target))
        return create<Rgb2hslINT<T, double>>(manager);
    if (ZELK_ColorType::is_hsl(source) && ZELK_ColorType::is_s_rgb(target))
        return create<Hsl2rgbINT<T, double>>(manager);
    return nullptr;
}

template <class T>
ZELK_Engine* build(ZELK_Manager* manager, const ZELK_Header* header, ZELK_SrcBuffer* src,
                   ZELK_DstBuffer* dst, const ZELK_ColorType* target)
{
    // The pair is tested before a converter is requested, so a null converter below means that its
    // creation failed, not that the pair is unknown. The engine's initiate reports that case as an
    // empty holder.
    const bool known_pair =
        (ZELK_ColorType::is_s_rgb(header->color_type()) && ZELK_ColorType::is_hsl(target)) ||
        (ZELK_ColorType::is_hsl(header->color_type()) && ZELK_ColorType::is_s_rgb(target));
    if (!known_pair)
        return nullptr;
    // The holder owns the converter from here on. After a successful initiate the count is 2, this
    // holder and the engine's; returning drops it to 1. If initiate fails, the converter is
    // destroyed with the last holder.
    ZELK_CsConverterHolder<T> holder(manager,
                                     pair_converter<T>(manager, header->color_type(), target));
    return create_initiated<ZELK_ColorSpaceConverterPtoPEngine<T>>(manager, header, src, dst,
                                                                   holder, target);
}

}  // namespace

ZELK_Engine* ZELK_ColorSpaceConverterPtoP::engine(ZELK_Engine* input, const ZELK_ColorType* target)
{
    const ZELK_Header* header = input_header(
        manager(), input,
        {"ZELK_ColorSpaceConverterPtoP::engine()", "zelk_colorspaceconverterptop", 59});
    if (header == nullptr)
        return nullptr;
    if (target == header->color_type())
        return input;
    ZELK_SrcBuffer* src = input->src_buffer();
    // From here on no path returns before regist_engine has been given both buffers, even when no
    // engine was built.
    ZELK_DstBuffer* dst = manager()->create_buffer();
    // The first lambda is instantiated for each listed type and recovers it through
    // decltype(sample)::type; a depth that matches neither type runs the second one.
    ZELK_Engine* engine = visit_sample_type<ZELK_SampleTypeList<unsigned char, unsigned short>>(
        unsigned_sample_code(header->bits_per_sample),
        [&](auto sample) {
            return build<typename decltype(sample)::type>(manager(), header, src, dst, target);
        },
        [&]() -> ZELK_Engine* {
            report(manager(), ZELK_Status::ERROR_UNSUPPORTED,
                   {"ZELK_ColorSpaceConverterPtoP::engine()", "zelk_colorspaceconverterptop", 97});
            return nullptr;
        });
    return regist_engine(engine, src, dst);
}

}  // namespace zelk
