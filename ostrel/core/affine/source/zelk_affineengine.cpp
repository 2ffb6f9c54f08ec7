#include "zelk_affineengine.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "zelk_bytecount.h"
#include "zelk_dstbuffer.h"
#include "zelk_header.h"
#include "zelk_manager.h"
#include "zelk_memory.h"
#include "zelk_numeric.h"
#include "zelk_report.h"
#include "zelk_srcbuffer.h"

namespace zelk {

namespace {

constexpr const char* METHOD = "ZELK_AffineEngine::initiate()";
constexpr const char* FILE_NAME = "zelk_affineengine";

// matrix x (x, y, 1), each coordinate summed in column order.
void transform(const ZELK_Matrix<double>& m, double x, double y, double& ox, double& oy)
{
    double sum = 0.0;
    sum += m.at(0, 0) * x;
    sum += m.at(0, 1) * y;
    sum += m.at(0, 2) * 1.0;
    ox = sum;
    sum = 0.0;
    sum += m.at(1, 0) * x;
    sum += m.at(1, 1) * y;
    sum += m.at(1, 2) * 1.0;
    oy = sum;
}

// An output size from the fit: truncate(|extent| + 1), false when it is no 32-bit count.
bool fitted_size(double low, double high, std::uint32_t& out)
{
    const double size = std::fabs(high - low) + 1.0;
    if (!(size < 4294967296.0))
        return false;
    out = static_cast<std::uint32_t>(size);
    return true;
}

}  // namespace

bool ZELK_AffineEngine::initiate(const ZELK_Header* header, ZELK_SrcBuffer* src,
                                 ZELK_DstBuffer* dst, const ZELK_AffineData<unsigned int>* data,
                                 std::uint32_t left, std::uint32_t right, std::uint32_t top,
                                 std::uint32_t bottom)
{
    const bool margins =
        left != 0 || right != 0 || top != 0 || bottom != 0 || (data != nullptr && data->block);
    return initiate_data(header, src, dst, data, margins, 74, 80);
}

bool ZELK_AffineEngine::initiate(const ZELK_Header* header, ZELK_SrcBuffer* src,
                                 ZELK_DstBuffer* dst, const ZELK_AffineData<int>* data,
                                 std::uint32_t left, std::uint32_t right, std::uint32_t top,
                                 std::uint32_t bottom)
{
    const bool margins =
        left != 0 || right != 0 || top != 0 || bottom != 0 || (data != nullptr && data->block);
    return initiate_data(header, src, dst, data, margins, 100, 106);
}

template <class T>
bool ZELK_AffineEngine::initiate_data(const ZELK_Header* header, ZELK_SrcBuffer* src,
                                      ZELK_DstBuffer* dst, const ZELK_AffineData<T>* data,
                                      bool margins, std::int32_t raw_line, std::int32_t type_line)
{
    if (!ZELK_ProcessEngine::initiate(header, src, dst))
        return false;
    const ZELK_DataType* type = header->data_type();
    std::uint32_t plane = 0;
    // The input is held as one block, so it must fit in 32 bits; margins are not built.
    if (!ZELK_EncodeType::is_raw(header->encode_type()) ||
        (type != ZELK_DataType::u_integer && type != ZELK_DataType::s_integer) ||
        !header->plane_bytes(plane) || margins || data == nullptr || !data->has_storage()) {
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED, {METHOD, FILE_NAME, raw_line});
        return false;
    }
    unsigned_ = type == ZELK_DataType::u_integer;
    if (unsigned_ != std::is_same_v<T, unsigned int>) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT, {METHOD, FILE_NAME, type_line});
        return false;
    }
    if (!check_fill(*header, data->fill))
        return false;
    in_width_ = header->width;
    in_height_ = header->height;
    header->line_bytes(in_line_bytes_);
    one_bit_ = header->bits_per_sample == 1;
    pixel_bytes_ = one_bit_ ? 1u : header->bits_per_sample / 8u * header->channels;
    ZELK_Matrix<double> matrix(manager());
    if (!matrix.copy(*data))
        return false;
    if (data->fit && !fit_output(matrix)) {
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED, {METHOD, FILE_NAME, raw_line});
        return false;
    }
    std::uint32_t out_plane = 0;
    if (!header->line_bytes(out_line_bytes_) ||
        !plane_bytes(header->bits_per_sample, header->channels, output_header().width,
                     output_header().height, out_plane)) {
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED, {METHOD, FILE_NAME, raw_line});
        return false;
    }
    out_line_bytes_ = output_line_bytes();
    xmax_ = static_cast<double>(in_width_ - 1);
    ymax_ = static_cast<double>(in_height_ - 1);
    wide_ = in_width_ > 32767 || in_height_ > 32767 || header->bits_per_sample >= 16;
    if (!make_fill_line(*header, data->fill))
        return false;
    if (!set_steps(matrix) ||
        !apply_cut(data->cut.x, data->cut.y, data->cut.width, data->cut.height) ||
        !make_band(plane))
        return false;
    return src->block_bytes(band() ? in_line_bytes_ : plane) && dst->block_bytes(out_line_bytes_);
}

