// The task allocator: plain heap blocks, the failure hook and the count of live blocks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "ostrel.h"
#include "platform_taskmemory.h"

namespace {

TEST(PlatformTaskMemory, BlocksAreCountedUntilFreed)
{
    const std::size_t before = platform::live_task_blocks();
    void* a = CoTaskMemAlloc(48);
    void* b = CoTaskMemAlloc(0);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b) << "a zero-byte request gets a block of its own";
    std::memset(a, 0xA5, 48);
    EXPECT_EQ(platform::live_task_blocks(), before + 2);
    CoTaskMemFree(a);
    EXPECT_EQ(platform::live_task_blocks(), before + 1);
    CoTaskMemFree(b);
    EXPECT_EQ(platform::live_task_blocks(), before);
}

TEST(PlatformTaskMemory, FreeingNullDoesNothing)
{
    const std::size_t before = platform::live_task_blocks();
    CoTaskMemFree(nullptr);
    EXPECT_EQ(platform::live_task_blocks(), before);
}

TEST(PlatformTaskMemory, TheHookFailsExactlyTheNextRequest)
{
    const std::size_t before = platform::live_task_blocks();
    platform::fail_next_task_allocation();
    EXPECT_EQ(CoTaskMemAlloc(16), nullptr);
    EXPECT_EQ(platform::live_task_blocks(), before);
    void* block = CoTaskMemAlloc(16);
    ASSERT_NE(block, nullptr) << "only one request fails";
    CoTaskMemFree(block);
    EXPECT_EQ(platform::live_task_blocks(), before);
}

TEST(PlatformTaskMemory, ABlockCarriesNoPrefixSoFreeReleasesIt)
{
    // A block given back with free() is still counted as live by the hook; the sanitizers
    // check that free() accepts the address itself.
    void* block = CoTaskMemAlloc(100);
    ASSERT_NE(block, nullptr);
    std::memset(block, 0, 100);
    std::free(block);
}

}  // namespace
