// ZELK_ShiftData: conversion of integer images to another integer sample type by a power of
// two, every sample multiplied by 2^shift (shift -31..31; negative shifts divide, rounding to
// nearest with halves away from zero). With limit the results saturate to the destination
// range (ZELK_ShiftDataWL), without it they wrap (ZELK_ShiftDataNL).
#pragma once

#include <cstdint>

#include "zelk_enginecreator.h"
#include "zelk_utility.h"

namespace zelk {

class ZELK_DataType;
class ZELK_Engine;

class ZELK_ShiftData : public ZELK_EngineCreator, public ZELK_Utility {
public:
    using ZELK_Utility::ZELK_Utility;

    virtual ZELK_Engine* engine(ZELK_Engine* image, const ZELK_DataType* type, std::uint16_t bits,
                                std::int16_t shift, bool limit);
};

}  // namespace zelk
