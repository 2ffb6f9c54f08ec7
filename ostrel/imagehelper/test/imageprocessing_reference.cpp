/*
 * Computes in memory what one ImageProcessing call should return and leave in the destination. The
 * caller's rows are read into an unpadded TestImage, which the stages then change in turn:
 * scaling, grey, tone and filter, then the optional curve, binarisation, edge erase, rotation and
 * mirror. Library operators run through throughLibrary, one pipeline each, and the rest are plain
 * loops. The order matters, because a stage works on the size, depth and channel count that the
 * one before it left. A failing stage ends the run with result 0 and the destination as it was.
 */
#include "imageprocessing_reference.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "chain_tables.h"
#include "cimageprocessor.h"
#include "zelk_colorspace.h"
#include "zelk_colortype.h"
#include "zelk_convolution.h"
#include "zelk_errordiffusion.h"
#include "zelk_kernel.h"
#include "zelk_lut.h"
#include "zelk_lutdata.h"
#include "zelk_scalecc.h"
#include "zelk_smoothlut.h"
#include "zelk_status.h"

namespace ostrel_test {

using zelk_test::TestImage;

namespace {

// The steps of the tables, indexes -5 to 5.
constexpr std::int32_t CONTRAST[11] = {-90, -72, -54, -36, -18, 0, 20, 40, 60, 80, 100};
constexpr std::int32_t BRIGHTNESS[11] = {-100, -80, -60, -40, -20, 0, 20, 40, 60, 80, 100};
constexpr std::uint32_t THRESHOLD[11] = {200, 180, 160, 140, 130, 120, 110, 100, 80, 60, 40};

// Bytes from one caller row to the next, padded to a multiple of 4. At 1 bit, width 33 gives 64 /
// 8 = 8; at 24 bits, width 21 has 63 bytes and gives 64. Pixel sizes outside the cases get the
// width itself.
std::uint64_t strideOf(std::uint32_t bitsPerPixel, std::uint32_t width)
{
    switch (bitsPerPixel) {
    case 1:
        return (std::uint64_t{width} + 31) / 8 / 4 * 4;
    case 8:
    case 16:
    case 24:
    case 48:
        return (std::uint64_t{width} * bitsPerPixel / 8 + 3) / 4 * 4;
    default:
        return width;
    }
}

// Bytes of one TestImage row, rounded up to whole bytes but not padded to 4: 21 one-bit pixels
// take 3 bytes here and 4 in the caller's memory. Copies between the two need both numbers.
std::size_t lineOf(const TestImage& image)
{
    return (std::size_t{image.bits} * image.channels * image.width + 7) / 8;
}

std::size_t pixelBits(const TestImage& image)
{
    return std::size_t{image.bits} * image.channels;
}

// Copies pixel (sx, sy) of from to (dx, dy) of to (same pixel size).
void copyPixel(const TestImage& from, std::size_t sx, std::size_t sy, TestImage& to, std::size_t dx,
               std::size_t dy)
{
    const std::size_t bits = pixelBits(from);
    if (bits % 8 == 0) {
        std::memcpy(&to.bytes[dy * lineOf(to) + dx * bits / 8],
                    &from.bytes[sy * lineOf(from) + sx * bits / 8], bits / 8);
        return;
    }
    // One-bit pixels are stored from the high bit down: dx = 10 is mask 0x20 of byte 1. The bit is
    // set or cleared by mask, so the other seven pixels of the byte survive.
    const bool set = (from.bytes[sy * lineOf(from) + sx / 8] >> (7 - sx % 8)) & 1;
    unsigned char& byte = to.bytes[dy * lineOf(to) + dx / 8];
    const auto mask = static_cast<unsigned char>(0x80 >> (dx % 8));
    byte = static_cast<unsigned char>(set ? byte | mask : byte & ~mask);
}

// Swaps the first and last sample of every 3-channel pixel.
void reverseChannels(TestImage& image)
{
    if (image.channels != 3)
        return;
    const std::size_t sample = image.bits / 8;
    for (std::size_t y = 0; y < image.height; ++y)
        for (std::size_t x = 0; x < image.width; ++x) {
            unsigned char* px = &image.bytes[y * lineOf(image) + x * 3 * sample];
            // Swapping byte by byte at a distance of two samples keeps the byte order within a
            // sample: at 16 bits, bytes 0 and 1 change places with 4 and 5.
            for (std::size_t b = 0; b < sample; ++b)
                std::swap(px[b], px[2 * sample + b]);
        }
}

// The source image of the call, or false when the row table has no layout for it.
bool readRows(const ScanImageParams& p, TestImage& image)
{
    const auto bpp = static_cast<std::uint32_t>(p.srcBitsPerSample) *
                     static_cast<std::uint32_t>(p.srcSamplesPerPixel);
    // Each row is bits per pixel, bits per sample, channels. The lookup uses only the product of
    // the caller's two values, and the sample size then comes from this table.
    const std::uint16_t layouts[5][3] = {
        {1, 1, 1}, {8, 8, 1}, {16, 16, 1}, {24, 8, 3}, {48, 16, 3}};
    const auto* layout = std::find_if(std::begin(layouts), std::end(layouts),
                                      [&](const std::uint16_t* l) { return l[0] == bpp; });
    if (layout == std::end(layouts) || p.srcWidth <= 0 || p.srcHeight <= 0)
        return false;
    image.width = static_cast<std::uint32_t>(p.srcWidth);
    image.height = static_cast<std::uint32_t>(p.srcHeight);
    image.bits = (*layout)[1];
    image.channels = (*layout)[2];
    image.color_type =
        image.channels == 3
            ? static_cast<const zelk::ZELK_ColorType*>(zelk::ZELK_ColorType_s_rgb::instance())
            : zelk::ZELK_ColorType_gray::instance();
    const std::size_t line = lineOf(image);
    const std::uint64_t stride = strideOf(bpp, image.width);
    const auto* rows = static_cast<const unsigned char*>(p.srcData);
    image.bytes.resize(line * image.height);
    for (std::size_t y = 0; y < image.height; ++y)
        std::memcpy(&image.bytes[y * line], rows + y * stride, line);
    if (p.sourceBgr != 0)
        reverseChannels(image);
    return true;
}

// The image through one pipeline of library front ends; false when it fails.
bool throughLibrary(TestImage& image, const zelk_test::BuildStage& stage)
{
    const zelk_test::PipelineResult r = zelk_test::run_pipeline(image, stage);
    if (r.status != zelk::ZELK_Status::SUCCESS || !r.built)
        return false;
    image.width = r.width;
    image.height = r.height;
    image.bits = r.bits;
    image.channels = r.channels;
    image.color_type = r.color_type;
    image.bytes = r.bytes;
    return true;
}

// Runs a 5 x 5 convolution anchored on its centre pixel. The pointer carries no length, so it must
// lead to 25 coefficients.
bool filter(TestImage& image, const double* coefficients)
{
    return throughLibrary(image, [&](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) {
        zelk::ZELK_Kernel<double> kernel(m);
        kernel.width = 5;
        kernel.height = 5;
        kernel.anchor_x = 2;
        kernel.anchor_y = 2;
        kernel.value(coefficients);
        return zelk::ZELK_Convolution(m).engine(in, &kernel, false, false);
    });
}

// Gives every channel the same 256-entry curve by repeating it: three channels make a block of 768
// bytes. The null engine reports a table that refused the block.
bool smoothCurve(TestImage& image, const Bytes& curve)
{
    Bytes blocks;
    for (std::uint16_t c = 0; c < image.channels; ++c)
        blocks.insert(blocks.end(), curve.begin(), curve.end());
    return throughLibrary(image, [&](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) {
        zelk::ZELK_LutData table(m);
        table.bits_per_sample = image.bits;
        table.channels = image.channels;
        table.entries = 256;
        if (!table.value(blocks.data(), blocks.size()))
            return static_cast<zelk::ZELK_Engine*>(nullptr);
        return zelk::ZELK_SmoothLUT(m).engine(in, &table);
    });
}

// Turns grey into one bit. The loop reads one byte per pixel, so the image must be 8-bit with one
// channel. The comparison is strict: at level 120 a sample of 120 stays 0 and 121 becomes 1.
void threshold(TestImage& image, std::uint32_t level)
{
    TestImage out = image;
    out.bits = 1;
    out.bytes.assign(lineOf(out) * out.height, 0);
    for (std::size_t y = 0; y < image.height; ++y)
        for (std::size_t x = 0; x < image.width; ++x)
            if (image.bytes[y * lineOf(image) + x] > level)
                out.bytes[y * lineOf(out) + x / 8] |= static_cast<unsigned char>(0x80 >> (x % 8));
    image = std::move(out);
}

// Whitens the pixels outside the kept area by setting all their bits, which works at any depth:
// pixel 2 of a 24-bit row is bits 48 to 71, and a one-bit pixel leaves its neighbours in the byte
// alone.
void erase(TestImage& image, const ScanImageParams& p)
{
    const ReferenceMargins m = referenceMargins(p, image.width, image.height);
    const std::size_t bits = pixelBits(image);
    for (std::uint32_t y = 0; y < image.height; ++y)
        for (std::uint32_t x = 0; x < image.width; ++x) {
            if (referenceKeeps(m, image.width, image.height, x, y))
                continue;
            for (std::size_t b = x * bits; b < (x + 1) * bits; ++b)
                image.bytes[y * lineOf(image) + b / 8] |=
                    static_cast<unsigned char>(0x80 >> (b % 8));
        }
}

// Clockwise by angle: output (X, Y) is input (Y, H - 1 - X) for 90, (W - 1 - X, H - 1 - Y) for
// 180 and (W - 1 - Y, X) for 270.
void rotate(TestImage& image, std::int32_t angle)
{
    TestImage out = image;
    if (angle != 180)
        std::swap(out.width, out.height);
    // Must follow the exchange of sizes, as the row length depends on the new width: 21 x 13
    // one-bit pixels take 39 bytes, but turned to 13 x 21 they take 42.
    out.bytes.assign(lineOf(out) * out.height, 0);
    const std::size_t w = image.width;
    const std::size_t h = image.height;
    for (std::size_t y = 0; y < out.height; ++y)
        for (std::size_t x = 0; x < out.width; ++x) {
            // For 21 x 13 at 90, output (0, 0) takes input (0, 12), the bottom left corner. Any
            // angle other than 90 and 180 is handled as 270.
            if (angle == 90)
                copyPixel(image, y, h - 1 - x, out, x, y);
            else if (angle == 180)
                copyPixel(image, w - 1 - x, h - 1 - y, out, x, y);
            else
                copyPixel(image, w - 1 - y, x, out, x, y);
        }
    image = std::move(out);
}

// Flips the image top to bottom. With 13 rows, 0 to 5 change places with 12 to 7 and row 6 stays.
void mirror(TestImage& image)
{
    const std::size_t line = lineOf(image);
    for (std::size_t y = 0; y < image.height / 2; ++y)
        std::swap_ranges(image.bytes.begin() + y * line, image.bytes.begin() + (y + 1) * line,
                         image.bytes.begin() + (image.height - 1 - y) * line);
}

// The stages up to the binarisation; false when one fails.
bool toneAndFilter(TestImage& image, const ScanImageParams& p, const ReferenceColour& colour)
{
    ostrel::CImageProcessor tables;
    tables.resolutionClass = referenceClass(static_cast<std::uint32_t>(p.srcResolution));
    tables.tableType = referenceTableType(p);
    // Equal sizes skip the scaler altogether. Scaling comes before the grey conversion, so it
    // still sees the source's channels.
    if (p.srcWidth != p.dstWidth || p.srcHeight != p.dstHeight) {
        const auto w = static_cast<std::uint32_t>(p.dstWidth);
        const auto h = static_cast<std::uint32_t>(p.dstHeight);
        if (!throughLibrary(image, [&](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) {
                return zelk::ZELK_ScaleCC(m).engine(in, w, h);
            }))
            return false;
    }
    if (image.channels == 3 && p.dstSamplesPerPixel == 1 && !colour.grey(image))
        return false;
    // The table must supply 256 entries for each channel the image has at this point, that is,
    // after a possible reduction to grey.
    if (!colour.tone(image, ostrel::toneTableFor(tables, p.toneTableSet)))
        return false;
    return filter(image, ostrel::kernelFor(tables));
}

}  // namespace

// ---- the colour-space stages --------------------------------------------------------------

namespace {

bool greyStage(TestImage& image)
{
    return throughLibrary(image, [](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) {
        return zelk::ZELK_ColorSpace(m).engine(in, zelk::ZELK_ColorType_gray::instance());
    });
}

// The curve of each channel applied to the image in YCbCr, then back to its colour type; a
// table of 256 entries per channel that only 8-bit samples match.
bool toneStage(TestImage& image, const unsigned char* blocks)
{
    // Kept from before the pipeline so that the last conversion can return to the same colour
    // type.
    const zelk::ZELK_ColorType* colour = image.color_type;
    const std::uint16_t bits = image.bits;
    const std::uint16_t channels = image.channels;
    return throughLibrary(image, [&](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) {
        zelk::ZELK_LutData table(m);
        table.bits_per_sample = bits;
        table.channels = channels;
        table.entries = 256;
        if (!table.value(blocks, std::size_t{channels} * 256))
            return static_cast<zelk::ZELK_Engine*>(nullptr);
        zelk::ZELK_ColorSpace space(m);
        zelk::ZELK_Engine* luma = space.engine(in, zelk::ZELK_ColorType_ycbcr::instance());
        zelk::ZELK_Engine* curved = zelk::ZELK_Lut(m).engine(luma, &table, nullptr);
        return curved != nullptr ? space.engine(curved, colour) : nullptr;
    });
}

}  // namespace

// The static object is built on first use and lives to the end of the program, so the reference
// may be kept. Callers can hand expectedImageProcessing another pair of functions instead.
const ReferenceColour& libraryColour()
{
    static const ReferenceColour colour{greyStage, toneStage};
    return colour;
}

// Upper limits are exclusive except the last: 240 is class 1, 500 is class 3, and 600 is still
// class 3 while 601 is class 4.
std::uint32_t referenceClass(std::uint32_t dpi)
{
    return dpi < 240 ? 0 : dpi < 360 ? 1 : dpi < 500 ? 2 : dpi <= 600 ? 3 : 4;
}

// One-bit output gives 0 for the threshold and 1 for error diffusion, 8 bits per pixel gives 4,
// and any other depth gives 5.
std::uint32_t referenceTableType(const ScanImageParams& p)
{
    const auto bpp = static_cast<std::uint32_t>(p.dstBitsPerSample) *
                     static_cast<std::uint32_t>(p.dstSamplesPerPixel);
    if (bpp == 1)
        return p.errorDiffusion != 0 ? 1 : 0;
    return bpp == 8 ? 4 : 5;
}

// A straight line whose angle is 45 degrees plus the contrast's share of 45, turning about input
// 179.5. With b = 0, c = 100 is nearly vertical, so 179 gives 0 and 180 gives 255, while c = -90
// has slope 0.079 and maps 0 to 165 and 255 to 185.
Bytes referenceCurve(std::int32_t c, std::int32_t b)
{
    const double a = std::max(-45.0, std::min(45.0, c / 100.0 * 45.0));
    const double e = std::tan((45.0 + a) * 0.017453292519943295);
    const double h = (1.0 - e) * 179.5;
    Bytes curve(256);
    for (std::int32_t i = 0; i < 256; ++i) {
        // From c = 0 up the brightness is added before the slope, below 0 after it: at c = 40 the
        // slope is about 1.96, so b = 20 raises the line by about 39, but at c = -90 by just 20.
        const double v = c >= 0 ? h + e * (i + b) : h + e * i + b;
        // The limits come before the cast, since converting a double outside the range of unsigned
        // char is undefined.
        curve[i] = v <= 0.0 ? 0 : v >= 255.0 ? 255 : static_cast<unsigned char>(std::trunc(v));
    }
    return curve;
}

ReferenceMargins referenceMargins(const ScanImageParams& p, std::uint32_t width,
                                  std::uint32_t height)
{
    // Millimetres to whole pixels, rounded toward zero: 10 mm at 300 dpi is 118.11, so 118. The
    // result is held to the 32-bit range before the cast.
    const auto pixels = [&](std::int32_t mm) -> std::int64_t {
        const double v = std::trunc(static_cast<double>(mm) * p.dstResolution / 25.4);
        return static_cast<std::int64_t>(std::max(-2147483648.0, std::min(2147483647.0, v)));
    };
    // Negative counts are read as unsigned 32-bit numbers by the sums.
    const auto u = [](std::int64_t v) {
        // A margin of -1 pixel counts as 4294967295, and the 64-bit sum cannot wrap, so a negative
        // margin pushes the sum past any ordinary size and the halves below apply.
        return static_cast<std::int64_t>(static_cast<std::uint32_t>(v));
    };
    ReferenceMargins m{pixels(p.marginLeft), pixels(p.marginTop), pixels(p.marginRight),
                       pixels(p.marginBottom), pixels(p.marginCentre)};
    // Side margins that meet or overlap become half the width each. For width 20 that is 10 and
    // 10, and referenceKeeps still leaves column 10.
    if (u(m.left) + u(m.right) >= width)
        m.left = m.right = width / 2;
    // Here nothing is left: for height 13 the margins become 6 and 6, and referenceKeeps gets a
    // box height of (13 - 12) / 2 = 0, which drops every pixel.
    if (u(m.top) + u(m.bottom) + u(m.centre) >= height) {
        m.top = m.bottom = height / 2;
        m.centre = 0;
    }
    return m;
}

bool referenceKeeps(const ReferenceMargins& m, std::uint32_t width, std::uint32_t height,
                    std::uint32_t x, std::uint32_t y)
{
    const std::int64_t w = width;
    const std::int64_t h = height;
    const std::int64_t boxWidth = w - std::min(m.left + m.right, w - 1);
    const std::int64_t boxHeight = (h - std::min(m.top + m.bottom + m.centre, h - 1)) / 2;
    if (boxWidth == 0 || boxHeight == 0)
        return false;
    const bool column = x >= m.left && x < m.left + boxWidth;
    // The centre margin is a strip about the middle: height 100 with centre 10 drops rows 45 to
    // 54.
    const bool band = y >= (h - m.centre) / 2 && y < (h + m.centre) / 2;
    return column && y >= m.top && y < h - m.bottom && !band;
}

Expected expectedImageProcessing(const ScanImageParams& p, const Bytes& dst,
                                 const ReferenceColour& colour)
{
    // Every early return below hands back this state: result 0 and the destination unchanged.
    Expected expected{0, dst};
    TestImage image;
    if (!readRows(p, image) || !toneAndFilter(image, p, colour))
        return expected;
    const bool oneBit = p.dstBitsPerSample == 1 && p.dstSamplesPerPixel == 1;
    // The indexes must lie in -5 to 5, since adding 5 makes them table positions: -5 reads entry
    // 0.
    const std::int32_t c = CONTRAST[p.contrastIndex + 5];
    const std::int32_t b = BRIGHTNESS[p.brightnessIndex + 5];
    // Thresholded output skips the curve, and so does a call with both values at 0.
    if (!(oneBit && p.errorDiffusion == 0) && (c != 0 || b != 0) &&
        !smoothCurve(image, referenceCurve(c, b)))
        return expected;
    if (oneBit && image.bits == 8 && image.channels == 1) {
        if (p.errorDiffusion == 0)
            threshold(image, THRESHOLD[p.thresholdIndex + 5]);
        else if (!throughLibrary(image, [](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) {
                     return zelk::ZELK_ErrorDiffusion(m).engine(in, 1);
                 }))
            return expected;
    }
    // The erase precedes the rotation, so the margins refer to the edges of the unturned page.
    if (p.marginLeft != 0 || p.marginTop != 0 || p.marginRight != 0 || p.marginBottom != 0 ||
        p.marginCentre != 0)
        erase(image, p);
    // Without the mirror a quarter turn is reversed, so 90 is done as 270; with it the angle
    // stands. A half turn is the same either way.
    if (p.rotation != 0)
        rotate(image, p.mirror == 0 && p.rotation % 180 != 0 ? 360 - p.rotation : p.rotation);
    if (p.mirror != 0)
        mirror(image);
    // The rows must fit the destination the caller described (sizes exchanged by a quarter turn).
    const auto dstBits = static_cast<std::uint32_t>(p.dstBitsPerSample * p.dstSamplesPerPixel);
    const bool turned = p.rotation % 180 != 0;
    // For an 8-bit destination of 21 x 13 a quarter turn gives rows of 13 pixels, 16 bytes apart,
    // times 21 rows: 336 bytes. The image is measured at its own depth, which may differ from the
    // destination's.
    const std::uint64_t room =
        strideOf(dstBits, static_cast<std::uint32_t>(turned ? p.dstHeight : p.dstWidth)) *
        static_cast<std::uint32_t>(turned ? p.dstWidth : p.dstHeight);
    const auto ownBits = static_cast<std::uint32_t>(pixelBits(image));
    const std::uint64_t stride = strideOf(ownBits, image.width);
    if (stride * image.height > room)
        return expected;
    // Applied whatever order the source had, as readRows has already brought both orders to red
    // first.
    reverseChannels(image);
    for (std::size_t y = 0; y < image.height; ++y)
        std::memcpy(&expected.dst[y * stride], &image.bytes[y * lineOf(image)], lineOf(image));
    expected.result = 1;
    return expected;
}

}  // namespace ostrel_test
