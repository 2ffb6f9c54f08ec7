/*
 * Measures the lean of an object in a mask by tracing its distance from the four sides, fitting a
 * line to each trace and turning the slopes that agree into a box with two corner offsets.
 * initiate allocates one profile array for the four sides, analyze does the whole measurement and
 * terminate frees the array. The trace state set in analyze steers the later steps: which part of
 * a side is traced, how its length is computed and where the box is placed.
 */
#include "zelk_calculatedeskewinfoengine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "zelk_deskewslopes.h"
#include "zelk_header.h"
#include "zelk_memory.h"
#include "zelk_numeric.h"
#include "zelk_openingchecks.h"
#include "zelk_report.h"
#include "zelk_version.h"

namespace zelk {

namespace {

constexpr std::uint32_t DESKEW_INTERFACE_VERSION = 0x01040000u;
constexpr unsigned char OBJECT = 255;
constexpr unsigned char BACKGROUND = 0;
constexpr std::int32_t NONE = -1;

// The limit on width plus height keeps the profile array, twice that sum, at 0x7FFFFFFE entries or
// fewer, so an index into it fits a signed 32-bit value.
bool accepted(const ZELK_Header& header)
{
    return ZELK_EncodeType::is_raw(header.encode_type()) &&
           header.data_type() == ZELK_DataType::u_integer && header.channels == 1 &&
           header.bits_per_sample == 8 && ZELK_ColorType::is_gray_reverse(header.color_type()) &&
           header.palette.is_empty() &&
           // Profile values and indices are signed 32-bit.
           std::uint64_t{header.width} + header.height <= 0x3FFFFFFFu;
}

}  // namespace

bool ZELK_CalculateDeskewInfoEngine::initiate(const ZELK_Header* header, ZELK_SrcBuffer* src,
                                              const std::int32_t* region, ZELK_DeskewInfo* result,
                                              Rank* rank,
                                              const ZELK_CalculateDeskewInfoOption* option)
{
    const char* method = "ZELK_CalculateDeskewInfoEngine::initiate()";
    const char* file = "zelk_calculatedeskewinfoengine";
    if (!check_version(manager(), {method, file, 225}, DESKEW_INTERFACE_VERSION))
        return false;
    if (!ZELK_AnalyzePlaneEngine::initiate(header, src))
        return false;
    if (!accepted(*header)) {
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED, {method, file, 234});
        return false;
    }
    // Only the pointers to result and rank are kept, so both must outlive the analysis; the region
    // and the option are copied.
    result_ = result;
    rank_ = rank;
    option_ = *option;
    std::copy(region, region + 4, region_);
    width_ = header->width;
    height_ = header->height;
    // The four profiles lie one after another, top, right, bottom, left. A 100 x 60 mask gives
    // offsets 0, 100, 160 and 260 in an array of 320 values.
    offset_[0] = 0;
    offset_[1] = width_;
    offset_[2] = width_ + height_;
    offset_[3] = 2 * width_ + height_;
    profile_ = new_array<std::int32_t>(manager(), 2 * (width_ + height_));
    return profile_ != nullptr;
}

bool ZELK_CalculateDeskewInfoEngine::terminate()
{
    delete_array(manager(), profile_);
    profile_ = nullptr;
    return ZELK_AnalyzePlaneEngine::terminate();
}

// Reads the mask as seen from one side: a is the image column or row along that side, d the
// distance inward from it. a is not the walk index; image_index converts that, reversing it for
// the bottom and left sides. Neither value is range-checked here.
unsigned char ZELK_CalculateDeskewInfoEngine::pixel(int side, std::uint32_t a,
                                                    std::uint32_t d) const
{
    const std::size_t w = width_;
    switch (side) {
    case 0:
        return plane_[d * w + a];
    case 1:
        return plane_[a * w + (w - 1 - d)];
    case 2:
        return plane_[(height_ - 1 - d) * w + a];
    default:
        return plane_[a * w + d];
    }
}

