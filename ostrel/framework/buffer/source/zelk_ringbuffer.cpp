/*
 * Keeps the last few image rows, padded on both sides, so that a window can be laid over any pixel
 * without tests at the image's edges. After a successful initiate, each next_line call moves the
 * window down one image line: the row pointers rotate, and the bottom row is read from the source
 * or, below the image, made up. The row at index anchor_y_ then holds the current line. The two
 * classes differ in what stands outside the image: copies of the nearest edge pixels, or one
 * constant pixel.
 */
#include "zelk_ringbuffer.h"

#include <cstring>

#include "zelk_bytecount.h"
#include "zelk_header.h"
#include "zelk_memory.h"
#include "zelk_report.h"
#include "zelk_srcbuffer.h"

namespace zelk {

namespace {

constexpr const char* RING_METHOD = "ZELK_RingBuffer::initiate()";
constexpr const char* FILL_METHOD = "ZELK_RingBufferConstantFill::initiate()";
constexpr const char* FILE_NAME = "zelk_ringbuffer";

// Integers may have 8, 16 or 32 bits and floating samples 32 or 64. Types are compared by pointer,
// so each type is a single shared object.
bool is_ring_sample(const ZELK_Header& header)
{
    const ZELK_DataType* type = header.data_type();
    const unsigned bits = header.bits_per_sample;
    if (type == ZELK_DataType::u_integer || type == ZELK_DataType::s_integer)
        return bits == 8 || bits == 16 || bits == 32;
    return type == ZELK_DataType::floating && (bits == 32 || bits == 64);
}

// Copies the pixel at `pixel` into count slots from `to` on.
void repeat_pixel(unsigned char* to, const unsigned char* pixel, std::uint32_t pixel_bytes,
                  std::uint32_t count)
{
    // One-byte pixels can be set in a single call; wider ones are copied slot by slot.
    if (pixel_bytes == 1) {
        std::memset(to, *pixel, count);
        return;
    }
    for (std::uint32_t i = 0; i < count; ++i, to += pixel_bytes)
        std::memcpy(to, pixel, pixel_bytes);
}

}  // namespace

bool ZELK_RingBuffer::initiate(ZELK_SrcBuffer* src, const ZELK_Header* header,
                               const ZELK_KernelAttr* window)
{
    if (src == nullptr || header == nullptr || window == nullptr || !window->is_valid()) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT, {RING_METHOD, FILE_NAME, 58});
        return false;
    }
    if (!header->is_valid() || !ZELK_EncodeType::is_raw(header->encode_type()) ||
        !is_ring_sample(*header)) {
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED, {RING_METHOD, FILE_NAME, 78});
        return false;
    }
    // Bytes of one pixel over all its channels: three channels of 16 bits give 6.
    const std::uint32_t pixel_bytes = header->bits_per_sample / 8u * header->channels;
    // A window of width w reaches w - 1 pixels beyond the row in total, so 100 pixels under a
    // window of 5 need 104. The sum is made in 64 bits so that it cannot wrap before the check
    // below.
    const std::uint64_t padded_pixels = std::uint64_t{window->width} + header->width - 1;
    const std::uint64_t padded = padded_pixels * pixel_bytes;
    std::uint32_t line = 0;
    // Rows wider than 32 bits of bytes, or a ring that is, cannot be addressed.
    if (!fits_32(padded) || !fits_32(padded * window->height) ||
        !multiply_bytes(pixel_bytes, header->width, line)) {
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED, {RING_METHOD, FILE_NAME, 78});
        return false;
    }
    // Members are set only from here on, after every size has been found to fit.
    src_ = src;
    image_width_ = header->width;
    image_height_ = header->height;
    pixel_bytes_ = pixel_bytes;
    window_ = *window;
    // With 3 bytes a pixel, a row of 100 pixels and a window of 5 anchored at 2, the left margin
    // is 6 bytes, the last image pixel starts at 3 * (99 + 2) = 303 and the padded row takes 312.
    left_margin_bytes_ = pixel_bytes * window->anchor_x;
    last_pixel_offset_ = pixel_bytes * (header->width - 1 + window->anchor_x);
    padded_row_bytes_ = static_cast<std::uint32_t>(padded);
    ring_rows_ = window->height;
    anchor_y_ = window->anchor_y;
    // The product was checked above to fit in 32 bits.
    memory_ = new_array<unsigned char>(manager(), padded_row_bytes_ * ring_rows_);
    if (memory_ == nullptr)
        return false;
    rows_ = new_array<unsigned char*>(manager(), ring_rows_);
    if (rows_ == nullptr)
        return false;
    // The rows are slices of one allocation; later only these pointers change places, not the
    // pixels.
    for (std::uint32_t i = 0; i < ring_rows_; ++i)
        rows_[i] = memory_ + std::size_t{padded_row_bytes_} * i;
    // With a block of exactly one unpadded line, each get from the source delivers one image row.
    return src_->block_bytes(line);
}

