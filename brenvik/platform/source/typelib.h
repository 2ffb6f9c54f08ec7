// Type libraries: loaded from a module's "TYPELIB" resource and registered under
// HKEY_CLASSES_ROOT\TypeLib.
//
// The resource is UTF-8 text, one statement a line ('#' starts a comment):
//     library <name>
//     uuid <{libid}>
//     version <major>.<minor>
//     lcid <number>                      (decimal or 0x hexadecimal)
//     helpstring "<text>"                (optional)
//     importlib <file>                   (any number)
//     coclass <name> <{clsid}> "<help string>"
// Registering writes TypeLib\{libid}\<major>.<minor> (default: the help string, else the name)
// with the subkeys FLAGS ("0"), HELPDIR (the library's folder) and <lcid in hex>\win64 (the
// library's path). Coclasses without interfaces add nothing to the registry.
#pragma once

#include "oleauto.h"
#include "unknwn.h"

inline constexpr IID IID_ITypeLib = guid_of("{00020402-0000-0000-C000-000000000046}");

enum SYSKIND { SYS_WIN16 = 0, SYS_WIN32 = 1, SYS_MAC = 2, SYS_WIN64 = 3 };

struct TLIBATTR {
    GUID guid;
    LCID lcid;
    SYSKIND syskind;
    WORD wMajorVerNum;
    WORD wMinorVerNum;
    WORD wLibFlags;
};

struct ITypeLib : IUnknown {
    virtual UINT GetTypeInfoCount() = 0;
    // The GUID of type description `index` (a declaration of this stand-in: it has no type
    // information objects).
    virtual HRESULT GetTypeInfoGuid(UINT index, GUID* guid) = 0;
    virtual HRESULT GetLibAttr(TLIBATTR** attributes) = 0;
    // Index -1 describes the library itself; any output may be null.
    virtual HRESULT GetDocumentation(INT index, BSTR* name, BSTR* doc_string, DWORD* help_context,
                                     BSTR* help_file) = 0;
    virtual void ReleaseTLibAttr(TLIBATTR* attributes) = 0;

protected:
    ~ITypeLib() = default;
};

// Loads the type library of a loaded module's path (its "TYPELIB" resource 1):
// TYPE_E_CANTLOADLIBRARY when no module of that path is loaded or it has no such resource,
// TYPE_E_INVDATAREAD when the text does not parse.
HRESULT LoadTypeLib(LPCOLESTR path, ITypeLib** library);
// Registers the library under HKEY_CLASSES_ROOT\TypeLib; registry failures come back as
// HRESULT_FROM_WIN32. A null help folder stands for the folder of `path`.
HRESULT RegisterTypeLib(ITypeLib* library, LPCOLESTR path, LPCOLESTR help_folder);