std::int32_t ZELK_CalculateDeskewInfoEngine::plain_profile(int side, std::uint32_t a) const
{
    const std::uint32_t deep = depth(side);
    for (std::uint32_t d = 0; d < deep; ++d)
        if (pixel(side, a, d) == OBJECT)
            return static_cast<std::int32_t>(d);
    return NONE;
}

bool ZELK_CalculateDeskewInfoEngine::beyond_middle(int side, std::uint32_t d) const
{
    switch (side) {
    case 0:
        return d >= height_ / 2;
    case 1:
        return width_ - 1 - d <= width_ / 2;
    case 2:
        return height_ - 1 - d <= height_ / 2;
    default:
        return d >= width_ / 2;
    }
}

// The walk is at most L pixels deep, L growing from the corner where the side's trace begins;
// a hit deep inside the mask that is not followed by a further edge is taken for the far side.
std::int32_t ZELK_CalculateDeskewInfoEngine::bounded_profile(int side, std::uint32_t a) const
{
    const std::uint32_t len = length(side);
    const std::uint32_t deep = depth(side);
    // In walk order the allowed depth rises along the side for from_start and undecided and falls
    // for to_start. On the bottom and left sides the image index runs against the walk, hence the
    // comparison with side < 2.
    const bool from_end = (side < 2) == (state_ == Trace::to_start);
    const double extent = from_end ? static_cast<double>(len - a) : static_cast<double>(a);
    // The limit follows the mask's diagonal. With a top side 200 long and 100 deep, column 50 is
    // searched 25 pixels deep in from_start and 75 in to_start.
    const double limit = static_cast<double>(deep) / static_cast<double>(len) * extent;
    const std::uint32_t reach = std::min<std::uint32_t>(static_cast<std::uint32_t>(limit), deep);
    std::uint32_t hit = 0;
    while (hit < reach && pixel(side, a, hit) != OBJECT)
        ++hit;
    if (hit >= reach)
        return NONE;
    const std::int64_t m = option_.margin;
    if (std::int64_t{len} - m <= std::int64_t{a} && std::int64_t{a} <= m)
        return static_cast<std::int32_t>(hit);
    for (std::uint32_t q = hit + 1; q + 1 < deep; ++q)
        if (pixel(side, a, q) == BACKGROUND && pixel(side, a, q + 1) == OBJECT)
            return static_cast<std::int32_t>(hit);
    return beyond_middle(side, hit) ? NONE : static_cast<std::int32_t>(hit);
}

// Exclusive limit for a distance that still counts as lying on the region's edge. With the 75-dpi
// defaults a side of 410 pixels gives 14 + 10 = 24, so distances 0 to 23 are inside.
std::uint32_t ZELK_CalculateDeskewInfoEngine::band(int side) const
{
    return static_cast<std::uint32_t>(length(side) * option_.ratio) + 2 * option_.margin;
}

// Fills the profile array with the plain profiles and counts the sides whose profile lies in
// the edge band often enough.
int ZELK_CalculateDeskewInfoEngine::count_flush_sides()
{
    int flush = 0;
    const std::int64_t m2 = 2 * std::int64_t{option_.margin};
    for (int side = 0; side < 4; ++side) {
        const std::uint32_t len = length(side);
        const std::int64_t limit = band(side);
        // The difference is signed because a side can be shorter than both margins: with margin 5,
        // 410 pixels need more than 360 hits, while 8 pixels give -1 and count as flush even with
        // no hit.
        const std::int64_t need =
            truncate_to_int64(static_cast<double>(std::int64_t{len} - m2) * option_.flush_fraction);
        std::int64_t count = 0;
        std::int32_t* profile = profile_ + offset_[side];
        for (std::uint32_t k = 0; k < len; ++k) {
            profile[k] = plain_profile(side, image_index(side, k));
            count += profile[k] >= 0 && profile[k] < limit ? 1 : 0;
        }
        flush += count > need ? 1 : 0;
    }
    return flush;
}

