// ZELK_ConstantColor: the public front end of constant-colour images; each overload hands its
// arguments to the same overload of ZELK_ConstantColorRaw (zelk_constantcolorraw.h), which holds
// the rules.
#pragma once

#include "zelk_enginecreator.h"
#include "zelk_utility.h"
#include "zelk_vector.h"

namespace zelk {

class ZELK_Engine;
class ZELK_Header;

class ZELK_ConstantColor : public ZELK_EngineCreator, public ZELK_Utility {
public:
    explicit ZELK_ConstantColor(ZELK_Manager* manager) : ZELK_Utility(manager) {}

    virtual ZELK_Engine* engine(const ZELK_Header* header, const ZELK_Vector<double>* values);
    virtual ZELK_Engine* engine(const ZELK_Header* header, const ZELK_Vector<float>* values);
    virtual ZELK_Engine* engine(const ZELK_Header* header, const ZELK_Vector<unsigned int>* values);
    virtual ZELK_Engine* engine(const ZELK_Header* header, const ZELK_Vector<int>* values);
};

}  // namespace zelk
