// Data transfer: global memory blocks, clipboard formats and IDataObject.
//
// A global memory block is a handle to bytes of a fixed size; GlobalLock gives their address.
// A data object hands its data out in a storage medium that the receiver frees with
// ReleaseStgMedium.
#pragma once

#include "unknwn.h"

// Global memory.
inline constexpr UINT GMEM_FIXED = 0x0000;
inline constexpr UINT GMEM_MOVEABLE = 0x0002;
inline constexpr UINT GMEM_ZEROINIT = 0x0040;
inline constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
LPVOID GlobalLock(HGLOBAL memory);
BOOL GlobalUnlock(HGLOBAL memory);
SIZE_T GlobalSize(HGLOBAL memory);
// Null on success, the handle itself when it is not a block.
HGLOBAL GlobalFree(HGLOBAL memory);

// Clipboard formats: a registered name gets a number from 0xC000 on, the same for every call
// with that name (compared ignoring case); 0 for a null or empty name.
using CLIPFORMAT = WORD;
UINT RegisterClipboardFormatW(LPCWSTR name);

inline constexpr DWORD DVASPECT_CONTENT = 1;
inline constexpr DWORD TYMED_NULL = 0;
inline constexpr DWORD TYMED_HGLOBAL = 1;

struct DVTARGETDEVICE;
struct FORMATETC {
    CLIPFORMAT cfFormat;
    DVTARGETDEVICE* ptd;
    DWORD dwAspect;
    LONG lindex;
    DWORD tymed;
};

struct STGMEDIUM {
    DWORD tymed;
    HGLOBAL hGlobal;
    IUnknown* pUnkForRelease;
};

// Frees the medium's memory (or releases pUnkForRelease, which then owns it) and clears it.
void ReleaseStgMedium(STGMEDIUM* medium);

inline constexpr IID IID_IDataObject = guid_of("{0000010E-0000-0000-C000-000000000046}");

struct IDataObject : IUnknown {
    virtual HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) = 0;
    virtual HRESULT QueryGetData(FORMATETC* format) = 0;

protected:
    ~IDataObject() = default;
};
