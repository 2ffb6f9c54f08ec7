// ZELK_Lut8xNbitsEngine<Tin, Tout>: maps every sample of a raw line of Tin samples (unsigned
// char, unsigned short, char or short) through the table of its channel into a Tout sample (any
// of the eight sample types), one line per step (zelk_lutrow.h). The typed initiate is the
// common one of ZELK_LutEngine with the bit widths of Tin and Tout; the unsigned and signed
// members add their version and data-type tests.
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
        lut_row<Tin, Tout>(src_line, dst_line, tables(), width(), channels());
        return true;
    }
};

}  // namespace zelk
