/*
 * Paints synthetic scans with a seeded generator and checks regions measured in them against the
 * geometry they were drawn from. draw and truth turn the same ScanObject by the same rotation, one
 * into pixels and the other into a box with corner offsets, so the expected values never depend on
 * reading pixels back. finds_objects drives the checking: it pairs regions with objects through
 * nearest_objects, then hands each pair to matches_object, which recomputes the truth and derives
 * the turn with turn_of.
 */
#include "zelk_previewscan.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace zelk_test {

namespace {

constexpr double PI = 3.14159265358979323846;

// Linear congruential step modulo 2^32. The upper half is returned because the low bits of such a
// generator repeat after short periods.
std::uint32_t step(std::uint32_t& state)
{
    state = state * 1103515245u + 12345u;
    return state >> 16;
}

unsigned char clamp_byte(double v)
{
    // Clamping comes first because converting a double outside the byte range is undefined; the
    // fraction is then cut off.
    return static_cast<unsigned char>(std::clamp(v, 0.0, 255.0));
}

struct Corner {
    double x, y;
};

// Before turning, the order is top-left, top-right, bottom-right, bottom-left. With y pointing
// down, this rotation is clockwise for positive angles.
void corners(const ScanObject& o, Corner out[4])
{
    const double a = o.angle * PI / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    const double hw = o.width / 2, hh = o.height / 2;
    const double u[4] = {-hw, hw, hw, -hw};
    const double v[4] = {-hh, -hh, hh, hh};
    for (int i = 0; i < 4; ++i)
        out[i] = {o.cx + u[i] * c - v[i] * s, o.cy + u[i] * s + v[i] * c};
}

}  // namespace

ObjectTruth truth(const ScanObject& object)
{
    Corner k[4];
    corners(object, k);
    double x0 = k[0].x, x1 = k[0].x, y0 = k[0].y, y1 = k[0].y;
    int top = 0, left = 0;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, k[i].x);
        x1 = std::max(x1, k[i].x);
        y0 = std::min(y0, k[i].y);
        y1 = std::max(y1, k[i].y);
        // Ties (an upright object): the top corner is the leftmost, the left corner the lowest.
        if (k[i].y < k[top].y - 1e-9 || (std::fabs(k[i].y - k[top].y) <= 1e-9 && k[i].x < k[top].x))
            top = i;
        if (k[i].x < k[left].x - 1e-9 ||
            (std::fabs(k[i].x - k[left].x) <= 1e-9 && k[i].y > k[left].y))
            left = i;
    }
    ObjectTruth t;
    // The edges are rounded before the size is taken, so x + width is exactly the rounded right
    // edge. The offsets are rounded once, from unrounded corners.
    t.x = static_cast<std::int32_t>(std::floor(x0 + 0.5));
    t.y = static_cast<std::int32_t>(std::floor(y0 + 0.5));
    t.width = static_cast<std::int32_t>(std::floor(x1 + 0.5)) - t.x;
    t.height = static_cast<std::int32_t>(std::floor(y1 + 0.5)) - t.y;
    t.top_offset = static_cast<std::int32_t>(std::lround(k[top].x - x0));
    t.left_offset = static_cast<std::int32_t>(std::lround(k[left].y - y0));
    return t;
}

// The smaller offset decides the direction, which holds for turns under 45 degrees: offsets 11 and
// 160 give 3.93, offsets 239 and 17 give -4.07.
double turn_of(double top_offset, double left_offset)
{
    // A slight turn whose offset rounds to 0 also counts as upright. The test keeps 0 / 0 out of
    // the division below.
    if (top_offset <= 0 || left_offset <= 0)
        return 0;
    // Clockwise the top corner is height x sin in from the left and the left corner height x
    // cos down; anticlockwise the top corner is width x cos in and the left one width x sin down.
    return top_offset < left_offset ? std::atan(top_offset / left_offset) * 180.0 / PI
                                    : -std::atan(left_offset / top_offset) * 180.0 / PI;
}