// Finds where the object touches the outermost pixel line of each side. The sides must be scanned
// from 0 to 3, because the trace direction fixed on one side governs those after it. False means
// the line buffer could not be allocated.
bool ZELK_CalculateDeskewInfoEngine::pre_pass()
{
    for (int side = 0; side < 4; ++side) {
        const std::uint32_t len = length(side);
        unsigned char* line = new_array<unsigned char>(manager(), len);
        if (line == nullptr)
            return false;
        for (std::uint32_t k = 0; k < len; ++k)
            line[k] = pixel(side, image_index(side, k), 0);
        scan_outer_line(side, line);
        delete_array(manager(), line);
    }
    return true;
}

// One side's outer line in walk order; the state carries over from the side before.
void ZELK_CalculateDeskewInfoEngine::scan_outer_line(int side, const unsigned char* line)
{
    const std::uint32_t len = length(side);
    std::uint32_t& start = start_[side];
    for (std::uint32_t k = 1; k < len; ++k) {
        const bool rising = line[k - 1] == BACKGROUND && line[k] == OBJECT;
        const bool falling = line[k - 1] == OBJECT && line[k] == BACKGROUND;
        switch (state_) {
        case Trace::undecided:
            // The first touch decides the direction. On a top side of 100 pixels, object pixels 70
            // to 80 rise at 70, past 50, and give to_start with start 70. Pixels 20 to 30 give
            // from_start, where start is first 20 and then moves to 30, the last object pixel.
            if (rising && k > len / 2) {
                start = k;
                state_ = Trace::to_start;
                return;
            }
            if (rising || falling) {
                state_ = Trace::from_start;
                start = rising ? k : k - 1;
            }
            break;
        case Trace::from_start:
            if (falling)
                start = k - 1;
            // If start is still 0 at the last pixel, as on a later side without a falling edge, it
            // becomes the last index, which leaves a single position and so no pair to fit.
            if (k == len - 1 && start == 0)
                start = len - 1;
            break;
        default:
            if (rising) {
                start = k;
                return;
            }
            break;
        }
    }
}

// In the filled state count_flush_sides has already written the profiles and only distances
// outside the band are dropped. Otherwise they are overwritten with bounded distances in the
// traced part and NONE elsewhere; an undecided trace has start 0 throughout and covers whole
// sides.
void ZELK_CalculateDeskewInfoEngine::fill_profiles()
{
    for (int side = 0; side < 4; ++side) {
        const std::uint32_t len = length(side);
        std::int32_t* profile = profile_ + offset_[side];
        if (state_ == Trace::filled) {
            const std::int64_t limit = band(side);
            for (std::uint32_t k = 0; k < len; ++k)
                if (profile[k] >= limit)
                    profile[k] = NONE;
            continue;
        }
        const std::uint32_t lo = state_ == Trace::to_start ? 0 : start_[side];
        const std::uint32_t hi = state_ == Trace::to_start ? start_[side] : len;
        for (std::uint32_t k = 0; k < len; ++k)
            profile[k] = k >= lo && k < hi ? bounded_profile(side, image_index(side, k)) : NONE;
    }
}

