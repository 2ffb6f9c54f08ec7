// Deterministic test content over the whole range of a sample type, from a linear congruential
// generator: the same seed gives the same samples on every build.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zelk_test {

template <class T> std::vector<T> noise(std::size_t count, std::uint32_t seed)
{
    std::vector<T> v(count);
    std::uint32_t s = seed * 2654435761u + 1u;
    for (auto& x : v) {
        s = s * 1664525u + 1013904223u;
        x = static_cast<T>(s >> (32 - 8 * sizeof(T)));
    }
    return v;
}

inline std::vector<unsigned char> noise_bytes(std::size_t count, std::uint32_t seed)
{
    return noise<unsigned char>(count, seed);
}

}  // namespace zelk_test
