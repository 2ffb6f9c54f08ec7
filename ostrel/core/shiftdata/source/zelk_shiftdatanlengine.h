// ZELK_ShiftDataNLEngine<Src, Dst>: bit shift without limit. Every sample, read as a 32-bit
// value, is multiplied by 2^d (left) or divided by 2^d rounded to nearest with halves away from
// zero (right), and the low bits of the result are stored in Dst, so values outside the range
// of Dst wrap. Src and Dst are unsigned char, char, unsigned short, short, unsigned int or int
// (u_integer and s_integer of 8, 16 and 32 bits); the shift k lies in -31..31 (k > 0 left,
// k < 0 right, 0 only converts). One line per step, nothing allocated.
#pragma once

#include <cstdint>
#include <type_traits>

#include "zelk_shiftdataengine.h"

namespace zelk {

template <class Src, class Dst> constexpr ZELK_ShiftDataEngine::Samples shift_samples()
{
    return {static_cast<std::uint16_t>(8 * sizeof(Src)), std::is_signed_v<Src>,
            static_cast<std::uint16_t>(8 * sizeof(Dst)), std::is_signed_v<Dst>};
}

template <class Src, class Dst> class ZELK_ShiftDataNLEngine : public ZELK_ShiftDataEngine {
public:
    using ZELK_ShiftDataEngine::ZELK_ShiftDataEngine;

    bool process_line(const unsigned char* src_line, unsigned char* dst_line) override
    {
        shift_row_nl<Src, Dst>(src_line, dst_line, samples_, row_);
        return true;
    }
    using ZELK_ShiftDataEngine::initiate;
    virtual bool initiate(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst,
                          const ZELK_DataType* type, std::uint16_t bits, std::int16_t shift)
    {
        return initiate_shift(header, src, dst, type, bits, shift, shift_samples<Src, Dst>(),
                              {"ZELK_ShiftDataNLEngine::initiate()", "zelk_shiftdatanlengine", 174,
                               184, 192, 199, 206});
    }
};

}  // namespace zelk
