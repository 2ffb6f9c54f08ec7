// The runtime library's pseudo-random numbers and calendar clock, with the behaviour the library
// relies on: each thread has its own generator; srand seeds the calling thread's generator, rand
// steps it and answers a number from 0 to RAND_MAX_VALUE (32767); a thread that calls rand
// before any srand starts from seed 1. The generator is the linear congruential one of the C
// standard's example, state = state x 1103515245 + 12345 (mod 2^32), answering
// (state / 65536) mod 32768, so a seed gives the same sequence on every build.
//
// time answers the calendar time in whole seconds since 1970 (also stored through out when it
// is not null). Tests replace the clock with set_clock to make a seeded run reproducible.
#pragma once

#include <cstdint>

namespace platform {

inline constexpr int RAND_MAX_VALUE = 32767;

void srand(unsigned int seed);
int rand();

std::int64_t time(std::int64_t* out);

// A clock answering seconds; set_clock installs one for every thread (null: the system clock)
// and answers the one it replaces.
using Clock = std::int64_t (*)();
Clock set_clock(Clock clock);

}  // namespace platform
