// Row kernel of the lookup tables: every sample of an interleaved line goes through the table of
// its channel, output[x x channels + i] = table_i[input[x x channels + i]], channel by channel
// over the whole line.
//
// tables[i] points at the entry of sample value 0 of channel i's table, so a signed sample
// indexes below it (the table then starts at its most negative value). Samples are read and
// written with memcpy, so neither line needs to be aligned to its sample size; the tables are
// the engine's own copies.
//
// When every channel reads the same table (a one-channel table, as the data-type conversion's
// table route builds it), the line is one run of samples: lut_row_one_table looks up eight
// bytes of output per step and writes them with one store, in place of a store per sample.
// The bytes are the same either way.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace zelk {

template <class Tin, class Tout>
void lut_row_one_table(const unsigned char* in, unsigned char* out, const unsigned char* table,
                       std::size_t samples)
{
    constexpr std::size_t IN = sizeof(Tin), OUT = sizeof(Tout);
    std::size_t i = 0;
    if constexpr (OUT <= 4 && std::endian::native == std::endian::little) {
        // The entries of a step gathered in a 64-bit word, first sample in the low bytes.
        using Entry =
            std::conditional_t<OUT == 1, std::uint8_t,
                               std::conditional_t<OUT == 2, std::uint16_t, std::uint32_t>>;
        constexpr std::size_t STEP = 8 / OUT;
        for (; i + STEP <= samples; i += STEP) {
            std::uint64_t word = 0;
            for (std::size_t k = 0; k < STEP; ++k) {
                Tin sample;
                std::memcpy(&sample, in + (i + k) * IN, IN);
                Entry entry;
                std::memcpy(&entry, table + static_cast<std::ptrdiff_t>(sample) * OUT, OUT);
                word |= std::uint64_t{entry} << (8 * OUT * k);
            }
            std::memcpy(out + i * OUT, &word, 8);
        }
    }
    for (; i < samples; ++i) {
        Tin sample;
        std::memcpy(&sample, in + i * IN, IN);
        std::memcpy(out + i * OUT, table + static_cast<std::ptrdiff_t>(sample) * OUT, OUT);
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
    if (same == channels) {
        lut_row_one_table<Tin, Tout>(in, out, tables[0], std::size_t{width} * channels);
        return;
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
