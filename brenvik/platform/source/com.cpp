// The class table behind CoCreateInstance, and the BSTR allocator.
#include "oleauto.h"
#include "platform_internal.h"
#include "platform_test.h"
#include "unknwn.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

// Keeps a table of class factories, creates objects through it, and allocates length-prefixed
// strings, with hooks for tests to register factories, force allocation failures and count live
// strings. The table owns one reference to each factory and is guarded, together with the last
// creation context, by one mutex; the string counters are atomic. Factories are called and table
// references released outside the lock, so that code run by them can use the table again.
struct ClassEntry {
    CLSID clsid;
    IClassFactory* factory;
};

std::mutex table_lock;
std::vector<ClassEntry> table;
DWORD last_context = 0;

std::atomic<int> failing_bstrs{0};
std::atomic<long> bstrs{0};

}  // namespace

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** object)
{
    if (object == nullptr)
        return E_POINTER;
    *object = nullptr;
    IClassFactory* factory = nullptr;
    {
        std::lock_guard guard(table_lock);
        // Recorded before the lookup, so a request for an unregistered class leaves its context
        // too.
        last_context = context;
        for (const ClassEntry& e : table)
            if (e.clsid == clsid)
                factory = e.factory;
        if (factory == nullptr)
            return REGDB_E_CLASSNOTREG;
        // Taken under the lock, this reference keeps the factory alive if another thread
        // unregisters it during CreateInstance.
        factory->AddRef();
    }
    HRESULT hr = factory->CreateInstance(outer, iid, object);
    factory->Release();
    return hr;
}

// A BSTR is preceded by its length in bytes (32 bits) and followed by a NUL character.
BSTR SysAllocStringLen(LPCOLESTR text, UINT length)
{
    if (failing_bstrs.load() > 0 && failing_bstrs.fetch_sub(1) > 0)
        return nullptr;
    std::uint64_t bytes = std::uint64_t{length} * sizeof(OLECHAR);
    // Keeps the byte count within the 32-bit prefix.
    if (bytes > 0xFFFFFFF0u)
        return nullptr;
    // For "ab" this is 4 + 4 + 2 = 10 bytes. The caller receives the address after the prefix, so
    // SysFreeString must step back 4 bytes to free the block.
    auto* block = static_cast<BYTE*>(std::malloc(sizeof(DWORD) + bytes + sizeof(OLECHAR)));
    if (block == nullptr)
        return nullptr;
    DWORD prefix = static_cast<DWORD>(bytes);
    std::memcpy(block, &prefix, sizeof prefix);
    auto* chars = reinterpret_cast<OLECHAR*>(block + sizeof(DWORD));
    if (text != nullptr)
        std::memcpy(chars, text, bytes);
    else
        std::memset(chars, 0, bytes);
    chars[length] = u'\0';
    ++bstrs;
    return chars;
}

BSTR SysAllocString(LPCOLESTR text)
{
    if (text == nullptr)
        return nullptr;
    UINT length = 0;
    while (text[length] != u'\0')
        ++length;
    return SysAllocStringLen(text, length);
}

void SysFreeString(BSTR text)
{
    if (text == nullptr)
        return;
    --bstrs;
    std::free(reinterpret_cast<BYTE*>(text) - sizeof(DWORD));
}

UINT SysStringLen(BSTR text)
{
    if (text == nullptr)
        return 0;
    DWORD prefix = 0;
    std::memcpy(&prefix, reinterpret_cast<BYTE*>(text) - sizeof(DWORD), sizeof prefix);
    return prefix / sizeof(OLECHAR);
}

namespace platform_internal {

void reset_com()
{
    std::vector<ClassEntry> old;
    {
        std::lock_guard guard(table_lock);
        old.swap(table);
        last_context = 0;
    }
    for (ClassEntry& e : old)
        e.factory->Release();
    // The count of live strings is not reset, since strings allocated earlier may still be freed
    // later.
    failing_bstrs = 0;
}

}  // namespace platform_internal

namespace platform_test {

void register_class_object(REFCLSID clsid, IClassFactory* factory)
{
    // Comes before the removal so that registering the same factory again cannot release its last
    // reference. The lock follows the removal, which takes the same non-recursive mutex itself.
    factory->AddRef();
    unregister_class_object(clsid);
    std::lock_guard guard(table_lock);
    table.push_back({clsid, factory});
}

void unregister_class_object(REFCLSID clsid)
{
    IClassFactory* old = nullptr;
    {
        std::lock_guard guard(table_lock);
        for (auto it = table.begin(); it != table.end(); ++it)
            if (it->clsid == clsid) {
                old = it->factory;
                table.erase(it);
                break;
            }
    }
    if (old != nullptr)
        old->Release();
}

DWORD last_create_context()
{
    std::lock_guard guard(table_lock);
    return last_context;
}

void fail_next_bstr_allocations(int count)
{
    failing_bstrs = count;
}

long live_bstrs()
{
    return bstrs.load();
}

}  // namespace platform_test
