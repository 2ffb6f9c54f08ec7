// The registry in memory: a tree of keys per root, handles with granted rights, test faults.
//
// Keys are shared between the tree and the handles that refer to them, so a handle to a deleted
// key stays valid memory and answers ERROR_KEY_DELETED. Every entry point takes one lock.
#include "registry.h"

#include "platform_internal.h"
#include "platform_test.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>

using platform_internal::folded;

namespace {

struct Value {
    std::u16string name;
    DWORD type = REG_NONE;
    std::vector<BYTE> bytes;
};

struct Key {
    std::u16string name;
    Key* parent = nullptr;
    bool deleted = false;
    std::map<std::u16string, std::shared_ptr<Key>> subkeys;  // by folded name
    std::map<std::u16string, Value> values;                  // by folded name; "" is the default
};

struct Handle {
    std::shared_ptr<Key> key;
    REGSAM granted = 0;
    std::u16string path;  // folded, from the root, "ROOT\\a\\b"
};

struct Fault {
    platform_test::RegOperation operation;
    std::u16string path;
    std::optional<std::u16string> value;
    LONG error;
};

constexpr std::size_t max_key_name = 255;

std::recursive_mutex lock;
std::shared_ptr<Key> roots[3];
std::set<Handle*> handles;
std::map<std::u16string, REGSAM> denied;  // folded full path -> rights
std::vector<Fault> faults;

int root_index(HKEY key)
{
    if (key == HKEY_CLASSES_ROOT)
        return 0;
    if (key == HKEY_CURRENT_USER)
        return 1;
    if (key == HKEY_LOCAL_MACHINE)
        return 2;
    return -1;
}

const char16_t* root_name(int index)
{
    static const char16_t* const names[] = {u"hkey_classes_root", u"hkey_current_user",
                                            u"hkey_local_machine"};
    return names[index];
}

std::shared_ptr<Key>& root_key(int index)
{
    if (!roots[index])
        roots[index] = std::make_shared<Key>();
    return roots[index];
}

// What a key argument resolves to: a key, the rights it grants and its folded path.
struct Resolved {
    std::shared_ptr<Key> key;
    REGSAM granted = 0;
    std::u16string path;
};

LONG resolve(HKEY key, Resolved& out)
{
    int root = root_index(key);
    if (root >= 0) {
        out = {root_key(root), KEY_ALL_ACCESS, root_name(root)};
        return ERROR_SUCCESS;
    }
    auto* handle = reinterpret_cast<Handle*>(key);
    if (key == nullptr || handles.count(handle) == 0)
        return ERROR_INVALID_HANDLE;
    if (handle->key->deleted)
        return ERROR_KEY_DELETED;
    out = {handle->key, handle->granted, handle->path};
    return ERROR_SUCCESS;
}

// Splits a subkey path at backslashes, skipping empty parts. False when a part is too long.
bool split_path(LPCWSTR subkey, std::vector<std::u16string>& parts)
{
    parts.clear();
    if (subkey == nullptr)
        return true;
    std::u16string_view text(subkey);
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(u'\\', start);
        if (end == std::u16string_view::npos)
            end = text.size();
        if (end > start) {
            if (end - start > max_key_name)
                return false;
            parts.emplace_back(text.substr(start, end - start));
        }
        start = end + 1;
    }
    return true;
}

std::u16string join(const std::u16string& base, const std::vector<std::u16string>& parts)
{
    std::u16string path = base;
    for (const std::u16string& p : parts)
        path += u'\\' + folded(p);
    return path;
}

std::optional<LONG> injected(platform_test::RegOperation op, const std::u16string& path,
                             const char16_t* value)
{
    for (const Fault& f : faults) {
        if (f.operation != op || f.path != path)
            continue;
        if (f.value && folded(*f.value) != folded(value != nullptr ? value : u""))
            continue;
        return f.error;
    }
    return std::nullopt;
}

bool rights_denied(const std::u16string& path, REGSAM desired)
{
    auto it = denied.find(path);
    return it != denied.end() && (it->second & desired) != 0;
}

HKEY new_handle(std::shared_ptr<Key> key, REGSAM granted, std::u16string path)
{
    auto* handle = new Handle{std::move(key), granted, std::move(path)};
    handles.insert(handle);
    return reinterpret_cast<HKEY>(handle);
}

