// Sleep through the replaceable clock (see sleep.h).
#include "sleep.h"

namespace platform_test {
namespace {

Clock* g_clock = nullptr;

}  // namespace

void VirtualClock::sleep(std::uint32_t milliseconds)
{
    sleeps_.push_back(milliseconds);
    now_ += std::uint64_t{milliseconds} * 1000;
}

void VirtualClock::reset()
{
    now_ = 0;
    sleeps_.clear();
}

VirtualClock& default_clock()
{
    static VirtualClock clock;
    return clock;
}

Clock* set_clock(Clock* clock)
{
    Clock* previous = &current_clock();
    g_clock = clock;
    return previous;
}

Clock& current_clock()
{
    return g_clock != nullptr ? *g_clock : default_clock();
}

}  // namespace platform_test

void Sleep(std::uint32_t milliseconds)
{
    platform_test::current_clock().sleep(milliseconds);
}