bool ZELK_RingBuffer::terminate()
{
    // The row pointers lead into memory_, so the array of pointers and the one block are all there
    // is to free.
    delete_array(manager(), rows_);
    delete_array(manager(), memory_);
    rows_ = nullptr;
    memory_ = nullptr;
    return true;
}

// Writes the image part of the row and leaves both margins as they were, which the constant fill
// relies on. The line is counted only after both get and release have succeeded.
bool ZELK_RingBuffer::read_line(unsigned char* row)
{
    if (!src_->get(row + left_margin_bytes_, nullptr) || !src_->release())
        return false;
    ++lines_read_;
    return true;
}

// Rotates the pointers up by one: rows A, B, C become B, C, A. The old top row is now the bottom
// one and still holds its old pixels, so the caller must overwrite it. A single row stays where it
// is.
void ZELK_RingBuffer::advance_rows()
{
    unsigned char* top = rows_[0];
    for (std::uint32_t i = 1; i < ring_rows_; ++i)
        rows_[i - 1] = rows_[i];
    rows_[ring_rows_ - 1] = top;
}

// Answers true exactly once, so the first next_line can fill the whole ring and later ones just
// one row.
bool ZELK_RingBuffer::first_call()
{
    if (started_)
        return false;
    started_ = true;
    return true;
}

// Edge copies.

ZELK_RingBufferOutlineCopy* ZELK_RingBufferOutlineCopy::create(ZELK_Manager* manager,
                                                               ZELK_SrcBuffer* src,
                                                               const ZELK_Header* header,
                                                               const ZELK_KernelAttr* window)
{
    return create_initiated<ZELK_RingBufferOutlineCopy>(manager, src, header, window);
}

// Spreads the row's first and last pixels outwards, so the line must already have been read into
// it.
void ZELK_RingBufferOutlineCopy::fill_margins(unsigned char* row) const
{
    repeat_pixel(row, row + left_margin_bytes_, pixel_bytes_, window_.anchor_x);
    // First byte after the image part. In a row of 312 bytes whose last pixel starts at 303 with 3
    // bytes, this is 306, which leaves (312 - 306) / 3 = 2 pixels to fill.
    const std::uint32_t right = last_pixel_offset_ + pixel_bytes_;
    repeat_pixel(row + right, row + last_pixel_offset_, pixel_bytes_,
                 (padded_row_bytes_ - right) / pixel_bytes_);
}

bool ZELK_RingBufferOutlineCopy::read_padded(unsigned char* row)
{
    if (!read_line(row))
        return false;
    fill_margins(row);
    return true;
}

bool ZELK_RingBufferOutlineCopy::next_line()
{
    const std::size_t bytes = padded_row_bytes_;
    if (first_call()) {
        if (!read_padded(rows_[0]))
            return false;
        for (std::uint32_t i = 1; i <= anchor_y_; ++i)
            std::memcpy(rows_[i], rows_[0], bytes);
        for (std::uint32_t i = anchor_y_ + 1; i < ring_rows_; ++i) {
            if (lines_remain()) {
                if (!read_padded(rows_[i]))
                    return false;
            } else {
                // An image shorter than the lower part of the window repeats its last line;
                // copying from the row above carries it down to the bottom.
                std::memcpy(rows_[i], rows_[i - 1], bytes);
            }
        }
        return true;
    }
    advance_rows();
    unsigned char* bottom = rows_[ring_rows_ - 1];
    if (lines_remain())
        return read_padded(bottom);
    // Below the image the row above is repeated, margins included. A ring of one row has no row
    // above, and its row keeps the last line because rotating left it in place.
    if (ring_rows_ > 1)
        std::memcpy(bottom, rows_[ring_rows_ - 2], bytes);
    return true;
}

// Constant fill.

ZELK_RingBufferConstantFill*
ZELK_RingBufferConstantFill::create(ZELK_Manager* manager, ZELK_SrcBuffer* src,
                                    const ZELK_Header* header, const ZELK_KernelAttr* window,
                                    const ZELK_Vector<unsigned int>* constants)
{
    return create_initiated<ZELK_RingBufferConstantFill>(manager, src, header, window, constants);
}

// Appends the sample's bytes in the machine's own order, so the stored pixel can be copied
// straight into a row.
template <class S> bool ZELK_RingBufferConstantFill::append_sample(S sample)
{
    unsigned char bytes[sizeof(S)];
    std::memcpy(bytes, &sample, sizeof(S));
    for (unsigned char byte : bytes) {
        if (!fill_.push_back(byte))
            return false;
    }
    return true;
}

