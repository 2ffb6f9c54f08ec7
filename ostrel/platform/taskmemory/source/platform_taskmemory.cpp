// The task allocator over the C heap, with its two test hooks. The counters are atomic: calls
// may come from any thread.
#include "platform_taskmemory.h"

#include <atomic>
#include <cstdlib>

#include "ostrel.h"

namespace {

std::atomic<bool> fail_next{false};
std::atomic<std::size_t> live_blocks{0};

}  // namespace

namespace platform {

void fail_next_task_allocation()
{
    fail_next.store(true);
}

std::size_t live_task_blocks()
{
    return live_blocks.load();
}

}  // namespace platform

extern "C" {

OSTREL_PLATFORM_API void* OSTREL_CALL CoTaskMemAlloc(size_t bytes)
{
    if (fail_next.exchange(false))
        return nullptr;
    void* block = std::malloc(bytes != 0 ? bytes : 1);
    if (block != nullptr)
        live_blocks.fetch_add(1);
    return block;
}

OSTREL_PLATFORM_API void OSTREL_CALL CoTaskMemFree(void* block)
{
    if (block == nullptr)
        return;
    live_blocks.fetch_sub(1);
    std::free(block);
}

}  // extern "C"
