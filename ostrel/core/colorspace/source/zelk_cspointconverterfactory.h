// ZELK_CsPointConverterFactory<T>: the to-XYZ and from-XYZ double converters of a colour type,
// for images of sample type T (unsigned char or unsigned short; T decides the depth of ITU Lab).
// Each converter is created in manager memory and belongs to the caller, who destroys it. The
// answer is null for xyz itself (which needs no converter), for none, unknown or a null type,
// and when the allocation fails (after the manager's report).
#pragma once

#include "zelk_colortype.h"
#include "zelk_cspointconverter.h"
#include "zelk_utility.h"

namespace zelk {

template <class T> class ZELK_CsPointConverterFactory : public ZELK_Utility {
public:
    using ZELK_Utility::ZELK_Utility;

    ZELK_CsPointConverter<double>* create_to_xyz(const ZELK_ColorType* type) const;
    ZELK_CsPointConverter<double>* create_from_xyz(const ZELK_ColorType* type) const;
};

}  // namespace zelk
