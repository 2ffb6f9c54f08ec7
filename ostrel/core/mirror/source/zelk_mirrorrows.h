// Vertical mirror: output line n of an image of height lines is input line height - 1 - n;
// pixels inside a line keep their order, so a line is one block copy whatever its layout.
#pragma once

#include <cstdint>
#include <cstring>

namespace zelk {

// The input line that output line n (below height) copies, inside a plane of height lines of
// line_bytes each (whose size fits in 32 bits).
inline const unsigned char* mirror_source_line(const unsigned char* plane, std::uint32_t line_bytes,
                                               std::uint32_t height, std::uint32_t n)
{
    return plane + std::size_t{line_bytes} * (height - 1 - n);
}

inline void mirror_line(const unsigned char* plane, std::uint32_t line_bytes, std::uint32_t height,
                        std::uint32_t n, unsigned char* out)
{
    std::memcpy(out, mirror_source_line(plane, line_bytes, height, n), line_bytes);
}

}  // namespace zelk
