// ZELK_ConstantColorRaw: builds the engine of a constant-colour image, a pipeline source whose
// every pixel has the given channel values (one per channel, in channel order; values past the
// channel count are checked but not used). The image has exactly the given header.
//
// The overload says how the values are read, the header's bits which engine writes them:
//   unsigned int  1 bit: the 1-bit engine; 8 bits: each value below 256, as unsigned char;
//                 16 bits: each at most 65535, as unsigned short; other bits: as unsigned int
//   int           8 bits: each in -128..127, as char; 16 bits: in -32768..32767, as short;
//                 other bits: as int
//   float, double as they are
// The engine then refuses a header whose data type and bits are not those of the sample type.
// Each line is computed once, at initiate, and copied into every output line.
#pragma once

#include "zelk_enginecreator.h"
#include "zelk_utility.h"
#include "zelk_vector.h"

namespace zelk {

class ZELK_Engine;
class ZELK_Header;

class ZELK_ConstantColorRaw : public ZELK_EngineCreator, public ZELK_Utility {
public:
    explicit ZELK_ConstantColorRaw(ZELK_Manager* manager) : ZELK_Utility(manager) {}

    virtual ZELK_Engine* engine(const ZELK_Header* header, const ZELK_Vector<double>* values);
    virtual ZELK_Engine* engine(const ZELK_Header* header, const ZELK_Vector<float>* values);
    virtual ZELK_Engine* engine(const ZELK_Header* header, const ZELK_Vector<unsigned int>* values);
    virtual ZELK_Engine* engine(const ZELK_Header* header, const ZELK_Vector<int>* values);
};

}  // namespace zelk
