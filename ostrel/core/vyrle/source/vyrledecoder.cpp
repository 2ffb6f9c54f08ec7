/*
 * Expands run records into packed 1-bit pixels, one line per call of decode. The constructor keeps
 * the stream only if its arguments are accepted, and decode checks status and stream before it
 * touches the line. A failure part way leaves the runs set so far in the line.
 */
#include "vyrledecoder.h"

#include <cstring>

namespace {

// Sets the pixels start to end (start <= end, both inside the line).
void set_pixels(unsigned char* line, std::uint32_t start, std::uint32_t end)
{
    // Pixels 3 to 12 give bytes 0 and 1, head 0x1F and tail 0xF8. Within one byte both masks
    // apply: pixels 2 to 4 give 0x3F & 0xF8 = 0x38.
    const std::uint32_t b = start >> 3;
    const std::uint32_t e = end >> 3;
    const auto head = static_cast<unsigned char>(0xFFu >> (start & 7));
    const auto tail = static_cast<unsigned char>((0xFFu << (7 - (end & 7))) & 0xFFu);
    if (e == b) {
        line[b] |= static_cast<unsigned char>(head & tail);
        return;
    }
    line[b] |= head;
    if (e > b + 1)
        std::memset(line + b + 1, 0xFF, e - b - 1);
    line[e] |= tail;
}

}  // namespace

VYRLEDecoder::VYRLEDecoder(DataInStream* stream, std::uint32_t width)
{
    if (!accepts(stream, width))
        return;
    stream_ = stream;
    width_ = width;
    line_bytes_ = (width + 7) >> 3;
}

bool VYRLEDecoder::decode(unsigned char* line)
{
    if (!ready())
        return false;
    // A refused decoder has no stream, also after reset.
    if (line == nullptr || stream_ == nullptr) {
        set_status(bad_argument);
        return false;
    }
    std::memset(line, 0, line_bytes_);
    for (;;) {
        std::uint32_t start = 0;
        std::uint32_t end = 0;
        if (!stream_->read(&start) || !stream_->read(&end)) {
            set_status(stream_error);
            return false;
        }
        // Tested after both words are read, so the stream already stands at the next line, and
        // before the range check, which would refuse this start.
        if (start == 0xFFFFFFFFu)
            return true;
        if (end >= width_ || start > end) {
            set_status(run_out_of_range);
            return false;
        }
        set_pixels(line, start, end);
    }
}

namespace zelk {

VYRLEDecoder* create_vyrle_decoder(ZELK_Manager* manager, VYRLEDecoder::DataInStream* stream,
                                   std::uint32_t width)
{
    return create_vyrle_codec<VYRLEDecoder>(manager, stream, width);
}

}  // namespace zelk
