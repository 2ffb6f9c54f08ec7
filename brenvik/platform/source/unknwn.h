// The root COM interfaces: IUnknown and IClassFactory, and the create-instance call.
//
// Interfaces are abstract classes with the platform's method names and argument order; their
// destructors are protected, since an object ends only through its own Release.
#pragma once

#include "guid.h"

inline constexpr IID IID_IUnknown = guid_of("{00000000-0000-0000-C000-000000000046}");
inline constexpr IID IID_IClassFactory = guid_of("{00000001-0000-0000-C000-000000000046}");

struct IUnknown {
    virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    ~IUnknown() = default;
};
using LPUNKNOWN = IUnknown*;

struct IClassFactory : IUnknown {
    virtual HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) = 0;
    virtual HRESULT LockServer(BOOL lock) = 0;

protected:
    ~IClassFactory() = default;
};

// Server contexts of the create-instance call.
inline constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
inline constexpr DWORD CLSCTX_INPROC_HANDLER = 0x2;
inline constexpr DWORD CLSCTX_LOCAL_SERVER = 0x4;
inline constexpr DWORD CLSCTX_REMOTE_SERVER = 0x10;

// Creates an object of a class from the platform's class table (where tests register the
// classes of other servers): REGDB_E_CLASSNOTREG for an unknown class, else the class object's
// CreateInstance result.
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** object);