// Least-squares line of distance over walk index. Since the walk is clockwise and distances run
// inward, a turned rectangle gives its four sides the same slope with the same sign, positive when
// the top edge falls to the right. That is why slopes can be compared and averaged across sides.
ZELK_CalculateDeskewInfoEngine::Fit ZELK_CalculateDeskewInfoEngine::fit_side(int side) const
{
    const std::uint32_t len = length(side);
    const std::uint32_t lo =
        state_ == Trace::to_start || state_ == Trace::filled ? 0 : start_[side];
    const std::uint32_t hi = state_ == Trace::to_start ? start_[side] : len;
    const std::int32_t* profile = profile_ + offset_[side];
    double n = 0.0, sum_k = 0.0, sum_p = 0.0, sum_kp = 0.0, sum_kk = 0.0;
    for (std::uint32_t k = lo; k + 1 < hi; ++k) {
        const std::int32_t p = profile[k];
        const std::int32_t next = profile[k + 1];
        if (p == NONE || next == NONE ||
            std::llabs(std::int64_t{p} - next) >= std::int64_t{option_.jump_limit})
            continue;
        const double x = static_cast<double>(k);
        const double y = static_cast<double>(static_cast<std::uint32_t>(p));
        n += 1.0;
        sum_k += x;
        sum_p += y;
        sum_kp += x * y;
        sum_kk += x * x;
    }
    // det is 0 for one sample and 1 for two neighbouring ones, so a value below 1 means that no
    // line is defined, and the side is marked singular before the division.
    const double det = n * sum_kk - sum_k * sum_k;
    Fit fit;
    if (n == 0.0 || std::fabs(det) < 1.0) {
        fit.flag = DESKEW_SIDE_SINGULAR;
        return fit;
    }
    fit.flag = DESKEW_SIDE_FITTED;
    fit.slope = (n * sum_kp - sum_k * sum_p) / det;
    if (state_ == Trace::filled)
        fit.mean = sum_p / n;
    return fit;
}

bool ZELK_CalculateDeskewInfoEngine::analyze(const unsigned char* plane)
{
    plane_ = plane;
    state_ = count_flush_sides() >= 3 ? Trace::filled : Trace::undecided;
    std::fill(start_, start_ + 4, 0u);
    if (state_ != Trace::filled && !pre_pass())
        return false;
    fill_profiles();
    Fit fit[4];
    double slope[4];
    int flag[4];
    for (int side = 0; side < 4; ++side) {
        fit[side] = fit_side(side);
        slope[side] = fit[side].slope;
        flag[side] = fit[side].flag;
    }
    // This call changes the flags too: afterwards DESKEW_SIDE_FITTED marks a side that was left
    // out, while agreeing sides carry DESKEW_SIDE_COUNTS. They are copied back because
    // build_result reads them from fit.
    const int agreement = compare_deskew_slopes(slope, flag, option_.ratio);
    for (int side = 0; side < 4; ++side)
        fit[side].flag = flag[side];
    bool analysed = true;
    if (state_ == Trace::filled && agreement <= DESKEW_THREE_SIDES_AGREE) {
        // A filled region whose sides still lean is traced from its corners instead.
        double sum = 0.0;
        int count = 0;
        for (int side = 0; side < 4; ++side)
            if (flag[side] != DESKEW_SIDE_FITTED) {
                sum += slope[side];
                ++count;
            }
        if (count > 0 && std::fabs(sum / count) >= option_.ratio) {
            // Only state_ and start_ are renewed, and start_ is still all zero because the first
            // pre-pass was skipped. The slopes and the agreement from the flush profiles stay in
            // use; the new state changes how lengths, corners and position are computed.
            state_ = Trace::undecided;
            analysed = pre_pass();
        }
    }
    // Result and rank are written even if the second pre-pass failed; that failure shows only in
    // the return value.
    build_result(agreement, fit);
    *rank_ = agreement <= DESKEW_THREE_SIDES_AGREE ? Rank::reliable : Rank::unreliable;
    return analysed;
}

