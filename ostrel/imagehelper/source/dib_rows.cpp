/*
 * Computes row sizes in 64 bits and narrows them to 32 bits after a range check. The two 64-bit
 * functions check nothing themselves; dibSourceRows and dibDestinationStride call them and decide
 * whether the result may be used. No state is kept and no pixel is touched.
 */
#include "dib_rows.h"

namespace ostrel {

namespace {

constexpr bool fits32(std::uint64_t v)
{
    return v <= 0xFFFFFFFFu;
}

constexpr std::uint64_t roundUp4(std::uint64_t v)
{
    return (v + 3) & ~std::uint64_t{3};
}

}  // namespace

DibSampleLayout dibSampleLayout(std::uint32_t bitsPerPixel)
{
    switch (bitsPerPixel) {
    case 1:
        return {1, 1, false};
    case 8:
        return {8, 1, false};
    case 16:
        return {16, 1, false};
    case 24:
        return {8, 3, true};
    case 48:
        return {16, 3, true};
    default:
        return {};
    }
}

std::uint64_t dibRowBytes64(std::uint32_t bitsPerPixel, std::uint32_t width)
{
    switch (bitsPerPixel) {
    case 1:
        return (std::uint64_t{width} + 7) / 8;
    case 8:
    case 16:
    case 24:
    case 48:
        return std::uint64_t{bitsPerPixel / 8} * width;
    default:
        return width;
    }
}

std::uint64_t dibStride64(std::uint32_t bitsPerPixel, std::uint32_t width)
{
    switch (bitsPerPixel) {
    case 1:
        // The division comes before the mask: width 32 gives 63 / 8 = 7, cut to 4, and width 33
        // gives 64 / 8 = 8.
        return (std::uint64_t{width} + 31) / 8 & ~std::uint64_t{3};
    case 8:
    case 16:
    case 24:
    case 48:
        return roundUp4(std::uint64_t{bitsPerPixel / 8} * width);
    default:
        return width;
    }
}

DibRows dibSourceRows(std::uint32_t bitsPerPixel, std::uint32_t width, std::uint32_t height)
{
    DibRows rows;
    rows.layout = dibSampleLayout(bitsPerPixel);
    const std::uint64_t bytes = dibRowBytes64(bitsPerPixel, width);
    const std::uint64_t stride = dibStride64(bitsPerPixel, width);
    // The stride is tested first, so both factors of stride * height are below 2^32 and the
    // product cannot wrap. The row bytes need no test, because they never exceed the stride.
    if (rows.layout.bitsPerSample == 0 || !fits32(stride) || !fits32(stride * height)) {
        rows.layout = {};
        rows.rowBytes = width;
        rows.stride = width;
        return rows;
    }
    rows.rowBytes = static_cast<std::uint32_t>(bytes);
    rows.stride = static_cast<std::uint32_t>(stride);
    return rows;
}

bool dibDestinationStride(std::uint32_t channelBits, std::uint32_t width, std::uint32_t height,
                          std::uint32_t& stride)
{
    const std::uint64_t s = dibStride64(channelBits, width);
    // On failure the caller's stride keeps its old value.
    if (!fits32(s) || !fits32(s * height))
        return false;
    stride = static_cast<std::uint32_t>(s);
    return true;
}

}  // namespace ostrel