testing::AssertionResult matches_object(const ObjectTruth& found, const ScanObject& object)
{
    const ObjectTruth want = truth(object);
    const double slope = std::tan(std::fabs(object.angle) * PI / 180.0);
    // The upright case is split off because its slope is 0. At 4 degrees the allowance is 3 + 2 /
    // 0.0699, about 31.6 pixels.
    const double off_by = 3.0 + (object.angle == 0 ? 0.0 : OUTLINE_REACH / slope);
    std::string why;
    // Appends each miss to why instead of stopping, so one failure lists all deviations. The
    // parameter truth hides the function of that name in here.
    const auto within = [&](const char* what, double got, double truth, double tolerance) {
        if (std::fabs(got - truth) > tolerance)
            why += std::string(" ") + what + " " + std::to_string(got) + " is more than " +
                   std::to_string(tolerance) + " from " + std::to_string(truth) + ";";
    };
    within("x", found.x, want.x, off_by);
    within("y", found.y, want.y, off_by);
    within("width", found.width, want.width, off_by);
    within("height", found.height, want.height, off_by);
    within("top offset", found.top_offset, want.top_offset, off_by);
    within("left offset", found.left_offset, want.left_offset, off_by);
    within("turn", turn_of(found.top_offset, found.left_offset), object.angle, TURN_TOLERANCE);
    if (why.empty())
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "object at (" << object.cx << ", " << object.cy << ") turned " << object.angle
           << ": truth (" << want.x << "," << want.y << " " << want.width << "x" << want.height
           << " " << want.top_offset << "/" << want.left_offset << "):" << why;
}

// Several regions may get the same index; finds_objects detects that. Without objects each entry
// is 0, so the indexes are usable only when objects is not empty.
std::vector<std::size_t> nearest_objects(const std::vector<ObjectTruth>& found,
                                         const std::vector<ScanObject>& objects)
{
    std::vector<std::size_t> out;
    for (const ObjectTruth& f : found) {
        std::size_t best = 0;
        double best_distance = 1e300;
        for (std::size_t i = 0; i < objects.size(); ++i) {
            const ObjectTruth t = truth(objects[i]);
            const double dx = (f.x + f.width / 2.0) - (t.x + t.width / 2.0);
            const double dy = (f.y + f.height / 2.0) - (t.y + t.height / 2.0);
            // Squared distances order the same as distances, and the strict comparison keeps the
            // lower index on a tie.
            if (dx * dx + dy * dy < best_distance) {
                best_distance = dx * dx + dy * dy;
                best = i;
            }
        }
        out.push_back(best);
    }
    return out;
}

testing::AssertionResult finds_objects(const std::vector<ObjectTruth>& found,
                                       const std::vector<ScanObject>& objects,
                                       const std::vector<std::size_t>& expected)
{
    if (found.size() != expected.size())
        return testing::AssertionFailure() << found.size() << " regions for " << expected.size()
                                           << " objects: " << describe(found);
    const std::vector<std::size_t> matched = nearest_objects(found, objects);
    // Sorting a copy leaves matched in the order of found for the pairing below. Comparing whole
    // lists also rejects double matches: {0, 0} differs from {0, 1} although the counts agree.
    std::vector<std::size_t> sorted = matched;
    std::sort(sorted.begin(), sorted.end());
    if (sorted != expected)
        return testing::AssertionFailure() << "not the expected objects: " << describe(found);
    for (std::size_t i = 0; i < matched.size(); ++i) {
        const testing::AssertionResult match = matches_object(found[i], objects[matched[i]]);
        if (!match)
            return testing::AssertionFailure()
                   << "region " << i << " of " << describe(found) << match.message();
    }
    return testing::AssertionSuccess();
}

std::string describe(const std::vector<ObjectTruth>& found)
{
    std::string s;
    for (const ObjectTruth& r : found)
        s += "(" + std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) +
             "x" + std::to_string(r.height) + " " + std::to_string(r.top_offset) + "/" +
             std::to_string(r.left_offset) + ") ";
    return s;
}

