// Row kernels of channel reversal: within every pixel, output channel i is input channel
// (channels - 1 - i), so red-green-blue becomes blue-green-red and back.
//
// reverse_channel_row<T> serves samples of one, two, four or eight bytes; a sample moves whole,
// so a 16-bit sample keeps its two bytes in their order and the sign of a sample never matters.
// Three and four channels, the shapes of colour scans, are unrolled; other counts loop.
// Rows are addressed as bytes and samples are moved with memcpy, so a row need not be aligned
// to its sample size.
//
// reverse_channel_row_1bit works on 1-bit samples packed most significant bit first, pixels and
// channels consecutive in the bit stream (bit k of a row is bit 7 - k mod 8 of byte k / 8). The
// output row is cleared first, so the bits of its last byte beyond channels x width are 0. Three
// channels move 8 pixels (3 bytes) per step with fixed masks, four channels mirror the two
// pixels of a byte with a table, other counts go bit by bit.
//
// Cost: one read and one write per sample; src and dst must not overlap. On processors with
// byte shuffles (SSSE3), three and four channels of one- and two-byte samples move a vector
// register of whole pixels per step; the bytes are those of the scalar code.
#pragma once

#include <cstdint>
#include <cstring>

namespace zelk {

// The leading pixels of a row of 3 or 4 channels of sample_bytes (1 or 2) reversed by the
// vector path; the number of pixels done (0 without the vector path).
std::uint32_t reverse_channel_row_vector(const unsigned char* src, unsigned char* dst,
                                         std::uint32_t pixels, std::uint16_t channels,
                                         std::size_t sample_bytes);

template <class T>
void reverse_channel_row(const unsigned char* src, unsigned char* dst, std::uint32_t pixels,
                         std::uint16_t channels)
{
    constexpr std::size_t S = sizeof(T);
    const std::size_t pixel_bytes = S * channels;
    if constexpr (S <= 2) {
        if (channels == 3 || channels == 4) {
            const std::uint32_t done = reverse_channel_row_vector(src, dst, pixels, channels, S);
            src += done * pixel_bytes;
            dst += done * pixel_bytes;
            pixels -= done;
        }
    }
    if (channels == 3) {
        for (std::uint32_t p = 0; p < pixels; ++p, src += 3 * S, dst += 3 * S) {
            std::memcpy(dst, src + 2 * S, S);
            std::memcpy(dst + S, src + S, S);
            std::memcpy(dst + 2 * S, src, S);
        }
    } else if (channels == 4) {
        for (std::uint32_t p = 0; p < pixels; ++p, src += 4 * S, dst += 4 * S) {
            std::memcpy(dst, src + 3 * S, S);
            std::memcpy(dst + S, src + 2 * S, S);
            std::memcpy(dst + 2 * S, src + S, S);
            std::memcpy(dst + 3 * S, src, S);
        }
    } else {
        for (std::uint32_t p = 0; p < pixels; ++p, src += pixel_bytes, dst += pixel_bytes) {
            for (std::uint16_t c = 0; c < channels; ++c)
                std::memcpy(dst + S * c, src + S * (channels - 1u - c), S);
        }
    }
}

// line_bytes is (channels x width + 7) / 8.
void reverse_channel_row_1bit(const unsigned char* src, unsigned char* dst, std::uint32_t width,
                              std::uint16_t channels, std::uint32_t line_bytes);

}  // namespace zelk
