#include <algorithm>

#include "driver.h"

namespace ostrel_driver {

uint32_t dibStride(uint32_t width, uint32_t bitsPerPixel)
{
    return static_cast<uint32_t>((uint64_t{width} * bitsPerPixel + 31) / 32 * 4);
}

std::vector<uint8_t> dibRows(const ostrel_test::MashImage& image, const std::vector<uint8_t>& rows)
{
    const size_t stride = dibStride(image.width, 8 * image.planes);
    std::vector<uint8_t> dib(stride * image.height, 0);
    for (uint32_t y = 0; y < image.height; ++y) {
        const uint8_t* in = rows.data() + y * image.rowBytes();
        uint8_t* out = dib.data() + y * stride;
        if (image.planes == 1) {
            std::copy_n(in, image.rowBytes(), out);
            continue;
        }
        for (uint32_t x = 0; x < image.width; ++x) {
            out[3 * x] = in[3 * x + 2];
            out[3 * x + 1] = in[3 * x + 1];
            out[3 * x + 2] = in[3 * x];
        }
    }
    return dib;
}

}  // namespace ostrel_driver
