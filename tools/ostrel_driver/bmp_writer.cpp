#include <cstdio>
#include <memory>
#include <vector>

#include "driver.h"

namespace ostrel_driver {
namespace {

void put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

}  // namespace

bool writeBmp(const std::string& path, const uint8_t* rows, uint32_t width, uint32_t height,
              uint32_t bitsPerPixel, uint32_t stride)
{
    if (bitsPerPixel != 1 && bitsPerPixel != 8 && bitsPerPixel != 24)
        return false;
    const uint32_t paletteEntries = bitsPerPixel == 24 ? 0 : (1u << bitsPerPixel);
    const uint64_t bmpStride = ((uint64_t{width} * bitsPerPixel + 31) / 32) * 4;
    const uint64_t pixelBytes = bmpStride * height;
    const uint64_t offset = 14 + 40 + 4 * uint64_t{paletteEntries};
    if (offset + pixelBytes > 0xFFFFFFFFu || stride < (uint64_t{width} * bitsPerPixel + 7) / 8)
        return false;

    std::vector<uint8_t> head;
    head.push_back('B');
    head.push_back('M');
    put32(head, static_cast<uint32_t>(offset + pixelBytes));
    put32(head, 0);
    put32(head, static_cast<uint32_t>(offset));
    put32(head, 40);
    put32(head, width);
    put32(head, static_cast<uint32_t>(-static_cast<int64_t>(height)));  // top-down
    put16(head, 1);
    put16(head, bitsPerPixel);
    put32(head, 0);
    put32(head, static_cast<uint32_t>(pixelBytes));
    put32(head, 11811);  // 300 dpi
    put32(head, 11811);
    put32(head, paletteEntries);
    put32(head, 0);
    for (uint32_t i = 0; i < paletteEntries; ++i) {
        const uint8_t level = static_cast<uint8_t>(i * 255 / (paletteEntries - 1));
        head.insert(head.end(), {level, level, level, 0});
    }

    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file || std::fwrite(head.data(), 1, head.size(), file.get()) != head.size())
        return false;
    std::vector<uint8_t> row(bmpStride, 0);
    const size_t used = (size_t{width} * bitsPerPixel + 7) / 8;
    for (uint32_t y = 0; y < height; ++y) {
        std::copy(rows + size_t{y} * stride, rows + size_t{y} * stride + used, row.begin());
        if (std::fwrite(row.data(), 1, row.size(), file.get()) != row.size())
            return false;
    }
    return true;
}

}  // namespace ostrel_driver