template <class T>
bool ZELK_AffineEngine::check_fill(const ZELK_Header& header, const ZELK_Vector<T>& fill)
{
    if (fill.empty())
        return true;
    bool ok = fill.size() >= header.channels;
    for (const T v : fill) {
        const std::int64_t value = v;
        switch (header.bits_per_sample) {
        case 1:
            ok = ok && (value == 0 || value == 1);
            break;
        case 8:
            ok = ok && (unsigned_ ? value < 256 : value >= -128 && value <= 127);
            break;
        case 16:
            ok = ok && (unsigned_ ? value < 65536 : value >= -32768 && value <= 32767);
            break;
        default:
            break;  // refused by the sampling engine
        }
    }
    if (!ok)
        report(manager(), ZELK_Status::ERROR_ARGUMENT, {METHOD, FILE_NAME, 166});
    return ok;
}

template <class T>
bool ZELK_AffineEngine::make_fill_line(const ZELK_Header& header, const ZELK_Vector<T>& fill)
{
    const std::uint32_t pixels = std::max(output_header().width, in_width_);
    std::uint32_t bytes = 0;
    if (one_bit_) {
        bytes = static_cast<std::uint32_t>((std::uint64_t{pixels} + 7) / 8);
    } else if (!multiply_bytes(pixels, pixel_bytes_, bytes)) {
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED, {METHOD, FILE_NAME, 74});
        return false;
    }
    fill_line_ = new_array<unsigned char>(manager(), bytes);
    if (fill_line_ == nullptr)
        return false;
    if (fill.empty())
        return true;
    if (one_bit_) {
        std::memset(fill_line_, fill[0] != 0 ? 0xFF : 0x00, bytes);
        return true;
    }
    const std::uint32_t sample = header.bits_per_sample / 8;
    for (std::uint32_t i = 0; i < bytes / sample; ++i) {
        const auto v = static_cast<std::uint16_t>(fill[i % header.channels]);
        if (sample == 1)
            fill_line_[i] = static_cast<unsigned char>(v);
        else
            std::memcpy(fill_line_ + 2 * std::size_t{i}, &v, 2);
    }
    return true;
}

bool affine_fit_size(const ZELK_Matrix<double>& matrix, std::uint32_t width, std::uint32_t height,
                     std::uint32_t& out_width, std::uint32_t& out_height, double& min_x,
                     double& min_y)
{
    const double w = static_cast<double>(width - 1);
    const double h = static_cast<double>(height - 1);
    const double corners[4][2] = {{0, 0}, {w, 0}, {0, h}, {w, h}};
    double max_x = 0, max_y = 0;
    for (int i = 0; i < 4; ++i) {
        double x = 0;
        double y = 0;
        transform(matrix, corners[i][0], corners[i][1], x, y);
        if (i == 0 || x < min_x)
            min_x = x;
        if (i == 0 || x > max_x)
            max_x = x;
        if (i == 0 || y < min_y)
            min_y = y;
        if (i == 0 || y > max_y)
            max_y = y;
    }
    return fitted_size(min_x, max_x, out_width) && fitted_size(min_y, max_y, out_height) &&
           out_width != 0 && out_height != 0;
}

bool ZELK_AffineEngine::fit_output(ZELK_Matrix<double>& matrix)
{
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    double min_x = 0;
    double min_y = 0;
    if (!affine_fit_size(matrix, in_width_, in_height_, width, height, min_x, min_y))
        return false;
    output_header().width = width;
    output_header().height = height;
    ZELK_Matrix<double> shift(manager());
    if (!shift.resize(3, 3))
        return false;
    shift.zero();
    shift.at(0, 0) = 1.0;
    shift.at(1, 1) = 1.0;
    shift.at(2, 2) = 1.0;
    shift.at(0, 2) = -min_x;
    shift.at(1, 2) = -min_y;
    return matrix.multiply(shift, matrix);
}

// Keeps only the window (x, y, width, height) of the output, which must lie inside it.
bool ZELK_AffineEngine::apply_cut(std::uint32_t x, std::uint32_t y, std::uint32_t width,
                                  std::uint32_t height)
{
    full_width_ = output_header().width;
    if (width == 0)
        return true;
    if (std::uint64_t{x} + width > full_width_ ||
        std::uint64_t{y} + height > output_header().height || height == 0) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT, {METHOD, FILE_NAME, 309});
        return false;
    }
    cut_x_ = x;
    cut_y_ = y;
    output_header().width = width;
    output_header().height = height;
    out_line_bytes_ = output_line_bytes();
    return true;
}

