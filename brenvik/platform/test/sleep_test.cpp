// Sleep goes to the replaceable clock and never waits for real.
#include <gtest/gtest.h>

#include "sleep.h"

namespace {

TEST(Sleep, AdvancesTheVirtualClockAndRecordsEachSleep)
{
    platform_test::VirtualClock& clock = platform_test::default_clock();
    clock.reset();
    Sleep(1000);
    Sleep(0);
    Sleep(250);
    EXPECT_EQ(clock.now_microseconds(), 1'250'000u);
    EXPECT_EQ(clock.sleeps(), (std::vector<std::uint32_t>{1000, 0, 250}));
    clock.reset();
    EXPECT_EQ(clock.now_microseconds(), 0u);
    EXPECT_TRUE(clock.sleeps().empty());
}

TEST(Sleep, GoesToAnInstalledClock)
{
    struct CountingClock : platform_test::Clock {
        void sleep(std::uint32_t milliseconds) override { total += milliseconds; }
        std::uint64_t now_microseconds() const override { return total * 1000; }
        std::uint64_t total = 0;
    } counting;
    platform_test::default_clock().reset();
    platform_test::Clock* previous = platform_test::set_clock(&counting);
    EXPECT_EQ(previous, &platform_test::default_clock());
    Sleep(60'000);
    EXPECT_EQ(&platform_test::current_clock(), &counting);
    EXPECT_EQ(platform_test::set_clock(nullptr), &counting);
    EXPECT_EQ(counting.total, 60'000u);
    EXPECT_TRUE(platform_test::default_clock().sleeps().empty());
    EXPECT_EQ(&platform_test::current_clock(), &platform_test::default_clock());
}

}  // namespace
