/*
 * Maps the input's sample type, known only at run time, to one of four engine instances, and
 * reports an error for a type outside that list.
 */
#include "zelk_scalewidthire8xnbits.h"

#include "zelk_buildengine.h"
#include "zelk_header.h"
#include "zelk_openingchecks.h"
#include "zelk_report.h"
#include "zelk_sampletypevisit.h"
#include "zelk_scalewidthire8xnbitsengine.h"

namespace zelk {

ZELK_Engine* ZELK_ScaleWidthIRE8xNBits::engine(ZELK_Engine* input, std::uint32_t factor)
{
    const char* method = "ZELK_ScaleWidthIRE8xNBits::engine()";
    const char* file = "zelk_scalewidthire8xnbits";
    const ZELK_Header* header = input_header(manager(), input, {method, file, 80});
    if (header == nullptr)
        return nullptr;
    // Comes before the type check, so with factor 1 an image of an unsupported type is also
    // returned unchanged.
    if (factor == 1)
        return input;
    return visit_sample_type<ZELK_SampleTypeList<unsigned char, unsigned short, char, short>>(
        sample_code_of(*header),
        [&](auto sample) {
            using T = typename decltype(sample)::type;
            // The argument sample serves only to carry the type T; its value is not used.
            return build_engine<ZELK_ScaleWidthIRE8xNBitsEngine<T>>(manager(), input, factor);
        },
        [&]() -> ZELK_Engine* {
            // The site number tells the refused cases apart: unsigned 32-bit samples report 103,
            // signed 32-bit samples 115, and a data type that is neither 120.
            const bool u = header->data_type() == ZELK_DataType::u_integer;
            const bool s = header->data_type() == ZELK_DataType::s_integer;
            report(manager(), ZELK_Status::ERROR_UNSUPPORTED,
                   {method, file,
                    u   ? 103
                    : s ? 115
                        : 120});
            return nullptr;
        });
}

}  // namespace zelk