bool ZELK_AffineEngine::set_steps(const ZELK_Matrix<double>& matrix)
{
    ZELK_Matrix<double> inverse(manager());
    if (!inverse.resize(3, 3) || !inverse.inverse(matrix)) {
        // A memory failure has reported already; otherwise the matrix is singular.
        if (manager()->status().code() == ZELK_Status::SUCCESS)
            report(manager(), ZELK_Status::ERROR_ARGUMENT, {METHOD, FILE_NAME, 309});
        return false;
    }
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    transform(inverse, 0.0, 0.0, x0, y0);
    transform(inverse, 1.0, 0.0, x1, y1);
    transform(inverse, 0.0, 1.0, x2, y2);
    transform(inverse, static_cast<double>(output_header().width - 1), 0.0, ex_, ey_);
    // A matrix of infinite or huge entries can invert into steps that are no numbers.
    for (const double v : {x0, y0, x1, y1, x2, y2, ex_, ey_}) {
        if (!std::isfinite(v)) {
            report(manager(), ZELK_Status::ERROR_ARGUMENT, {METHOD, FILE_NAME, 309});
            return false;
        }
    }
    sx_ = x0;
    sy_ = y0;
    dx_col_ = x1 - x0;
    dy_col_ = y1 - y0;
    dx_row_ = x2 - x0;
    dy_row_ = y2 - y0;
    const bool flat_col =
        std::fabs(dx_col_) <= DOUBLE_TOLERANCE && std::fabs(dy_col_) <= DOUBLE_TOLERANCE;
    const bool flat_row =
        std::fabs(dx_row_) <= DOUBLE_TOLERANCE && std::fabs(dy_row_) <= DOUBLE_TOLERANCE;
    // Every output pixel of a line (or every line) would show the same source pixel.
    return !(flat_col || flat_row);
}

// The band, when the output lines walk down the input, reach at most a 16-bit count of pixels
// (so that the 16.16 steps stray less than a line from the exact positions) and the band's ring
// is smaller than the image; otherwise the image is held whole. False when the ring cannot be
// allocated.
bool ZELK_AffineEngine::make_band(std::uint32_t plane)
{
    if (!(dy_row_ >= 0.0) || full_width_ > 65536)
        return true;
    // The lines of one output line's extent, its margins and one in hand-over.
    const double extent = std::fabs(ey_ - sy_) + 8.0;
    if (!(extent < static_cast<double>(in_height_)))
        return true;
    std::uint64_t rows = 1;
    while (static_cast<double>(rows) < extent)
        rows <<= 1;
    if (rows >= in_height_ || rows * sizeof(const unsigned char*) >= plane)
        return true;
    ring_ = new_array<const unsigned char*>(manager(), static_cast<std::uint32_t>(rows));
    ring_mask_ = static_cast<std::uint32_t>(rows - 1);
    return ring_ != nullptr;
}

namespace {

// The input line of a position, kept inside [0, last]; NaN gives 0.
std::uint32_t line_of(double y, std::uint32_t last)
{
    if (!(y >= 0.0))
        return 0;
    return y >= static_cast<double>(last) ? last : static_cast<std::uint32_t>(y);
}

}  // namespace

// Holds the input lines the current output line can sample: from 2 below its lowest position
// to 3 above its highest (a sample rounds to the line above, the 16.16 steps stray by less than
// half a line). Lines below that are given back; lines the walk skips are read and given back.
bool ZELK_AffineEngine::advance_band()
{
    const std::uint32_t last = in_height_ - 1;
    const std::uint32_t low = line_of(std::min(sy_, ey_) - 2.0, last);
    const std::uint32_t high = line_of(std::max(sy_, ey_) + 3.0, last);
    ZELK_SrcBuffer* src = input_buffer();
    for (;;) {
        while (released_ < fetched_ && released_ < low) {
            if (!src->release())
                return false;
            ++released_;
        }
        if (fetched_ > high)
            return true;
        const unsigned char* line = src->get(nullptr);
        if (line == nullptr)
            return false;
        ring_[fetched_ & ring_mask_] = line;
        ++fetched_;
    }
}

bool ZELK_AffineEngine::terminate()
{
    delete_array(manager(), fill_line_);
    fill_line_ = nullptr;
    delete_array(manager(), ring_);
    ring_ = nullptr;
    return ZELK_ProcessEngine::terminate();
}

