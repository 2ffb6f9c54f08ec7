// Sleep, and the clock behind it.
//
// The layer never waits for real: Sleep goes to a replaceable clock, by default a virtual one
// whose time advances at once by the time asked for. Tests read the sleeps it recorded, install
// a clock of their own, and let other test doubles (the service manager) change state with the
// clock's time, so that minutes of polling run in microseconds.
#pragma once

#include <cstdint>
#include <vector>

// Suspends the calling thread for `milliseconds` on the platform's clock.
void Sleep(std::uint32_t milliseconds);

namespace platform_test {

class Clock {
public:
    virtual ~Clock() = default;
    virtual void sleep(std::uint32_t milliseconds) = 0;
    // Time since the clock started, in microseconds.
    virtual std::uint64_t now_microseconds() const = 0;
};

// Time moves only when someone sleeps; every sleep is recorded in order.
class VirtualClock : public Clock {
public:
    void sleep(std::uint32_t milliseconds) override;
    std::uint64_t now_microseconds() const override { return now_; }
    const std::vector<std::uint32_t>& sleeps() const { return sleeps_; }
    // Time back to 0, no sleeps recorded.
    void reset();

private:
    std::uint64_t now_ = 0;
    std::vector<std::uint32_t> sleeps_;
};

// The platform's own virtual clock (the one in use until a test installs another).
VirtualClock& default_clock();
// Installs `clock` for Sleep (null: the default clock again); returns the clock it replaces.
Clock* set_clock(Clock* clock);
// The clock in use.
Clock& current_clock();

}  // namespace platform_test
