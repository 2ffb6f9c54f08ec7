// libFuzzer target of the five pipeline exports (ImageZoomed, ImageClip, ImageProcessing,
// ClipDeskewImage, Segmentation), each called through its record or arguments as the driver
// calls it; the input layout is export_fuzz_case.h.
//
// The source rows are exactly height x stride bytes of the row table, filled from the input;
// a source whose rows leave the table is given as zero bytes (it must not be read), one too
// large to hold or run as null. The destination is exactly the rows of the image the export
// writes, worked out here from the export's own rules (the scaled size, the clipped window, the
// chain's channel, depth and rotation changes), every byte the marker; a destination that would
// leave 32 bits is given as zero bytes and the call must fail. After the call:
//   - a failure result leaves every destination byte as it was;
//   - a success writes only the bytes used per row: the bytes between rows keep the marker;
//   - ImageZoomed's count is the stride times the height of the image it wrote;
//   - ClipDeskewImage, whose output size only the call tells, runs first into rows that hold
//     any straightened region of the source, then again into exactly the rows of the size it
//     reported, with the same result and bytes;
//   - Segmentation's failure hands out no regions, its success an array only with a count.
// The sanitizers watch every access to both buffers; the run must leave nothing allocated.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "dib_rows.h"
#include "export_fuzz_case.h"
#include "ostrel.h"
#include "ostrel_scanparams.h"

