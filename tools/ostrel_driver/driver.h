// The driver's jobs: each calls the library's exports on built-in sample data, writes its
// results as BMP files into the output folder and returns a one-line summary.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "mash_encoder.h"
#include "ostrel_library.h"

namespace ostrel_driver {

struct JobResult {
    bool ok = false;
    std::string summary;
};

using Job =
    std::function<JobResult(ostrel_test::OstrelLibrary& library, const std::string& outDir)>;

// Jobs register themselves at start-up; they run in the order of their names.
struct JobRegistrar {
    JobRegistrar(const char* name, Job job);
};

// Writes DIB rows (the layout the exports speak: first row first, rows padded to 4 bytes,
// 3-channel pixels blue-green-red) as a top-down BMP of 1, 8 or 24 bits per pixel. Returns
// false when the file cannot be written or the pixel size has no BMP form.
// Unpadded rows of a sample page in plane order (red, green, blue) as DIB rows: padded to 4 bytes
// and blue-green-red.
std::vector<uint8_t> dibRows(const ostrel_test::MashImage& image, const std::vector<uint8_t>& rows);

// The stride of DIB rows of the given width and bits per pixel.
uint32_t dibStride(uint32_t width, uint32_t bitsPerPixel);

bool writeBmp(const std::string& path, const uint8_t* rows, uint32_t width, uint32_t height,
              uint32_t bitsPerPixel, uint32_t stride);

}  // namespace ostrel_driver
