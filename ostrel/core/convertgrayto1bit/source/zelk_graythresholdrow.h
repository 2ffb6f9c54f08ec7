// Row kernel of the grey-to-1-bit threshold: bit 7 - k of output byte n is 1 when sample
// 8n + k is greater than the threshold (unsigned comparison), lines packed most significant bit
// first. With invert every bit of the width is complemented and the bits of the last byte beyond
// the width stay 0. Whole bytes are unrolled over their 8 samples; samples are read with memcpy,
// so the line need not be aligned to the sample size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace zelk {

template <class T>
void gray_threshold_row(const unsigned char* in, unsigned char* out, std::uint32_t width,
                        std::uint32_t threshold, bool invert)
{
    constexpr std::size_t S = sizeof(T);
    const auto sample = [in](std::size_t i) {
        T v;
        std::memcpy(&v, in + i * S, S);
        return static_cast<std::uint32_t>(v);
    };
    const unsigned char flip = invert ? 0xFF : 0x00;
    const std::uint32_t bytes = width / 8;
    for (std::uint32_t n = 0; n < bytes; ++n) {
        const std::size_t i = std::size_t{n} * 8;
        const unsigned byte =
            (sample(i) > threshold ? 0x80u : 0u) | (sample(i + 1) > threshold ? 0x40u : 0u) |
            (sample(i + 2) > threshold ? 0x20u : 0u) | (sample(i + 3) > threshold ? 0x10u : 0u) |
            (sample(i + 4) > threshold ? 0x08u : 0u) | (sample(i + 5) > threshold ? 0x04u : 0u) |
            (sample(i + 6) > threshold ? 0x02u : 0u) | (sample(i + 7) > threshold ? 0x01u : 0u);
        out[n] = static_cast<unsigned char>(byte ^ flip);
    }
    const std::uint32_t rest = width % 8;
    if (rest == 0)
        return;
    unsigned byte = 0;
    for (std::uint32_t k = 0; k < rest; ++k) {
        if (sample(std::size_t{bytes} * 8 + k) > threshold)
            byte |= 0x80u >> k;
    }
    const unsigned used = (0xFF00u >> rest) & 0xFFu;
    out[bytes] = static_cast<unsigned char>(invert ? used & ~byte : byte);
}

}  // namespace zelk
