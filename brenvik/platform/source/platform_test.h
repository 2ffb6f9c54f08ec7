// The platform's test interface: what tests set up, inspect and break in the stand-in's state.
//
// Nothing here is used by the module; the tests link the same platform library the module
// does, so they see and change the very state the module works on.
#pragma once

#include "unknwn.h"
#include "wintypes.h"

#include <optional>
#include <string>
#include <vector>

namespace platform_test {

// Clears every piece of platform state below (registry, hooks, class table, debug output,
// allocation failures).
void reset();

// --- Debug output
std::vector<std::u16string> debug_output();
// Every string of the sink, concatenated, as UTF-8.
std::string debug_text();
void clear_debug_output();

// --- Registry contents (roots are HKEY_CLASSES_ROOT, HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER;
// paths separate keys with backslashes)
struct RegistryValue {
    DWORD type = 0;
    std::vector<BYTE> bytes;
};
void registry_clear();
void create_key(HKEY root, const std::u16string& path);
bool key_exists(HKEY root, const std::u16string& path);
// Names of the direct subkeys in enumeration order.
std::vector<std::u16string> subkey_names(HKEY root, const std::u16string& path);
void set_value(HKEY root, const std::u16string& path, const std::u16string& name, DWORD type,
               const std::vector<BYTE>& bytes);
std::optional<RegistryValue> get_value(HKEY root, const std::u16string& path,
                                       const std::u16string& name);
// Bytes of a REG_SZ written the way the platform stores text: UTF-16 with its terminator.
std::vector<BYTE> sz_bytes(const std::u16string& text);
std::vector<BYTE> dword_bytes(DWORD value);
// Text of a REG_SZ value up to its first NUL (or its end), if the value exists with that type.
std::optional<std::u16string> get_string(HKEY root, const std::u16string& path,
                                         const std::u16string& name);
// Handles opened and not yet closed.
int open_key_handles();

// --- Registry faults
enum class RegOperation { open, create, enumerate, query, set, delete_key, delete_value };
// Opening or creating the key with any of `rights` gives ERROR_ACCESS_DENIED.
void deny_key_rights(HKEY root, const std::u16string& path, REGSAM rights);
// The operation on the key (and, for value operations, the named value; no name: any value)
// gives `error` without doing anything.
void fail_registry_operation(RegOperation operation, HKEY root, const std::u16string& path,
                             std::optional<std::u16string> value_name, LONG error);
void clear_registry_faults();

// --- Class table behind CoCreateInstance
// Registers a class object (the table holds a reference until it is unregistered or reset).
void register_class_object(REFCLSID clsid, IClassFactory* factory);
void unregister_class_object(REFCLSID clsid);
// Context argument of the most recent CoCreateInstance call (0 before any).
DWORD last_create_context();

// --- BSTR allocator
// The next `count` allocations fail.
void fail_next_bstr_allocations(int count);
// Strings allocated and not yet freed.
long live_bstrs();

}  // namespace platform_test

namespace platform_test {

// --- Modules
// Makes a module record for code linked into the test itself: the path is its file name and the
// directory its resources (no entry is called). Returns its instance handle.
HINSTANCE attach_module(const std::u16string& path, const struct ResourceDirectory* resources);
void detach_module(HINSTANCE instance);
// False once the module turned off its thread notifications.
bool thread_notifications_enabled(HMODULE module);
// Number of loads of modules still loaded.
int loaded_modules();
// The language LoadStringW and FindResourceW prefer (1033 after reset).
void set_user_language(LANGID language);

}  // namespace platform_test

namespace platform_test {

// --- Global memory
// Blocks allocated and not yet freed.
long live_global_blocks();

}  // namespace platform_test
