/*
 * Draws a block-patterned rectangle, turned by a known angle, onto a page and later judges whether
 * a straightened image shows that pattern again. draw_object maps page pixels back into the
 * object's upright frame, writes the pattern where they fall inside, and takes the box from the
 * pixels written; set_offsets then adds the two corner offsets. straightened_mismatch computes the
 * expected pattern anew through the same sample_of, so drawing and judging cannot drift apart. The
 * line layout is shared through row_bytes, which needs channels and bits to be set first.
 */
#include "zelk_drawnobject.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace zelk_test {

namespace {

constexpr double PI = 3.14159265358979323846;

// Lines are rounded up to whole bytes: 220 one-bit pixels take (220 + 7) / 8 = 28. The width is a
// parameter because both the page and the straightened image are measured with it.
std::size_t row_bytes(const DrawnObject& o, std::uint32_t width)
{
    return (std::size_t{o.bits} * o.channels * width + 7) / 8;
}

// 1-bit objects: blocks alternate 1 and 0 (checkerboard).
unsigned sample_of(const DrawnObject& o, std::uint32_t u, std::uint32_t v, std::uint16_t c)
{
    if (o.bits == 1)
        return (u / BLOCK + v / BLOCK) % 2 == 0 ? 1u : 0u;
    return object_sample(u, v, c);
}

unsigned read_sample(const DrawnObject& o, const std::vector<unsigned char>& rows,
                     std::uint32_t width, std::uint32_t x, std::uint32_t y, std::uint16_t c)
{
    const unsigned char* row = rows.data() + row_bytes(o, width) * y;
    // The leftmost pixel is the highest bit: x = 10 is in byte 1, shifted down by 5.
    if (o.bits == 1)
        return (row[x / 8] >> (7 - x % 8)) & 1u;
    return row[std::size_t{x} * o.channels + c];
}

void write_sample(DrawnObject& o, std::uint32_t x, std::uint32_t y, std::uint16_t c, unsigned v)
{
    unsigned char* row = o.page.data() + row_bytes(o, o.page_width) * y;
    if (o.bits == 1) {
        const auto bit = static_cast<unsigned char>(0x80u >> (x % 8));
        // Sets or clears the one bit and keeps the other seven pixels of the byte.
        row[x / 8] = static_cast<unsigned char>(v != 0 ? row[x / 8] | bit : row[x / 8] & ~bit);
    } else {
        row[std::size_t{x} * o.channels + c] = static_cast<unsigned char>(v);
    }
}

// The region record from the turned corners and the drawn box.
void set_offsets(DrawnObject& o, const ObjectPlacement& p, double cos_t, double sin_t)
{
    double top_x = 0, top_y = 1e300, left_x = 1e300, left_y = 0;
    for (const double v : {0.0, 1.0})
        for (const double u : {0.0, 1.0}) {
            const double du = (u - 0.5) * p.object_width;
            const double dv = (v - 0.5) * p.object_height;
            const double px = p.cx + du * cos_t - dv * sin_t;
            const double py = p.cy + du * sin_t + dv * cos_t;
            // At 0 degrees two corners share the top edge. The margin keeps rounding noise from
            // choosing between them, so the first one visited, the upper left, stays.
            if (py < top_y - 1e-9) {
                top_x = px;
                top_y = py;
            }
            if (px < left_x - 1e-9) {
                left_x = px;
                left_y = py;
            }
        }
    // A corner can lie up to a pixel outside the drawn box: 55.3 against a box starting at 56
    // gives -0.7, rounded to -1. Clamping matters because the record's offsets are read as
    // unsigned, where -1 would be refused as larger than the box.
    o.top_offset = std::clamp(static_cast<std::int32_t>(std::lround(top_x - o.x)), 0, o.width);
    o.left_offset = std::clamp(static_cast<std::int32_t>(std::lround(left_y - o.y)), 0, o.height);
}

}  // namespace

unsigned char object_sample(std::uint32_t u, std::uint32_t v, std::uint16_t c)
{
    const std::uint32_t bu = u / BLOCK;
    const std::uint32_t bv = v / BLOCK;
    // Eleven levels from 30 to 220, which fit a byte. Since 7 and 13 are not multiples of 11,
    // blocks side by side or one above the other differ; block (1, 0) in channel 0 gives 30 + 7 *
    // 19 = 163.
    return static_cast<unsigned char>(30 + ((bu * 7 + bv * 13 + c * 5) % 11) * 19);
}

