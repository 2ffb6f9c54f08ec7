/*
 * Maps output pixels back to input pixels for nearest-neighbour scaling and widens packed 1-bit
 * lines by an integer factor. nearest_offsets walks a ZELK_NearestPositions over the output size
 * and leaves a table that the row functions only read, so one table serves every line of the same
 * geometry. Replication of 1-bit lines takes its own table, built once per factor before any line
 * is widened.
 */
#include "zelk_nearestrows.h"

#include "zelk_bytecount.h"

namespace zelk {

// For sizes 5 to 3 the ratio is 1.667 and the positions 0.833, 2.5 and 4.167 give indices 0, 2 and
// 4; with unit 3 the table holds 0, 6 and 12.
void nearest_offsets(std::uint32_t in_size, std::uint32_t out_size, std::uint32_t unit,
                     std::uint32_t* table)
{
    ZELK_NearestPositions positions(in_size, out_size);
    for (std::uint32_t i = 0; i < out_size; ++i, positions.step())
        table[i] = positions.index() * unit;
}

ZELK_NearestPositions::ZELK_NearestPositions(std::uint32_t in_size, std::uint32_t out_size)
    : ratio_(static_cast<double>(in_size) / static_cast<double>(out_size)), position_(ratio_ / 2.0),
      last_(in_size - 1)
{
}

namespace {

std::uint32_t index_at(double position, std::uint32_t last)
{
    // The comparison with last is made in 64 bits, before narrowing, so an index past 32 bits
    // cannot wrap to a small one.
    const std::uint64_t k = static_cast<std::uint64_t>(position);
    return k > last ? last : static_cast<std::uint32_t>(k);
}

}  // namespace

std::uint32_t ZELK_NearestPositions::index() const
{
    return index_at(position_, last_);
}

std::uint32_t ZELK_NearestPositions::next_index() const
{
    // The same sum that step() would store, leaving the current position unchanged.
    return index_at(position_ + ratio_, last_);
}

void nearest_row_1bit(const unsigned char* in, const std::uint32_t* table, std::uint32_t out_width,
                      unsigned char* out)
{
    std::uint32_t j = 0;
    for (; j + 8 <= out_width; j += 8) {
        unsigned byte = 0;
        for (unsigned b = 0; b < 8; ++b) {
            const std::uint32_t bit = table[j + b];
            // Input bit 10 is in byte 1, shifted right by 5.
            byte = (byte << 1) | ((in[bit >> 3] >> (7 - (bit & 7))) & 1u);
        }
        *out++ = static_cast<unsigned char>(byte);
    }
    // Skipped when the width is a multiple of 8, since out then points past the last output byte.
    if (j < out_width) {
        unsigned byte = 0;
        const unsigned rest = out_width - j;
        for (unsigned b = 0; b < rest; ++b) {
            const std::uint32_t bit = table[j + b];
            byte = (byte << 1) | ((in[bit >> 3] >> (7 - (bit & 7))) & 1u);
        }
        *out = static_cast<unsigned char>(byte << (8 - rest));
    }
}

void nearest_row_bytes(const unsigned char* in, const std::uint32_t* table, std::uint32_t out_width,
                       std::uint32_t pixel_bytes, unsigned char* out)
{
    switch (pixel_bytes) {
    case 1:
        for (std::uint32_t j = 0; j < out_width; ++j)
            out[j] = in[table[j]];
        break;
    case 2:
        for (std::uint32_t j = 0; j < out_width; ++j, out += 2)
            std::memcpy(out, in + table[j], 2);
        break;
    case 3:
        for (std::uint32_t j = 0; j < out_width; ++j, out += 3)
            std::memcpy(out, in + table[j], 3);
        break;
    case 4:
        for (std::uint32_t j = 0; j < out_width; ++j, out += 4)
            std::memcpy(out, in + table[j], 4);
        break;
    default:
        for (std::uint32_t j = 0; j < out_width; ++j, out += pixel_bytes)
            std::memcpy(out, in + table[j], pixel_bytes);
        break;
    }
}

bool replicate_1bit_table_bytes(std::uint32_t factor, std::uint32_t& bytes)
{
    return multiply_bytes(256u, factor, bytes);
}

void build_replicate_1bit_table(std::uint32_t factor, unsigned char* table)
{
    // The loop below only sets bits, so the table must start at zero.
    std::memset(table, 0, std::size_t{256} * factor);
    std::uint64_t bit = 0;  // position in the table's bit stream
    for (unsigned v = 0; v < 256; ++v) {
        for (int b = 7; b >= 0; --b) {
            const bool set = ((v >> b) & 1u) != 0;
            for (std::uint32_t f = 0; f < factor; ++f, ++bit) {
                if (set)
                    table[bit >> 3] |= static_cast<unsigned char>(0x80u >> (bit & 7));
            }
        }
    }
}

void replicate_1bit_line_in_place(unsigned char* line, std::uint32_t width, std::uint32_t factor,
                                  const unsigned char* table)
{
    const std::uint32_t whole = width / 8;
    const std::uint32_t m = width % 8;
    // The partial byte goes first, because widening the whole bytes can overwrite it. For width 10
    // and factor 3, the mask 0xC0 keeps two pixels, and their six bits fill one byte at line[3].
    if (m != 0) {
        const std::size_t last = whole;  // the partial byte, L - 1
        const unsigned value = line[last] & (0xFFu << (8 - m)) & 0xFFu;
        const std::size_t bytes = (std::size_t{factor} * m + 7) / 8;
        std::memcpy(line + last * factor, table + std::size_t{value} * factor, bytes);
    }
    for (std::uint32_t k = whole; k-- > 0;) {
        const unsigned value = line[k];
        std::memcpy(line + std::size_t{k} * factor, table + std::size_t{value} * factor, factor);
    }
}

}  // namespace zelk
