// Test support: samples of a type as the bytes of an image line and back (memcpy, so any sample
// type and alignment).
#pragma once

#include <cstring>
#include <vector>

namespace zelk_test {

template <class T> std::vector<unsigned char> to_bytes(const std::vector<T>& v)
{
    std::vector<unsigned char> b(v.size() * sizeof(T));
    if (!b.empty())
        std::memcpy(b.data(), v.data(), b.size());
    return b;
}

template <class T> std::vector<T> from_bytes(const std::vector<unsigned char>& b)
{
    std::vector<T> v(b.size() / sizeof(T));
    if (!v.empty())
        std::memcpy(v.data(), b.data(), v.size() * sizeof(T));
    return v;
}

}  // namespace zelk_test
