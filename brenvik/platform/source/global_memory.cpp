// Global memory blocks, clipboard format names and storage media.
#include "data_object.h"
#include "platform_internal.h"
#include "platform_test.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace {

struct Block {
    SIZE_T size;
    BYTE* bytes;
};

std::mutex lock;
std::set<Block*> blocks;
std::vector<std::u16string> formats;  // folded names; format = 0xC000 + index

Block* block_of(HGLOBAL memory)
{
    auto* b = reinterpret_cast<Block*>(memory);
    return blocks.count(b) != 0 ? b : nullptr;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes)
{
    auto* data = static_cast<BYTE*>(std::malloc(bytes == 0 ? 1 : bytes));
    if (data == nullptr)
        return nullptr;
    if ((flags & GMEM_ZEROINIT) != 0)
        std::memset(data, 0, bytes);
    auto* b = new Block{bytes, data};
    std::lock_guard guard(lock);
    blocks.insert(b);
    return reinterpret_cast<HGLOBAL>(b);
}

LPVOID GlobalLock(HGLOBAL memory)
{
    std::lock_guard guard(lock);
    Block* b = block_of(memory);
    return b != nullptr ? b->bytes : nullptr;
}

BOOL GlobalUnlock(HGLOBAL)
{
    return FALSE;
}

SIZE_T GlobalSize(HGLOBAL memory)
{
    std::lock_guard guard(lock);
    Block* b = block_of(memory);
    return b != nullptr ? b->size : 0;
}

HGLOBAL GlobalFree(HGLOBAL memory)
{
    std::lock_guard guard(lock);
    Block* b = block_of(memory);
    if (b == nullptr)
        return memory;
    blocks.erase(b);
    std::free(b->bytes);
    delete b;
    return nullptr;
}

UINT RegisterClipboardFormatW(LPCWSTR name)
{
    if (name == nullptr || *name == u'\0')
        return 0;
    std::u16string key = platform_internal::folded(name);
    std::lock_guard guard(lock);
    for (std::size_t i = 0; i < formats.size(); ++i)
        if (formats[i] == key)
            return static_cast<UINT>(0xC000 + i);
    formats.push_back(key);
    return static_cast<UINT>(0xC000 + formats.size() - 1);
}

void ReleaseStgMedium(STGMEDIUM* medium)
{
    if (medium == nullptr)
        return;
    if (medium->pUnkForRelease != nullptr)
        medium->pUnkForRelease->Release();
    else if (medium->tymed == TYMED_HGLOBAL && medium->hGlobal != nullptr)
        GlobalFree(medium->hGlobal);
    *medium = STGMEDIUM{TYMED_NULL, nullptr, nullptr};
}

namespace platform_test {

long live_global_blocks()
{
    std::lock_guard guard(lock);
    return static_cast<long>(blocks.size());
}

}  // namespace platform_test
