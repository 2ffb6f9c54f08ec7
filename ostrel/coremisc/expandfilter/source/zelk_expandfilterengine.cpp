#include "zelk_expandfilterengine.h"

#include <cstring>

#include "zelk_windowhits.h"

namespace zelk {

namespace {

// True when ring column c holds the target in any of the height rows (bottom row first).
bool column_has(const unsigned char* const* rows, std::uint32_t height, std::uint32_t c,
                unsigned char target)
{
    for (std::uint32_t r = height; r-- > 0;) {
        if (rows[r][c] == target)
            return true;
    }
    return false;
}

// The rightmost column of the window starting at ring column x that holds the target, or -1.
std::int64_t rightmost_target(const unsigned char* const* rows, const ZELK_KernelAttr& window,
                              std::uint32_t x, unsigned char target)
{
    for (std::uint32_t i = window.width; i-- > 0;) {
        if (column_has(rows, window.height, x + i, target))
            return i;
    }
    return -1;
}

}  // namespace

void expand_row(const unsigned char* const* rows, const ZELK_KernelAttr& window,
                std::uint32_t width, unsigned char target, unsigned char fill, unsigned char* out)
{
    const unsigned char* centre = rows[window.anchor_y] + window.anchor_x;
    if (fill_by_window_hits<window_hits::Match::equal>(rows, window, width, target, fill, out))
        return;
    // Below this position the pixels a found target decides (at most window width of them)
    // all lie inside the line.
    const std::int64_t limit =
        std::int64_t{width} + window.anchor_x - 2 * std::int64_t{window.width} + 1;
    std::uint32_t x = 0;
    while (x < limit) {
        const std::int64_t i = rightmost_target(rows, window, x, target);
        if (i < 0) {
            out[x] = centre[x];
            ++x;
            continue;
        }
        const auto decided = static_cast<std::uint32_t>(i + 1);
        std::memset(out + x, fill, decided);
        x += decided;
    }
    for (; x < width; ++x)
        out[x] = rightmost_target(rows, window, x, target) >= 0 ? fill : centre[x];
}

ZELK_ExpandFilterEngine::ZELK_ExpandFilterEngine(ZELK_Manager* manager)
    : ZELK_TargetFillFilterEngine(
          manager,
          {"ZELK_ExpandFilterEngine::initiate()", "zelk_expandfilterengine", 146, 155, 161, 164},
          Outside::edge)
{
}

void ZELK_ExpandFilterEngine::filter_line(const unsigned char* const* rows, unsigned char* out)
{
    expand_row(rows, window(), width(), target(), fill(), out);
}

}  // namespace zelk
