// Scales and clips a scanned page as the driver does for a preview and for a selected area: the
// sample page (photograph and text), 24-bit and 8-bit DIB rows, through ImageZoomed (half size
// and one and a half times) and ImageClip (a rectangle of the page), written as BMP files.
#include <cstdio>
#include <cstring>

#include "driver.h"

namespace {

constexpr uint32_t PAGE_WIDTH = 1240;  // A4 at 150 dots per inch
constexpr uint32_t PAGE_HEIGHT = 1754;

struct DibPage {
    uint32_t width;
    uint32_t height;
    uint32_t bitsPerPixel;
    std::vector<uint8_t> rows;
};

DibPage samplePage(unsigned planes)
{
    const ostrel_test::MashImage page = ostrel_test::mashTestPage(PAGE_WIDTH, PAGE_HEIGHT, planes);
    return {page.width, page.height, 8 * planes, ostrel_driver::dibRows(page, page.pixels)};
}

std::string zoom(ostrel_test::OstrelLibrary& library, const std::string& outDir,
                 const DibPage& page, uint32_t width, uint32_t height, bool& ok)
{
    const uint32_t stride = ostrel_driver::dibStride(width, page.bitsPerPixel);
    std::vector<uint8_t> out(size_t{stride} * height, 0);
    ScanImageParams params{};
    params.srcData = page.rows.data();
    params.srcBitsPerSample = 8;
    params.srcSamplesPerPixel = static_cast<int32_t>(page.bitsPerPixel / 8);
    params.srcWidth = static_cast<int32_t>(page.width);
    params.srcHeight = static_cast<int32_t>(page.height);
    params.dstData = out.data();
    params.dstWidth = static_cast<int32_t>(width);
    params.dstHeight = static_cast<int32_t>(height);
    params.sourceBgr = 1;
    const int32_t bytes = library.imageZoomed(&params);
    const std::string file = "zoom-" + std::to_string(page.bitsPerPixel) + "bit-" +
                             std::to_string(width) + "x" + std::to_string(height) + ".bmp";
    const bool written =
        bytes > 0 && ostrel_driver::writeBmp(outDir + "/" + file, out.data(), width, height,
                                             page.bitsPerPixel, stride);
    const bool good = bytes == static_cast<int32_t>(out.size()) && written;
    ok = ok && good;
    char text[160];
    std::snprintf(text, sizeof text, "%u-bit to %ux%u: %d bytes%s", page.bitsPerPixel, width,
                  height, bytes, good ? (" -> " + file).c_str() : " FAILED");
    return text;
}

std::string clip(ostrel_test::OstrelLibrary& library, const std::string& outDir,
                 const DibPage& page, int32_t x, int32_t y, uint32_t width, uint32_t height,
                 bool& ok)
{
    const uint32_t srcStride = ostrel_driver::dibStride(page.width, page.bitsPerPixel);
    const uint32_t stride = ostrel_driver::dibStride(width, page.bitsPerPixel);
    const size_t used = size_t{width} * page.bitsPerPixel / 8;
    std::vector<uint8_t> out(size_t{stride} * height, 0);
    const int32_t result = library.imageClip(
        page.rows.data(), static_cast<int32_t>(page.width), static_cast<int32_t>(page.height), 8,
        static_cast<int32_t>(page.bitsPerPixel / 8), out.data(), x, y, static_cast<int32_t>(width),
        static_cast<int32_t>(height));
    // The rectangle, copied straight from the page, is what the export must give back.
    bool same = true;
    for (uint32_t r = 0; r < height && same; ++r) {
        const uint8_t* from = page.rows.data() + size_t{r + y} * srcStride +
                              size_t{uint32_t(x)} * page.bitsPerPixel / 8;
        same = std::memcmp(out.data() + size_t{r} * stride, from, used) == 0;
    }
    const std::string file = "clip-" + std::to_string(page.bitsPerPixel) + "bit.bmp";
    const bool written = ostrel_driver::writeBmp(outDir + "/" + file, out.data(), width, height,
                                                 page.bitsPerPixel, stride);
    const bool good = result == OSTREL_S_OK && same && written;
    ok = ok && good;
    char text[160];
    std::snprintf(text, sizeof text, "%u-bit %ux%u at (%d, %d) %s%s", page.bitsPerPixel, width,
                  height, x, y,
                  result != OSTREL_S_OK ? "failed"
                  : same                ? "exact"
                                        : "DIFFERS",
                  good ? (" -> " + file).c_str() : "");
    return text;
}

ostrel_driver::JobRegistrar zoomRegistrar("ImageZoomed", [](ostrel_test::OstrelLibrary& library,
                                                            const std::string& outDir) {
    bool ok = true;
    const DibPage colour = samplePage(3);
    const DibPage grey = samplePage(1);
    const std::string a = zoom(library, outDir, colour, PAGE_WIDTH / 2, PAGE_HEIGHT / 2, ok);
    const std::string b = zoom(library, outDir, grey, PAGE_WIDTH * 3 / 2, PAGE_HEIGHT * 3 / 2, ok);
    return ostrel_driver::JobResult{ok, a + "; " + b};
});

ostrel_driver::JobRegistrar clipRegistrar("ImageClip", [](ostrel_test::OstrelLibrary& library,
                                                          const std::string& outDir) {
    bool ok = true;
    const std::string a = clip(library, outDir, samplePage(3), 101, 203, 640, 480, ok);
    const std::string b = clip(library, outDir, samplePage(1), 33, 7, 517, 300, ok);
    return ostrel_driver::JobResult{ok, a + "; " + b};
});

}  // namespace
