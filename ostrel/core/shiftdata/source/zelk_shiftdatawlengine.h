// ZELK_ShiftDataWLEngine<Src, Dst>: bit shift with limit. The same shifts as the NL engine,
// but every result is the exact value (x x 2^d, or x / 2^d rounded to nearest with halves away
// from zero) saturated to the range of Dst. The line mode (signedness mode 0..2 of
// ZELK_ShiftDataWL::need_limit, + 3 for a left shift, + 6 for a right one) is decided once at
// initiate (zelk_shiftdatarows.h). Same sample types and shifts as the NL engine.
#pragma once

#include <cstdint>
#include <limits>
#include <type_traits>

#include "zelk_datatype.h"
#include "zelk_shiftdatanlengine.h"

namespace zelk {

template <class Src, class Dst> class ZELK_ShiftDataWLEngine : public ZELK_ShiftDataEngine {
public:
    using ZELK_ShiftDataEngine::ZELK_ShiftDataEngine;

    bool process_line(const unsigned char* src_line, unsigned char* dst_line) override
    {
        shift_row_wl<Src, Dst>(src_line, dst_line, samples_, row_);
        return true;
    }
    using ZELK_ShiftDataEngine::initiate;
    // mode: the signedness mode 0, 1 or 2 of need_limit. It follows from Src and Dst, and the
    // line loops are made for the one of Src and Dst, so that one is used.
    virtual bool initiate(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst,
                          const ZELK_DataType* type, std::uint16_t bits, std::int16_t shift,
                          std::uint16_t mode)
    {
        if (!initiate_shift(header, src, dst, type, bits, shift, shift_samples<Src, Dst>(),
                            {"ZELK_ShiftDataWLEngine::initiate()", "zelk_shiftdatawlengine", 379,
                             389, 397, 404, 411}))
            return false;
        row_.max = static_cast<std::uint32_t>(std::numeric_limits<Dst>::max());
        row_.min = static_cast<std::int32_t>(std::numeric_limits<Dst>::min());
        static_cast<void>(mode);
        constexpr std::uint16_t signedness = !std::is_signed_v<Src>  ? 0
                                             : std::is_signed_v<Dst> ? 2
                                                                     : 1;
        row_.mode = static_cast<std::uint16_t>(signedness + (shift == 0 ? 0 : row_.left ? 3 : 6));
        if (shift > 0) {
            const unsigned by = type == ZELK_DataType::u_integer ? row_.d - 1u : row_.d;
            row_.guard = static_cast<std::int32_t>(0x80000000u) >> by;
        }
        return true;
    }
};

}  // namespace zelk
