/*
 * Computes one eroded line from the ring rows: the vector window test goes first, and where it
 * declines, a scalar scan looks at target pixels alone.
 */
#include "zelk_shrinkfilterengine.h"

#include "zelk_windowhits.h"

namespace zelk {

namespace {

// True when a pixel of the window starting at ring column x differs from the target.
bool window_has_other(const unsigned char* const* rows, const ZELK_KernelAttr& window,
                      std::uint32_t x, unsigned char target)
{
    for (std::uint32_t r = 0; r < window.height; ++r) {
        const unsigned char* p = rows[r] + x;
        for (std::uint32_t i = 0; i < window.width; ++i) {
            if (p[i] != target)
                return true;
        }
    }
    return false;
}

}  // namespace

void shrink_row(const unsigned char* const* rows, const ZELK_KernelAttr& window,
                std::uint32_t count, unsigned char target, unsigned char fill, unsigned char* out)
{
    const unsigned char* centre = rows[window.anchor_y] + window.anchor_x;
    // True means the line is already written. Windows wider than 64 columns fall through to the
    // loop below.
    if (fill_by_window_hits<window_hits::Match::other>(rows, window, count, target, fill, out))
        return;
    for (std::uint32_t x = 0; x < count; ++x) {
        const unsigned char v = centre[x];
        // The comparison with the target comes first, so other pixels cost no window scan and keep
        // their value whatever surrounds them.
        out[x] = v == target && window_has_other(rows, window, x, target) ? fill : v;
    }
}

// Outside::fill makes border pixels erode, unless fill equals target, when the outside counts as
// target.
ZELK_ShrinkFilterEngine::ZELK_ShrinkFilterEngine(ZELK_Manager* manager)
    : ZELK_TargetFillFilterEngine(
          manager,
          {"ZELK_ShrinkFilterEngine::initiate()", "zelk_shrinkfilterengine", 109, 118, 124, 127},
          Outside::fill)
{
}

void ZELK_ShrinkFilterEngine::filter_line(const unsigned char* const* rows, unsigned char* out)
{
    shrink_row(rows, window(), width(), target(), fill(), out);
}

}  // namespace zelk
