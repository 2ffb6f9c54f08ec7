// ZELK_ConvertDataType: the library's single entry for changing the sample type of an image.
// engine(input, type, bits, scale, offset) gives an image whose samples are
// v' = v x scale + offset, brought into the range of (type, bits) and rounded to it; the bit
// depths imply no rescaling (a 1-bit mask becomes 0 and 255 only with scale 255).
//
// The front end does no sample work. It tests, in this order, which route gives the result
// most cheaply and hands the call to that route's front end:
//   unchanged        same type and bits, scale within 2^-52 of 1, offset near 0: the input
//   lookup table     8- or 16-bit source with more samples than possible values: ZELK_Lut
//                    with the 256 or 65536 converted values (one store per value); a table of
//                    8- or 16-bit integers that is a fixed-point form entry for entry is
//                    computed in vector rows instead (zelk_convertdatatypefixed.h)
//   1 bit to 1 bit   ZELK_ConvertDataType1bit (the input, its inversion or a constant)
//   1-bit expansion  integral scale and offset into 8 or 16 integer bits that hold both
//                    values: ZELK_Convert1To8xNBits (copies of 8-sample patterns)
//   from 1 bit       ZELK_ConvertDataTypeFrom1bit
//   to 1 bit         ZELK_ConvertDataTypeTo1bit
//   bit shift        integer to integer, offset 0, scale 2^n with -31 <= n <= 31: ZELK_ShiftData
//                    (saturating when a value can leave the target range)
//   general          ZELK_ConvertDataType8xNbits, one multiply-add per sample
// Rounding is the store rule of zelk_sampletype.h on every route. A null target type is read as
// the source's own data type. Tolerance tests use 2^-52; a NaN is never near anything.
#pragma once

#include <cstdint>

#include "zelk_enginecreator.h"
#include "zelk_utility.h"

namespace zelk {

class ZELK_DataType;
class ZELK_Engine;
class ZELK_Header;

class ZELK_ConvertDataType : public ZELK_EngineCreator, public ZELK_Utility {
public:
    using ZELK_Utility::ZELK_Utility;

    virtual ZELK_Engine* engine(ZELK_Engine* input, const ZELK_DataType* type, std::uint16_t bits,
                                double scale, double offset);

private:
    ZELK_Engine* table_route(ZELK_Engine* input, const ZELK_Header& source,
                             const ZELK_DataType* type, std::uint16_t bits, double scale,
                             double offset);
    bool expansion_test(const ZELK_Header& source, const ZELK_DataType* type, std::uint16_t bits,
                        double scale, double offset);
    bool shift_test(const ZELK_Header& source, const ZELK_DataType* type, std::uint16_t bits,
                    double scale, double offset);

    // Results of the route tests of the current call.
    std::int16_t shift_ = 0;
    std::int32_t clear_value_ = 0;
    std::int32_t set_value_ = 0;
    bool overflow_ = false;
};

}  // namespace zelk
