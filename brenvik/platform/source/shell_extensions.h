// Shell extension interfaces: initialisation with the selection, property-sheet pages and the
// context menu.
#pragma once

#include "data_object.h"
#include "registry.h"

struct ITEMIDLIST;
using PCIDLIST_ABSOLUTE = const ITEMIDLIST*;

// Property-sheet pages as a sheet extension hands them to its host (declared again, the same,
// with the pages themselves).
struct _PSP;
using HPROPSHEETPAGE = _PSP*;
using LPFNADDPROPSHEETPAGE = BOOL (*)(HPROPSHEETPAGE page, LPARAM value);

inline constexpr IID IID_IShellExtInit = guid_of("{000214E8-0000-0000-C000-000000000046}");
inline constexpr IID IID_IContextMenu = guid_of("{000214E4-0000-0000-C000-000000000046}");
inline constexpr IID IID_IShellPropSheetExt = guid_of("{000214E9-0000-0000-C000-000000000046}");

struct IShellExtInit : IUnknown {
    virtual HRESULT Initialize(PCIDLIST_ABSOLUTE folder, IDataObject* data, HKEY program_key) = 0;

protected:
    ~IShellExtInit() = default;
};

struct IShellPropSheetExt : IUnknown {
    virtual HRESULT AddPages(LPFNADDPROPSHEETPAGE add_page, LPARAM value) = 0;
    virtual HRESULT ReplacePage(UINT page_id, LPFNADDPROPSHEETPAGE replace, LPARAM value) = 0;

protected:
    ~IShellPropSheetExt() = default;
};

struct CMINVOKECOMMANDINFO;

struct IContextMenu : IUnknown {
    virtual HRESULT QueryContextMenu(HMENU menu, UINT index, UINT first_command, UINT last_command,
                                     UINT flags) = 0;
    virtual HRESULT InvokeCommand(CMINVOKECOMMANDINFO* command) = 0;
    virtual HRESULT GetCommandString(UINT_PTR command, UINT type, UINT* reserved, CHAR* name,
                                     UINT chars) = 0;

protected:
    ~IContextMenu() = default;
};
