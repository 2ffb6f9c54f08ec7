// Row kernel of the lookup tables: every sample of an interleaved line goes through the table of
// its channel, output[x x channels + i] = table_i[input[x x channels + i]].
//
// tables[i] points at the entry of sample value 0 of channel i's table, so a signed sample
// indexes below it (the table then starts at its most negative value). Samples are read and
// written with memcpy, so neither line needs to be aligned to its sample size; the tables are
// the engine's own copies.
//
// Lines of up to four channels, and lines whose channels all read one table (a one-channel
// table, as the data-type conversion's table route builds it), are looked up in sample order by
// lut_row_pixels: the entries of eight bytes of output are gathered and written with one store,
// in place of a store per sample, and the channel of each sample is known at compile time.
// The bytes are those of the channel-by-channel loop, which serves more channels. 8-bit
// unsigned samples through one table of 8-bit entries take the vector row of
// zelk_lutvectorrow.h first.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <type_traits>

#include "zelk_lutvectorrow.h"

namespace zelk {

// samples samples of C interleaved channels (C = 1: one table for all).
template <class Tin, class Tout, std::size_t C>
void lut_row_pixels(const unsigned char* in, unsigned char* out, const unsigned char* const* tables,
                    std::size_t samples)
{
    constexpr std::size_t IN = sizeof(Tin), OUT = sizeof(Tout);
    const unsigned char* table[C];
    for (std::size_t c = 0; c < C; ++c)
        table[c] = tables[c];
    std::size_t i = 0;
    if constexpr (std::endian::native == std::endian::little) {
        // The entries of a step gathered in a 64-bit word, first sample in the low bytes; a
        // period of whole steps and whole pixels, so that every position has a fixed channel.
        using Entry = std::conditional_t<
            OUT == 1, std::uint8_t,
            std::conditional_t<OUT == 2, std::uint16_t,
                               std::conditional_t<OUT == 4, std::uint32_t, std::uint64_t>>>;
        constexpr std::size_t STEP = 8 / OUT;
        constexpr std::size_t PERIOD = std::lcm(C, STEP);
        for (; i + PERIOD <= samples; i += PERIOD)
            for (std::size_t s = 0; s < PERIOD; s += STEP) {
                std::uint64_t word = 0;
                for (std::size_t k = 0; k < STEP; ++k) {
                    Tin sample;
                    std::memcpy(&sample, in + (i + s + k) * IN, IN);
                    Entry entry;
                    std::memcpy(&entry,
                                table[(s + k) % C] + static_cast<std::ptrdiff_t>(sample) * OUT,
                                OUT);
                    word |= static_cast<std::uint64_t>(entry) << (8 * OUT * k % 64);
                }
                std::memcpy(out + (i + s) * OUT, &word, 8);
            }
    }
    for (; i < samples; ++i) {
        Tin sample;
        std::memcpy(&sample, in + i * IN, IN);
        std::memcpy(out + i * OUT, table[i % C] + static_cast<std::ptrdiff_t>(sample) * OUT, OUT);
    }
}

template <class Tin, class Tout>
void lut_row(const unsigned char* in, unsigned char* out, const unsigned char* const* tables,
             std::uint32_t width, std::uint32_t channels)
{
    constexpr std::size_t IN = sizeof(Tin), OUT = sizeof(Tout);
    std::uint32_t same = 1;
    while (same < channels && tables[same] == tables[0])
        ++same;
    const std::size_t samples = std::size_t{width} * channels;
    switch (same == channels ? 1 : channels) {
    case 1: {
        std::size_t done = 0;
        if constexpr (std::is_same_v<Tin, unsigned char> && OUT == 1)
            done = lut_bytes_avx2(in, out, tables[0], samples);
        return lut_row_pixels<Tin, Tout, 1>(in + done, out + done, tables, samples - done);
    }
    case 2:
        return lut_row_pixels<Tin, Tout, 2>(in, out, tables, samples);
    case 3:
        return lut_row_pixels<Tin, Tout, 3>(in, out, tables, samples);
    case 4:
        return lut_row_pixels<Tin, Tout, 4>(in, out, tables, samples);
    default:
        break;
    }
    for (std::uint32_t i = 0; i < channels; ++i) {
        const unsigned char* table = tables[i];
        const unsigned char* src = in + IN * i;
        unsigned char* dst = out + OUT * i;
        const std::size_t in_step = IN * channels, out_step = OUT * channels;
        for (std::uint32_t x = 0; x < width; ++x, src += in_step, dst += out_step) {
            Tin sample;
            std::memcpy(&sample, src, IN);
            std::memcpy(dst, table + static_cast<std::ptrdiff_t>(sample) * OUT, OUT);
        }
    }
}

}  // namespace zelk