namespace {

using Box = ZELK_CalculateDeskewInfoEngine::Box;

void store(const Box& box, ZELK_DeskewInfo* result)
{
    result->x = static_cast<std::int32_t>(box.x);
    result->y = static_cast<std::int32_t>(box.y);
    result->width = static_cast<std::int32_t>(box.w);
    result->height = static_cast<std::int32_t>(box.h);
    result->top_offset = static_cast<std::int32_t>(box.top);
    result->left_offset = static_cast<std::int32_t>(box.left);
}

// One dimension from two opposite sides a and b: an excluded side gives way to the other and is
// marked as the shorter one; lengths that differ by the tolerance or more give the larger one and
// mark the shorter; else their mean.
double side_pair(const double D[4], const bool excluded[4], int a, int b, double tolerance,
                 bool shorter[4])
{
    if (excluded[a]) {
        shorter[a] = true;
        return D[b];
    }
    if (excluded[b]) {
        shorter[b] = true;
        return D[a];
    }
    // With tolerance 0.02, lengths 100 and 97 differ by 3, at least 2, so 100 is used and the
    // second side marked; 100 and 99 give 99.5 and no mark. Two lengths of 0 also meet the
    // condition and mark a.
    if (std::fabs(D[a] - D[b]) >= tolerance * std::max(D[a], D[b])) {
        shorter[D[a] <= D[b] ? a : b] = true;
        return std::max(D[a], D[b]);
    }
    return (D[a] + D[b]) / 2.0;
}

}  // namespace

void ZELK_CalculateDeskewInfoEngine::build_result(int agreement, const Fit fit[4])
{
    const std::int64_t x0 = region_[0], y0 = region_[1], w0 = region_[2], h0 = region_[3];
    bool excluded[4];
    for (int side = 0; side < 4; ++side)
        excluded[side] =
            agreement == DESKEW_THREE_SIDES_AGREE && fit[side].flag == DESKEW_SIDE_FITTED;
    // No consistent sides (or both of an opposite pair left out): the region without skew.
    if (agreement > DESKEW_THREE_SIDES_AGREE || (excluded[0] && excluded[2]) ||
        (excluded[1] && excluded[3])) {
        // Offsets 0 and h0 describe an upright box: the top corner at its left end, the left
        // corner at its bottom.
        store({x0, y0, w0, h0, 0, h0}, result_);
        return;
    }
    // The length of each side as traced (filled: the region less the opposite sides' distances).
    double side_length[4] = {};
    for (int side = 0; side < 4; ++side) {
        // Turns a count of positions along the axis into length along the leaning side: slope 0.75
        // gives a stretch of 1.25, so 80 positions become 100.
        const double stretch = std::sqrt(1.0 + fit[side].slope * fit[side].slope);
        if (state_ == Trace::filled)
            side_length[side] =
                side % 2 == 0 ? std::fabs(static_cast<double>(width_) - fit[1].mean - fit[3].mean)
                              : std::fabs(static_cast<double>(height_) - fit[0].mean - fit[2].mean);
        else if (state_ == Trace::to_start)
            side_length[side] = static_cast<double>(start_[side]) * stretch;
        else
            side_length[side] = static_cast<double>(length(side) - start_[side]) * stretch;
    }
    bool shorter[4] = {};
    const double q = option_.length_tolerance;
    const double across = side_pair(side_length, excluded, 0, 2, q, shorter);
    const double down = side_pair(side_length, excluded, 1, 3, q, shorter);
    double sum = 0.0;
    for (int side = 0; side < 4; ++side)
        if (!excluded[side])
            sum += fit[side].slope;
    const double mean = agreement == DESKEW_ALL_SIDES_AGREE ? sum / 4.0 : sum / 3.0;
    // The object's tilt (tangent of its angle) and the sides' lengths upright: the width and
    // height the object would have turned straight, and what the tilt adds to each.
    const double tilt = std::fabs(mean);
    // 1 / secant is the cosine of the angle and tilt / secant its sine. For tilt 0.75 and sides of
    // 100 across and 50 down, the box is 80 + 30 = 110 wide and 40 + 60 = 100 high.
    const double secant = std::sqrt(1.0 + tilt * tilt);
    const double upright_width = across / secant, upright_height = down / secant;
    const double tilt_of_height = tilt * down / secant, tilt_of_width = tilt * across / secant;

    Box box{0, 0, w0, h0, 0, 0};
    if (state_ == Trace::filled) {
        box.w = std::int64_t{truncate_to_int32(upright_width)} + truncate_to_int32(tilt_of_height);
        box.h = std::int64_t{truncate_to_int32(upright_height)} + truncate_to_int32(tilt_of_width);
    } else if (tilt >= option_.ratio) {
        box.w = round_half_away(upright_width + tilt_of_height);
        box.h = round_half_away(upright_height + tilt_of_width);
    }
    corner_offsets(agreement, mean, tilt_of_height, upright_height, upright_width, tilt_of_width,
                   box);
    position(fit, shorter, box);
    store(box, result_);
}

