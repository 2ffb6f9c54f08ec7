#include "zelk_mergechannel8xnbits.h"

#include "zelk_memory.h"
#include "zelk_mergechannel8xnbitsengine_templ.h"
#include "zelk_mergechannelinputs.h"

namespace zelk {

namespace {

template <class T> ZELK_MergeChannelEngine* make(ZELK_Manager* manager)
{
    return create<ZELK_MergeChannel8xNbitsEngine<T>>(manager);
}

// The sample type of the first input: by bits, then by data type.
enum class Sample { U8, S8, U16, S16, U32, S32, F32, F64, NONE };

Sample sample_of(const ZELK_Header& first)
{
    const ZELK_DataType* type = first.data_type();
    const bool u = type == ZELK_DataType::u_integer;
    const bool s = type == ZELK_DataType::s_integer;
    switch (first.bits_per_sample) {
    case 8:
        return u ? Sample::U8 : s ? Sample::S8 : Sample::NONE;
    case 16:
        return u ? Sample::U16 : s ? Sample::S16 : Sample::NONE;
    case 32:
        return u                                 ? Sample::U32
               : s                               ? Sample::S32
               : type == ZELK_DataType::floating ? Sample::F32
                                                 : Sample::NONE;
    default:
        return Sample::F64;
    }
}

ZELK_MergeChannelEngine* engine_for(ZELK_Manager* manager, Sample sample)
{
    switch (sample) {
    case Sample::U8:
        return make<unsigned char>(manager);
    case Sample::S8:
        return make<char>(manager);
    case Sample::U16:
        return make<unsigned short>(manager);
    case Sample::S16:
        return make<short>(manager);
    case Sample::U32:
        return make<unsigned int>(manager);
    case Sample::S32:
        return make<int>(manager);
    case Sample::F32:
        return make<float>(manager);
    case Sample::F64:
        return make<double>(manager);
    case Sample::NONE:
        break;
    }
    return nullptr;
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
            const Sample sample = sample_of(first);
            // A data type without a sample type at its depth has no engine.
            if (sample == Sample::NONE)
                report(manager(), ZELK_Status::ERROR_UNSUPPORTED, site);
            return engine_for(manager(), sample);
        });
}

}  // namespace zelk
