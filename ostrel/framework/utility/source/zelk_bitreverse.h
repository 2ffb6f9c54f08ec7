// Every byte with its bits in reverse order (bit 7 of the result is bit 0 of the byte), for the
// rows that turn 1-bit lines end to end or pack samples into bits the other way round.
#pragma once

#include <array>

namespace zelk {

inline constexpr std::array<unsigned char, 256> BIT_REVERSED = [] {
    std::array<unsigned char, 256> table{};
    for (unsigned v = 0; v < 256; ++v) {
        unsigned out = 0;
        for (unsigned b = 0; b < 8; ++b)
            if ((v >> b) & 1u)
                out |= 0x80u >> b;
        table[v] = static_cast<unsigned char>(out);
    }
    return table;
}();

}  // namespace zelk
