// ZELK_Lut8xNbitsEngine<Tin, Tout>: maps every sample of a raw line of Tin samples (unsigned
// char, unsigned short, char or short) through the table of its channel into a Tout sample (any
// of the eight sample types), one line per step (zelk_lutrow.h). The typed initiate is the
// common one of ZELK_LutEngine with the bit widths of Tin and Tout; the unsigned and signed
// members add their version and data-type tests. A byte table that flips fixed bits of its
// index (found once, in initiate) is applied as that XOR.
#pragma once

#include "zelk_lutengine.h"
#include "zelk_lutrow.h"

namespace zelk {

template <class Tin, class Tout> class ZELK_Lut8xNbitsEngine : public ZELK_LutEngine {
public:
    using ZELK_LutEngine::ZELK_LutEngine;

    using ZELK_LutEngine::initiate;
    bool initiate(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst,
                  const ZELK_LutData* table, const ZELK_ColorType* color) override
    {
        return initiate_lut(header, src, dst, table, color, 8 * sizeof(Tin), 8 * sizeof(Tout));
    }
    bool process_line(const unsigned char* src_line, unsigned char* dst_line) override
    {
        if constexpr (sizeof(Tin) == 1 && sizeof(Tout) == 1) {
            if (xor_mask() >= 0) {
                lut_xor_row(src_line, dst_line, static_cast<unsigned char>(xor_mask()),
                            std::size_t{width()} * channels());
                return true;
            }
        }
        lut_row<Tin, Tout>(src_line, dst_line, tables(), width(), channels());
        return true;
    }
};

}  // namespace zelk
