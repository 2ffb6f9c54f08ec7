// The per-thread generator and the replaceable clock.
#include "platform_random.h"

#include <atomic>
#include <ctime>

namespace platform {
namespace {

thread_local std::uint32_t generator_state = 1;

std::int64_t system_clock()
{
    return static_cast<std::int64_t>(std::time(nullptr));
}

std::atomic<Clock> current_clock{system_clock};

}  // namespace

void srand(unsigned int seed)
{
    generator_state = seed;
}

int rand()
{
    generator_state = generator_state * 1103515245u + 12345u;
    // From seed 1 the state becomes 1103527590; divided by 65536 that is 16838, already below
    // 32768, so the first answer is 16838.
    return static_cast<int>((generator_state / 65536u) % 32768u);
}

std::int64_t time(std::int64_t* out)
{
    const std::int64_t now = current_clock.load()();
    if (out != nullptr)
        *out = now;
    return now;
}

Clock set_clock(Clock clock)
{
    // Null puts system_clock back, so time() never loads a null pointer. Passing the answer back
    // in restores the earlier clock.
    return current_clock.exchange(clock != nullptr ? clock : system_clock);
}

}  // namespace platform
