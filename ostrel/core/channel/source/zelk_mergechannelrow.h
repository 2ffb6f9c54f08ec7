// Row kernels of channel merge: several lines of equal width and sample type interleaved into
// one line whose channels are the inputs' channels in input order. Input k has channels[k]
// channels; a pixel of the output holds the channels of input 0, then those of input 1, ...
//
// merge_channel_row<T> serves every sample type of the library (unsigned and signed 8, 16 and
// 32 bits, float, double). Two, three, four or six one-channel planes, the shapes that widen a
// mask to the channels of an image, are interleaved by unrolled code (out[p x N + k] = in_k[p]);
// every other shape copies, pixel by pixel and input by input, that input's channels. Samples
// move whole with memcpy, so lines need no alignment.
//
// merge_channel_row_1bit interleaves one-channel 1-bit lines (most significant bit first):
// output bit p x N + k is bit p of input k. The output line is cleared first. Three and four
// inputs move 8 pixels per step by spreading each input byte with a table; the remaining
// width mod 8 pixels, and every other input count, go bit by bit.
#pragma once

#include <cstdint>
#include <cstring>

namespace zelk {

namespace detail {

template <class T, std::uint32_t N>
void merge_planes(const unsigned char* const* lines, std::uint32_t width, unsigned char* out)
{
    constexpr std::size_t S = sizeof(T);
    for (std::uint32_t p = 0; p < width; ++p) {
        for (std::uint32_t k = 0; k < N; ++k)
            std::memcpy(out + (std::size_t{p} * N + k) * S, lines[k] + std::size_t{p} * S, S);
    }
}

}  // namespace detail

template <class T>
void merge_channel_row(const unsigned char* const* lines, const std::uint16_t* channels,
                       std::uint32_t inputs, std::uint32_t width, unsigned char* out)
{
    bool planes = true;
    for (std::uint32_t k = 0; k < inputs; ++k)
        planes = planes && channels[k] == 1;
    if (planes) {
        switch (inputs) {
        case 2:
            return detail::merge_planes<T, 2>(lines, width, out);
        case 3:
            return detail::merge_planes<T, 3>(lines, width, out);
        case 4:
            return detail::merge_planes<T, 4>(lines, width, out);
        case 6:
            return detail::merge_planes<T, 6>(lines, width, out);
        default:
            break;
        }
    }
    constexpr std::size_t S = sizeof(T);
    for (std::uint32_t p = 0; p < width; ++p) {
        for (std::uint32_t k = 0; k < inputs; ++k) {
            const std::size_t bytes = S * channels[k];
            std::memcpy(out, lines[k] + bytes * p, bytes);
            out += bytes;
        }
    }
}

// line_bytes is the output line, (inputs x width + 7) / 8.
void merge_channel_row_1bit(const unsigned char* const* lines, std::uint32_t inputs,
                            std::uint32_t width, unsigned char* out, std::uint32_t line_bytes);

}  // namespace zelk
