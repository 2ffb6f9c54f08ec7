// Post-processes a scanned page as the driver does after every scan: the sample page
// (photograph and text, 24-bit blue-green-red rows at 300 dots per inch) through
// ImageProcessing once per output type, each result written as a BMP file:
//   colour     24-bit colour with a 10 mm edge erase all round
//   grey       8-bit grey, rotated 90 degrees and mirrored
//   threshold  1 bit by the threshold of index 0
//   diffusion  1 bit by error diffusion, scaled to three quarters, a little brighter
// The summary gives each result's size and, for the 1-bit ones, the share of black pixels.
#include <cstdio>

#include "driver.h"

namespace {

constexpr uint32_t PAGE_WIDTH = 1240;  // A4 at 150 dots per inch, scanned as 300
constexpr uint32_t PAGE_HEIGHT = 1754;

struct Output {
    const char* name;
    int32_t bits, samples;
    uint32_t width, height;
    int32_t errorDiffusion, rotation, mirror, margin, brightness;
};

ScanImageParams paramsFor(const std::vector<uint8_t>& page, const Output& o, uint8_t* dst)
{
    ScanImageParams p{};
    p.srcData = page.data();
    p.srcBitsPerSample = 8;
    p.srcSamplesPerPixel = 3;
    p.srcWidth = static_cast<int32_t>(PAGE_WIDTH);
    p.srcHeight = static_cast<int32_t>(PAGE_HEIGHT);
    p.srcResolution = 300;
    p.dstData = dst;
    p.dstBitsPerSample = o.bits;
    p.dstSamplesPerPixel = o.samples;
    p.dstWidth = static_cast<int32_t>(o.width);
    p.dstHeight = static_cast<int32_t>(o.height);
    p.dstResolution = 300;
    p.brightnessIndex = o.brightness;
    p.errorDiffusion = o.errorDiffusion;
    p.rotation = o.rotation;
    p.mirror = o.mirror;
    p.sourceBgr = 1;
    p.marginLeft = p.marginTop = p.marginRight = p.marginBottom = o.margin;
    return p;
}

// The share of black (0) pixels of 1-bit rows, in percent.
double blackShare(const std::vector<uint8_t>& rows, uint32_t width, uint32_t height,
                  uint32_t stride)
{
    uint64_t black = 0;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            black += ((rows[size_t{y} * stride + x / 8] >> (7 - x % 8)) & 1) == 0 ? 1 : 0;
    return 100.0 * static_cast<double>(black) / (double{1.0} * width * height);
}

std::string process(ostrel_test::OstrelLibrary& library, const std::string& outDir,
                    const std::vector<uint8_t>& page, const Output& o, bool& ok)
{
    const uint32_t bpp = static_cast<uint32_t>(o.bits * o.samples);
    const bool turned = o.rotation % 180 != 0;
    const uint32_t width = turned ? o.height : o.width;
    const uint32_t height = turned ? o.width : o.height;
    const uint32_t stride = ostrel_driver::dibStride(width, bpp);
    std::vector<uint8_t> out(size_t{stride} * height, 0);
    ScanImageParams params = paramsFor(page, o, out.data());
    const int32_t result = library.imageProcessing(&params);
    const std::string file = std::string("processing-") + o.name + ".bmp";
    const bool written = result == 1 && ostrel_driver::writeBmp(outDir + "/" + file, out.data(),
                                                                width, height, bpp, stride);
    ok = ok && written;
    char text[160];
    if (!written)
        std::snprintf(text, sizeof text, "%s FAILED (%d)", o.name, result);
    else if (bpp == 1)
        std::snprintf(text, sizeof text, "%s %ux%u %.1f%% black -> %s", o.name, width, height,
                      blackShare(out, width, height, stride), file.c_str());
    else
        std::snprintf(text, sizeof text, "%s %ux%u -> %s", o.name, width, height, file.c_str());
    return text;
}

ostrel_driver::JobRegistrar registrar("ImageProcessing", [](ostrel_test::OstrelLibrary& library,
                                                            const std::string& outDir) {
    const ostrel_test::MashImage scan = ostrel_test::mashTestPage(PAGE_WIDTH, PAGE_HEIGHT, 3);
    const std::vector<uint8_t> page = ostrel_driver::dibRows(scan, scan.pixels);
    const Output outputs[] = {
        {"colour", 8, 3, PAGE_WIDTH, PAGE_HEIGHT, 0, 0, 0, 10, 0},
        {"grey", 8, 1, PAGE_WIDTH, PAGE_HEIGHT, 0, 90, 1, 0, 0},
        {"threshold", 1, 1, PAGE_WIDTH, PAGE_HEIGHT, 0, 0, 0, 0, 0},
        {"diffusion", 1, 1, PAGE_WIDTH * 3 / 4, PAGE_HEIGHT * 3 / 4, 1, 0, 0, 0, 1}};
    bool ok = true;
    std::string summary;
    for (const Output& o : outputs)
        summary += (summary.empty() ? "" : "; ") + process(library, outDir, page, o, ok);
    return ostrel_driver::JobResult{ok, summary};
});

}  // namespace
