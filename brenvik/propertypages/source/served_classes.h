// The served classes in the order of the module's object table.
#pragma once

#include "unknwn.h"

#include <span>

struct ServedClass {
    const CLSID* clsid;
    // Creates an object (alone or aggregated) and queries it for `iid`.
    HRESULT (*create)(IUnknown* outer, REFIID iid, void** object);
    // Writes (do_register) or removes the class's registry entries.
    HRESULT (*update_registry)(BOOL do_register);
};

std::span<const ServedClass> ServedClasses();

inline constexpr CLSID CLSID_ShellPropertyExtension =
    guid_of("{58CE8329-06EA-407b-BBEB-6526017BABE8}");
inline constexpr CLSID CLSID_WiaDialogExtension = guid_of("{25FA8FBF-CB67-49da-9EF7-32F68DDC4A42}");

// Resource ids.
inline constexpr UINT IDR_REGISTRY_SCRIPT = 2001;
