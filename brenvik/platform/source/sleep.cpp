// Sleep through the replaceable clock (see sleep.h).
#include "sleep.h"

namespace platform_test {
namespace {

Clock* g_clock = nullptr;

}  // namespace

void VirtualClock::Sleep(std::uint32_t milliseconds)
{
    sleeps_.push_back(milliseconds);
    now_ += std::uint64_t{milliseconds} * 1000;
}

void VirtualClock::Reset()
{
    now_ = 0;
    sleeps_.clear();
}

VirtualClock& DefaultClock()
{
    static VirtualClock clock;
    return clock;
}

Clock* SetClock(Clock* clock)
{
    Clock* previous = &CurrentClock();
    g_clock = clock;
    return previous;
}

Clock& CurrentClock()
{
    return g_clock != nullptr ? *g_clock : DefaultClock();
}

}  // namespace platform_test

void Sleep(std::uint32_t milliseconds)
{
    platform_test::CurrentClock().Sleep(milliseconds);
}
