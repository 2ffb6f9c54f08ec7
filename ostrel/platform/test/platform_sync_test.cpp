// The mutex stand-in: ownership, recursion by its owner, refusal of foreign releases, waits.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform_sync.h"

namespace {

using namespace platform;

// One wait gives one level of ownership, so the first release after it succeeds and a second one
// finds nothing left to give up.
TEST(PlatformMutex, UnnamedMutexStartsFreeAndIsOwnedAfterAWait)
{
    HANDLE mutex = CreateMutexA(nullptr, FALSE_VALUE, nullptr);
    ASSERT_NE(mutex, nullptr);
    EXPECT_EQ(ReleaseMutex(mutex), FALSE_VALUE);  // nobody owns it yet
    EXPECT_EQ(WaitForSingleObject(mutex, INFINITE_WAIT), WAIT_OBJECT_0);
    EXPECT_EQ(ReleaseMutex(mutex), TRUE_VALUE);
    EXPECT_EQ(ReleaseMutex(mutex), FALSE_VALUE);
    EXPECT_EQ(CloseHandle(mutex), TRUE_VALUE);
}

TEST(PlatformMutex, NamedMutexIsNotProvided)
{
    EXPECT_EQ(CreateMutexA(nullptr, FALSE_VALUE, "name"), nullptr);
}

TEST(PlatformMutex, OwnerWaitsAgainAndReleasesEachLevel)
{
    // TRUE_VALUE makes the creating thread the owner at once: the depth is 1 here, 2 after the
    // wait, 1 after the first release and 0 after the second.
    HANDLE mutex = CreateMutexA(nullptr, TRUE_VALUE, nullptr);
    ASSERT_NE(mutex, nullptr);
    EXPECT_EQ(WaitForSingleObject(mutex, INFINITE_WAIT), WAIT_OBJECT_0);
    EXPECT_EQ(ReleaseMutex(mutex), TRUE_VALUE);
    // Still owned once: another thread cannot take it.
    DWORD other = WAIT_FAILED;
    // A timeout of 0 returns at once instead of blocking, and the join before the check lets other
    // be a plain variable.
    std::thread([&] { other = WaitForSingleObject(mutex, 0); }).join();
    EXPECT_EQ(other, WAIT_TIMEOUT);
    EXPECT_EQ(ReleaseMutex(mutex), TRUE_VALUE);
    std::thread([&] {
        other = WaitForSingleObject(mutex, 0);
        ReleaseMutex(mutex);
    }).join();
    EXPECT_EQ(other, WAIT_OBJECT_0);
    EXPECT_EQ(CloseHandle(mutex), TRUE_VALUE);
}

TEST(PlatformMutex, ForeignThreadCannotRelease)
{
    HANDLE mutex = CreateMutexA(nullptr, FALSE_VALUE, nullptr);
    ASSERT_EQ(WaitForSingleObject(mutex, INFINITE_WAIT), WAIT_OBJECT_0);
    // Starts as TRUE_VALUE, so the FALSE_VALUE expected below can only come from the call in the
    // thread.
    BOOL released = TRUE_VALUE;
    std::thread([&] { released = ReleaseMutex(mutex); }).join();
    EXPECT_EQ(released, FALSE_VALUE);
    EXPECT_EQ(ReleaseMutex(mutex), TRUE_VALUE);
    CloseHandle(mutex);
}

TEST(PlatformMutex, WaiterProceedsWhenTheOwnerReleases)
{
    HANDLE mutex = CreateMutexA(nullptr, TRUE_VALUE, nullptr);
    std::atomic<bool> acquired{false};
    std::thread waiter([&] {
        if (WaitForSingleObject(mutex, INFINITE_WAIT) == WAIT_OBJECT_0) {
            acquired = true;
            ReleaseMutex(mutex);
        }
    });
    // Holds whether or not the waiter has started, because this thread owns the mutex until the
    // next line.
    EXPECT_FALSE(acquired.load());
    EXPECT_EQ(ReleaseMutex(mutex), TRUE_VALUE);
    // The join ensures that the flag is set and the waiter's own release is done before the handle
    // is closed.
    waiter.join();
    EXPECT_TRUE(acquired.load());
    CloseHandle(mutex);
}

TEST(PlatformMutex, NullHandlesFail)
{
    EXPECT_EQ(WaitForSingleObject(nullptr, INFINITE_WAIT), WAIT_FAILED);
    EXPECT_EQ(ReleaseMutex(nullptr), FALSE_VALUE);
    EXPECT_EQ(CloseHandle(nullptr), FALSE_VALUE);
}

}  // namespace
