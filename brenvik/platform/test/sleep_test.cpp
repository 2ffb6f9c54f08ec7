// Sleep goes to the replaceable clock and never waits for real.
#include <gtest/gtest.h>

#include "sleep.h"

namespace {

TEST(Sleep, AdvancesTheVirtualClockAndRecordsEachSleep)
{
    platform_test::VirtualClock& clock = platform_test::DefaultClock();
    clock.Reset();
    Sleep(1000);
    Sleep(0);
    Sleep(250);
    EXPECT_EQ(clock.NowMicroseconds(), 1'250'000u);
    EXPECT_EQ(clock.Sleeps(), (std::vector<std::uint32_t>{1000, 0, 250}));
    clock.Reset();
    EXPECT_EQ(clock.NowMicroseconds(), 0u);
    EXPECT_TRUE(clock.Sleeps().empty());
}

TEST(Sleep, GoesToAnInstalledClock)
{
    struct CountingClock : platform_test::Clock {
        void Sleep(std::uint32_t milliseconds) override { total += milliseconds; }
        std::uint64_t NowMicroseconds() const override { return total * 1000; }
        std::uint64_t total = 0;
    } counting;
    platform_test::DefaultClock().Reset();
    platform_test::Clock* previous = platform_test::SetClock(&counting);
    EXPECT_EQ(previous, &platform_test::DefaultClock());
    Sleep(60'000);
    EXPECT_EQ(&platform_test::CurrentClock(), &counting);
    EXPECT_EQ(platform_test::SetClock(nullptr), &counting);
    EXPECT_EQ(counting.total, 60'000u);
    EXPECT_TRUE(platform_test::DefaultClock().Sleeps().empty());
    EXPECT_EQ(&platform_test::CurrentClock(), &platform_test::DefaultClock());
}

}  // namespace
