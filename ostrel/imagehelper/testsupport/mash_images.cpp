// Test images for mash streams: images shaped for one forced coding choice, noise, and a scanned
// page of photograph and text.
#include <cmath>

#include "mash_encoder.h"

namespace ostrel_test {
namespace {

// A small deterministic generator (xorshift), the same bytes on every platform.
class Random {
public:
    // The multiplier is odd, so different seeds give different states. Seed 0 starts at the
    // addend, because xorshift never leaves state 0.
    explicit Random(uint32_t seed) : state_(seed * 2654435761u + 0x9E3779B9u) {}
    uint32_t next()
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    uint8_t byte() { return static_cast<uint8_t>(next() >> 24); }
    // Returns 0 to n - 1. n must not be 0, since it is the divisor.
    uint32_t below(uint32_t n) { return next() % n; }

private:
    uint32_t state_;
};

// Limits before the conversion, as converting an out-of-range double to a byte is undefined.
// Fractions are cut off: 99.9 gives 99.
uint8_t clampByte(double v)
{
    return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : static_cast<int>(v));
}

}  // namespace

MashImage mashSynthesize(uint32_t width, uint32_t height, unsigned planes, unsigned type,
                         uint32_t positions, uint32_t seed)
{
    MashImage image(width, height, planes);
    Random random(seed);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            for (unsigned c = 0; c < planes; ++c) {
                // Bit j stands for column j of every 32-pixel block, so bit 0 marks columns 0, 32,
                // 64 and so on. With no bits set the whole image stays 0, because the neighbours
                // outside it count as 0.
                if ((positions >> (x % 32)) & 1) {
                    image.at(x, y, c) = random.byte();
                    continue;
                }
                const int a = y == 0 ? 0 : image.at(x, y - 1, c);
                const int l = x == 0 ? 0 : image.at(x - 1, y, c);
                const int ul = x == 0 || y == 0 ? 0 : image.at(x - 1, y - 1, c);
                // The neighbours must already hold their final values, hence the order top to
                // bottom and left to right. The cast wraps modulo 256 as the decoder does: a =
                // 200, l = 100, ul = 20 predicts 280, stored as 24.
                const int prediction = type == 0 ? a + l - ul : type == 1 ? (a + l + 1) / 2 : l;
                image.at(x, y, c) = static_cast<uint8_t>(prediction);
            }
        }
    }
    return image;
}

MashImage mashNoise(uint32_t width, uint32_t height, unsigned planes, uint32_t seed)
{
    MashImage image(width, height, planes);
    Random random(seed);
    for (uint8_t& b : image.pixels)
        b = random.byte();
    return image;
}

MashImage mashTestPage(uint32_t width, uint32_t height, unsigned planes)
{
    MashImage image(width, height, planes);
    // The fixed seed makes repeated calls of one size draw the same random numbers.
    Random random(7);
    const uint8_t paper[3] = {246, 244, 238};
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            for (unsigned c = 0; c < planes; ++c)
                image.at(x, y, c) = paper[c];

    // A photograph in the upper part: smooth colour fields, shading and sensor noise.
    const uint32_t px0 = width / 16, px1 = width - width / 16;
    const uint32_t py0 = height / 20, py1 = height * 9 / 20;
    for (uint32_t y = py0; y < py1; ++y) {
        for (uint32_t x = px0; x < px1; ++x) {
            // u and v run from 0 up to just below 1. Neither divisor can be 0 here, because the
            // loops do not run for an empty area.
            const double u = double(x - px0) / (px1 - px0), v = double(y - py0) / (py1 - py0);
            const double shade = 0.6 + 0.4 * std::cos(3.0 * (u - 0.4)) * std::cos(2.0 * (v - 0.5));
            const double sky = v < 0.45 + 0.1 * std::sin(9.0 * u) ? 1.0 : 0.0;
            const double rgb[3] = {
                shade * (sky ? 90 + 80 * v : 150 + 60 * std::sin(7.0 * u + 3.0 * v)),
                shade * (sky ? 140 + 70 * v : 120 + 50 * std::cos(5.0 * u)),
                shade * (sky ? 230 - 40 * v : 60 + 40 * u),
            };
            for (unsigned c = 0; c < planes; ++c) {
                const double base = planes == 1 ? (rgb[0] + rgb[1] + rgb[2]) / 3 : rgb[c];
                // Noise of -2 to 2 is drawn anew for each plane, so the colour planes do not share
                // it.
                image.at(x, y, c) = clampByte(base + int(random.below(5)) - 2);
            }
        }
    }

    // Text below it: lines of glyphs made of strokes on a 5 x 7 grid, with soft edges.
    const uint32_t cell = std::max<uint32_t>(1, width / 620);  // 4 pixels on an A4 page
    const uint32_t lineHeight = 15 * cell, glyphWidth = 6 * cell;
    // A glyph is 7 cells high, so asking for 8 keeps it inside the image.
    for (uint32_t top = py1 + 8 * cell; top + 8 * cell < height - height / 30; top += lineHeight) {
        uint32_t x = px0;
        while (x + glyphWidth < px1) {
            const uint32_t word = 2 + random.below(8);
            for (uint32_t g = 0; g < word && x + glyphWidth < px1; ++g, x += glyphWidth) {
                const uint32_t strokes = random.next();
                for (uint32_t gy = 0; gy < 7 * cell; ++gy) {
                    for (uint32_t gx = 0; gx < 5 * cell; ++gx) {
                        // The grid has 35 cells but strokes has 32 bits, so cells 32 to 34 reuse
                        // bits 0 to 2. Cells in both an odd row and an odd column stay blank.
                        const uint32_t bit = (gy / cell) * 5 + gx / cell;
                        const bool ink = (strokes >> (bit % 32)) & 1 &&
                                         ((bit / 5) % 2 == 0 || (bit % 5) % 2 == 0);
                        if (!ink)
                            continue;
                        // The first pixel row and column of each cell are grey. At cell = 4 a dark
                        // 3 x 3 core remains; at cell = 1 all ink is grey.
                        const bool edge = gx % cell == 0 || gy % cell == 0;
                        for (unsigned c = 0; c < planes; ++c)
                            image.at(x + gx, top + gy, c) = edge ? 120 : 28;
                    }
                }
            }
            x += glyphWidth;
        }
    }
    return image;
}

}  // namespace ostrel_test