void ZELK_AffineEngine::fill(unsigned char* out, std::uint32_t at, std::uint32_t count) const
{
    if (count == 0)
        return;
    if (!one_bit_) {
        std::memcpy(out + std::size_t{at} * pixel_bytes_, fill_line_,
                    std::size_t{count} * pixel_bytes_);
        return;
    }
    const bool set = (fill_line_[0] & 0x80u) != 0;
    for (std::uint32_t i = at; i < at + count; ++i) {
        const auto bit = static_cast<unsigned char>(0x80u >> (i & 7));
        out[i >> 3] = static_cast<unsigned char>(set ? out[i >> 3] | bit : out[i >> 3] & ~bit);
    }
}

namespace {

// Steps before a position moving by step from p reaches the range [low, high] on that axis;
// 0 when it is inside or never enters.
double entry_steps(double p, double step, double low, double high)
{
    if (p < low && step > 0)
        return (low - p) / step;
    if (p > high && step < 0)
        return (high - p) / step;
    return 0.0;
}

// Pixels of a line of n before its end position e, moving by step, has left [low, high]; n
// when it ends inside on that axis.
double exit_count(double e, double step, double low, double high, std::uint32_t n)
{
    if (e > high && step > 0)
        return n - (e - high) / step;
    if (e < low && step < 0)
        return n - (e - low) / step;
    return n;
}

// v as a pixel count within [0, most]; NaN counts 0.
std::uint32_t count_of(double v, std::uint32_t most)
{
    if (!(v > 0.0))
        return 0;
    return v >= static_cast<double>(most) ? most : static_cast<std::uint32_t>(v);
}

}  // namespace

void ZELK_AffineEngine::line_segment(std::uint32_t& first, std::uint32_t& last) const
{
    const std::uint32_t n = full_width_;
    const auto inside = [&](double x, double y) {
        return xmin_ <= x && x <= xmax_ && ymin_ <= y && y <= ymax_;
    };
    const bool s_in = inside(sx_, sy_);
    const bool e_in = inside(ex_, ey_);
    std::uint32_t j = 0;
    std::uint32_t k = n;
    if (!s_in) {
        const double steps = std::max({entry_steps(sx_, dx_col_, xmin_, xmax_),
                                       entry_steps(sy_, dy_col_, ymin_, ymax_), 0.0});
        j = count_of(std::ceil(steps), n - 1);
    }
    if (!e_in) {
        const double count = std::min(exit_count(ex_, dx_col_, xmin_, xmax_, n),
                                      exit_count(ey_, dy_col_, ymin_, ymax_, n));
        k = static_cast<std::uint32_t>(std::clamp(std::floor(count), 0.0, static_cast<double>(n)));
    }
    const bool same_side = (sx_ < xmin_ && ex_ < xmin_) || (sx_ > xmax_ && ex_ > xmax_) ||
                           (sy_ < ymin_ && ey_ < ymin_) || (sy_ > ymax_ && ey_ > ymax_);
    first = 0;
    last = n;
    if (s_in && e_in) {
    } else if (s_in) {
        last = k;
    } else if (e_in) {
        first = j;
    } else if (same_side) {
        last = 0;
    } else {
        first = j;
        last = std::max(k, j);
    }
}

void ZELK_AffineEngine::write_line(unsigned char* out)
{
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    line_segment(first, last);
    // The window [c0, c1) of the line's pixels, written from pixel 0 of out.
    const std::uint32_t c0 = cut_x_;
    const std::uint32_t c1 = c0 + output_header().width;
    const auto part = [&](std::uint32_t from, std::uint32_t to, bool sampled) {
        const std::uint32_t a = std::max(from, c0);
        const std::uint32_t b = std::min(to, c1);
        if (a >= b)
            return;
        if (sampled)
            sample(out, a - c0, sx_ + first * dx_col_, sy_ + first * dy_col_, a - first, b - a);
        else
            fill(out, a - c0, b - a);
    };
    part(0, first, false);
    if (last > first)
        part(first, last, true);
    part(std::max(first, last), full_width_, false);
}

bool ZELK_AffineEngine::execute()
{
    if (!band() && image_ == nullptr) {
        image_ = input_buffer()->get(nullptr);
        if (image_ == nullptr)
            return false;
    }
    while (lines_ < cut_y_)
        next_line();
    if (lines_ - cut_y_ >= output_header().height || (band() && !advance_band()))
        return false;
    unsigned char* out = dst_buffer()->get();
    if (out == nullptr)
        return false;
    if (one_bit_)
        std::memset(out, 0, out_line_bytes_);  // the bits after the last pixel stay 0
    write_line(out);
    const bool released = dst_buffer()->release(out_line_bytes_);
    next_line();
    return released;
}

void ZELK_AffineEngine::next_line()
{
    sx_ += dx_row_;
    sy_ += dy_row_;
    ex_ += dx_row_;
    ey_ += dy_row_;
    ++lines_;
}

}  // namespace zelk