// Fills the platen with noise from 228 to 236, repeatable for a given seed. Widening to size_t
// before multiplying keeps the product from being computed in 32 bits.
PreviewScan::PreviewScan(std::uint32_t width, std::uint32_t height, std::uint16_t channels,
                         std::uint32_t seed)
    : width_(width), height_(height), channels_(channels),
      pixels_(std::size_t{width} * height * channels)
{
    std::uint32_t state = seed;
    for (unsigned char& p : pixels_)
        p = static_cast<unsigned char>(228 + step(state) % 9);
}

// Overwrites what lies beneath, so of overlapping objects the last one drawn shows. Parts outside
// the image are left out.
void PreviewScan::draw(const ScanObject& o)
{
    const double a = o.angle * PI / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    const double hw = o.width / 2, hh = o.height / 2;
    std::uint32_t state = o.seed * 2654435761u + 1;
    const double phase = static_cast<double>(step(state) % 100) / 10.0;
    for (std::uint32_t y = 0; y < height_; ++y) {
        for (std::uint32_t x = 0; x < width_; ++x) {
            const double dx = x + 0.5 - o.cx, dy = y + 0.5 - o.cy;
            // The inverse of the rotation in corners: it brings the pixel centre back into the
            // object's upright frame, where the inside test is two comparisons.
            const double u = dx * c + dy * s, v = -dx * s + dy * c;
            if (std::fabs(u) > hw || std::fabs(v) > hh)
                continue;
            // A darker frame zone, smooth gradients and some grain: tones of a photograph.
            const double edge = std::min(hw - std::fabs(u), hh - std::fabs(v));
            // With tint (up to 18) and grain (-6 to 6) the brightest sample is 70 + 45 + 30 + 18 +
            // 6 = 169, well below the platen's 228. The darkest sum is negative, hence clamp_byte.
            const double base = 70 + 45 * std::sin(u / 17.0 + phase) * std::cos(v / 23.0) +
                                30 * (u + hw) / o.width - (edge < 6 ? 25 : 0);
            unsigned char* p = &pixels_[(std::size_t{y} * width_ + x) * channels_];
            for (std::uint16_t ch = 0; ch < channels_; ++ch) {
                const double tint = 18.0 * std::sin(v / 29.0 + ch * 2.1 + phase);
                p[ch] = clamp_byte(base + tint + static_cast<double>(step(state) % 13) - 6);
            }
        }
    }
}

std::vector<unsigned char> PreviewScan::rows() const
{
    // Zero filling sets the padding: 5 pixels of 3 channels take 15 bytes in a stride of 16,
    // leaving one 0 byte.
    std::vector<unsigned char> out(std::size_t{stride()} * height_, 0);
    for (std::uint32_t y = 0; y < height_; ++y) {
        for (std::uint32_t x = 0; x < width_; ++x) {
            const unsigned char* p = &pixels_[(std::size_t{y} * width_ + x) * channels_];
            unsigned char* q = &out[std::size_t{y} * stride() + std::size_t{x} * channels_];
            for (std::uint16_t ch = 0; ch < channels_; ++ch)
                q[ch] = p[channels_ == 3 ? 2 - ch : ch];
        }
    }
    return out;
}

// Each target pixel copies the source pixel at its coordinates divided by factor, so with factor 3
// column 7 reads column 2. The constructor's noise is fully overwritten. The enlarged sides must
// fit in 32 bits.
PreviewScan PreviewScan::enlarged(std::uint32_t factor) const
{
    PreviewScan big(width_ * factor, height_ * factor, channels_);
    for (std::uint32_t y = 0; y < big.height_; ++y)
        for (std::uint32_t x = 0; x < big.width_; ++x)
            for (std::uint16_t ch = 0; ch < channels_; ++ch)
                big.pixels_[(std::size_t{y} * big.width_ + x) * channels_ + ch] =
                    pixels_[(std::size_t{y / factor} * width_ + x / factor) * channels_ + ch];
    return big;
}

}  // namespace zelk_test
