/*
 * Turns scan parameters into numbers the processing stages use, and builds the edge-erase stage
 * out of several engines. For that stage edgeEraseLayout converts the margins to pixels, settles
 * margins that overlap and derives up to two kept boxes, which eraseEdges then cuts out of a white
 * mask. The other functions stand alone: a tone table, a size test against the caller's
 * destination and an angle mapping. Sizes are widened or saturated before they are compared, so a
 * large parameter cannot wrap into a small one.
 */
#include "imageprocessing_chain.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "dib_rows.h"
#include "zelk_branch.h"
#include "zelk_engine.h"
#include "zelk_header.h"
#include "zelk_numeric.h"
#include "zelk_or.h"
#include "zelk_overwrite.h"

namespace ostrel {

void brightnessContrastTable(std::int16_t contrast, std::int16_t brightness, unsigned char* table)
{
    const double a = zelk::clamp(static_cast<double>(contrast) / 100.0 * 45.0, 45.0, -45.0);
    const double e = std::tan((45.0 + a) * 0.017453292519943295);
    // This offset makes 179.5 the fixed point of the curve: with brightness 0, h + e * 179.5 is
    // 179.5 for any slope. Contrast -100 gives slope 0 and a flat table of 179.
    const double h = (1.0 - e) * 179.5;
    for (std::int32_t i = 0; i < 256; ++i) {
        // From contrast 0 upwards the brightness is multiplied by the slope, below 0 it is added
        // as it is. With contrast 50 (e about 2.414, h about -253.9), entry 128 is 55 at
        // brightness 0 and 79 at brightness 10.
        const double v = contrast >= 0 ? h + e * static_cast<double>(i + brightness)
                                       : h + e * static_cast<double>(i) + brightness;
        // The range is tested before the cast, since converting a double outside the range of
        // unsigned char is undefined. Values of 0 or less keep this 0.
        unsigned char entry = 0;
        if (v >= 255.0)
            entry = 255;
        else if (v > 0.0)
            entry = static_cast<unsigned char>(v);
        table[i] = entry;
        table[256 + i] = entry;
        table[512 + i] = entry;
    }
}

bool hasEdgeErase(const ScanImageParams& params)
{
    return params.marginLeft != 0 || params.marginTop != 0 || params.marginRight != 0 ||
           params.marginBottom != 0 || params.marginCentre != 0;
}

std::int32_t marginPixels(std::int32_t millimetres, std::int32_t dstResolution)
{
    // The product in 64 bits is what a 32-bit product gives whenever that does not overflow.
    const double pixels = static_cast<double>(std::int64_t{millimetres} * dstResolution) / 25.4;
    // Both limits are exact as doubles and are tested before the conversion. In the ordinary case
    // 10 mm at 600 gives 6000 / 25.4 = 236.2, so 236 pixels.
    if (pixels >= 2147483647.0)
        return std::numeric_limits<std::int32_t>::max();
    if (pixels <= -2147483648.0)
        return std::numeric_limits<std::int32_t>::min();
    return zelk::truncate_to_int32(pixels);
}

namespace {

// A margin as the unsigned sums of the layout count it: a negative one is very large.
std::uint64_t unsignedMargin(std::int32_t pixels)
{
    return static_cast<std::uint32_t>(pixels);
}

// Steps 2 and 3 of the layout: margins that reach past the page.
void meetAtTheMiddle(EdgeEraseLayout& layout, std::uint32_t width, std::uint32_t height)
{
    // A margin of -1 counts as 4294967295 and so meets this test by itself: on a width of 1000,
    // left -1 and right 20 both become 500.
    if (unsignedMargin(layout.left) + unsignedMargin(layout.right) >= width) {
        layout.left = static_cast<std::int32_t>(width / 2);
        layout.right = layout.left;
    }
    if (unsignedMargin(layout.top) + unsignedMargin(layout.bottom) +
            unsignedMargin(layout.centre) >=
        height) {
        // With these values the box height in edgeEraseLayout comes out as 0, so margins that meet
        // vertically leave no kept rows and the whole page turns white.
        layout.top = static_cast<std::int32_t>(height / 2);
        layout.bottom = layout.top;
        layout.centre = 0;
    }
}

}  // namespace

EdgeEraseLayout edgeEraseLayout(const ScanImageParams& params, std::uint32_t width,
                                std::uint32_t height)
{
    EdgeEraseLayout layout;
    const std::int32_t resolution = params.dstResolution;
    layout.left = marginPixels(params.marginLeft, resolution);
    layout.top = marginPixels(params.marginTop, resolution);
    layout.right = marginPixels(params.marginRight, resolution);
    layout.bottom = marginPixels(params.marginBottom, resolution);
    layout.centre = marginPixels(params.marginCentre, resolution);
    // This must run before the sizes below are formed, because they rely on margins that have
    // already been settled.
    meetAtTheMiddle(layout, width, height);
    // An empty image keeps nothing.
    if (width == 0 || height == 0)
        return layout;
    // From here every margin is at least 0 and their sums are below the page's sizes (or
    // meet in its middle).
    const std::int64_t w = width;
    const std::int64_t h = height;
    const std::int64_t across = std::int64_t{layout.left} + layout.right;
    const std::int64_t down = std::int64_t{layout.top} + layout.bottom + layout.centre;
    // The cap at w - 1 keeps the box at least one column wide even when left and right meet in the
    // middle.
    const std::int64_t boxWidth = w - std::min(across, w - 1);
    // This height serves only as a test for an empty result; the real heights follow from the band
    // below. A single remaining row also gives 1 / 2 = 0.
    const std::int64_t boxHeight = (h - std::min(down, h - 1)) / 2;
    if (boxWidth == 0 || boxHeight == 0)
        return layout;
    // For height 1000 with top 50, bottom 30 and centre 100, the band is [450, 550), the first box
    // has 450 - 50 = 400 rows and the second 1000 - 30 - 550 = 420. With centre 0 both ends of the
    // band are equal, so the boxes touch and no row is lost.
    const std::int64_t bandTop = (h - layout.centre) / 2;
    const std::int64_t bandEnd = (h + layout.centre) / 2;
    const std::int64_t firstEnd = std::min(bandTop, h - layout.bottom);
    const std::int64_t secondTop = std::max(bandEnd, std::int64_t{layout.top});
    layout.boxWidth = static_cast<std::uint32_t>(boxWidth);
    // The difference is negative when the top margin reaches past the band: top 600 against a band
    // starting at 450 gives -150, which must become 0 before the unsigned cast.
    layout.firstHeight =
        static_cast<std::uint32_t>(std::max<std::int64_t>(firstEnd - layout.top, 0));
    layout.secondTop = static_cast<std::int32_t>(secondTop);
    layout.secondHeight =
        static_cast<std::uint32_t>(std::max<std::int64_t>(h - layout.bottom - secondTop, 0));
    return layout;
}

namespace {

// Overwrites a black box of boxWidth x height pixels of the image's header into the mask at
// (left, top); an empty box leaves the mask as it is.
zelk::ZELK_Engine* overwriteBox(zelk::ZELK_Manager* manager, zelk::ZELK_Engine* mask,
                                zelk::ZELK_Engine* box, std::int32_t left, std::int32_t top)
{
    // Passing null through lets the caller chain two overwrites and test the mask once at the end.
    if (mask == nullptr || box == nullptr)
        return nullptr;
    return zelk::ZELK_Overwrite(manager).engine(mask, box, left, top);
}

}  // namespace

zelk::ZELK_Engine* eraseEdges(zelk::ZELK_Manager* manager, zelk::ZELK_Engine* image,
                              const EdgeEraseLayout& layout, ConstantImage constant)
{
    zelk::ZELK_Header header(manager);
    if (!header.copy(*image->header()))
        return nullptr;
    // The mask has to be requested while the header still holds the full image size, because the
    // same header is then shrunk to describe the boxes.
    zelk::ZELK_Engine* mask = constant(manager, header, 255);
    const bool first = layout.boxWidth != 0 && layout.firstHeight != 0;
    const bool second = layout.boxWidth != 0 && layout.secondHeight != 0;
    header.width = layout.boxWidth;
    // One constant image can feed both overwrites only if the boxes have equal heights; they
    // always share their width.
    if (mask != nullptr && first && second && layout.firstHeight == layout.secondHeight) {
        header.height = layout.firstHeight;
        zelk::ZELK_Engine* box = constant(manager, header, 0);
        zelk::ZELK_Vector<zelk::ZELK_Engine*> boxes(manager);
        if (box != nullptr)
            boxes = zelk::ZELK_Branch(manager).engine(box, 2);
        if (boxes.size() != 2)
            return nullptr;
        mask = overwriteBox(manager, mask, boxes[0], layout.left, layout.top);
        mask = overwriteBox(manager, mask, boxes[1], layout.left, layout.secondTop);
    } else {
        // Each box that exists gets its own constant image here. If there is none, the mask stays
        // white and the whole image is erased.
        if (mask != nullptr && first) {
            header.height = layout.firstHeight;
            mask =
                overwriteBox(manager, mask, constant(manager, header, 0), layout.left, layout.top);
        }
        if (mask != nullptr && second) {
            header.height = layout.secondHeight;
            mask = overwriteBox(manager, mask, constant(manager, header, 0), layout.left,
                                layout.secondTop);
        }
    }
    if (mask == nullptr)
        return nullptr;
    // For 8-bit samples, 0 | p keeps the pixel inside a box and 255 | p gives 255 outside.
    return zelk::ZELK_Or(manager).engine(image, mask, 0, 0);
}

namespace {

// a x b, or the largest value when that leaves 64 bits.
std::uint64_t saturatedProduct(std::uint64_t a, std::uint64_t b)
{
    // Dividing the maximum by b detects the overflow without causing it, and the test of b avoids
    // a division by zero.
    if (b != 0 && a > std::numeric_limits<std::uint64_t>::max() / b)
        return std::numeric_limits<std::uint64_t>::max();
    return a * b;
}

}  // namespace

bool fitsDestination(const zelk::ZELK_Header& image, const ScanImageParams& params)
{
    const std::uint32_t imageBits = std::uint32_t{image.channels} * image.bits_per_sample;
    const std::uint64_t imageBytes =
        saturatedProduct(dibStride64(imageBits, image.width), image.height);
    const auto dstBits = static_cast<std::uint32_t>(params.dstBitsPerSample) *
                         static_cast<std::uint32_t>(params.dstSamplesPerPixel);
    auto width = static_cast<std::uint32_t>(params.dstWidth);
    auto height = static_cast<std::uint32_t>(params.dstHeight);
    // The image is measured after rotation, so the caller's sizes are exchanged for odd multiples
    // of 90, negative ones included; 0, 180 and angles such as 45 leave them alone.
    if (params.rotation % 180 != 0 && params.rotation % 90 == 0)
        std::swap(width, height);
    return imageBytes <= saturatedProduct(dibStride64(dstBits, width), height);
}

std::int32_t rotationAngle(std::int32_t rotation, std::int32_t mirror)
{
    // Only the exact values 90 and 270 are exchanged; 180, -90 or 450 are returned unchanged.
    if (mirror == 0 && rotation == 90)
        return 270;
    if (mirror == 0 && rotation == 270)
        return 90;
    return rotation;
}

}  // namespace ostrel
