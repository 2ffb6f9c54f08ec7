// ZELK_LutU8xNbitsEngine<Tin, Tout>: the lookup-table engine for u_integer inputs (Tin unsigned
// char or unsigned short); samples index their table from entry 0.
#pragma once

#include "zelk_datatype.h"
#include "zelk_lut8xnbitsengine_templ.h"

namespace zelk {

template <class Tin, class Tout>
class ZELK_LutU8xNbitsEngine : public ZELK_Lut8xNbitsEngine<Tin, Tout> {
public:
    using ZELK_Lut8xNbitsEngine<Tin, Tout>::ZELK_Lut8xNbitsEngine;

    using ZELK_Lut8xNbitsEngine<Tin, Tout>::initiate;
    bool initiate(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst,
                  const ZELK_LutData* table, const ZELK_ColorType* color) override
    {
        return this->initiate_member(
            header, src, dst, table, color, 8 * sizeof(Tin), 8 * sizeof(Tout),
            ZELK_DataType::u_integer,
            {"ZELK_LutU8xNbitsEngine::initiate()", "zelk_lutu8xnbitsengine_templ", 48}, 59);
    }
};

}  // namespace zelk
