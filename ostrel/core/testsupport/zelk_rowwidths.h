// The line widths the vector-row tests walk: every width from 1 to 70 (each way a line can start
// and end against steps of up to 64 samples), then the longer widths a test names.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <type_traits>
#include <vector>

namespace zelk_test {

template <class T = std::uint32_t>
std::vector<T> row_widths(std::initializer_list<std::type_identity_t<T>> longer)
{
    std::vector<T> widths;
    for (T w = 1; w <= 70; ++w)
        widths.push_back(w);
    widths.insert(widths.end(), longer);
    return widths;
}

}  // namespace zelk_test