bool ZELK_RingBufferConstantFill::initiate(ZELK_SrcBuffer* src, const ZELK_Header* header,
                                           const ZELK_KernelAttr* window,
                                           const ZELK_Vector<unsigned int>* constants)
{
    // Runs first because it refuses a null or unsupported header, which the lines below read
    // without a further test.
    if (!ZELK_RingBuffer::initiate(src, header, window))
        return false;
    const std::uint16_t channels = header->channels;
    // Each channel needs its own constant; surplus ones are ignored.
    if (header->data_type() != ZELK_DataType::u_integer || constants == nullptr ||
        constants->size() < channels) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT, {FILL_METHOD, FILE_NAME, 633});
        return false;
    }
    for (std::uint16_t c = 0; c < channels; ++c) {
        const unsigned int v = (*constants)[c];
        bool appended = false;
        if (header->bits_per_sample == 8) {
            // A constant too large for the sample is refused, since narrowing would change it: 256
            // would become 0 in 8 bits.
            if (v > 0xFFu) {
                report(manager(), ZELK_Status::ERROR_ARGUMENT, {FILL_METHOD, FILE_NAME, 644});
                return false;
            }
            appended = append_sample(static_cast<unsigned char>(v));
        } else if (header->bits_per_sample == 16) {
            if (v > 0xFFFFu) {
                report(manager(), ZELK_Status::ERROR_ARGUMENT, {FILL_METHOD, FILE_NAME, 654});
                return false;
            }
            appended = append_sample(static_cast<unsigned short>(v));
        } else {
            appended = append_sample(v);
        }
        if (!appended)
            return false;
    }
    return true;
}

// The signed form works in the same way, with the limits of signed samples: 8 bits take -128 to
// 127, and 32 bits take every int.
bool ZELK_RingBufferConstantFill::initiate(ZELK_SrcBuffer* src, const ZELK_Header* header,
                                           const ZELK_KernelAttr* window,
                                           const ZELK_Vector<int>* constants)
{
    if (!ZELK_RingBuffer::initiate(src, header, window))
        return false;
    const std::uint16_t channels = header->channels;
    if (header->data_type() != ZELK_DataType::s_integer || constants == nullptr ||
        constants->size() < channels) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT, {FILL_METHOD, FILE_NAME, 695});
        return false;
    }
    for (std::uint16_t c = 0; c < channels; ++c) {
        const int v = (*constants)[c];
        bool appended = false;
        if (header->bits_per_sample == 8) {
            if (v < -128 || v > 127) {
                report(manager(), ZELK_Status::ERROR_ARGUMENT, {FILL_METHOD, FILE_NAME, 706});
                return false;
            }
            appended = append_sample(static_cast<signed char>(v));
        } else if (header->bits_per_sample == 16) {
            if (v < -32768 || v > 32767) {
                report(manager(), ZELK_Status::ERROR_ARGUMENT, {FILL_METHOD, FILE_NAME, 716});
                return false;
            }
            appended = append_sample(static_cast<short>(v));
        } else {
            appended = append_sample(v);
        }
        if (!appended)
            return false;
    }
    return true;
}

// The sample width must match the constant's type exactly, so float constants serve 32-bit samples
// and double ones 64-bit samples, and no range test is needed. The line argument tells the two
// callers apart in a report.
template <class S>
bool ZELK_RingBufferConstantFill::append_floating(const ZELK_Header& header,
                                                  const ZELK_Vector<S>* constants, int line)
{
    const std::uint16_t channels = header.channels;
    if (header.data_type() != ZELK_DataType::floating || header.bits_per_sample != 8 * sizeof(S) ||
        constants == nullptr || constants->size() < channels) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT, {FILL_METHOD, FILE_NAME, line});
        return false;
    }
    for (std::uint16_t c = 0; c < channels; ++c) {
        if (!append_sample((*constants)[c]))
            return false;
    }
    return true;
}

bool ZELK_RingBufferConstantFill::initiate(ZELK_SrcBuffer* src, const ZELK_Header* header,
                                           const ZELK_KernelAttr* window,
                                           const ZELK_Vector<float>* constants)
{
    // The order of the two operands matters: header is dereferenced only after the base has found
    // it not null.
    return ZELK_RingBuffer::initiate(src, header, window) &&
           append_floating(*header, constants, 757);
}

bool ZELK_RingBufferConstantFill::initiate(ZELK_SrcBuffer* src, const ZELK_Header* header,
                                           const ZELK_KernelAttr* window,
                                           const ZELK_Vector<double>* constants)
{
    return ZELK_RingBuffer::initiate(src, header, window) &&
           append_floating(*header, constants, 795);
}

void ZELK_RingBufferConstantFill::fill_row(unsigned char* row) const
{
    // fill_ holds one whole pixel, and a padded row is a whole number of pixels, so the division
    // leaves no rest.
    repeat_pixel(row, fill_.data(), pixel_bytes_, padded_row_bytes_ / pixel_bytes_);
}

bool ZELK_RingBufferConstantFill::next_line()
{
    if (first_call()) {
        for (std::uint32_t i = 0; i < ring_rows_; ++i)
            fill_row(rows_[i]);
        for (std::uint32_t i = anchor_y_; i < ring_rows_ && lines_remain(); ++i) {
            if (!read_line(rows_[i]))
                return false;
        }
        return true;
    }
    advance_rows();
    unsigned char* bottom = rows_[ring_rows_ - 1];
    // The reused row needs no new margins: they have held the constant since the first call, and
    // reading a line does not touch them.
    if (lines_remain())
        return read_line(bottom);
    // Below the image the reused row still carries an old line, so it is filled over its full
    // width.
    fill_row(bottom);
    return true;
}

}  // namespace zelk
