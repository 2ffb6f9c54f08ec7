// Ring buffers: the input window of neighbourhood operators (filters, noise reduction, expand
// and shrink). A ring keeps kernel-height rows, each one image line widened by margins so that
// the kernel fits on every pixel, the border pixels included, and advances one input line per
// next_line call:
//
//   row 0            [ left margin | image line y - anchor_y      | right margin ]
//   ...
//   row anchor_y     [ left margin | image line y                 | right margin ]
//   ...
//   row height - 1   [ left margin | image line y + h - 1 - ay    | right margin ]
//
// After the n-th call the anchor row holds image line n - 1. A row is pixel bytes x (kernel
// width + image width - 1) bytes; image pixel x lies at byte pixel bytes x (anchor_x + x), so
// the window of output pixel x starts at byte pixel bytes x x of every row. Rows above the first
// image line, below the last one, and the margins are filled by the derived class's rule:
// ZELK_RingBufferOutlineCopy repeats the nearest edge line or pixel, ZELK_RingBufferConstantFill
// uses one constant pixel. Advancing moves row pointers (the old top row becomes the bottom row
// and receives the next line), so each call copies at most one input line.
//
// Input: raw 8-, 16- or 32-bit integer (unsigned or signed) or 32- or 64-bit floating samples,
// any channel count. Sizes are worked out in 64 bits and refused when they leave 32 bits.
#pragma once

#include <cstdint>

#include "zelk_kernelattr.h"
#include "zelk_object.h"
#include "zelk_vector.h"

namespace zelk {

class ZELK_Header;
class ZELK_SrcBuffer;

class ZELK_RingBuffer : public ZELK_Object {
public:
    using ZELK_Object::ZELK_Object;

    // Frees the row pointers and the row memory.
    bool terminate() override;
    // Advances the window by one input line (the first call fills it); false when a read fails.
    virtual bool next_line() = 0;
    // Keeps src (the ring reads it, its owner destroys it), the image geometry and the window;
    // allocates the rows and sets the source to read one image line per block.
    virtual bool initiate(ZELK_SrcBuffer* src, const ZELK_Header* header,
                          const ZELK_KernelAttr* window);

    // The kernel-height rows in window order (row 0 is the top of the window).
    unsigned char* const* rows() const { return rows_; }
    std::uint32_t row_bytes() const { return padded_row_bytes_; }
    std::uint32_t pixel_bytes() const { return pixel_bytes_; }
    // The byte of a row where image pixel 0 lies.
    std::uint32_t left_margin_bytes() const { return left_margin_bytes_; }
    std::uint32_t lines_read() const { return lines_read_; }

protected:
    // Reads the next image line into row at the left margin; false when none comes.
    bool read_line(unsigned char* row);
    bool lines_remain() const { return lines_read_ < image_height_; }
    // Row pointers move up by one: the old top row becomes the bottom row.
    void advance_rows();
    // The first call of next_line answers true once.
    bool first_call();

    unsigned char** rows_ = nullptr;
    std::uint32_t lines_read_ = 0;
    ZELK_SrcBuffer* src_ = nullptr;
    unsigned char* memory_ = nullptr;
    std::uint32_t image_width_ = 0;
    std::uint32_t image_height_ = 0;
    // bits x channels / 8 (kept in 32 bits: 64-bit samples of many channels pass 16 bits).
    std::uint32_t pixel_bytes_ = 0;
    ZELK_KernelAttr window_;
    std::uint32_t left_margin_bytes_ = 0;
    // The offset of the last image pixel in a row.
    std::uint32_t last_pixel_offset_ = 0;
    std::uint32_t padded_row_bytes_ = 0;
    std::uint32_t ring_rows_ = 0;
    std::uint32_t anchor_y_ = 0;

private:
    bool started_ = false;
};

// Rows and pixels outside the image repeat the nearest image line and pixel.
class ZELK_RingBufferOutlineCopy : public ZELK_RingBuffer {
public:
    using ZELK_RingBuffer::ZELK_RingBuffer;

    bool next_line() override;

    // Created and initiated in manager memory; null on failure.
    static ZELK_RingBufferOutlineCopy* create(ZELK_Manager* manager, ZELK_SrcBuffer* src,
                                              const ZELK_Header* header,
                                              const ZELK_KernelAttr* window);

private:
    // Reads the next line into row and fills its margins with copies of the edge pixels.
    bool read_padded(unsigned char* row);
    void fill_margins(unsigned char* row) const;
};

// Rows and pixels outside the image hold one constant pixel: one constant per channel,
// converted to the sample type (given as the type that matches the samples: unsigned int for
// u_integer, int for s_integer, float for 32-bit and double for 64-bit floating samples).
class ZELK_RingBufferConstantFill : public ZELK_RingBuffer {
public:
    explicit ZELK_RingBufferConstantFill(ZELK_Manager* manager)
        : ZELK_RingBuffer(manager), fill_(manager)
    {
    }

    bool next_line() override;

    using ZELK_RingBuffer::initiate;
    // The base initiate, then the constants (at least channels of them; null counts as none)
    // become the fill pixel.
    virtual bool initiate(ZELK_SrcBuffer* src, const ZELK_Header* header,
                          const ZELK_KernelAttr* window, const ZELK_Vector<double>* constants);
    virtual bool initiate(ZELK_SrcBuffer* src, const ZELK_Header* header,
                          const ZELK_KernelAttr* window, const ZELK_Vector<float>* constants);
    virtual bool initiate(ZELK_SrcBuffer* src, const ZELK_Header* header,
                          const ZELK_KernelAttr* window, const ZELK_Vector<int>* constants);
    virtual bool initiate(ZELK_SrcBuffer* src, const ZELK_Header* header,
                          const ZELK_KernelAttr* window,
                          const ZELK_Vector<unsigned int>* constants);

    // Created and initiated (with unsigned constants) in manager memory; null on failure.
    static ZELK_RingBufferConstantFill* create(ZELK_Manager* manager, ZELK_SrcBuffer* src,
                                               const ZELK_Header* header,
                                               const ZELK_KernelAttr* window,
                                               const ZELK_Vector<unsigned int>* constants);

    // The fill pixel, pixel bytes long, the samples' bytes in memory order.
    const ZELK_Vector<unsigned char>& fill_pixel() const { return fill_; }

private:
    // Appends the bytes of one sample in memory order.
    template <class S> bool append_sample(S sample);
    // The float or double constants as the fill pixel, refused (at line) unless the samples
    // are of that type and there are enough constants.
    template <class S>
    bool append_floating(const ZELK_Header& header, const ZELK_Vector<S>* constants, int line);
    void fill_row(unsigned char* row) const;

    ZELK_Vector<unsigned char> fill_;
};

}  // namespace zelk
