// The random generator and clock stand-ins: the sequence of a seed worked out from the
// generator's formula, per-thread state, the range, and the replaceable clock.
#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <thread>
#include <vector>

#include "platform_random.h"

namespace {

// The first numbers of a seed, from state = state x 1103515245 + 12345 and (state / 65536) mod
// 32768, worked out in 64-bit arithmetic reduced by hand modulo 2^32.
std::vector<int> by_formula(std::uint64_t seed, int count)
{
    std::vector<int> out;
    std::uint64_t state = seed;
    for (int i = 0; i < count; ++i) {
        state = (state * 1103515245u + 12345u) % 4294967296u;
        out.push_back(static_cast<int>(state / 65536 % 32768));
    }
    return out;
}

std::vector<int> drawn(int count)
{
    std::vector<int> out;
    for (int i = 0; i < count; ++i)
        out.push_back(platform::rand());
    return out;
}

TEST(PlatformRandom, SeedOneStartsWithTheKnownNumbers)
{
    platform::srand(1);
    // 1 x 1103515245 + 12345 = 1103527590; / 65536 = 16838.
    EXPECT_EQ(platform::rand(), 16838);
    platform::srand(1);
    EXPECT_EQ(drawn(5), by_formula(1, 5));
}

TEST(PlatformRandom, EverySeedFollowsTheFormulaWithinTheRange)
{
    for (unsigned seed : {0u, 2u, 12345u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
        platform::srand(seed);
        const std::vector<int> got = drawn(1000);
        EXPECT_EQ(got, by_formula(seed, 1000)) << "seed " << seed;
        for (int r : got) {
            EXPECT_GE(r, 0);
            EXPECT_LE(r, platform::RAND_MAX_VALUE);
        }
    }
}

TEST(PlatformRandom, ReseedingRepeatsTheSequence)
{
    platform::srand(77);
    const std::vector<int> first = drawn(20);
    platform::srand(77);
    EXPECT_EQ(drawn(20), first);
    platform::srand(78);
    EXPECT_NE(drawn(20), first);
}

TEST(PlatformRandom, EachThreadHasItsOwnGenerator)
{
    platform::srand(5);
    std::vector<int> other;
    // A new thread starts from seed 1 and does not move this thread's generator.
    std::thread([&] { other = drawn(3); }).join();
    EXPECT_EQ(other, by_formula(1, 3));
    EXPECT_EQ(drawn(3), by_formula(5, 3));
}

std::int64_t fixed_clock()
{
    return 1234567890;
}

TEST(PlatformRandom, TheClockCanBeReplaced)
{
    const platform::Clock previous = platform::set_clock(fixed_clock);
    std::int64_t out = 0;
    EXPECT_EQ(platform::time(&out), 1234567890);
    EXPECT_EQ(out, 1234567890);
    EXPECT_EQ(platform::set_clock(previous), fixed_clock);
    // The system clock again: seconds since 1970, between two readings of the runtime's own.
    const auto before = static_cast<std::int64_t>(std::time(nullptr));
    const std::int64_t now = platform::time(nullptr);
    const auto after = static_cast<std::int64_t>(std::time(nullptr));
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
    EXPECT_EQ(platform::set_clock(nullptr), previous) << "null restores the system clock";
}

}  // namespace
