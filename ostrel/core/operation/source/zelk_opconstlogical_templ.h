// ZELK_OpConstLogical<Op>: a bitwise operator (And, Or, Xor) of every sample of an image with a
// constant. A constant that changes nothing (0 for Or and Xor, all ones of the sample width for
// And) gives the image itself. 8-bit images take constants up to 255, every other image up to
// 65535 and reaches the 16-bit engine, whose header test refuses what is not u_integer 8 or 16
// bits (a constant too wide is refused, never truncated).
#pragma once

#include <cstdint>

#include "zelk_buildengine.h"
#include "zelk_enginecreator.h"
#include "zelk_header.h"
#include "zelk_opconstengine_templ.h"
#include "zelk_openingchecks.h"
#include "zelk_pixeloperator.h"
#include "zelk_report.h"
#include "zelk_utility.h"

namespace zelk {

template <class Op> class ZELK_OpConstLogical : public ZELK_EngineCreator, public ZELK_Utility {
public:
    explicit ZELK_OpConstLogical(ZELK_Manager* manager) : ZELK_Utility(manager) {}

    virtual ZELK_Engine* engine(ZELK_Engine* image, std::uint32_t constant)
    {
        const char* method = "ZELK_OpConstLogical::engine()";
        const char* file = "zelk_opconstlogical_templ";
        const ZELK_Header* header = input_header(manager(), image, {method, file, 41});
        if (header == nullptr)
            return nullptr;
        const unsigned bits = header->bits_per_sample;
        if (is_identity(bits, constant))
            return image;
        if (bits == 8 && constant <= 0xFFu)
            return build_engine<ZELK_OpConstEngine<Op, unsigned char>>(
                manager(), image, static_cast<unsigned char>(constant));
        if (bits != 8 && constant <= 0xFFFFu)
            return build_engine<ZELK_OpConstEngine<Op, unsigned short>>(
                manager(), image, static_cast<unsigned short>(constant));
        report(manager(), ZELK_Status::ERROR_ARGUMENT, {method, file, 92});
        return nullptr;
    }

private:
    static bool is_identity(unsigned bits, std::uint32_t constant)
    {
        if constexpr (ZELK_PixelOperator::is<Op, ZELK_PixelOperator::And>)
            return (bits == 8 && constant == 0xFFu) || (bits == 16 && constant == 0xFFFFu);
        else
            return constant == 0;
    }
};

}  // namespace zelk
