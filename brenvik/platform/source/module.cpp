// The module loader: dlopen with the module's entry, file names and resource lookup.
#include "module.h"

#include "platform_internal.h"
#include "platform_test.h"

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

namespace {

struct Module {
    std::u16string path;
    void* library = nullptr;  // null for a module attached by a test
    int loads = 0;
    DllMainProc entry = nullptr;
    const ResourceDirectory* resources = nullptr;
    bool thread_calls = true;
};

std::recursive_mutex lock;
std::vector<std::unique_ptr<Module>> modules;
std::atomic<LANGID> user_language{LANG_ENGLISH_US};

Module* find(HMODULE handle)
{
    for (auto& m : modules)
        if (reinterpret_cast<HMODULE>(m.get()) == handle)
            return m.get();
    return nullptr;
}

HMODULE handle_of(Module* m)
{
    return reinterpret_cast<HMODULE>(m);
}

std::u16string absolute_path(LPCWSTR path)
{
    std::string narrow = platform_internal::to_utf8(path);
    std::error_code error;
    std::filesystem::path full = std::filesystem::absolute(narrow, error);
    return platform_internal::widen_utf8(error ? narrow : full.lexically_normal().string());
}

bool id_matches(WORD id, const char16_t* text, LPCWSTR wanted)
{
    if (IS_INTRESOURCE(wanted))
        return text == nullptr && id == static_cast<WORD>(reinterpret_cast<ULONG_PTR>(wanted));
    return text != nullptr && platform_internal::equal_ignoring_case(text, wanted);
}

// The entry of `type` and `name` in `language`, or null.
const ResourceEntry* lookup(const Module& m, LPCWSTR type, LPCWSTR name, LANGID language,
                            bool any_language)
{
    if (m.resources == nullptr)
        return nullptr;
    for (std::size_t i = 0; i < m.resources->count; ++i) {
        const ResourceEntry& e = m.resources->entries[i];
        if (id_matches(e.type_id, e.type_text, type) && id_matches(e.name_id, e.name_text, name) &&
            (any_language || e.language == language))
            return &e;
    }
    return nullptr;
}

// The entry of `type` and `name` in another language with the primary language of `language`:
// its default sublanguage first, then the first other one. Null for the neutral language.
const ResourceEntry* lookup_primary(const Module& m, LPCWSTR type, LPCWSTR name, LANGID language)
{
    const LANGID primary = language & 0x3FF;
    if (primary == LANG_NEUTRAL_ID || m.resources == nullptr)
        return nullptr;
    const LANGID default_sublanguage = static_cast<LANGID>(0x0400 | primary);
    if (const ResourceEntry* e = lookup(m, type, name, default_sublanguage, false))
        return e;
    for (std::size_t i = 0; i < m.resources->count; ++i) {
        const ResourceEntry& e = m.resources->entries[i];
        if ((e.language & 0x3FF) == primary && id_matches(e.type_id, e.type_text, type) &&
            id_matches(e.name_id, e.name_text, name))
            return &e;
    }
    return nullptr;
}

HRSRC as_handle(const ResourceEntry* e)
{
    return reinterpret_cast<HRSRC>(const_cast<ResourceEntry*>(e));
}

}  // namespace

