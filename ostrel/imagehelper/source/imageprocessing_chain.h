// imageprocessing_chain.h - the pieces of the scan post-processing chain that are worked out
// from the call's parameters alone: the brightness and contrast curve, the edge-erase layout and
// the rotation angle. The chain itself is postProcessingChain (ostrel_jobs.h).
#pragma once

#include <cstdint>

#include "ostrel.h"

namespace zelk {
class ZELK_Engine;
class ZELK_Header;
class ZELK_Manager;
}  // namespace zelk

namespace ostrel {

inline constexpr std::uint32_t BRIGHTNESS_CONTRAST_TABLE = 768;

// The brightness and contrast curve for contrast step C and brightness step B, the same 256
// entries three times (one block per channel). With a = clamp(C / 100 x 45, -45, 45),
// e = tan(45 + a degrees) and h = (1 - e) x 179.5, entry i is h + e x (i + B) for C >= 0 and
// h + e x i + B for C < 0, cut to 0 .. 255 and truncated.
void brightnessContrastTable(std::int16_t contrast, std::int16_t brightness, unsigned char* table);

// Where the edge erase keeps the image: the columns [left, left + boxWidth) of the rows
// [top, top + firstHeight) and [secondTop, secondTop + secondHeight); everything else becomes
// white. The kept rows are those that neither the top and bottom margins nor the centre band
// [(H - centre) / 2, (H + centre) / 2) cover, and none at all where the box width or the box
// height (H - min(top + bottom + centre, H - 1)) / 2 is 0. The margins are in pixels, each
// saturated to the int32 range, and as the erase uses them: left and right become W / 2 when
// their unsigned sum reaches the width W, top and bottom H / 2 (and centre 0) when the unsigned
// sum of the three reaches the height H; the sums are formed in 64 bits, so they never wrap.
struct EdgeEraseLayout {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    std::int32_t centre = 0;
    std::uint32_t boxWidth = 0;
    std::uint32_t firstHeight = 0;
    std::int32_t secondTop = 0;
    std::uint32_t secondHeight = 0;
};

// Whether any of the five margins is non-zero.
bool hasEdgeErase(const ScanImageParams& params);
// A margin in millimetres as pixels at dstResolution, truncated toward zero and saturated to
// the int32 range.
std::int32_t marginPixels(std::int32_t millimetres, std::int32_t dstResolution);
// The layout on an image of width x height.
EdgeEraseLayout edgeEraseLayout(const ScanImageParams& params, std::uint32_t width,
                                std::uint32_t height);

// A constant image of the header with every channel value (255: white, 0: black), or null.
using ConstantImage = zelk::ZELK_Engine* (*)(zelk::ZELK_Manager* manager,
                                             const zelk::ZELK_Header& header, std::uint32_t value);

// The image with everything outside the layout's boxes made white: a white mask of the
// image's header with the boxes overwritten black, ORed into the image. Two boxes of one
// height are one black image branched in two. Null when a stage cannot be built.
zelk::ZELK_Engine* eraseEdges(zelk::ZELK_Manager* manager, zelk::ZELK_Engine* image,
                              const EdgeEraseLayout& layout, ConstantImage constant);

// Whether the image the chain ends with fits the destination the caller described: its
// stride x height at most the stride of (dstWidth, destination bits per pixel) x dstHeight,
// with width and height exchanged when the rotation is a quarter turn. In 64 bits.
bool fitsDestination(const zelk::ZELK_Header& image, const ScanImageParams& params);

// The angle given to the rotation: rotation, with 90 and 270 exchanged when mirror is 0.
std::int32_t rotationAngle(std::int32_t rotation, std::int32_t mirror);

}  // namespace ostrel