namespace {

using ostrel_test::ExportFuzzCase;

constexpr std::uint64_t SOURCE_CAP = 1u << 20;
constexpr std::uint64_t DESTINATION_CAP = 8u << 20;
// Images of more lines or pixels than these are not run: a million one-pixel lines, or a 3000 x
// 3000 page, through the chain take longer than the fuzzer's timeout under its instrumentation,
// and find nothing a smaller image does not.
constexpr std::uint64_t LINE_CAP = 1u << 14;
constexpr std::uint64_t PIXEL_CAP = 1u << 20;

void require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// Caller memory of exactly its size (zero bytes included), so that any access past it is a
// sanitizer report.
class Rows {
public:
    explicit Rows(std::size_t size) : bytes_(new std::uint8_t[size]), size_(size) {}
    std::uint8_t* data() const { return bytes_.get(); }
    std::size_t size() const { return size_; }
    bool holdsOnly(std::uint8_t v, std::size_t from = 0) const
    {
        return std::all_of(data() + std::min(from, size_), data() + size_,
                           [v](std::uint8_t b) { return b == v; });
    }

private:
    std::unique_ptr<std::uint8_t[]> bytes_;
    std::size_t size_;
};

// An image as rows of the table: what a caller must provide for it.
struct Geometry {
    std::uint32_t bitsPerPixel = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool layout() const { return ostrel::dibSampleLayout(bitsPerPixel).bitsPerSample != 0; }
    bool runnable() const
    {
        return height <= LINE_CAP && std::uint64_t{width} * height <= PIXEL_CAP;
    }
    std::uint64_t rowBytes() const { return ostrel::dibRowBytes64(bitsPerPixel, width); }
    std::uint64_t stride() const { return ostrel::dibStride64(bitsPerPixel, width); }
    std::uint64_t bytes() const { return stride() * height; }
};

struct Source {
    Geometry geometry;
    std::unique_ptr<Rows> rows;  // null: the source is given as a null pointer
    bool valid = false;          // rows of the table that the export must read
    const void* data() const { return rows != nullptr ? rows->data() : nullptr; }
};

Source makeSource(const ExportFuzzCase& c)
{
    Source s;
    const ostrel_test::FuzzDepth depth = c.source();
    s.geometry.bitsPerPixel = static_cast<std::uint32_t>(depth.bitsPerSample) *
                              static_cast<std::uint32_t>(depth.samplesPerPixel);
    s.geometry.width = static_cast<std::uint32_t>(c.srcWidth());
    s.geometry.height = static_cast<std::uint32_t>(c.srcHeight());
    const std::uint64_t bytes = s.geometry.bytes();
    if (!s.geometry.layout()) {
        s.rows = std::make_unique<Rows>(0);
    } else if (bytes <= SOURCE_CAP && s.geometry.runnable()) {
        s.rows = std::make_unique<Rows>(static_cast<std::size_t>(bytes));
        s.valid = s.geometry.width != 0 && s.geometry.height != 0;
    }
    if (s.rows != nullptr) {
        const std::size_t n = c.pattern.size();
        for (std::size_t i = 0; i < s.rows->size(); ++i)
            s.rows->data()[i] = static_cast<std::uint8_t>((n != 0 ? c.pattern[i % n] : 0) ^ i);
    }
    return s;
}

// The destination for an output of geometry out: null when it cannot be held or run here (the
// run is skipped), zero bytes when its rows leave 32 bits.
std::unique_ptr<Rows> makeDestination(const Geometry& out, std::uint8_t marker)
{
    const std::uint64_t bytes = out.layout() ? out.bytes() : 0;
    if (bytes > 0xFFFFFFFFu)
        return std::make_unique<Rows>(0);
    if (bytes > DESTINATION_CAP || !out.runnable())
        return nullptr;
    auto rows = std::make_unique<Rows>(static_cast<std::size_t>(bytes));
    std::memset(rows->data(), marker, rows->size());
    return rows;
}

bool beyond32Bits(const Geometry& out)
{
    return out.layout() && out.bytes() > 0xFFFFFFFFu;
}

// After a success: the bytes between the rows of out, and all after them, keep the marker.
void requireOnlyRowsWritten(const Rows& dst, const Geometry& out, std::uint8_t marker)
{
    const std::uint64_t used = out.rowBytes();
    const std::uint64_t stride = out.stride();
    for (std::uint64_t y = 0; y < out.height && (y + 1) * stride <= dst.size(); ++y) {
        for (std::uint64_t i = y * stride + used; i < (y + 1) * stride; ++i)
            require(dst.data()[i] == marker);
    }
    require(dst.holdsOnly(
        marker, static_cast<std::size_t>(std::min<std::uint64_t>(out.bytes(), dst.size()))));
}

// A failure leaves every destination byte as it was; a success writes only the rows of out.
void requireOutcome(bool success, const Rows& dst, const Geometry& out, std::uint8_t marker)
{
    if (success)
        requireOnlyRowsWritten(dst, out, marker);
    else
        require(dst.holdsOnly(marker));
}

ScanImageParams recordOf(const ExportFuzzCase& c, const Source& source, void* dst)
{
    ScanImageParams p = ostrel_test::scanParams(
        {source.data(), c.source().bitsPerSample, c.source().samplesPerPixel, c.srcWidth(),
         c.srcHeight(), c.srcResolution},
        {dst, c.destination().bitsPerSample, c.destination().samplesPerPixel, c.dstWidth(),
         c.dstHeight(), c.dstResolution});
    p.toneTableSet = c.toneTableSet;
    p.contrastIndex = c.contrastIndex;
    p.brightnessIndex = c.brightnessIndex;
    p.thresholdIndex = c.thresholdIndex;
    p.errorDiffusion = c.errorDiffusion;
    p.mirror = c.mirror;
    p.rotation = c.rotation;
    p.sourceBgr = c.bgr ? 1 : 0;
    p.marginLeft = c.margins[0];
    p.marginTop = c.margins[1];
    p.marginRight = c.margins[2];
    p.marginBottom = c.margins[3];
    p.marginCentre = c.margins[4];
    return p;
}

// The scaled image has the source's rows at the destination size.
void fuzzImageZoomed(const ExportFuzzCase& c, const Source& source)
{
    Geometry out = source.geometry;
    out.width = static_cast<std::uint32_t>(c.dstWidth());
    out.height = static_cast<std::uint32_t>(c.dstHeight());
    const auto dst = makeDestination(out, c.marker);
    if (dst == nullptr)
        return;
    const ScanImageParams params = recordOf(c, source, dst->data());
    const std::int32_t count = ImageZoomed(&params);
    if (!source.valid || beyond32Bits(out))
        require(count == 0);
    if (count != 0)
        require(static_cast<std::uint32_t>(count) == out.bytes());
    requireOutcome(count != 0, *dst, out, c.marker);
}

// The window as the export clamps it, cut at the right and bottom edges; no rows when the
// crop refuses it.
Geometry clippedWindow(const ExportFuzzCase& c, const Source& source)
{
    const std::int64_t width = c.srcWidth();
    const std::int64_t height = c.srcHeight();
    std::int64_t x = c.x < 0 ? 0 : c.x;
    std::int64_t y = c.y < 0 ? 0 : c.y;
    if (x > width)
        x = width - 1;
    if (y > height)
        y = height - 1;
    const auto left = static_cast<std::uint32_t>(x);
    const auto top = static_cast<std::uint32_t>(y);
    const auto clipWidth = static_cast<std::uint32_t>(c.clipWidth);
    const auto clipHeight = static_cast<std::uint32_t>(c.clipHeight);
    Geometry out = source.geometry;
    out.width = out.height = 0;
    if (source.valid && left < source.geometry.width && top < source.geometry.height &&
        clipWidth != 0 && clipHeight != 0) {
        out.width = std::min(clipWidth, source.geometry.width - left);
        out.height = std::min(clipHeight, source.geometry.height - top);
    }
    return out;
}

void fuzzImageClip(const ExportFuzzCase& c, const Source& source)
{
    const Geometry out = clippedWindow(c, source);
    const auto dst = makeDestination(out, c.marker);
    if (dst == nullptr)
        return;
    const ostrel_test::FuzzDepth depth = c.source();
    const std::int32_t result =
        ImageClip(source.data(), c.srcWidth(), c.srcHeight(), depth.bitsPerSample,
                  depth.samplesPerPixel, dst->data(), c.x, c.y, c.clipWidth, c.clipHeight);
    require(result == OSTREL_S_OK || result == OSTREL_E_FAIL);
    if (out.width == 0)
        require(result == OSTREL_E_FAIL);
    requireOutcome(result == OSTREL_S_OK, *dst, out, c.marker);
}

// The image the post-processing chain writes: the destination size (turned by a quarter
// rotation), grey when the destination has one sample per pixel, 1 bit when an 8-bit grey image
// is binarised.
Geometry processedImage(const ExportFuzzCase& c, const Source& source)
{
    const ostrel::DibSampleLayout in = ostrel::dibSampleLayout(source.geometry.bitsPerPixel);
    const ostrel_test::FuzzDepth depth = c.destination();
    std::uint32_t channels = in.channels;
    std::uint32_t bits = in.bitsPerSample;
    if (channels == 3 && depth.samplesPerPixel == 1)
        channels = 1;
    if (depth.bitsPerSample == 1 && depth.samplesPerPixel == 1 && bits == 8 && channels == 1)
        bits = 1;
    Geometry out;
    out.bitsPerPixel = bits * channels;
    out.width = static_cast<std::uint32_t>(c.dstWidth());
    out.height = static_cast<std::uint32_t>(c.dstHeight());
    const std::int64_t angle = ((std::int64_t{c.rotation} % 360) + 360) % 360;
    if (angle == 90 || angle == 270)
        std::swap(out.width, out.height);
    return out;
}

void fuzzImageProcessing(const ExportFuzzCase& c, const Source& source)
{
    const Geometry out = processedImage(c, source);
    const auto dst = makeDestination(out, c.marker);
    if (dst == nullptr)
        return;
    const ScanImageParams params = recordOf(c, source, dst->data());
    const std::int32_t result = ImageProcessing(&params);
    require(result == 0 || result == 1);
    if (!source.valid || beyond32Bits(out))
        require(result == 0);
    requireOutcome(result == 1, *dst, out, c.marker);
}

std::int32_t clipDeskew(const ExportFuzzCase& c, const Source& source, const Rows& dst,
                        std::int32_t& outWidth, std::int32_t& outHeight)
{
    const ostrel_test::FuzzDepth depth = c.source();
    return ClipDeskewImage(source.data(), c.srcWidth(), c.srcHeight(), depth.bitsPerSample,
                           depth.samplesPerPixel, dst.data(), c.x, c.y, c.clipWidth, c.clipHeight,
                           c.topCornerOffset, c.leftCornerOffset, &outWidth, &outHeight);
}

// A straightened region of the source fits in a square of side width + height + 2: the
// rotated crop of a box cut to the image is at most that large either way.
void fuzzClipDeskewImage(const ExportFuzzCase& c, const Source& source)
{
    Geometry room = source.geometry;
    room.width = room.height = 0;
    if (source.valid)
        room.width = room.height = source.geometry.width + source.geometry.height + 2;
    const auto dst = makeDestination(room, c.marker);
    if (dst == nullptr)
        return;
    std::int32_t outWidth = -1;
    std::int32_t outHeight = -1;
    const std::int32_t result = clipDeskew(c, source, *dst, outWidth, outHeight);
    require(result == OSTREL_S_OK || result == OSTREL_E_FAIL);
    if (!source.valid)
        require(result == OSTREL_E_FAIL);
    if (result != OSTREL_S_OK) {
        require(dst->holdsOnly(c.marker));
        return;
    }
    Geometry out = source.geometry;
    out.width = static_cast<std::uint32_t>(outWidth);
    out.height = static_cast<std::uint32_t>(outHeight);
    require(out.width != 0 && out.width <= room.width && out.height != 0 &&
            out.height <= room.height);
    requireOnlyRowsWritten(*dst, out, c.marker);
    // Again into exactly the rows of that size.
    const auto exact = makeDestination(out, c.marker);
    std::int32_t againWidth = -1;
    std::int32_t againHeight = -1;
    require(clipDeskew(c, source, *exact, againWidth, againHeight) == OSTREL_S_OK);
    require(againWidth == outWidth && againHeight == outHeight);
    require(std::memcmp(exact->data(), dst->data(), exact->size()) == 0);
}

// Task memory blocks are plain C-heap blocks, so the array goes back with free().
void fuzzSegmentation(const ExportFuzzCase& c, const Source& source)
{
    const ScanImageParams params = recordOf(c, source, nullptr);
    std::int32_t count = -1;
    ScanRegion stale{};
    ScanRegion* regions = &stale;  // the call must replace it
    const std::int32_t result = Segmentation(&params, &count, &regions);
    require(result == OSTREL_S_OK || result == OSTREL_E_FAIL);
    require(count >= 0 && (count == 0) == (regions == nullptr));
    if (!source.valid || result == OSTREL_E_FAIL)
        require(result == OSTREL_E_FAIL && count == 0);
    std::free(regions);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const ExportFuzzCase c = ostrel_test::decodeExportFuzzCase(data, size);
    const Source source = makeSource(c);
    switch (c.kind) {
    case ostrel_test::ExportKind::imageZoomed:
        fuzzImageZoomed(c, source);
        break;
    case ostrel_test::ExportKind::imageClip:
        fuzzImageClip(c, source);
        break;
    case ostrel_test::ExportKind::imageProcessing:
        fuzzImageProcessing(c, source);
        break;
    case ostrel_test::ExportKind::clipDeskewImage:
        fuzzClipDeskewImage(c, source);
        break;
    case ostrel_test::ExportKind::segmentation:
        fuzzSegmentation(c, source);
        break;
    }
    return 0;
}
