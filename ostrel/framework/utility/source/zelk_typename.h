// A type's name as a template argument, so that each type singleton class states its name, id
// and properties in one line.
#pragma once

#include <cstddef>

namespace zelk {

template <std::size_t N> struct ZELK_TypeName {
    constexpr ZELK_TypeName(const char (&name)[N])
    {
        for (std::size_t i = 0; i < N; ++i)
            text[i] = name[i];
    }
    char text[N];
};

}  // namespace zelk
