// VYRLEEncoder: one raw 1-bit line to one vy_rle line, written as 32-bit words to a stream.
//
// A line of width pixels is (width + 7) >> 3 bytes, the leftmost pixel in the most significant
// bit of the first byte. The bytes are taken in groups of four: a group of zero bytes closes an
// open run, a group of 0xFF bytes grows it (or opens one) by 32 pixels, and any other group is
// taken byte by byte the same way, and a mixed byte bit by bit from its most significant bit. So
// runs go on across byte and group boundaries and come out maximal and ascending, each as its
// start and inclusive end column, and the line ends with the end record (0xFFFFFFFF twice). The
// last group holds the line's remaining 1 to 4 bytes with every pixel at or beyond the width
// cleared, so the bits after the last pixel are never looked at. A mixed group is taken as one
// 32-bit word, its runs of set and clear pixels found by counting leading ones and zeros; the
// byte-by-byte walk of the same groups (encode_bytewise) writes the same words and is kept as
// the reference. Cost: one test per group of an all-clear or all-set stretch, one count per run
// of a mixed group; two words per run.
#pragma once

#include <cstdint>

#include "vyrle.h"

class VYRLEEncoder : public VYRLE {
public:
    class DataOutStream {
    public:
        DataOutStream() = default;
        DataOutStream(const DataOutStream&) = default;
        DataOutStream& operator=(const DataOutStream&) = default;
        virtual bool write(std::uint32_t word) = 0;
        virtual ~DataOutStream() = default;
    };

    // A null stream, width 0 or width >= 2^31 gives bad_argument.
    VYRLEEncoder(DataOutStream* stream, std::uint32_t width);

    // Writes the runs of line (line_bytes() bytes) and the end record; false on any failure.
    // An encoder refused at construction refuses it with bad_argument, also after reset.
    bool encode(const unsigned char* line);
    // The same, each mixed group walked byte by byte and bit by bit.
    bool encode_bytewise(const unsigned char* line);
    // Writes the two words of a run; a failed write sets stream_error, a refused encoder
    // bad_argument.
    bool write_run(std::uint32_t start, std::uint32_t end);

    std::uint32_t width() const { return width_; }
    std::uint32_t line_bytes() const { return line_bytes_; }

private:
    // The run being built: pixels from..to extend it, or open it when none is open.
    struct Run {
        void grow(std::uint32_t from, std::uint32_t to)
        {
            if (!open) {
                open = true;
                start = from;
            }
            end = to;
        }
        bool open = false;
        std::uint32_t start = 0;
        std::uint32_t end = 0;
    };
    using GroupWalk = bool (VYRLEEncoder::*)(const unsigned char* groups, std::uint32_t count,
                                             std::uint32_t& position, Run& run);
    bool encode_line(const unsigned char* line, GroupWalk walk);
    bool encode_groups(const unsigned char* groups, std::uint32_t count, std::uint32_t& position,
                       Run& run);
    bool encode_mixed(std::uint32_t word, std::uint32_t position, Run& run);
    bool encode_words(const unsigned char* groups, std::uint32_t count, std::uint32_t& position,
                      Run& run);
    bool encode_byte(unsigned char byte, std::uint32_t position, Run& run);
    bool close(Run& run);

    DataOutStream* stream_ = nullptr;
    std::uint32_t width_ = 0;
    std::uint32_t line_bytes_ = 0;
    unsigned char last_mask_[4] = {0, 0, 0, 0};  // the pixels of the last group that count
};

namespace zelk {

// A new encoder in manager memory, or null; it ends with destroy_vyrle.
VYRLEEncoder* create_vyrle_encoder(ZELK_Manager* manager, VYRLEEncoder::DataOutStream* stream,
                                   std::uint32_t width);

}  // namespace zelk
