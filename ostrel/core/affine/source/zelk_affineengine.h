// ZELK_AffineEngine: the inverse-mapping walk of an affine transform of a raw u_integer or
// s_integer image; the derived engine samples (zelk_affinennengine.h).
//
// Initiate: fill values (none, or one per channel within the sample range), the output size
// (the input's, or with fit the bounding box of the four transformed corners, the matrix then
// moved to the origin), the inverse matrix, from which the source positions of the first and
// last pixel of output line 0 and the source steps per output column and line follow. The
// input is held whole, one output line is written per step. A position (x, y) is inside when
// 0 <= x <= W - 1 and 0 <= y <= H - 1; each line is cut into at most three segments: fill
// before the line enters the input, samples inside, fill after it leaves. The source position
// advances by the column step per output pixel, fill pixels included, and the line ends by the
// line step. Sampling is in 16.16 fixed point unless the image is wider or higher than 32767
// pixels or has 16 or more bits per sample, then in double.
//
// Memory: when the output lines walk down the input (line step y >= 0), as every turn of less
// than 90 degrees does, only a band of input lines is held: the lines between the lowest and
// the highest position of the current output line, widened by a margin that covers the 16.16
// rounding, each one a window on the source that is given back once the walk has passed it.
// Otherwise (and where the band would not be smaller) the input is held whole as one block.
//
// With a cut only a window of the output is written: each line is walked in full as above and
// the pixels outside the window are not written; the lines above it are only stepped over.
//
// Margins around the input (a window of edge pixels or fill) are not used: the nearest-neighbour
// engine passes none and no block flag, and the base refuses anything else.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zelk_affinedata.h"
#include "zelk_processengine.h"

namespace zelk {

class ZELK_AffineEngine : public ZELK_ProcessEngine {
public:
    using ZELK_ProcessEngine::ZELK_ProcessEngine;

    bool terminate() override;
    bool execute() override;
    using ZELK_ProcessEngine::initiate;
    virtual bool initiate(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst,
                          const ZELK_AffineData<int>* data, std::uint32_t left, std::uint32_t right,
                          std::uint32_t top, std::uint32_t bottom);
    virtual bool initiate(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst,
                          const ZELK_AffineData<unsigned int>* data, std::uint32_t left,
                          std::uint32_t right, std::uint32_t top, std::uint32_t bottom);

protected:
    // Writes count output pixels from output pixel index `at` (1 bit: the bit index) of out,
    // sampling from the source position (x, y) advanced skip times by the column step on.
    virtual void sample(unsigned char* out, std::uint32_t at, double x, double y,
                        std::uint32_t skip, std::uint32_t count) = 0;

    // Row y of the input held whole as one block.
    struct BlockRows {
        const unsigned char* image;
        std::size_t line;
        const unsigned char* operator()(std::uint32_t y) const { return image + y * line; }
    };
    // Row y of the band of line windows.
    struct BandRows {
        const unsigned char* const* ring;
        std::uint32_t mask;
        const unsigned char* operator()(std::uint32_t y) const { return ring[y & mask]; }
    };

    bool band() const { return ring_ != nullptr; }
    BlockRows block_rows() const { return {image_, in_line_bytes_}; }
    BandRows band_rows() const { return {ring_, ring_mask_}; }
    std::uint32_t in_width() const { return in_width_; }
    std::uint32_t in_height() const { return in_height_; }
    std::uint32_t in_line_bytes() const { return in_line_bytes_; }
    std::uint32_t pixel_bytes() const { return pixel_bytes_; }
    bool one_bit() const { return one_bit_; }
    bool wide() const { return wide_; }
    double dx_col() const { return dx_col_; }
    double dy_col() const { return dy_col_; }

private:
    template <class T>
    bool initiate_data(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst,
                       const ZELK_AffineData<T>* data, bool margins, std::int32_t raw_line,
                       std::int32_t type_line);
    template <class T> bool check_fill(const ZELK_Header& header, const ZELK_Vector<T>& fill);
    template <class T> bool make_fill_line(const ZELK_Header& header, const ZELK_Vector<T>& fill);
    bool fit_output(ZELK_Matrix<double>& matrix);
    bool set_steps(const ZELK_Matrix<double>& matrix);
    bool apply_cut(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height);
    bool make_band(std::uint32_t plane);
    bool advance_band();
    void fill(unsigned char* out, std::uint32_t at, std::uint32_t count) const;
    // The line's sampled pixels [first, last) of full_width_; fill before and after.
    void line_segment(std::uint32_t& first, std::uint32_t& last) const;
    void write_line(unsigned char* out);
    void next_line();

    std::uint32_t in_width_ = 0;
    std::uint32_t in_height_ = 0;
    std::uint32_t in_line_bytes_ = 0;
    std::uint32_t pixel_bytes_ = 0;
    std::uint32_t out_line_bytes_ = 0;
    bool one_bit_ = false;
    bool unsigned_ = false;
    bool wide_ = false;
    double xmin_ = 0, ymin_ = 0, xmax_ = 0, ymax_ = 0;
    unsigned char* fill_line_ = nullptr;
    const unsigned char* image_ = nullptr;
    // The band: row y at ring_[y & ring_mask_] for released_ <= y < fetched_.
    const unsigned char** ring_ = nullptr;
    std::uint32_t ring_mask_ = 0;
    std::uint32_t fetched_ = 0;
    std::uint32_t released_ = 0;
    double sx_ = 0, sy_ = 0, ex_ = 0, ey_ = 0;
    double dx_col_ = 0, dy_col_ = 0, dx_row_ = 0, dy_row_ = 0;
    std::uint32_t lines_ = 0;
    // The output window: full lines of full_width_ pixels from which the pixels from cut_x_
    // and the lines from cut_y_ are written.
    std::uint32_t full_width_ = 0;
    std::uint32_t cut_x_ = 0;
    std::uint32_t cut_y_ = 0;
};

// The output size of the fit: the bounding box of the four transformed corners of a width x
// height input, and its top-left corner; false when a side is no 32-bit count or 0.
bool affine_fit_size(const ZELK_Matrix<double>& matrix, std::uint32_t width, std::uint32_t height,
                     std::uint32_t& out_width, std::uint32_t& out_height, double& min_x,
                     double& min_y);

}  // namespace zelk
