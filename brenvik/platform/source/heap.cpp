// The process heap (see heapapi.h).
#include "heapapi.h"

#include "last_error.h"

#include <cstdlib>
#include <cstring>
#include <map>

struct HHEAP__ {};

namespace {

struct State {
    std::map<void*, SIZE_T> blocks;
    int failures = 0;
    long unwiped = 0;
};

State& state()
{
    static State s;
    return s;
}

}  // namespace

HANDLE_HEAP GetProcessHeap()
{
    static HHEAP__ heap;
    return &heap;
}

LPVOID HeapAlloc(HANDLE_HEAP heap, DWORD flags, SIZE_T bytes)
{
    if (heap != GetProcessHeap()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (state().failures > 0) {
        --state().failures;
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    void* block = std::malloc(bytes > 0 ? bytes : 1);
    if (block == nullptr) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if ((flags & HEAP_ZERO_MEMORY) != 0) {
        std::memset(block, 0, bytes);
    }
    state().blocks[block] = bytes;
    return block;
}

BOOL HeapFree(HANDLE_HEAP heap, DWORD, LPVOID block)
{
    if (block == nullptr) {
        return TRUE;
    }
    auto found = state().blocks.find(block);
    if (heap != GetProcessHeap() || found == state().blocks.end()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const auto* bytes = static_cast<const unsigned char*>(block);
    for (SIZE_T i = 0; i < found->second; ++i) {
        if (bytes[i] != 0) {
            ++state().unwiped;
            break;
        }
    }
    state().blocks.erase(found);
    std::free(block);
    return TRUE;
}

namespace platform_test {

void fail_next_heap_allocations(int count)
{
    state().failures = count;
}

long live_heap_blocks()
{
    return static_cast<long>(state().blocks.size());
}

long heap_blocks_freed_unwiped()
{
    return state().unwiped;
}

void clear_heap_counters()
{
    state().failures = 0;
    state().unwiped = 0;
}

}  // namespace platform_test
