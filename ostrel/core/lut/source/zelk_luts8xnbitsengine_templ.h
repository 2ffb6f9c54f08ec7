// ZELK_LutS8xNbitsEngine<Tin, Tout>: the lookup-table engine for s_integer inputs (Tin char or
// short). Entry 0 of a table belongs to the most negative sample, -2^(bits - 1), so each
// channel's table is entered 2^(bits - 1) entries in.
#pragma once

#include "zelk_datatype.h"
#include "zelk_lut8xnbitsengine_templ.h"

namespace zelk {

template <class Tin, class Tout>
class ZELK_LutS8xNbitsEngine : public ZELK_Lut8xNbitsEngine<Tin, Tout> {
public:
    using ZELK_Lut8xNbitsEngine<Tin, Tout>::ZELK_Lut8xNbitsEngine;

    using ZELK_Lut8xNbitsEngine<Tin, Tout>::initiate;
    bool initiate(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst,
                  const ZELK_LutData* table, const ZELK_ColorType* color) override
    {
        return this->initiate_member(
            header, src, dst, table, color, 8 * sizeof(Tin), 8 * sizeof(Tout),
            ZELK_DataType::s_integer,
            {"ZELK_LutS8xNbitsEngine::initiate()", "zelk_luts8xnbitsengine_templ", 49}, 65);
    }
};

}  // namespace zelk
