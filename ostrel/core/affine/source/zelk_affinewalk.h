// The 16.16 fixed-point walk of one segment of an affine output line (zelk_affinennengine.h):
// output pixel at + i shows source pixel (X_i >> 16, Y_i >> 16), where X_i = X + i x DX and
// Y_i = Y + i x DY in unsigned 32-bit arithmetic, each coordinate kept inside [0, last]
// (a position that went below 0 has wrapped to 0x8000 or more and gives 0, one past the
// last pixel gives last).
//
// walk_fixed_each clamps every pixel. walk_fixed gives the same pixels with the clamps taken
// out of the inner loop: the positions are linear in i, so the pixels whose unwrapped
// positions lie inside the image in both axes form one run [lo, hi), found from its two ends;
// inside it the clamp is the identity, and only the pixels before and after it are clamped.
// walk_fixed_lines hands [lo, hi) over in runs on one source line each, so that the caller
// looks its line up once per run: a run ends where Y crosses into the next line, after
// ceil((65536 - Y mod 65536) / DY) pixels going down, (Y mod 65536) / -DY + 1 going up.
#pragma once

#include <algorithm>
#include <cstdint>

namespace zelk {

// The pixel of a 16.16 position kept inside [0, last]: a position below 0 has wrapped.
inline std::uint32_t nearest_fixed(std::uint32_t p, std::uint32_t last)
{
    const std::uint32_t pixel = p >> 16;
    if (pixel <= last)
        return pixel;
    return pixel >= 0x8000u ? 0 : last;
}

struct FixedWalk {
    std::uint32_t x, y;            // 16.16 position of the segment's first pixel
    std::uint32_t step_x, step_y;  // per pixel, two's complement
    std::uint32_t last_x, last_y;  // the last source column and line
};

template <class Copy>
void walk_fixed_each(const FixedWalk& w, std::uint32_t at, std::uint32_t count, const Copy& copy)
{
    std::uint32_t fx = w.x;
    std::uint32_t fy = w.y;
    for (std::uint32_t i = 0; i < count; ++i) {
        copy(at + i, nearest_fixed(fx, w.last_x), nearest_fixed(fy, w.last_y));
        fx += w.step_x;
        fy += w.step_y;
    }
}

namespace affine_walk {

// True when the unwrapped position of pixel i lies in [0, (last + 1) x 65536) on one axis.
inline bool inside(std::uint32_t start, std::uint32_t step, std::uint32_t last, std::uint32_t i)
{
    const std::int64_t p = std::int64_t{start} + std::int64_t{i} * static_cast<std::int32_t>(step);
    return p >= 0 && p < (std::int64_t{last} + 1) * 65536;
}

inline bool inside(const FixedWalk& w, std::uint32_t i)
{
    return inside(w.x, w.step_x, w.last_x, i) && inside(w.y, w.step_y, w.last_y, i);
}

template <class Copy>
void clamped(const FixedWalk& w, std::uint32_t at, std::uint32_t from, std::uint32_t to,
             const Copy& copy)
{
    for (std::uint32_t i = from; i < to; ++i)
        copy(at + i, nearest_fixed(w.x + i * w.step_x, w.last_x),
             nearest_fixed(w.y + i * w.step_y, w.last_y));
}

// [lo, hi): the pixels inside the image in both axes, and the position (x, y) of pixel lo. Both
// ends are inside, so every pixel between is, and nothing wraps there.
struct Inside {
    std::uint32_t lo, hi, x, y;
};

inline Inside inside_part(const FixedWalk& w, std::uint32_t count)
{
    std::uint32_t lo = 0;
    while (lo < count && !inside(w, lo))
        ++lo;
    std::uint32_t hi = count;
    while (hi > lo && !inside(w, hi - 1))
        --hi;
    return {lo, hi, w.x + lo * w.step_x, w.y + lo * w.step_y};
}

// Pixels from a position whose line fraction is f until the line changes (at least 1).
inline std::uint32_t pixels_on_line(std::uint32_t f, std::uint32_t step_y)
{
    if (static_cast<std::int32_t>(step_y) > 0)
        return (65536 - f + step_y - 1) / step_y;
    if (static_cast<std::int32_t>(step_y) < 0)
        return f / (0u - step_y) + 1;
    return 0xFFFFFFFFu;
}

}  // namespace affine_walk

template <class Copy>
void walk_fixed(const FixedWalk& w, std::uint32_t at, std::uint32_t count, const Copy& copy)
{
    const affine_walk::Inside in = affine_walk::inside_part(w, count);
    affine_walk::clamped(w, at, 0, in.lo, copy);
    std::uint32_t fx = in.x;
    std::uint32_t fy = in.y;
    for (std::uint32_t i = in.lo; i < in.hi; ++i) {
        copy(at + i, fx >> 16, fy >> 16);
        fx += w.step_x;
        fy += w.step_y;
    }
    affine_walk::clamped(w, at, in.hi, count, copy);
}

// copy(output pixel, source column, source line) for the clamped pixels; run(first output
// pixel, pixels, X of the first, source line) for each run of [lo, hi) on one line, the
// columns being (X + j x DX) >> 16.
template <class Copy, class Run>
void walk_fixed_lines(const FixedWalk& w, std::uint32_t at, std::uint32_t count, const Copy& copy,
                      const Run& run)
{
    const affine_walk::Inside in = affine_walk::inside_part(w, count);
    affine_walk::clamped(w, at, 0, in.lo, copy);
    std::uint32_t fx = in.x;
    std::uint32_t fy = in.y;
    for (std::uint32_t i = in.lo; i < in.hi;) {
        const std::uint32_t n =
            std::min(affine_walk::pixels_on_line(fy & 0xFFFFu, w.step_y), in.hi - i);
        run(at + i, n, fx, fy >> 16);
        fx += n * w.step_x;
        fy += n * w.step_y;
        i += n;
    }
    affine_walk::clamped(w, at, in.hi, count, copy);
}

}  // namespace zelk