// The corners from the object's sides as they lie in the box: falling to the right (mean > 0)
// the top corner is tilt x height in from the left and the left corner height down; rising,
// the top corner is width in and the left corner tilt x width down.
void ZELK_CalculateDeskewInfoEngine::corner_offsets(int agreement, double mean, double falling_top,
                                                    double falling_left, double rising_top,
                                                    double rising_left, Box& box) const
{
    const bool falling = mean > 0.0;
    std::int64_t& top = box.top;
    std::int64_t& left = box.left;
    const std::int64_t w = box.w, h = box.h;
    if (state_ != Trace::filled) {
        // Outside the filled state the trace direction, not the sign of the mean slope, picks the
        // pair of offsets; undecided takes the falling pair.
        const bool rising_trace = state_ == Trace::to_start;
        top = round_half_away(rising_trace ? rising_top : falling_top);
        left = round_half_away(rising_trace ? rising_left : falling_left);
        return;
    }
    top = round_half_away(falling ? falling_top : rising_top);
    left = round_half_away(falling ? falling_left : rising_left);
    const bool all_agree = agreement == DESKEW_ALL_SIDES_AGREE;
    // Offsets are kept and clamped when all sides agree and fall, or three agree and rise;
    // otherwise unusable ones give way to the upright pair 0 and h. A mean of 0 is not falling:
    // with all sides agreeing, an upright width of 400 gives top 400 in a box 400 wide, so the
    // upright pair is used.
    const bool keep_corner = all_agree == falling;
    if (keep_corner) {
        // The top corner at or past the box's right edge moves to its last column.
        if (top >= w) {
            top = w - 1;
            left += 1;
        }
        // Rounding can exceed the truncated box: an upright height of 240.7 plus 0.3 from the tilt
        // gives h 240 but left 241, cut back to 240. The check comes after the step above because
        // that may add 1 to left.
        if (all_agree && left > h)
            left = h;
        if (agreement == DESKEW_THREE_SIDES_AGREE && left >= h) {
            top += 1;
            left = h - 1;
        }
    } else if (top >= w || left == 0 || left > h) {
        top = 0;
        left = h;
    }
}

// The filled state adds its measured mean distances to the region's origin. Otherwise the box is
// centred in the region and moved flush to a region edge when certain adjoining sides are both
// marked shorter. side_pair marks at most one side of an opposite pair, so the two moves of x
// exclude each other, as do those of y. An undecided trace stays centred.
void ZELK_CalculateDeskewInfoEngine::position(const Fit fit[4], const bool shorter[4],
                                              Box& box) const
{
    const std::int64_t x0 = region_[0], y0 = region_[1], w0 = region_[2], h0 = region_[3];
    if (state_ == Trace::filled) {
        box.x = x0 + round_half_away(fit[3].mean);
        box.y = y0 + round_half_away(fit[0].mean);
        return;
    }
    const bool top = shorter[0], right = shorter[1], bottom = shorter[2], left = shorter[3];
    const bool from_start = state_ == Trace::from_start, to_start = state_ == Trace::to_start;
    box.x = x0 + (w0 - box.w) / 2;
    box.y = y0 + (h0 - box.h) / 2;
    if ((to_start && left && top) || (from_start && left && bottom))
        box.x = x0 + w0 - box.w;
    if ((to_start && right && bottom) || (from_start && right && top))
        box.x = x0;
    if ((to_start && bottom && left) || (from_start && bottom && right))
        box.y = y0;
    if ((to_start && top && right) || (from_start && top && left))
        box.y = y0 + h0 - box.h;
}

}  // namespace zelk
