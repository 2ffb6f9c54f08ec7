// The interface version every engine's initiate tests first.
#pragma once

#include <cstdint>

namespace zelk {

// Version 1.4.1.0.
inline constexpr std::uint32_t INTERFACE_VERSION = 0x01040100u;

// True for major and minor 1.4 with the lower half at most 1.0 (so 1.4.0.0 passes too).
constexpr bool is_compatible_version(std::uint32_t version)
{
    return (version >> 16) == 0x0104u && (version & 0xFFFFu) <= 0x0100u;
}

}  // namespace zelk
