// VYRLEDecoder: one vy_rle line, read as 32-bit words from a stream, to one raw 1-bit line.
//
// The line's (width + 7) >> 3 bytes are cleared, then (start, end) word pairs are read until a
// start of 0xFFFFFFFF ends the line, and the pixels start to end (inclusive; column 0 is the
// most significant bit of the first byte) are set: the first and last byte of the run get
// masks, the bytes between 0xFF. Each run is ORed into the line, so runs that overlap or come
// out of order still give the union of their pixels. A run that ends at or beyond the width, or
// ends before its start, is refused (run_out_of_range) before anything of it is written, so the
// decoder never writes outside the line and the bits after the last pixel stay clear.
#pragma once

#include <cstdint>

#include "vyrle.h"

class VYRLEDecoder : public VYRLE {
public:
    class DataInStream {
    public:
        DataInStream() = default;
        DataInStream(const DataInStream&) = default;
        DataInStream& operator=(const DataInStream&) = default;
        virtual bool read(std::uint32_t* word) = 0;
        virtual ~DataInStream() = default;
    };

    // A null stream, width 0 or width >= 2^31 gives bad_argument.
    VYRLEDecoder(DataInStream* stream, std::uint32_t width);

    // Reads one line into line (line_bytes() bytes); false on any failure.
    bool decode(unsigned char* line);

    std::uint32_t width() const { return width_; }
    std::uint32_t line_bytes() const { return line_bytes_; }

private:
    DataInStream* stream_ = nullptr;
    std::uint32_t width_ = 0;
    std::uint32_t line_bytes_ = 0;
};

namespace zelk {

// A new decoder in manager memory, or null; it ends with destroy_vyrle.
VYRLEDecoder* create_vyrle_decoder(ZELK_Manager* manager, VYRLEDecoder::DataInStream* stream,
                                   std::uint32_t width);

}  // namespace zelk
