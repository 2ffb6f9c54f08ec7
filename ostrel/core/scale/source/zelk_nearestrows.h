// Nearest-neighbour and integer-factor replication: the column tables and the per-line copies.
//
// Source index rule: r = input size / output size (double), p(0) = r / 2, p(i + 1) = p(i) + r
// (accumulated); output pixel or line i takes input trunc(p(i)), the input sample whose cell
// holds the centre of the output cell. An index that drifted onto the input size (only for
// enormous sizes, by accumulated rounding) takes the last sample.
//
// Replication by an integer factor f: output pixel k is input pixel k div f. For 1-bit lines a
// table of 256 x f bytes holds, for each byte value, its bits each written f times (most
// significant first); a line is widened in place from its last byte towards its first, which
// never overwrites a byte before it is read since entry k lands at byte k x f >= k.
//
// 1-bit lines are packed eight pixels to a byte, the first in the most significant bit; the last
// partial output byte is left-aligned with zero bits after the last pixel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace zelk {

// trunc(p(i)) for i = 0 .. out_size - 1, each multiplied by unit (bytes per pixel, or 1 for the
// bit index of a 1-bit line). in_size and out_size are non-zero; the products fit in 32 bits
// when the input line does.
void nearest_offsets(std::uint32_t in_size, std::uint32_t out_size, std::uint32_t unit,
                     std::uint32_t* table);

// The input line index of output line i, by the same rule, computed as the engines accumulate it.
class ZELK_NearestPositions {
public:
    ZELK_NearestPositions(std::uint32_t in_size, std::uint32_t out_size);
    std::uint32_t index() const;       // of the current output line
    std::uint32_t next_index() const;  // of the output line after it
    void step() { position_ += ratio_; }

private:
    double ratio_;
    double position_;
    std::uint32_t last_;
};

// Output bit j = input bit table[j].
void nearest_row_1bit(const unsigned char* in, const std::uint32_t* table, std::uint32_t out_width,
                      unsigned char* out);

// Each output pixel copies pixel_bytes bytes from in + table[j].
void nearest_row_bytes(const unsigned char* in, const std::uint32_t* table, std::uint32_t out_width,
                       std::uint32_t pixel_bytes, unsigned char* out);

// Output pixel k = input pixel k div factor, all channels (loops for 1, 3 and 4 channels).
template <class T>
void replicate_width_row(const T* in, std::uint32_t in_width, std::uint32_t channels,
                         std::uint32_t factor, T* out)
{
    switch (channels) {
    case 1:
        for (std::uint32_t x = 0; x < in_width; ++x)
            for (std::uint32_t f = 0; f < factor; ++f)
                *out++ = in[x];
        break;
    case 3:
        for (std::uint32_t x = 0; x < in_width; ++x, in += 3)
            for (std::uint32_t f = 0; f < factor; ++f, out += 3) {
                out[0] = in[0];
                out[1] = in[1];
                out[2] = in[2];
            }
        break;
    case 4:
        for (std::uint32_t x = 0; x < in_width; ++x, in += 4)
            for (std::uint32_t f = 0; f < factor; ++f, out += 4) {
                out[0] = in[0];
                out[1] = in[1];
                out[2] = in[2];
                out[3] = in[3];
            }
        break;
    default:
        for (std::uint32_t x = 0; x < in_width; ++x, in += channels)
            for (std::uint32_t f = 0; f < factor; ++f, out += channels)
                for (std::uint32_t c = 0; c < channels; ++c)
                    out[c] = in[c];
        break;
    }
}

// Bytes of the 1-bit expansion table, 256 x factor; false beyond 32 bits.
bool replicate_1bit_table_bytes(std::uint32_t factor, std::uint32_t& bytes);

// table receives 256 x factor bytes: entry v is the factor bytes from byte v x factor on.
void build_replicate_1bit_table(std::uint32_t factor, unsigned char* table);

// line holds the input line (in_line_bytes = (width + 7) / 8 bytes) at its start and has room
// for (width x factor + 7) / 8 bytes; it is widened in place.
void replicate_1bit_line_in_place(unsigned char* line, std::uint32_t width, std::uint32_t factor,
                                  const unsigned char* table);

// A block of factor lines whose first line is filled: the others become copies of it.
inline void replicate_lines(unsigned char* block, std::uint32_t line_bytes, std::uint32_t factor)
{
    for (std::uint32_t k = 1; k < factor; ++k)
        std::memcpy(block + std::size_t{line_bytes} * k, block, line_bytes);
}

}  // namespace zelk
