// The module's entry and the four in-process server exports.
#include "module.h"
#include "served_classes.h"
#include "server_module.h"
#include "typelib.h"

#define SERVER_EXPORT extern "C" __attribute__((visibility("default")))

SERVER_EXPORT BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        GetServerModule().Init(instance);
        DisableThreadLibraryCalls(instance);
    } else if (reason == DLL_PROCESS_DETACH) {
        GetServerModule().Term();
    }
    return TRUE;
}

SERVER_EXPORT HRESULT DllCanUnloadNow()
{
    return GetServerModule().LockCount() == 0 ? S_OK : S_FALSE;
}

SERVER_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** object)
{
    return GetServerModule().GetClassObject(clsid, iid, object);
}

namespace {

// Registers the type library of the module's own resource, with the module as its path.
HRESULT RegisterTypeLibrary()
{
    std::u16string path = GetServerModule().FileName();
    if (path.empty())
        return E_FAIL;
    ITypeLib* library = nullptr;
    HRESULT hr = LoadTypeLib(path.c_str(), &library);
    if (FAILED(hr))
        return hr;
    hr = RegisterTypeLib(library, path.c_str(), nullptr);
    library->Release();
    return hr;
}

}  // namespace

SERVER_EXPORT HRESULT DllRegisterServer()
{
    for (const ServedClass& c : ServedClasses())
        if (HRESULT hr = c.update_registry(TRUE); FAILED(hr))
            return hr;
    return RegisterTypeLibrary();
}

// Every class is unregistered; the first failure is the result. The type library stays.
SERVER_EXPORT HRESULT DllUnregisterServer()
{
    HRESULT first = S_OK;
    for (const ServedClass& c : ServedClasses())
        if (HRESULT hr = c.update_registry(FALSE); FAILED(hr) && SUCCEEDED(first))
            first = hr;
    return first;
}
