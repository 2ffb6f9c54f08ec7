#include "zelk_scalewidthire8xnbits.h"

#include "zelk_buildengine.h"
#include "zelk_header.h"
#include "zelk_report.h"
#include "zelk_scalewidthire8xnbitsengine.h"

namespace zelk {

ZELK_Engine* ZELK_ScaleWidthIRE8xNBits::engine(ZELK_Engine* input, std::uint32_t factor)
{
    const char* method = "ZELK_ScaleWidthIRE8xNBits::engine()";
    const char* file = "zelk_scalewidthire8xnbits";
    const ZELK_Header* header = input != nullptr ? input->header() : nullptr;
    if (header == nullptr) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT, {method, file, 80});
        return nullptr;
    }
    if (factor == 1)
        return input;
    const bool u = header->data_type() == ZELK_DataType::u_integer;
    const bool s = header->data_type() == ZELK_DataType::s_integer;
    const unsigned bits = header->bits_per_sample;
    if (u && bits == 8)
        return build_engine<ZELK_ScaleWidthIRE8xNBitsEngine<unsigned char>>(manager(), input,
                                                                            factor);
    if (u && bits == 16)
        return build_engine<ZELK_ScaleWidthIRE8xNBitsEngine<unsigned short>>(manager(), input,
                                                                             factor);
    if (s && bits == 8)
        return build_engine<ZELK_ScaleWidthIRE8xNBitsEngine<char>>(manager(), input, factor);
    if (s && bits == 16)
        return build_engine<ZELK_ScaleWidthIRE8xNBitsEngine<short>>(manager(), input, factor);
    report(manager(), ZELK_Status::ERROR_UNSUPPORTED, {method, file, u ? 103 : s ? 115 : 120});
    return nullptr;
}

}  // namespace zelk
