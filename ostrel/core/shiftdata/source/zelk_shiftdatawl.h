// ZELK_ShiftDataWL: the front end of the bit shift with limit. It builds the saturating
// ZELK_ShiftDataWLEngine only when need_limit shows that a source value can leave the
// destination range, and the cheaper ZELK_ShiftDataNLEngine otherwise (the results are the
// same then). The image itself comes back when type, bits and shift change nothing.
#pragma once

#include <cstdint>

#include "zelk_enginecreator.h"
#include "zelk_utility.h"

namespace zelk {

class ZELK_DataType;
class ZELK_Engine;
class ZELK_Header;

class ZELK_ShiftDataWL : public ZELK_EngineCreator, public ZELK_Utility {
public:
    using ZELK_Utility::ZELK_Utility;

    virtual ZELK_Engine* engine(ZELK_Engine* image, const ZELK_DataType* type, std::uint16_t bits,
                                std::int16_t shift);

    // Whether a sample of header, shifted by shift into (type, bits), can leave the range of
    // the destination; mode receives the signedness mode (0 unsigned source, 1 signed source
    // and unsigned destination, 2 both signed).
    static bool need_limit(const ZELK_Header& header, const ZELK_DataType* type, std::uint16_t bits,
                           std::int16_t shift, std::uint16_t& mode);
};

}  // namespace zelk
