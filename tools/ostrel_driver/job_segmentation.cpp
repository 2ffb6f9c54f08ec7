// Finds the objects on a preview scan and straightens each one, as the driver does when several
// photographs lie on the platen: a 75 dpi preview with three photo-like objects at small
// angles goes through Segmentation; the preview is written with each found box and the line
// between its two corner touches drawn on it; then ClipDeskewImage cuts each region, scaled by
// four, out of the same scan at 300 dpi and turns it upright. One line per object: its box,
// corner offsets and the angle they give.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "driver.h"
#include "zelk_previewscan.h"

namespace {

constexpr uint32_t PREVIEW_WIDTH = 620;  // A4 at 75 dots per inch
constexpr uint32_t PREVIEW_HEIGHT = 877;
constexpr uint32_t SCALE = 4;  // the scan at 300 dots per inch

const zelk_test::ScanObject OBJECTS[] = {
    {170, 190, 230, 160, 3, 1},
    {440, 330, 200, 260, -4, 2},
    {280, 650, 300, 200, 6, 3},
};

// The turn crop-and-rotate derives from a region's corner offsets (degrees, clockwise).
double angleOf(const ScanRegion& r)
{
    if (r.leftCornerOffset <= 0 || r.topCornerOffset <= 0)
        return 0;
    const double t = std::atan(r.topCornerOffset / r.leftCornerOffset) * 57.29577951308232;
    return t <= 45 ? -t : 90 - t;
}

void paint(std::vector<uint8_t>& rows, uint32_t stride, int32_t x, int32_t y)
{
    if (x < 0 || y < 0 || x >= int32_t(PREVIEW_WIDTH) || y >= int32_t(PREVIEW_HEIGHT))
        return;
    uint8_t* p = &rows[size_t(y) * stride + size_t(x) * 3];
    p[0] = 0;  // blue-green-red: red
    p[1] = 0;
    p[2] = 255;
}

void drawLine(std::vector<uint8_t>& rows, uint32_t stride, double x0, double y0, double x1,
              double y1)
{
    const int steps = int(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0))) + 1;
    for (int i = 0; i <= steps; ++i)
        paint(rows, stride, int32_t(std::lround(x0 + (x1 - x0) * i / steps)),
              int32_t(std::lround(y0 + (y1 - y0) * i / steps)));
}

// The box, and the line from the touch on its top edge to the touch on its left edge.
void drawRegion(std::vector<uint8_t>& rows, uint32_t stride, const ScanRegion& r)
{
    const double x1 = r.x + r.width - 1, y1 = r.y + r.height - 1;
    drawLine(rows, stride, r.x, r.y, x1, r.y);
    drawLine(rows, stride, x1, r.y, x1, y1);
    drawLine(rows, stride, x1, y1, r.x, y1);
    drawLine(rows, stride, r.x, y1, r.x, r.y);
    drawLine(rows, stride, r.x + r.topCornerOffset, r.y, r.x, r.y + r.leftCornerOffset);
}

// ClipDeskewImage of one region, scaled, on the large scan; the line of the object.
std::string straighten(ostrel_test::OstrelLibrary& library, const std::string& outDir,
                       const zelk_test::PreviewScan& scan, const std::vector<uint8_t>& rows,
                       const ScanRegion& r, int index, bool& ok)
{
    const auto scaled = [](double v) { return int32_t(v) * int32_t(SCALE); };
    // The straightened object fits in a square of the box's width plus height.
    const uint32_t side = uint32_t(scaled(r.width) + scaled(r.height));
    std::vector<uint8_t> out(size_t{ostrel_driver::dibStride(side, 24)} * side, 0);
    int32_t outWidth = 0, outHeight = 0;
    const int32_t result = library.clipDeskewImage(
        rows.data(), int32_t(scan.width()), int32_t(scan.height()), 8, 3, out.data(), scaled(r.x),
        scaled(r.y), scaled(r.width), scaled(r.height), scaled(r.topCornerOffset),
        scaled(r.leftCornerOffset), &outWidth, &outHeight);
    const std::string file = "segment-object-" + std::to_string(index) + ".bmp";
    const bool good = result == OSTREL_S_OK && outWidth > 0 && outHeight > 0 &&
                      uint32_t(outWidth) <= side && uint32_t(outHeight) <= side &&
                      ostrel_driver::writeBmp(outDir + "/" + file, out.data(), uint32_t(outWidth),
                                              uint32_t(outHeight), 24,
                                              ostrel_driver::dibStride(uint32_t(outWidth), 24));
    ok = ok && good;
    char text[200];
    std::snprintf(
        text, sizeof text, "\n    object %d: box (%d, %d) %dx%d, offsets %d/%d, turn %.2f -> %s",
        index, int(r.x), int(r.y), int(r.width), int(r.height), int(r.topCornerOffset),
        int(r.leftCornerOffset), angleOf(r),
        good ? (file + " " + std::to_string(outWidth) + "x" + std::to_string(outHeight)).c_str()
             : "straightening FAILED");
    return text;
}

ostrel_driver::JobRegistrar segmentationRegistrar(
    "Segmentation", [](ostrel_test::OstrelLibrary& library, const std::string& outDir) {
        zelk_test::PreviewScan preview(PREVIEW_WIDTH, PREVIEW_HEIGHT, 3);
        for (const zelk_test::ScanObject& o : OBJECTS)
            preview.draw(o);
        std::vector<uint8_t> rows = preview.rows();
        ScanImageParams params{};
        params.srcData = rows.data();
        params.srcBitsPerSample = 8;
        params.srcSamplesPerPixel = 3;
        params.srcWidth = int32_t(PREVIEW_WIDTH);
        params.srcHeight = int32_t(PREVIEW_HEIGHT);
        params.srcResolution = 75;
        int32_t count = 0;
        ScanRegion* regions = nullptr;
        const int32_t result = library.segmentation(&params, &count, &regions);
        const std::vector<ScanRegion> found(regions, regions + (regions != nullptr ? count : 0));
        CoTaskMemFree(regions);
        bool ok = result == OSTREL_S_OK && count == int32_t(std::size(OBJECTS));
        for (const ScanRegion& r : found)
            drawRegion(rows, preview.stride(), r);
        const std::string file = "segment-preview.bmp";
        ok = ostrel_driver::writeBmp(outDir + "/" + file, rows.data(), PREVIEW_WIDTH,
                                     PREVIEW_HEIGHT, 24, preview.stride()) &&
             ok;
        std::string summary = std::to_string(count) + " of " + std::to_string(std::size(OBJECTS)) +
                              " objects -> " + file;
        const zelk_test::PreviewScan scan = preview.enlarged(SCALE);
        const std::vector<uint8_t> scanRows = scan.rows();
        for (std::size_t i = 0; i < found.size(); ++i)
            summary += straighten(library, outDir, scan, scanRows, found[i], int(i + 1), ok);
        return ostrel_driver::JobResult{ok, summary};
    });

}  // namespace
