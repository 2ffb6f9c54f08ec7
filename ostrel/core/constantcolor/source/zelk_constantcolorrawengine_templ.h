// ZELK_ConstantColorRawEngine<T>: the constant-colour engine over values of type T, one per
// channel. Its initiate makes the common checks and allocates the line; the engines of the
// family (8xN samples, 1 bit) fill that line from the values.
#pragma once

#include "zelk_constantcolorrawenginebase.h"
#include "zelk_vector.h"

namespace zelk {

template <class T> class ZELK_ConstantColorRawEngine : public ZELK_ConstantColorRawEngineBase {
public:
    using ZELK_ConstantColorRawEngineBase::ZELK_ConstantColorRawEngineBase;

    using ZELK_GenerateEngine::initiate;
    virtual bool initiate(const ZELK_Header* header, ZELK_DstBuffer* dst,
                          const ZELK_Vector<T>* values)
    {
        return initiate_line(header, dst, values != nullptr,
                             values != nullptr ? values->size() : 0);
    }
};

}  // namespace zelk
