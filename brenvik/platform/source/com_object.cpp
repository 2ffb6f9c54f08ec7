// The non-template parts of object creation and interface answers.
#include "com_object.h"

namespace com_support {

HRESULT answer_interface(void* found, IUnknown* counted_on, void** object)
{
    if (object == nullptr)
        return E_POINTER;
    *object = found;
    if (found == nullptr)
        return E_NOINTERFACE;
    counted_on->AddRef();
    return S_OK;
}

HRESULT check_creation(IUnknown* outer, REFIID iid, void** object)
{
    if (object == nullptr)
        return E_POINTER;
    *object = nullptr;
    if (outer != nullptr && iid != IID_IUnknown)
        return CLASS_E_NOAGGREGATION;
    return S_OK;
}

}  // namespace com_support