DrawnObject draw_object(const ObjectPlacement& p, std::uint16_t channels, std::uint16_t bits)
{
    DrawnObject o;
    o.page_width = p.page_width;
    o.page_height = p.page_height;
    o.channels = channels;
    o.bits = bits;
    o.object_width = p.object_width;
    o.object_height = p.object_height;
    o.page.assign(row_bytes(o, p.page_width) * p.page_height, bits == 1 ? 0 : BACKGROUND);
    const double t = p.degrees * PI / 180;
    const double cos_t = std::cos(t);
    const double sin_t = std::sin(t);
    // The box starts inside out, so the first pixel written sets all four sides. The placement
    // must cover at least one page pixel.
    std::int64_t x0 = p.page_width, y0 = p.page_height, x1 = -1, y1 = -1;
    for (std::uint32_t py = 0; py < p.page_height; ++py)
        for (std::uint32_t px = 0; px < p.page_width; ++px) {
            // The page position back in the object's upright frame.
            const double dx = px - p.cx;
            const double dy = py - p.cy;
            // The inverse turn, from page to object. Going this way leaves no holes, which
            // stepping through the object's pixels would.
            const double u = dx * cos_t + dy * sin_t + p.object_width / 2.0;
            const double v = -dx * sin_t + dy * cos_t + p.object_height / 2.0;
            // Tested before the casts below, since converting a negative double to an unsigned
            // type is undefined.
            if (!(u >= 0 && v >= 0 && u < p.object_width && v < p.object_height))
                continue;
            for (std::uint16_t c = 0; c < channels; ++c)
                write_sample(
                    o, px, py, c,
                    sample_of(o, static_cast<std::uint32_t>(u), static_cast<std::uint32_t>(v), c));
            x0 = std::min<std::int64_t>(x0, px);
            y0 = std::min<std::int64_t>(y0, py);
            x1 = std::max<std::int64_t>(x1, px);
            y1 = std::max<std::int64_t>(y1, py);
        }
    o.x = static_cast<std::int32_t>(x0);
    o.y = static_cast<std::int32_t>(y0);
    o.width = static_cast<std::int32_t>(x1 - x0 + 1);
    o.height = static_cast<std::int32_t>(y1 - y0 + 1);
    set_offsets(o, p, cos_t, sin_t);
    return o;
}

// Returns an empty string for a match, otherwise the first difference found.
std::string straightened_mismatch(const DrawnObject& o, const std::vector<unsigned char>& image,
                                  std::uint32_t out_width, std::uint32_t out_height)
{
    const std::string size = std::to_string(out_width) + "x" + std::to_string(out_height);
    if (std::abs(static_cast<std::int64_t>(out_width) - o.object_width) > 2 ||
        std::abs(static_cast<std::int64_t>(out_height) - o.object_height) > 2)
        return "size " + size + " for an object of " + std::to_string(o.object_width) + "x" +
               std::to_string(o.object_height);
    // Must hold before read_sample, which indexes without a range check.
    if (image.size() != row_bytes(o, out_width) * out_height)
        return "bytes " + std::to_string(image.size()) + " for " + size;
    constexpr std::int64_t R = 2;      // how far a sample may have moved
    constexpr std::uint32_t EDGE = 3;  // border left out: the box is only known to a pixel
    // Adding EDGE on the left avoids the unsigned wrap that out_height - EDGE would give for an
    // image under 3 lines.
    for (std::uint32_t j = EDGE; j + EDGE < out_height; ++j)
        for (std::uint32_t i = EDGE; i + EDGE < out_width; ++i)
            for (std::uint16_t c = 0; c < o.channels; ++c) {
                const unsigned got = read_sample(o, image, out_width, i, j, c);
                bool found = false;
                // Searches the 5 x 5 neighbourhood for an equal value. Equality suffices because
                // nearest-neighbour sampling copies samples and does not blend them.
                for (std::int64_t v = j - R; v <= j + R && !found; ++v)
                    for (std::int64_t u = i - R; u <= i + R && !found; ++u)
                        found = u >= 0 && v >= 0 && u < o.object_width && v < o.object_height &&
                                sample_of(o, static_cast<std::uint32_t>(u),
                                          static_cast<std::uint32_t>(v), c) == got;
                if (!found)
                    return "sample " + std::to_string(got) + " at " + std::to_string(i) + "," +
                           std::to_string(j) + " channel " + std::to_string(c) + " of " + size +
                           " is not the object's near there";
            }
    return {};
}

}  // namespace zelk_test
