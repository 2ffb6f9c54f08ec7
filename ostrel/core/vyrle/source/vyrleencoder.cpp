/*
 * Turns packed 1-bit lines into start and end words by carrying one open run across the whole
 * line. encode_line passes the full groups and then a masked copy of the last group to the chosen
 * walk, which grows the run over set pixels and writes it out at the first clear one. The run and
 * the position are handed on by reference, so a run may cross any byte or group boundary. A failed
 * write stops the line at once and leaves its error in the status.
 */
#include "vyrleencoder.h"

#include <bit>

VYRLEEncoder::VYRLEEncoder(DataOutStream* stream, std::uint32_t width)
{
    if (!accepts(stream, width))
        return;
    stream_ = stream;
    width_ = width;
    line_bytes_ = (width + 7) >> 3;
    // The last group starts at pixel 32G and keeps its first width - 32G pixels.
    const std::uint32_t groups_before = ((line_bytes_ + 3) >> 2) - 1;
    // Between 1 and 32. Width 45 has 6 bytes and one group before the last, so 13 pixels are kept
    // and the masks are 0xFF, 0xF8, 0 and 0.
    const std::uint32_t kept = width - 32 * groups_before;
    for (std::uint32_t b = 0; b < 4; ++b) {
        const std::uint32_t first = 8 * b;
        if (kept >= first + 8)
            last_mask_[b] = 0xFF;
        else if (kept > first)
            last_mask_[b] = static_cast<unsigned char>(0xFF00u >> (kept - first));
    }
}

bool VYRLEEncoder::write_run(std::uint32_t start, std::uint32_t end)
{
    // A refused encoder has no stream, also after reset.
    if (stream_ == nullptr) {
        set_status(bad_argument);
        return false;
    }
    if (!stream_->write(start) || !stream_->write(end)) {
        set_status(stream_error);
        return false;
    }
    return true;
}

bool VYRLEEncoder::close(Run& run)
{
    // Called for every clear stretch, so with no run open it must succeed without writing.
    if (!run.open)
        return true;
    run.open = false;
    return write_run(run.start, run.end);
}

bool VYRLEEncoder::encode_byte(unsigned char byte, std::uint32_t position, Run& run)
{
    if (byte == 0x00)
        return close(run);
    if (byte == 0xFF) {
        run.grow(position, position + 7);
        return true;
    }
    // A run that reaches the byte's last bit stays open, since the next byte may continue it.
    for (std::uint32_t i = 0; i < 8; ++i) {
        if ((byte & (0x80u >> i)) != 0)
            run.grow(position + i, position + i);
        else if (!close(run))
            return false;
    }
    return true;
}

bool VYRLEEncoder::encode_words(const unsigned char* groups, std::uint32_t count,
                                std::uint32_t& position, Run& run)
{
    for (std::uint32_t g = 0; g < count; ++g, position += 32) {
        const unsigned char* group = groups + std::size_t{g} * 4;
        const bool clear = (group[0] | group[1] | group[2] | group[3]) == 0;
        const bool set = (group[0] & group[1] & group[2] & group[3]) == 0xFF;
        if (clear) {
            if (!close(run))
                return false;
        } else if (set) {
            run.grow(position, position + 31);
        } else {
            for (std::uint32_t b = 0; b < 4; ++b)
                if (!encode_byte(group[b], position + 8 * b, run))
                    return false;
        }
    }
    return true;
}

bool VYRLEEncoder::encode_mixed(std::uint32_t word, std::uint32_t position, Run& run)
{
    std::uint32_t i = 0;
    while (i < 32) {
        // With 0x00FF0001, i goes from 0 to 8 over zeros, to 16 over ones, to 31 over zeros and to
        // 32 over the last one. That gives the runs 8 to 15 and 31 to 31, the second still open
        // for the next group.
        const std::uint32_t rest = word << i;  // the pixels from i on, zeros after them
        if ((rest & 0x80000000u) != 0) {
            // The zeros shifted in from the right stop the count at the end of the word, so i
            // never passes 32.
            const auto ones = static_cast<std::uint32_t>(std::countl_one(rest));
            run.grow(position + i, position + i + ones - 1);
            i += ones;
        } else {
            if (!close(run))
                return false;
            i += rest == 0 ? 32 - i : static_cast<std::uint32_t>(std::countl_zero(rest));
        }
    }
    return true;
}

bool VYRLEEncoder::encode_groups(const unsigned char* groups, std::uint32_t count,
                                 std::uint32_t& position, Run& run)
{
    for (std::uint32_t g = 0; g < count; ++g, position += 32) {
        const unsigned char* group = groups + std::size_t{g} * 4;
        // Put together by shifts, so the leftmost pixel is the top bit whatever the byte order of
        // the host.
        const std::uint32_t word = (std::uint32_t{group[0]} << 24) |
                                   (std::uint32_t{group[1]} << 16) |
                                   (std::uint32_t{group[2]} << 8) | group[3];
        if (word == 0) {
            if (!close(run))
                return false;
        } else if (word == 0xFFFFFFFFu) {
            run.grow(position, position + 31);
        } else if (!encode_mixed(word, position, run)) {
            return false;
        }
    }
    return true;
}

bool VYRLEEncoder::encode(const unsigned char* line)
{
    return encode_line(line, &VYRLEEncoder::encode_groups);
}

bool VYRLEEncoder::encode_bytewise(const unsigned char* line)
{
    return encode_line(line, &VYRLEEncoder::encode_words);
}

bool VYRLEEncoder::encode_line(const unsigned char* line, GroupWalk walk)
{
    if (!ready())
        return false;
    if (line == nullptr || stream_ == nullptr) {
        set_status(bad_argument);
        return false;
    }
    Run run;
    std::uint32_t position = 0;
    const std::uint32_t groups_before = ((line_bytes_ + 3) >> 2) - 1;
    if (!(this->*walk)(line, groups_before, position, run))
        return false;
    // A zeroed copy keeps the walk from reading past the line when fewer than 4 bytes remain. For
    // width 45, rest is 2 and bytes 4 and 5 are copied under their masks.
    unsigned char last[4] = {0, 0, 0, 0};
    const std::uint32_t rest = line_bytes_ - 4 * groups_before;
    for (std::uint32_t b = 0; b < rest; ++b)
        last[b] =
            static_cast<unsigned char>(line[std::size_t{4} * groups_before + b] & last_mask_[b]);
    // A run that reaches the last pixel of a full group is still open here and must be written
    // before the end record.
    if (!(this->*walk)(last, 1, position, run) || !close(run))
        return false;
    return write_run(0xFFFFFFFFu, 0xFFFFFFFFu);
}

namespace zelk {

VYRLEEncoder* create_vyrle_encoder(ZELK_Manager* manager, VYRLEEncoder::DataOutStream* stream,
                                   std::uint32_t width)
{
    return create_vyrle_codec<VYRLEEncoder>(manager, stream, width);
}

}  // namespace zelk