std::shared_ptr<Key> child(const Key& key, const std::u16string& name)
{
    auto it = key.subkeys.find(folded(name));
    return it == key.subkeys.end() ? nullptr : it->second;
}

void mark_deleted(Key& key)
{
    key.deleted = true;
    for (auto& [name, sub] : key.subkeys)
        mark_deleted(*sub);
}

// Root index and parts of a test path "a\\b" below a root.
std::shared_ptr<Key> find_key(HKEY root, const std::u16string& path)
{
    int index = root_index(root);
    std::vector<std::u16string> parts;
    if (index < 0 || !split_path(path.c_str(), parts))
        return nullptr;
    std::shared_ptr<Key> key = root_key(index);
    for (const std::u16string& p : parts) {
        key = child(*key, p);
        if (!key)
            return nullptr;
    }
    return key;
}

std::u16string full_path(HKEY root, const std::u16string& path)
{
    std::vector<std::u16string> parts;
    split_path(path.c_str(), parts);
    return join(root_name(root_index(root)), parts);
}

// The common start of an open or create: the result cleared, the base resolved, the subkey
// split into parts and the full path checked against injected faults.
LONG begin_open(platform_test::RegOperation op, HKEY key, LPCWSTR subkey, PHKEY result,
                Resolved& base, std::vector<std::u16string>& parts, std::u16string& path)
{
    if (result == nullptr)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    if (LONG rc = resolve(key, base); rc != ERROR_SUCCESS)
        return rc;
    if (!split_path(subkey, parts))
        return ERROR_INVALID_PARAMETER;
    path = join(base.path, parts);
    if (auto rc = injected(op, path, nullptr))
        return *rc;
    return ERROR_SUCCESS;
}

}  // namespace

LONG RegOpenKeyExW(HKEY key, LPCWSTR subkey, DWORD, REGSAM desired, PHKEY result)
{
    std::lock_guard guard(lock);
    Resolved base;
    std::vector<std::u16string> parts;
    std::u16string path;
    if (LONG rc =
            begin_open(platform_test::RegOperation::open, key, subkey, result, base, parts, path);
        rc != ERROR_SUCCESS)
        return rc;
    std::shared_ptr<Key> target = base.key;
    for (const std::u16string& p : parts) {
        target = child(*target, p);
        if (!target)
            return ERROR_FILE_NOT_FOUND;
    }
    if (rights_denied(path, desired))
        return ERROR_ACCESS_DENIED;
    *result = new_handle(target, desired, path);
    return ERROR_SUCCESS;
}

LONG RegCreateKeyExW(HKEY key, LPCWSTR subkey, DWORD, LPWSTR, DWORD, REGSAM desired, void*,
                     PHKEY result, LPDWORD disposition)
{
    std::lock_guard guard(lock);
    Resolved base;
    std::vector<std::u16string> parts;
    std::u16string path;
    if (LONG rc =
            begin_open(platform_test::RegOperation::create, key, subkey, result, base, parts, path);
        rc != ERROR_SUCCESS)
        return rc;
    // Walk down; the first missing key needs the right to create subkeys on its parent.
    std::shared_ptr<Key> target = base.key;
    REGSAM parent_rights = base.granted;
    std::u16string walked = base.path;
    bool created = false;
    for (const std::u16string& p : parts) {
        std::shared_ptr<Key> next = child(*target, p);
        if (!next) {
            if ((parent_rights & KEY_CREATE_SUB_KEY) == 0 ||
                rights_denied(walked, KEY_CREATE_SUB_KEY))
                return ERROR_ACCESS_DENIED;
            next = std::make_shared<Key>();
            next->name = p;
            next->parent = target.get();
            target->subkeys[folded(p)] = next;
            created = true;
        }
        walked += u'\\' + folded(p);
        parent_rights = KEY_ALL_ACCESS;
        target = next;
    }
    if (rights_denied(path, desired))
        return ERROR_ACCESS_DENIED;
    if (disposition != nullptr)
        *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    *result = new_handle(target, desired, path);
    return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key)
{
    std::lock_guard guard(lock);
    if (root_index(key) >= 0)
        return ERROR_SUCCESS;
    auto* handle = reinterpret_cast<Handle*>(key);
    if (handles.erase(handle) == 0)
        return ERROR_INVALID_HANDLE;
    delete handle;
    return ERROR_SUCCESS;
}