HMODULE LoadLibraryW(LPCWSTR path)
{
    if (path == nullptr)
        return nullptr;
    std::lock_guard guard(lock);
    std::u16string full = absolute_path(path);
    for (auto& m : modules)
        if (m->library != nullptr && platform_internal::equal_ignoring_case(m->path, full)) {
            ++m->loads;
            return handle_of(m.get());
        }
    void* library = dlopen(platform_internal::to_utf8(full).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        return nullptr;
    auto m = std::make_unique<Module>();
    m->path = full;
    m->library = library;
    m->loads = 1;
    m->entry = reinterpret_cast<DllMainProc>(dlsym(library, "DllMain"));
    if (auto directory = reinterpret_cast<ModuleResourceDirectoryProc>(
            dlsym(library, "ModuleResourceDirectory")))
        m->resources = directory();
    Module* raw = m.get();
    modules.push_back(std::move(m));
    if (raw->entry != nullptr && !raw->entry(handle_of(raw), DLL_PROCESS_ATTACH, nullptr)) {
        modules.pop_back();
        dlclose(library);
        return nullptr;
    }
    return handle_of(raw);
}

BOOL FreeLibrary(HMODULE handle)
{
    std::lock_guard guard(lock);
    Module* m = find(handle);
    if (m == nullptr || m->library == nullptr)
        return FALSE;
    if (--m->loads > 0)
        return TRUE;
    if (m->entry != nullptr)
        m->entry(handle, DLL_PROCESS_DETACH, nullptr);
    void* library = m->library;
    modules.erase(
        std::find_if(modules.begin(), modules.end(), [m](const auto& p) { return p.get() == m; }));
    dlclose(library);
    return TRUE;
}

FARPROC GetProcAddress(HMODULE handle, LPCSTR name)
{
    std::lock_guard guard(lock);
    Module* m = find(handle);
    if (m == nullptr || m->library == nullptr || name == nullptr)
        return nullptr;
    return reinterpret_cast<FARPROC>(dlsym(m->library, name));
}

HMODULE GetModuleHandleW(LPCWSTR path)
{
    if (path == nullptr)
        return nullptr;
    std::lock_guard guard(lock);
    std::u16string full = absolute_path(path);
    for (auto& m : modules)
        if (platform_internal::equal_ignoring_case(m->path, full))
            return handle_of(m.get());
    return nullptr;
}

DWORD GetModuleFileNameW(HMODULE handle, LPWSTR buffer, DWORD chars)
{
    std::lock_guard guard(lock);
    Module* m = find(handle);
    if (m == nullptr || buffer == nullptr || chars == 0)
        return 0;
    std::size_t n = std::min<std::size_t>(m->path.size(), chars - 1);
    std::copy_n(m->path.begin(), n, buffer);
    buffer[n] = u'\0';
    return n < m->path.size() ? chars : static_cast<DWORD>(n);
}

BOOL DisableThreadLibraryCalls(HMODULE handle)
{
    std::lock_guard guard(lock);
    Module* m = find(handle);
    if (m == nullptr)
        return FALSE;
    m->thread_calls = false;
    return TRUE;
}

HRSRC FindResourceExW(HMODULE handle, LPCWSTR type, LPCWSTR name, LANGID language)
{
    std::lock_guard guard(lock);
    Module* m = find(handle);
    if (m == nullptr)
        return nullptr;
    const ResourceEntry* e = lookup(*m, type, name, language, false);
    if (e == nullptr)
        e = lookup(*m, type, name, LANG_NEUTRAL_ID, false);
    return as_handle(e);
}

HRSRC FindResourceW(HMODULE handle, LPCWSTR name, LPCWSTR type)
{
    std::lock_guard guard(lock);
    Module* m = find(handle);
    if (m == nullptr)
        return nullptr;
    // As the system's loader: the user's language, then its primary language (the default
    // sublanguage first, then any other), then the language-neutral copy, then English.
    const LANGID user = GetUserDefaultUILanguage();
    if (const ResourceEntry* e = lookup(*m, type, name, user, false))
        return as_handle(e);
    if (const ResourceEntry* e = lookup_primary(*m, type, name, user))
        return as_handle(e);
    for (LANGID language : {LANG_NEUTRAL_ID, LANG_ENGLISH_US})
        if (const ResourceEntry* e = lookup(*m, type, name, language, false))
            return as_handle(e);
    return as_handle(lookup(*m, type, name, 0, true));
}

HGLOBAL LoadResource(HMODULE, HRSRC resource)
{
    if (resource == nullptr)
        return nullptr;
    auto* e = reinterpret_cast<const ResourceEntry*>(resource);
    return reinterpret_cast<HGLOBAL>(const_cast<BYTE*>(e->data));
}

LPVOID LockResource(HGLOBAL data)
{
    return data;
}

DWORD SizeofResource(HMODULE, HRSRC resource)
{
    return resource == nullptr ? 0 : reinterpret_cast<const ResourceEntry*>(resource)->size;
}

LANGID GetUserDefaultUILanguage()
{
    return user_language.load();
}

namespace platform_internal {

void reset_modules()
{
    user_language = LANG_ENGLISH_US;
}

}  // namespace platform_internal

namespace platform_test {

HINSTANCE attach_module(const std::u16string& path, const ResourceDirectory* resources)
{
    std::lock_guard guard(lock);
    auto m = std::make_unique<Module>();
    m->path = path;
    m->resources = resources;
    m->loads = 1;
    modules.push_back(std::move(m));
    return handle_of(modules.back().get());
}

void detach_module(HINSTANCE instance)
{
    std::lock_guard guard(lock);
    std::erase_if(modules, [instance](const auto& m) {
        return m->library == nullptr && handle_of(m.get()) == instance;
    });
}

bool thread_notifications_enabled(HMODULE handle)
{
    std::lock_guard guard(lock);
    Module* m = find(handle);
    return m != nullptr && m->thread_calls;
}

int loaded_modules()
{
    std::lock_guard guard(lock);
    int count = 0;
    for (auto& m : modules)
        count += m->library != nullptr ? m->loads : 0;
    return count;
}

void set_user_language(LANGID language)
{
    user_language = language;
}

}  // namespace platform_test
