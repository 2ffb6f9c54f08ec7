// The input of the export fuzz target, shared by the target and its seed writer so that both
// read the same layout:
//
//   byte  0        which export (ExportKind, modulo 5)
//   bytes 1..8     source width, source height, destination width, destination height, each a
//                  little-endian 16-bit value: below 0xFF00 taken modulo the dimension's limit,
//                  else one of eight edge values (EDGE_DIMENSIONS)
//   bytes 9, 10    source and destination depth: an index into DEPTHS (bits per sample and
//                  samples per pixel, some of them outside the row table)
//   byte  11       bit 0: source rows blue-green-red (where the export reads the flag)
//   byte  12       the marker every destination byte holds before the call
//   bytes 13..     20 little-endian 32-bit values: resolutions, tone set, the three indexes,
//                  error diffusion, mirror, rotation, five margins, the region (x, y, width,
//                  height, top and left corner offsets)
//   the rest       the pattern that fills the source rows
//
//   ostrel_test::ExportFuzzCase c = ostrel_test::decodeExportFuzzCase(data, size);
//   std::vector<std::uint8_t> bytes = ostrel_test::encodeExportFuzzCase(c);
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ostrel_test {

enum class ExportKind : std::uint8_t {
    imageZoomed,
    imageClip,
    imageProcessing,
    clipDeskewImage,
    segmentation
};

struct FuzzDepth {
    std::int32_t bitsPerSample;
    std::int32_t samplesPerPixel;
};
// The five row layouts first, then products outside the table (32, 4, 0), factors that give a
// table value another way (3 x 8, -8 x -3, -1 x -1) and a product that wraps to 0.
inline constexpr FuzzDepth DEPTHS[] = {{1, 1}, {8, 1}, {16, 1}, {8, 3},   {16, 3},  {8, 4},
                                       {4, 1}, {0, 0}, {3, 8},  {-8, -3}, {-1, -1}, {65536, 65536}};
inline constexpr std::size_t DEPTH_COUNT = sizeof(DEPTHS) / sizeof(DEPTHS[0]);

// Sizes at the edges of 16, 31 and 32 bits (source sizes this large are given as null rows).
inline constexpr std::uint32_t EDGE_DIMENSIONS[] = {0,          1,          65536,      1u << 20,
                                                    0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 3000};
// Ordinary sizes stay below these, so that the rows of one run stay small.
inline constexpr std::uint32_t SOURCE_WIDTH_LIMIT = 300;
inline constexpr std::uint32_t SOURCE_HEIGHT_LIMIT = 64;
inline constexpr std::uint32_t DESTINATION_WIDTH_LIMIT = 400;
inline constexpr std::uint32_t DESTINATION_HEIGHT_LIMIT = 80;

struct ExportFuzzCase {
    ExportKind kind = ExportKind::imageZoomed;
    // The 16-bit codes of the four dimensions (see dimension()).
    std::uint16_t srcWidthCode = 0;
    std::uint16_t srcHeightCode = 0;
    std::uint16_t dstWidthCode = 0;
    std::uint16_t dstHeightCode = 0;
    std::uint8_t srcDepth = 0;
    std::uint8_t dstDepth = 0;
    bool bgr = false;
    std::uint8_t marker = 0;
    std::int32_t srcResolution = 0;
    std::int32_t dstResolution = 0;
    std::int32_t toneTableSet = 0;
    std::int32_t contrastIndex = 0;
    std::int32_t brightnessIndex = 0;
    std::int32_t thresholdIndex = 0;
    std::int32_t errorDiffusion = 0;
    std::int32_t mirror = 0;
    std::int32_t rotation = 0;
    std::int32_t margins[5] = {};  // left, top, right, bottom, centre
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t clipWidth = 0;
    std::int32_t clipHeight = 0;
    std::int32_t topCornerOffset = 0;
    std::int32_t leftCornerOffset = 0;
    std::vector<std::uint8_t> pattern;

    std::int32_t srcWidth() const;
    std::int32_t srcHeight() const;
    std::int32_t dstWidth() const;
    std::int32_t dstHeight() const;
    FuzzDepth source() const { return DEPTHS[srcDepth % DEPTH_COUNT]; }
    FuzzDepth destination() const { return DEPTHS[dstDepth % DEPTH_COUNT]; }
};

// The dimension a code stands for: below 0xFF00 the code modulo limit, else an edge value.
std::int32_t dimension(std::uint16_t code, std::uint32_t limit);

// Missing bytes read as 0.
ExportFuzzCase decodeExportFuzzCase(const std::uint8_t* data, std::size_t size);
std::vector<std::uint8_t> encodeExportFuzzCase(const ExportFuzzCase& c);

}  // namespace ostrel_test
