// Modules: load and unload with their entry, their file name, and their resources.
//
// A module is a shared library that exports `DllMain` (called with DLL_PROCESS_ATTACH after the
// load and DLL_PROCESS_DETACH before the unload) and, when it has resources,
// `ModuleResourceDirectory`, which returns its table of resources. A resource is found by type,
// name and language; types and names are numbers (MAKEINTRESOURCEW) or texts compared ignoring
// case. String tables (RT_STRING) are one resource per language, named 1, whose data is UTF-8
// text with one string per line: the id in decimal, one space, the text ("\n" and "\\" escaped).
#pragma once

#include "wintypes.h"

inline constexpr DWORD DLL_PROCESS_DETACH = 0;
inline constexpr DWORD DLL_PROCESS_ATTACH = 1;
inline constexpr DWORD DLL_THREAD_ATTACH = 2;
inline constexpr DWORD DLL_THREAD_DETACH = 3;

using FARPROC = void (*)();
using DllMainProc = BOOL (*)(HINSTANCE instance, DWORD reason, LPVOID reserved);

// A resource type or name: a number below 0x10000 or a text.
inline LPCWSTR MAKEINTRESOURCEW(WORD id)
{
    return reinterpret_cast<LPCWSTR>(ULONG_PTR{id});
}
inline bool IS_INTRESOURCE(LPCWSTR id)
{
    return (reinterpret_cast<ULONG_PTR>(id) >> 16) == 0;
}

inline constexpr WORD RT_DIALOG_ID = 5;
inline constexpr WORD RT_STRING_ID = 6;
inline const LPCWSTR RT_DIALOG = MAKEINTRESOURCEW(RT_DIALOG_ID);
inline const LPCWSTR RT_STRING = MAKEINTRESOURCEW(RT_STRING_ID);

inline constexpr LANGID LANG_NEUTRAL_ID = 0;
inline constexpr LANGID LANG_ENGLISH_US = 0x0409;

// One resource of a module's table: type and name are a number (when `*_text` is null) or a text.
struct ResourceEntry {
    WORD type_id;
    const char16_t* type_text;
    WORD name_id;
    const char16_t* name_text;
    LANGID language;
    const BYTE* data;
    DWORD size;
};
struct ResourceDirectory {
    const ResourceEntry* entries;
    std::size_t count;
};
using ModuleResourceDirectoryProc = const ResourceDirectory* (*)();

// Loads a module by path (a second load of the same path only counts up); null when the file
// cannot be loaded or its entry refuses the attach.
HMODULE LoadLibraryW(LPCWSTR path);
// Counts down; the last one detaches and unloads the module.
BOOL FreeLibrary(HMODULE module);
FARPROC GetProcAddress(HMODULE module, LPCSTR name);
// The loaded module of a path (null when none is loaded).
HMODULE GetModuleHandleW(LPCWSTR path);
// The module's full path; returns its length, or the buffer size when it was cut short (the
// text then ends at the last character that fit, terminated).
DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD chars);
// Turns off DLL_THREAD_ATTACH and DLL_THREAD_DETACH calls of the module's entry.
BOOL DisableThreadLibraryCalls(HMODULE module);

// Finds a resource in the user's UI language, else language-neutral, else English, else any.
HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type);
// Finds a resource of exactly one language (or language-neutral when that one is missing).
HRSRC FindResourceExW(HMODULE module, LPCWSTR type, LPCWSTR name, LANGID language);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL data);
DWORD SizeofResource(HMODULE module, HRSRC resource);
// Copies string `id` of the user's language into the buffer (cut to chars - 1 and terminated)
// and returns its length; 0 when it is missing. With chars 0 the buffer receives a pointer to
// the read-only text, which is not terminated, and the result is its length.
int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int chars);
LANGID GetUserDefaultUILanguage();
