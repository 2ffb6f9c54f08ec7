/*
 * Moves whole pixels of one or more bytes into an output block that holds the complete image.
 * initiate_rotation() checks the input and sets the geometry, and must succeed before execute(),
 * which runs once and splits into two walks. A half turn copies pixels line by line with no help
 * from the derived class. A quarter turn reads strips of tile lines, cuts each into pieces at most
 * tile pixels wide, and passes every piece to the derived class's rotate_piece() with its target
 * address already computed.
 */
#include "zelk_rotate90_8xnenginebase.h"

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

bool ZELK_Rotate90_8xNEngineBase::initiate_rotation(const ZELK_Header* header, ZELK_SrcBuffer* src,
                                                    ZELK_DstBuffer* dst, int angle,
                                                    std::uint32_t tile, std::uint32_t sample_bytes)
{
    const char* method = "ZELK_Rotate90_8xNEngine::initiate()";
    const char* file = "zelk_rotate90_8xnengine_templ";
    if (!check_version(manager(), {method, file, 324}))
        return false;
    if (!ZELK_ProcessEngine::initiate(header, src, dst))
        return false;
    const ZELK_DataType* type = header->data_type();
    std::uint32_t plane = 0;
    // The whole image is one block each side, so it must fit in 32 bits.
    if (!ZELK_EncodeType::is_raw(header->encode_type()) ||
        (type != ZELK_DataType::u_integer && type != ZELK_DataType::s_integer) ||
        header->bits_per_sample != 8 * sample_bytes || !header->plane_bytes(plane)) {
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED, {method, file, 333});
        return false;
    }
    angle_ = normalize_right_angle(angle);
    if (tile == 0 || tile == 1 || tile % 8 != 0 || angle_ % 90 != 0) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT, {method, file, 346});
        return false;
    }
    // 0 passes the multiple-of-90 test but neither walk handles it, so it is refused separately.
    if (angle_ == 0) {
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED, {method, file, 397});
        return false;
    }
    width_ = header->width;
    height_ = header->height;
    channels_ = header->channels;
    tile_ = tile;
    // Covers all channels of one pixel: three channels of 16 bits give 6 bytes.
    pixel_bytes_ = channels_ * sample_bytes;
    header->line_bytes(in_line_bytes_);
    // Needed before the output size is computed from the output header just below.
    if (angle_ != 180) {
        output_header().width = height_;
        output_header().height = width_;
    }
    out_line_bytes_ = output_line_bytes();
    if (!plane_bytes(8 * sample_bytes, channels_, output_header().width, output_header().height,
                     out_bytes_)) {
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED, {method, file, 333});
        return false;
    }
    // This sets how much each get() in the walks expects: one line for a half turn, a strip of
    // tile lines for a quarter turn.
    const std::uint32_t block_lines = angle_ == 180 ? 1 : std::min(tile_, height_);
    return src->block_bytes(in_line_bytes_ * block_lines) && dst->block_bytes(out_bytes_);
}

bool ZELK_Rotate90_8xNEngineBase::execute()
{
    if (done_)
        return false;
    done_ = true;
    ZELK_DstBuffer* dst = dst_buffer();
    unsigned char* out = dst->get();
    if (out == nullptr)
        return false;
    // rotate_piece() is reached through the quarter turn alone, which is why the derived class can
    // do without a rotator at 180.
    const bool ok = angle_ == 180 ? rotate_half_turn(out) : rotate_quarter_turn(out);
    // An input that ends early leaves the output short rather than partly rotated.
    return dst->release(ok ? out_bytes_ : 0) && ok;
}

bool ZELK_Rotate90_8xNEngineBase::rotate_half_turn(unsigned char* out)
{
    ZELK_SrcBuffer* src = input_buffer();
    for (std::uint32_t y = 0; y < height_; ++y) {
        const unsigned char* in = src->get(nullptr);
        if (in == nullptr)
            return false;
        unsigned char* line = out + std::size_t{height_ - 1 - y} * out_line_bytes_;
        // Pixels are copied as units, so their order reverses while the channels and bytes inside
        // each one keep theirs.
        for (std::uint32_t x = 0; x < width_; ++x)
            std::memcpy(line + std::size_t{width_ - 1 - x} * pixel_bytes_,
                        in + std::size_t{x} * pixel_bytes_, pixel_bytes_);
        if (!src->release())
            return false;
    }
    return true;
}

bool ZELK_Rotate90_8xNEngineBase::rotate_quarter_turn(unsigned char* out)
{
    ZELK_SrcBuffer* src = input_buffer();
    for (std::uint32_t first = 0; first < height_;) {
        // With a height of 500 and tiles of 200 the strips have 200, 200 and 100 lines.
        const std::uint32_t rows = std::min(tile_, height_ - first);
        std::uint32_t count = 0;
        const unsigned char* window = src->get(&count);
        if (window == nullptr)
            return false;
        // A window of another size is not rotated, because rotate_strip() would read rows full
        // lines from it.
        const bool exact = count == rows * in_line_bytes_;
        if (exact)
            rotate_strip(window, first, rows, out);
        // release() comes before the size test so that the window is given back in both cases.
        if (!src->release() || !exact)
            return false;
        first += rows;
    }
    return true;
}

void ZELK_Rotate90_8xNEngineBase::rotate_strip(const unsigned char* window, std::uint32_t first,
                                               std::uint32_t rows, unsigned char* out)
{
    for (std::uint32_t x0 = 0; x0 < width_; x0 += tile_) {
        // The last piece is narrower unless the width is a multiple of the tile: 450 pixels give
        // 200, 200 and 50.
        const std::uint32_t count = std::min(tile_, width_ - x0);
        const unsigned char* piece = window + std::size_t{x0} * pixel_bytes_;
        // 90: input (x, y) goes to output line x, column H - 1 - y; 270: to output line
        // W - 1 - x, column y. The piece's top-left output pixel follows from its corners.
        std::uint32_t line = x0;
        // For H = 500 and tiles of 200, the first strip starts at column 300 and the last, with
        // 100 rows, at column 0.
        std::uint32_t column = height_ - first - rows;
        if (angle_ == 270) {
            line = width_ - x0 - count;
            column = first;
        }
        // The piece is count pixels wide and rows lines high in the input, and fills count lines
        // of rows pixels in the output.
        rotate_piece(piece,
                     out + std::size_t{line} * out_line_bytes_ + std::size_t{column} * pixel_bytes_,
                     count, rows);
    }
}

}  // namespace zelk
