// Decodes a compressed scan as the driver does when the scanner sends a "mash" stream: a page of
// photograph and text, 24-bit and 8-bit, encoded by the test encoder, decoded through the
// library's Decode export, compared with the page and written as BMP files.
#include <algorithm>

#include "driver.h"
#include "mash_encoder.h"

namespace {

constexpr uint32_t PAGE_WIDTH = 1240;  // A4 at 150 dots per inch
constexpr uint32_t PAGE_HEIGHT = 1754;

std::string decodePage(ostrel_test::OstrelLibrary& library, const std::string& outDir,
                       unsigned planes, bool& ok)
{
    const ostrel_test::MashImage page = ostrel_test::mashTestPage(PAGE_WIDTH, PAGE_HEIGHT, planes);
    ostrel_test::MashEncodeOptions options;
    options.flags = planes == 3 ? 0x1A00 : 0;  // red and blue relative to green
    const ostrel_test::MashStream stream = ostrel_test::mashEncode(page, options);
    std::vector<uint8_t> rows(page.pixels.size(), 0);
    const int32_t result = library.decode(stream.bytes.data(), rows.data(),
                                          static_cast<uint32_t>(stream.bytes.size()));
    const bool same = rows == page.pixels;
    const std::string file = "decode-" + std::to_string(8 * planes) + "bit.bmp";
    const std::vector<uint8_t> dib = ostrel_driver::dibRows(page, rows);
    const bool written =
        ostrel_driver::writeBmp(outDir + "/" + file, dib.data(), page.width, page.height,
                                8 * planes, static_cast<uint32_t>(dib.size() / page.height));
    ok = ok && result == OSTREL_S_OK && same && written;
    const double ratio = double(page.pixels.size()) / double(stream.bytes.size());
    char text[160];
    std::snprintf(text, sizeof text, "%u-bit %ux%u from %zu bytes (%.1f:1) %s%s", 8 * planes,
                  page.width, page.height, stream.bytes.size(), ratio,
                  result != OSTREL_S_OK ? "failed"
                  : same                ? "exact"
                                        : "DIFFERS",
                  written ? (" -> " + file).c_str() : ", no BMP");
    return text;
}

ostrel_driver::JobRegistrar registrar("Decode", [](ostrel_test::OstrelLibrary& library,
                                                   const std::string& outDir) {
    bool ok = true;
    const std::string colour = decodePage(library, outDir, 3, ok);
    const std::string grey = decodePage(library, outDir, 1, ok);
    return ostrel_driver::JobResult{ok, colour + "; " + grey};
});

}  // namespace
