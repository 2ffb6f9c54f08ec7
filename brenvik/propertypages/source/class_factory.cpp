// Class objects: shared between apartments, so their count is atomic.
#include "class_factory.h"

#include "com_object.h"
#include "server_module.h"

HRESULT ClassFactory::QueryInterface(REFIID iid, void** object)
{
    void* found = iid == IID_IUnknown || iid == IID_IClassFactory ? this : nullptr;
    return com_support::answer_interface(found, this, object);
}

ULONG ClassFactory::Release()
{
    ULONG left = --refs_;
    if (left == 0)
        delete this;
    return left;
}

HRESULT ClassFactory::CreateInstance(IUnknown* outer, REFIID iid, void** object)
{
    return create_(outer, iid, object);
}

HRESULT ClassFactory::LockServer(BOOL lock)
{
    if (lock)
        GetServerModule().Lock();
    else
        GetServerModule().Unlock();
    return S_OK;
}
