// The COM task allocator: CoTaskMemAlloc and CoTaskMemFree (declared in ostrel.h) live in a small
// shared library of their own beside the image library, as the system's allocator does on
// Windows, so that a caller frees the result of an export with the same allocator that made it.
// Each block is a plain C-heap block without any prefix: a caller here may also give it back
// with free(). A request for 0 bytes still answers a block of its own; CoTaskMemFree(null) does
// nothing.
//
// Test hooks: fail_next_task_allocation makes the next CoTaskMemAlloc answer null (once), and
// live_task_blocks counts the blocks handed out and not yet given back through CoTaskMemFree.
#pragma once

#include <cstddef>

#define PLATFORM_TASKMEMORY_API __attribute__((visibility("default")))

namespace platform {

PLATFORM_TASKMEMORY_API void fail_next_task_allocation();
PLATFORM_TASKMEMORY_API std::size_t live_task_blocks();

}  // namespace platform
