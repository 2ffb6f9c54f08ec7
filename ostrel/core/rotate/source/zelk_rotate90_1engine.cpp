/*
 * Turns a 1-bit image by feeding strips of input lines to a block rotator picked once for the
 * angle. initiate() fixes the geometry, buffer sizes and rotator; execute() then does the whole
 * job in a single call, and place() works out where each strip lands in the output block. The
 * position of a strip depends only on its first input line and its line count, so full strips and
 * the short last one share the same code.
 */
#include "zelk_rotate90_1engine.h"

#include <algorithm>
#include <cstring>

#include "zelk_bytecount.h"
#include "zelk_dstbuffer.h"
#include "zelk_header.h"
#include "zelk_openingchecks.h"
#include "zelk_report.h"
#include "zelk_rotate90.h"
#include "zelk_srcbuffer.h"

namespace zelk {

bool ZELK_Rotate90_1Engine::initiate(const ZELK_Header* header, ZELK_SrcBuffer* src,
                                     ZELK_DstBuffer* dst, int angle, std::uint32_t strip)
{
    const char* method = "ZELK_Rotate90_1Engine::initiate()";
    const char* file = "zelk_rotate90_1engine";
    if (!check_version(manager(), {method, file, 168}))
        return false;
    if (!ZELK_ProcessEngine::initiate(header, src, dst))
        return false;
    // The whole image is held in one block each side, so it must fit in 32 bits.
    std::uint32_t plane = 0;
    // plane only receives the size; what matters is whether plane_bytes() succeeds.
    if (header->bits_per_sample != 1 || header->channels != 1 ||
        !ZELK_EncodeType::is_raw(header->encode_type()) ||
        header->data_type() != ZELK_DataType::u_integer || !header->plane_bytes(plane)) {
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED, {method, file, 177});
        return false;
    }
    angle_ = normalize_right_angle(angle);
    // A multiple of 8 makes each full strip cover a whole number of output bytes at quarter turns,
    // so strips keep the same bit offset. A strip equal to the height is exempt because it is the
    // only one.
    if (strip == 0 || (strip % 8 != 0 && strip != header->height) || angle_ % 90 != 0) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT, {method, file, 191});
        return false;
    }
    width_ = header->width;
    height_ = header->height;
    strip_ = strip;
    header->line_bytes(in_line_bytes_);
    // The swap has to precede the output size calculation below, which reads width and height from
    // the output header.
    if (angle_ == 90 || angle_ == 270) {
        output_header().width = height_;
        output_header().height = width_;
    }
    switch (angle_) {
    case 90:
        rotator_ = create_rotator<Rotate90Block1_90>(manager());
        break;
    case 180:
        rotator_ = create_rotator<Rotate90Block1_180>(manager());
        break;
    case 270:
        rotator_ = create_rotator<Rotate90Block1_270>(manager());
        break;
    // Angle 0 passes the multiple-of-90 test above and ends here, as there is no rotator for it.
    default:
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED, {method, file, 223});
        return false;
    }
    if (rotator_ == nullptr)
        return false;
    out_line_bytes_ = output_line_bytes();
    // A strip longer than the image is read as the image's lines.
    const std::uint32_t block_lines = std::min(strip_, height_);
    if (!plane_bytes(1, 1, output_header().width, output_header().height, out_bytes_)) {
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED, {method, file, 177});
        return false;
    }
    // block_lines is at most the height, so this product stays within the input plane size already
    // checked.
    return src->block_bytes(in_line_bytes_ * block_lines) && dst->block_bytes(out_bytes_);
}

bool ZELK_Rotate90_1Engine::terminate()
{
    destroy_rotator(manager(), rotator_);
    rotator_ = nullptr;
    return ZELK_ProcessEngine::terminate();
}

void ZELK_Rotate90_1Engine::place(const unsigned char* window, std::uint32_t lines,
                                  unsigned char* out, std::uint32_t first_line) const
{
    // first_line: the input line the window starts at; the block lands where that line goes.
    switch (angle_) {
    case 90: {
        // Input line y goes to output column H - 1 - y: the window's lines end at column
        // H - first_line - 1 and start at H - first_line - lines.
        const std::uint32_t column = height_ - first_line - lines;
        // The column splits into a byte and a bit offset. With H = 100 and strips of 64, the first
        // strip starts at column 36, which is byte 4, bit 4; the last 36 lines start at column 0.
        rotator_->rotate(window, in_line_bytes_, out + column / 8, out_line_bytes_, width_, lines,
                         column % 8);
        break;
    }
    case 180:
        rotator_->rotate(window, in_line_bytes_,
                         out + std::size_t{height_ - first_line - lines} * out_line_bytes_,
                         out_line_bytes_, width_, lines, width_);
        break;
    // This is 270, the one angle left after initiate(). first_line is 0 or a multiple of 8 here,
    // so the strip starts on a byte boundary and the bit offset is 0.
    default:
        // Input line y goes to output column y.
        rotator_->rotate(window, in_line_bytes_, out + first_line / 8, out_line_bytes_, width_,
                         lines, 0);
        break;
    }
}

bool ZELK_Rotate90_1Engine::execute()
{
    // The first call writes the entire image, so a further call has nothing to deliver and returns
    // false.
    if (done_)
        return false;
    done_ = true;
    ZELK_DstBuffer* dst = dst_buffer();
    unsigned char* out = dst->get();
    if (out == nullptr)
        return false;
    // Bits past the last pixel of a line belong to no strip and get their 0 here. At 90 degrees
    // two strips can also meet inside one byte, as in byte 4 for H = 100 and strips of 64.
    std::memset(out, 0, out_bytes_);
    ZELK_SrcBuffer* src = input_buffer();
    // A strip longer than the image gives full = 0, and all lines are then handled as the rest
    // below.
    const std::uint32_t full = height_ / strip_;
    std::uint32_t first_line = 0;
    bool ok = true;
    for (std::uint32_t k = 0; k < full && ok; ++k) {
        const unsigned char* window = src->get(nullptr);
        if (window == nullptr) {
            ok = false;
            break;
        }
        place(window, strip_, out, first_line);
        first_line += strip_;
        ok = src->release();
    }
    const std::uint32_t rest = height_ - first_line;
    if (ok && rest > 0) {
        std::uint32_t count = 0;
        const unsigned char* window = src->get(&count);
        // The last window must hold exactly the remaining lines; for H = 100 and strips of 64 that
        // is 36 lines.
        ok = window != nullptr && count == rest * in_line_bytes_;
        if (ok)
            place(window, rest, out, first_line);
        // release() stands first in the condition so that a window of the wrong size is still
        // given back.
        if (window != nullptr)
            ok = src->release() && ok;
    }
    // An input that ends early leaves the output short rather than partly rotated.
    return dst->release(ok ? out_bytes_ : 0) && ok;
}

}  // namespace zelk
