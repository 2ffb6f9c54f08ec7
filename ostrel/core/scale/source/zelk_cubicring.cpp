/*
 * Slides a window of four padded lines down the input by rotating buffer pointers, so lines that
 * stay are not copied. attach comes first, then one fill, then advance for each new position.
 * next_padded supplies each new line and keeps both counters.
 */
#include "zelk_cubicring.h"

#include <cstring>

namespace zelk {

void ZELK_CubicRing::attach(unsigned char* storage, std::uint32_t line_bytes,
                            std::uint32_t input_height)
{
    for (unsigned k = 0; k < 4; ++k)
        lines_[k] = storage + std::size_t{line_bytes} * k;
    line_bytes_ = line_bytes;
    input_height_ = input_height;
    consumed_ = 0;
    read_ = 0;
}

bool ZELK_CubicRing::next_padded(unsigned char* into, const unsigned char* previous,
                                 ZELK_CubicLineSource& source)
{
    ++consumed_;
    if (read_ < input_height_) {
        if (!source.read_line(into))
            return false;
        ++read_;
        return true;
    }
    // Past the input's end, advance may pass L0 as both buffers; it already holds the line, and
    // memcpy must not overlap.
    if (into != previous)
        std::memcpy(into, previous, line_bytes_);
    return true;
}

bool ZELK_CubicRing::fill(ZELK_CubicLineSource& source)
{
    if (!source.read_line(lines_[2]))
        return false;
    read_ = 1;
    std::memcpy(lines_[1], lines_[2], line_bytes_);
    std::memcpy(lines_[0], lines_[2], line_bytes_);
    consumed_ = 3;
    return next_padded(lines_[3], lines_[2], source);
}

bool ZELK_CubicRing::advance(std::uint64_t n, ZELK_CubicLineSource& source)
{
    const std::uint64_t wanted = n + 3;
    // A smaller n also changes nothing, so positions must not decrease.
    if (wanted <= consumed_)
        return true;
    const std::uint64_t d = wanted - consumed_;
    // With consumed_ = 4 and n = 3, d is 2: old L2 and L3 become L0 and L1, and two lines are
    // fetched.
    if (d <= 3) {
        unsigned char* old[4] = {lines_[0], lines_[1], lines_[2], lines_[3]};
        const unsigned keep = 4 - static_cast<unsigned>(d);
        for (unsigned k = 0; k < 4; ++k)
            lines_[k] = old[(k + static_cast<unsigned>(d)) % 4];
        // Ascending order matters, as each line may be copied from the one before.
        for (unsigned k = keep; k < 4; ++k) {
            if (!next_padded(lines_[k], lines_[k - 1], source))
                return false;
        }
        return true;
    }
    // The skipped lines and the new L0 all pass through L0; old L3 holds the line before them.
    const unsigned char* previous = lines_[3];
    for (std::uint64_t i = 0; i < d - 3; ++i) {
        if (!next_padded(lines_[0], previous, source))
            return false;
        previous = lines_[0];
    }
    for (unsigned k = 1; k < 4; ++k) {
        if (!next_padded(lines_[k], lines_[k - 1], source))
            return false;
    }
    return true;
}

}  // namespace zelk
