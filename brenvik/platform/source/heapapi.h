// The process heap: allocate (optionally zeroed) and free blocks.
//
// Tests make the next allocations fail, count the blocks still allocated, and see whether the
// blocks freed were wiped (all bytes zero) before they were given back.
#pragma once

#include "wintypes.h"

struct HHEAP__;
using HANDLE_HEAP = HHEAP__*;

inline constexpr DWORD HEAP_ZERO_MEMORY = 0x00000008;

HANDLE_HEAP GetProcessHeap();
// Null when the allocation fails (or is made to fail).
LPVOID HeapAlloc(HANDLE_HEAP heap, DWORD flags, SIZE_T bytes);
BOOL HeapFree(HANDLE_HEAP heap, DWORD flags, LPVOID block);

namespace platform_test {

// The next `count` heap allocations fail.
void fail_next_heap_allocations(int count);
// Blocks allocated and not yet freed.
long live_heap_blocks();
// Blocks freed since the last clear that held a byte other than zero when they were freed.
long heap_blocks_freed_unwiped();
void clear_heap_counters();

}  // namespace platform_test