LONG RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD name_chars, LPDWORD, LPWSTR, LPDWORD,
                   void*)
{
    std::lock_guard guard(lock);
    Resolved base;
    if (LONG rc = resolve(key, base); rc != ERROR_SUCCESS)
        return rc;
    if (name == nullptr || name_chars == nullptr)
        return ERROR_INVALID_PARAMETER;
    if ((base.granted & KEY_ENUMERATE_SUB_KEYS) == 0)
        return ERROR_ACCESS_DENIED;
    if (auto rc = injected(platform_test::RegOperation::enumerate, base.path, nullptr))
        return *rc;
    if (index >= base.key->subkeys.size())
        return ERROR_NO_MORE_ITEMS;
    auto it = base.key->subkeys.begin();
    std::advance(it, index);
    const std::u16string& text = it->second->name;
    if (text.size() >= *name_chars)
        return ERROR_MORE_DATA;
    std::copy(text.begin(), text.end(), name);
    name[text.size()] = u'\0';
    *name_chars = static_cast<DWORD>(text.size());
    return ERROR_SUCCESS;
}

LONG RegQueryValueExW(HKEY key, LPCWSTR name, LPDWORD, LPDWORD type, LPBYTE data,
                      LPDWORD data_bytes)
{
    std::lock_guard guard(lock);
    Resolved base;
    if (LONG rc = resolve(key, base); rc != ERROR_SUCCESS)
        return rc;
    if (data != nullptr && data_bytes == nullptr)
        return ERROR_INVALID_PARAMETER;
    if ((base.granted & KEY_QUERY_VALUE) == 0)
        return ERROR_ACCESS_DENIED;
    if (auto rc = injected(platform_test::RegOperation::query, base.path, name))
        return *rc;
    auto it = base.key->values.find(folded(name != nullptr ? name : u""));
    if (it == base.key->values.end())
        return ERROR_FILE_NOT_FOUND;
    const Value& value = it->second;
    if (type != nullptr)
        *type = value.type;
    if (data_bytes == nullptr)
        return ERROR_SUCCESS;
    DWORD size = static_cast<DWORD>(value.bytes.size());
    DWORD room = *data_bytes;
    *data_bytes = size;
    if (data == nullptr)
        return ERROR_SUCCESS;
    if (room < size)
        return ERROR_MORE_DATA;
    if (size != 0)
        std::memcpy(data, value.bytes.data(), size);
    return ERROR_SUCCESS;
}

LONG RegSetValueExW(HKEY key, LPCWSTR name, DWORD, DWORD type, const BYTE* data, DWORD data_bytes)
{
    std::lock_guard guard(lock);
    Resolved base;
    if (LONG rc = resolve(key, base); rc != ERROR_SUCCESS)
        return rc;
    if (data == nullptr && data_bytes != 0)
        return ERROR_INVALID_PARAMETER;
    if ((base.granted & KEY_SET_VALUE) == 0)
        return ERROR_ACCESS_DENIED;
    if (auto rc = injected(platform_test::RegOperation::set, base.path, name))
        return *rc;
    std::u16string value_name = name != nullptr ? name : u"";
    auto [it, inserted] = base.key->values.try_emplace(folded(value_name));
    Value& value = it->second;
    if (inserted)
        value.name = value_name;
    value.type = type;
    value.bytes.assign(data, data + data_bytes);
    return ERROR_SUCCESS;
}

LONG RegDeleteKeyW(HKEY key, LPCWSTR subkey)
{
    std::lock_guard guard(lock);
    Resolved base;
    if (LONG rc = resolve(key, base); rc != ERROR_SUCCESS)
        return rc;
    std::vector<std::u16string> parts;
    if (!split_path(subkey, parts))
        return ERROR_INVALID_PARAMETER;
    if (parts.empty())
        return ERROR_ACCESS_DENIED;  // a root or the handle's own key is not deleted this way
    std::u16string path = join(base.path, parts);
    if (auto rc = injected(platform_test::RegOperation::delete_key, path, nullptr))
        return *rc;
    std::shared_ptr<Key> target = base.key;
    for (const std::u16string& p : parts) {
        target = child(*target, p);
        if (!target)
            return ERROR_FILE_NOT_FOUND;
    }
    if (rights_denied(path, DELETE) || !target->subkeys.empty())
        return ERROR_ACCESS_DENIED;
    target->parent->subkeys.erase(folded(target->name));
    mark_deleted(*target);
    return ERROR_SUCCESS;
}

