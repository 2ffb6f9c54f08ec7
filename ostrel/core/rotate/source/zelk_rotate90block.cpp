#include "zelk_rotate90block.h"

namespace {

inline bool bit_at(const unsigned char* line, std::uint32_t i)
{
    return ((line[i >> 3] >> (7 - (i & 7))) & 1u) != 0;
}

}  // namespace

void Rotate90Block1_90::rotate(const unsigned char* src, std::uint32_t src_step, unsigned char* dst,
                               std::uint32_t dst_step, std::uint32_t count, std::uint32_t rows,
                               std::uint32_t offset)
{
    for (std::uint32_t i = 0; i < count; ++i) {
        unsigned char* out = dst + std::size_t{i} * dst_step;
        // Line r lands on bit position rows + offset - 1 - r; walk r downwards from the last
        // line so that the positions ascend and each output byte is gathered once.
        std::uint32_t byte = offset >> 3;
        unsigned int gathered = 0;
        for (std::uint32_t k = 0; k < rows; ++k) {
            const std::uint32_t r = rows - 1 - k;
            const std::uint32_t position = offset + k;
            if ((position >> 3) != byte) {
                out[byte] |= static_cast<unsigned char>(gathered);
                byte = position >> 3;
                gathered = 0;
            }
            if (bit_at(src + std::size_t{r} * src_step, i))
                gathered |= 0x80u >> (position & 7);
        }
        out[byte] |= static_cast<unsigned char>(gathered);
    }
}

void Rotate90Block1_270::rotate(const unsigned char* src, std::uint32_t src_step,
                                unsigned char* dst, std::uint32_t dst_step, std::uint32_t count,
                                std::uint32_t rows, std::uint32_t)
{
    for (std::uint32_t i = 0; i < count; ++i) {
        unsigned char* out = dst + std::size_t{count - 1 - i} * dst_step;
        for (std::uint32_t r0 = 0; r0 < rows; r0 += 8) {
            unsigned int gathered = 0;
            const std::uint32_t end = rows - r0 < 8 ? rows - r0 : 8;
            for (std::uint32_t k = 0; k < end; ++k)
                if (bit_at(src + std::size_t{r0 + k} * src_step, i))
                    gathered |= 0x80u >> k;
            out[r0 >> 3] |= static_cast<unsigned char>(gathered);
        }
    }
}

Rotate90Block1_180::Rotate90Block1_180()
{
    for (unsigned v = 0; v < 256; ++v) {
        unsigned r = 0;
        for (unsigned b = 0; b < 8; ++b)
            if ((v >> b) & 1u)
                r |= 0x80u >> b;
        reversed_[v] = static_cast<unsigned char>(r);
    }
}

void Rotate90Block1_180::rotate(const unsigned char* src, std::uint32_t src_step,
                                unsigned char* dst, std::uint32_t dst_step, std::uint32_t,
                                std::uint32_t rows, std::uint32_t width)
{
    const std::uint32_t bytes = static_cast<std::uint32_t>((std::uint64_t{width} + 7) / 8);
    const std::uint32_t s = width & 7;
    for (std::uint32_t r = 0; r < rows; ++r) {
        const unsigned char* in = src + std::size_t{r} * src_step;
        unsigned char* out = dst + std::size_t{rows - 1 - r} * dst_step;
        if (s == 0) {
            for (std::uint32_t k = 0; k < bytes; ++k)
                out[k] = reversed_[in[bytes - 1 - k]];
            continue;
        }
        // The last input byte holds s pixels; reversed, they move to the top of output byte 0
        // and every later output byte takes the rest of one reversed byte and the start of the
        // next. The bits after the last input pixel are shifted out.
        for (std::uint32_t k = 0; k + 1 < bytes; ++k)
            out[k] = static_cast<unsigned char>((reversed_[in[bytes - 1 - k]] << (8 - s)) |
                                                (reversed_[in[bytes - 2 - k]] >> s));
        out[bytes - 1] = static_cast<unsigned char>(reversed_[in[0]] << (8 - s));
    }
}
