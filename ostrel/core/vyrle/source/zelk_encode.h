// ZELK_Encode and ZELK_Decode: the bases of the front ends that put an image into an encoding
// and take it out again. engine(input) builds the conversion (or returns input when it already
// is in the wanted form); encode_type names the encoding the front end works with.
#pragma once

#include "zelk_encodetype.h"
#include "zelk_enginecreator.h"
#include "zelk_utility.h"

namespace zelk {

class ZELK_Engine;

class ZELK_Encode : public ZELK_EngineCreator, public ZELK_Utility {
public:
    explicit ZELK_Encode(ZELK_Manager* manager) : ZELK_Utility(manager) {}
    virtual ZELK_Engine* engine(ZELK_Engine* input) = 0;
    virtual const ZELK_EncodeType* encode_type() const = 0;
};

class ZELK_Decode : public ZELK_EngineCreator, public ZELK_Utility {
public:
    explicit ZELK_Decode(ZELK_Manager* manager) : ZELK_Utility(manager) {}
    virtual ZELK_Engine* engine(ZELK_Engine* input) = 0;
    virtual const ZELK_EncodeType* encode_type() const = 0;
};

}  // namespace zelk
