// Row kernel of the lookup tables: every sample of an interleaved line goes through the table of
// its channel, output[x x channels + i] = table_i[input[x x channels + i]], channel by channel
// over the whole line.
//
// tables[i] points at the entry of sample value 0 of channel i's table, so a signed sample
// indexes below it (the table then starts at its most negative value). Samples are read and
// written with memcpy, so neither line needs to be aligned to its sample size; the tables are
// the engine's own copies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace zelk {

template <class Tin, class Tout>
void lut_row(const unsigned char* in, unsigned char* out, const unsigned char* const* tables,
             std::uint32_t width, std::uint32_t channels)
{
    constexpr std::size_t IN = sizeof(Tin), OUT = sizeof(Tout);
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
