// A test-only encoder of mash streams, the inverse of the library's decoder. It can force every
// coding choice (block type, repeat-count form, sub-mode, Rice parameter, escape codes, the plane
// flags and position 32 of sub-mode 2) or choose them itself by the fewest bits, which makes
// realistic streams for round trips, fuzz seeds, the driver and the benchmark.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ostrel_test {

// Pixels as Decode writes them: rows of width x planes bytes without padding.
struct MashImage {
    uint32_t width = 0;
    uint32_t height = 0;
    unsigned planes = 1;  // 1 (8 bits per pixel) or 3 (24 bits per pixel)
    std::vector<uint8_t> pixels;

    MashImage() = default;
    MashImage(uint32_t w, uint32_t h, unsigned p)
        : width(w), height(h), planes(p), pixels(size_t{w} * h * p, 0)
    {
    }
    size_t rowBytes() const { return size_t{width} * planes; }
    uint8_t& at(uint32_t x, uint32_t y, unsigned c)
    {
        return pixels[(size_t{y} * width + x) * planes + c];
    }
    uint8_t at(uint32_t x, uint32_t y, unsigned c) const
    {
        return pixels[(size_t{y} * width + x) * planes + c];
    }
};

struct MashEncodeOptions {
    uint16_t flags = 0;           // header flag word: reference plane in bits 15-12, flags 11-8
    int blockType = -1;           // 0 to 4: used wherever it can code the block; -1: fewest bits
    int subMode = -1;             // 0 to 9 for predicted blocks, the same way
    int riceParameter = -1;       // 0 to 6 for every plane; -1: fewest bits
    bool escapes = false;         // every residual as an escape code
    unsigned escapeSpareBit = 1;  // the bit after the seven 0 bits of an escape
    unsigned maxRepeat = 81;      // the longest run of copies that one repeat count covers
    // Sub-mode 2 names position 32 in its last triple; planes after plane 0 then take their
    // position 0 from it when the first triple leaves position 0 out.
    bool position32 = false;
    uint8_t dropped = 0;  // bytes the decoder drops: raw pixels past the width, the last
                          // plane's position 32
};

// What the encoder used, so that tests can tell that a forced choice was really made.
struct MashEncodeStats {
    std::array<uint64_t, 5> blockTypes{};  // blocks that read a type code, by type
    uint64_t copiedBlocks = 0;             // blocks copied from above, with or without a code
    std::array<uint64_t, 10> subModes{};
    std::array<uint64_t, 3> repeatForms{};  // codes 1, 00 xxxx, 01 xxxxxx
    std::array<uint64_t, 7> riceParameters{};
    uint64_t escapes = 0;
    uint64_t position32 = 0;          // last triples that named position 32
    uint64_t spilledToNextPlane = 0;  // blocks whose later planes took a value at position 0
                                      // from position 32
};

struct MashStream {
    std::vector<uint8_t> bytes;
    uint64_t bits = 0;  // header and bit stream, without the padding of the last byte
    std::vector<uint64_t> rowEndBits;  // for each row, the stream bit where its last code ends
    MashEncodeStats stats;
};

// The 32-byte header.
std::vector<uint8_t> mashHeader(uint32_t width, uint32_t height, uint16_t bits, uint16_t flags);

MashStream mashEncode(const MashImage& image, const MashEncodeOptions& options = {});

// An image that a block type (0, 1 or 2) codes with residuals only at the block positions of
// `positions` (bit j for position j): the other pixels are that type's prediction.
MashImage mashSynthesize(uint32_t width, uint32_t height, unsigned planes, unsigned type,
                         uint32_t positions, uint32_t seed);

// Random bytes.
MashImage mashNoise(uint32_t width, uint32_t height, unsigned planes, uint32_t seed);

// A scanned page: photographic gradients and shading in a picture area, lines of dark text-like
// strokes on white paper, a little sensor noise.
MashImage mashTestPage(uint32_t width, uint32_t height, unsigned planes);

}  // namespace ostrel_test