LONG RegDeleteValueW(HKEY key, LPCWSTR name)
{
    std::lock_guard guard(lock);
    Resolved base;
    if (LONG rc = resolve(key, base); rc != ERROR_SUCCESS)
        return rc;
    if ((base.granted & KEY_SET_VALUE) == 0)
        return ERROR_ACCESS_DENIED;
    if (auto rc = injected(platform_test::RegOperation::delete_value, base.path, name))
        return *rc;
    return base.key->values.erase(folded(name != nullptr ? name : u"")) != 0 ? ERROR_SUCCESS
                                                                             : ERROR_FILE_NOT_FOUND;
}

namespace platform_internal {

void reset_registry()
{
    std::lock_guard guard(lock);
    for (auto& root : roots) {
        if (root)
            mark_deleted(*root);
        root.reset();
    }
    // Handles still open become invalid: later calls with them give ERROR_INVALID_HANDLE.
    for (Handle* handle : handles)
        delete handle;
    handles.clear();
    denied.clear();
    faults.clear();
}

}  // namespace platform_internal

namespace platform_test {

void registry_clear()
{
    platform_internal::reset_registry();
}

void create_key(HKEY root, const std::u16string& path)
{
    HKEY key = nullptr;
    std::lock_guard guard(lock);
    auto kept = std::move(faults);
    auto kept_denied = std::move(denied);
    faults.clear();
    denied.clear();
    if (RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                        nullptr) == ERROR_SUCCESS)
        RegCloseKey(key);
    faults = std::move(kept);
    denied = std::move(kept_denied);
}

bool key_exists(HKEY root, const std::u16string& path)
{
    std::lock_guard guard(lock);
    return find_key(root, path) != nullptr;
}

std::vector<std::u16string> subkey_names(HKEY root, const std::u16string& path)
{
    std::lock_guard guard(lock);
    std::vector<std::u16string> names;
    if (std::shared_ptr<Key> key = find_key(root, path))
        for (auto& [name, sub] : key->subkeys)
            names.push_back(sub->name);
    return names;
}

void set_value(HKEY root, const std::u16string& path, const std::u16string& name, DWORD type,
               const std::vector<BYTE>& bytes)
{
    std::lock_guard guard(lock);
    create_key(root, path);
    std::shared_ptr<Key> key = find_key(root, path);
    Value& value = key->values[folded(name)];
    value.name = name;
    value.type = type;
    value.bytes = bytes;
}

std::optional<RegistryValue> get_value(HKEY root, const std::u16string& path,
                                       const std::u16string& name)
{
    std::lock_guard guard(lock);
    std::shared_ptr<Key> key = find_key(root, path);
    if (!key)
        return std::nullopt;
    auto it = key->values.find(folded(name));
    if (it == key->values.end())
        return std::nullopt;
    return RegistryValue{it->second.type, it->second.bytes};
}

std::vector<BYTE> sz_bytes(const std::u16string& text)
{
    std::vector<BYTE> bytes((text.size() + 1) * sizeof(char16_t));
    std::memcpy(bytes.data(), text.c_str(), bytes.size());
    return bytes;
}

std::vector<BYTE> dword_bytes(DWORD value)
{
    std::vector<BYTE> bytes(sizeof(DWORD));
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
}

std::optional<std::u16string> get_string(HKEY root, const std::u16string& path,
                                         const std::u16string& name)
{
    std::optional<RegistryValue> value = get_value(root, path, name);
    if (!value || value->type != REG_SZ)
        return std::nullopt;
    std::u16string text(value->bytes.size() / 2, u'\0');
    std::memcpy(text.data(), value->bytes.data(), text.size() * 2);
    return text.substr(0, text.find(u'\0'));
}

int open_key_handles()
{
    std::lock_guard guard(lock);
    return static_cast<int>(handles.size());
}

void deny_key_rights(HKEY root, const std::u16string& path, REGSAM rights)
{
    std::lock_guard guard(lock);
    denied[full_path(root, path)] |= rights;
}

void fail_registry_operation(RegOperation operation, HKEY root, const std::u16string& path,
                             std::optional<std::u16string> value_name, LONG error)
{
    std::lock_guard guard(lock);
    faults.push_back({operation, full_path(root, path), std::move(value_name), error});
}

void clear_registry_faults()
{
    std::lock_guard guard(lock);
    denied.clear();
    faults.clear();
}

}  // namespace platform_test
