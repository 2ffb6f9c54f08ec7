/*
 * Recomputes the edge mask in plain loops over whole byte planes, as the expected value for the
 * streaming engine. Each of the four directions filters the page, measures the mirrored edges in
 * the border bands, applies the resulting gain, then thresholds, expands and removes specks; the
 * four planes are ORed and closed. Masks are 0/255 between the steps and 0/1 only at the end.
 * Speck removal and the combining of the band levels call the library, so an error there would
 * show on both sides.
 */
#include "zelk_edgemaskreference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "zelk_noisereductionmxn.h"
#include "zelk_testimage.h"
#include "zelk_weightpatternreference.h"

namespace edge_test {

namespace {

// Weights run row by row and sum to 0, so flat areas give 0. A straight step of height h along the
// line gives 3h on its bright side and a negative value, clamped to 0, on the other. SPECKS and
// line_shape() use the same direction index.
const double EDGE_KERNELS[4][9] = {
    {-1, -1, -1, 2, 2, 2, -1, -1, -1},  // horizontal
    {-1, 2, -1, -1, 2, -1, -1, 2, -1},  // vertical
    {2, -1, -1, -1, 2, -1, -1, -1, 2},  // falling diagonal
    {-1, -1, 2, -1, 2, -1, 2, -1, -1},  // rising diagonal
};
// The long side lies along the direction; a diagonal run of 8 pixels fills an 8 x 8 box.
const unsigned int SPECKS[4][2] = {{8, 1}, {1, 8}, {8, 8}, {8, 8}};

unsigned char clamped(const Plane& p, std::int64_t x, std::int64_t y)
{
    x = std::clamp<std::int64_t>(x, 0, p.width - 1);
    y = std::clamp<std::int64_t>(y, 0, p.height - 1);
    return p.v[std::size_t(y) * p.width + std::size_t(x)];
}

// A double sum as an 8-bit sample: clamped, then truncate(s + 0.5).
unsigned char to_sample(double s)
{
    // The limits come before the cast, as a double outside the byte range must not be converted.
    // 76.5 gives 77, and 255 becomes 255.5 and truncates to 255.
    if (s < 0)
        return 0;
    if (s > 255)
        return 255;
    return static_cast<unsigned char>(std::trunc(s + 0.5));
}

// 3 x 3, anchor (1, 1), edges repeated.
Plane convolve(const Plane& in, const double (&k)[9])
{
    Plane out{in.width, in.height, std::vector<unsigned char>(in.v.size())};
    for (std::int64_t y = 0; y < in.height; ++y)
        for (std::int64_t x = 0; x < in.width; ++x) {
            double s = 0;
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c)
                    s += clamped(in, x + c - 1, y + r - 1) * k[r * 3 + c];
            out.v[std::size_t(y) * in.width + std::size_t(x)] = to_sample(s);
        }
    return out;
}

Plane map(const Plane& in, unsigned char (*f)(unsigned char, double), double arg)
{
    Plane out = in;
    for (auto& s : out.v)
        s = f(s, arg);
    return out;
}

// The library's speck removal on a 0/255 plane.
Plane remove_specks(const Plane& in, unsigned int m, unsigned int n)
{
    std::vector<unsigned char> bits(in.v.size());
    for (std::size_t i = 0; i < bits.size(); ++i)
        bits[i] = in.v[i] > 128 ? 1 : 0;
    const zelk_test::TestImage image{in.width, in.height, 1, 1,
                                     pack_bits(bits, in.width, in.height)};
    const auto r =
        zelk_test::run_pipeline(image, [&](zelk::ZELK_Manager* mgr, zelk::ZELK_Engine* e) {
            return zelk::ZELK_NoiseReductionMxN(mgr).engine(e, m, n);
        });
    EXPECT_EQ(r.status, 0u) << r.function << " " << r.line;
    Plane out{in.width, in.height, unpack_bits(r.bytes, in.width, in.height)};
    for (auto& s : out.v)
        s = s != 0 ? 255 : 0;
    return out;
}

// 3 x 3 expand of 255 (edges repeated), then 3 x 3 shrink of 255 (outside 0).
Plane close_gaps(const Plane& in)
{
    // Grown into a copy, so that pixels set here do not spread further in the same pass. Set
    // pixels at x = 10 and 12 grow to 9..13 and shrink to 10..12, which fills the gap at 11.
    Plane grown = in;
    for (std::int64_t y = 0; y < in.height; ++y)
        for (std::int64_t x = 0; x < in.width; ++x)
            for (int r = -1; r <= 1; ++r)
                for (int c = -1; c <= 1; ++c)
                    if (clamped(in, x + c, y + r) == 255)
                        grown.v[std::size_t(y) * in.width + std::size_t(x)] = 255;
    Plane out = grown;
    for (std::int64_t y = 0; y < in.height; ++y)
        for (std::int64_t x = 0; x < in.width; ++x) {
            bool other = false;
            for (int r = -1; r <= 1; ++r)
                for (int c = -1; c <= 1; ++c) {
                    const std::int64_t px = x + c, py = y + r;
                    // Outside counts as unset, so the outermost ring of the page ends up cleared
                    // whatever it held.
                    const bool outside = px < 0 || py < 0 || px >= in.width || py >= in.height;
                    other = other || outside || clamped(grown, px, py) != 255;
                }
            unsigned char& s = out.v[std::size_t(y) * in.width + std::size_t(x)];
            if (s == 255 && other)
                s = 0;
        }
    return out;
}

}  // namespace

unsigned int background_level(const Plane& grey,
                              const zelk::ZELK_ExtractBackgroundByEdgeAreaOption& option)
{
    std::vector<unsigned> hist[4] = {std::vector<unsigned>(256), std::vector<unsigned>(256),
                                     std::vector<unsigned>(256), std::vector<unsigned>(256)};
    const std::uint64_t band = option.band_width;
    for (std::uint64_t y = 0; y < grey.height; ++y)
        for (std::uint64_t x = 0; x < grey.width; ++x) {
            const unsigned char v = grey.v[y * grey.width + x];
            hist[0][v] += y < band;                 // top
            // Written as a sum, since width - band would wrap on a page narrower than the band. A
            // corner pixel counts in two bands.
            hist[1][v] += x + band >= grey.width;   // right
            hist[2][v] += y + band >= grey.height;  // bottom
            hist[3][v] += x < band;                 // left
        }
    unsigned int levels[4];
    for (int b = 0; b < 4; ++b) {
        const std::uint64_t across = b % 2 == 0 ? grey.width : grey.height;
        const double goal = std::trunc(static_cast<double>(across * band) * option.ratio);
        std::uint64_t sum = 0;
        unsigned walked = 0;
        // Bins are taken from 0 up, strongest edges first because the image is mirrored. If bin
        // 195 reaches the goal, walked is 196 and the level is 60, the edge value 255 - 195. The
        // goal comes from the full band area, so on a page narrower than the band the sum may fall
        // short; the walk then ends at 256 with level 0.
        while (walked < 256 && sum < goal)
            sum += hist[b][walked++];
        levels[b] = 256 - walked;
    }
    return zelk::ZELK_ExtractBackgroundByEdgeAreaEngine::combine(levels, option);
}

MaskReference edge_mask_reference(const Plane& reverse,
                                  const zelk::ZELK_BynarizeByExtractObjectEdgeOption& option)
{
    MaskReference ref;
    Plane all{reverse.width, reverse.height, std::vector<unsigned char>(reverse.v.size(), 0)};
    for (int d = 0; d < 4; ++d) {
        const Plane edges = convolve(reverse, EDGE_KERNELS[d]);
        const Plane mirrored = map(
            edges,
            [](unsigned char s, double) -> unsigned char {
                return static_cast<unsigned char>(255 - s);
            },
            0);
        const unsigned int level = background_level(mirrored, option.background_option);
        const double ratio = level == 0 ? option.upper_gain : double(option.target_level) / level;
        const double gain = std::min(option.upper_gain, std::max(ratio, option.lower_gain));
        ref.levels[d] = level;
        ref.gains[d] = gain;
        Plane mask = edges;
        // The edges are already whole samples and the product is rounded again: at gain 6 and
        // threshold 75 an edge of 12 gives 72 and is dropped, 13 gives 78 and stays.
        for (auto& s : mask.v)
            s = to_sample(s * gain) > option.binarization_threshold ? 255 : 0;
        mask.v = zelk_test::weight_pattern_reference(
            mask.width, mask.height, mask.v, option.expansion_threshold, zelk_test::line_shape(d),
            zelk_test::line_shape(d));
        // Done after the expansion, so that a broken line is joined before its length is judged,
        // and before the OR, so that fragments of different directions cannot join and survive.
        mask = remove_specks(mask, SPECKS[d][0], SPECKS[d][1]);
        for (std::size_t i = 0; i < all.v.size(); ++i)
            all.v[i] |= mask.v[i];
    }
    const Plane closed = close_gaps(all);
    ref.mask.resize(closed.v.size());
    for (std::size_t i = 0; i < closed.v.size(); ++i)
        ref.mask[i] = closed.v[i] > 128 ? 1 : 0;
    return ref;
}

std::vector<unsigned char> pack_bits(const std::vector<unsigned char>& bits, std::uint32_t width,
                                     std::uint32_t height)
{
    // Lines are padded to whole bytes with the leftmost pixel in the highest bit: at width 9 a
    // line takes 2 bytes and x = 8 is 0x80 of the second.
    const std::size_t line = (std::size_t{width} + 7) / 8;
    std::vector<unsigned char> packed(line * height, 0);
    for (std::size_t y = 0; y < height; ++y)
        for (std::size_t x = 0; x < width; ++x)
            if (bits[y * width + x] != 0)
                packed[y * line + x / 8] |= static_cast<unsigned char>(0x80u >> (x % 8));
    return packed;
}

std::vector<unsigned char> unpack_bits(const std::vector<unsigned char>& packed,
                                       std::uint32_t width, std::uint32_t height)
{
    const std::size_t line = (std::size_t{width} + 7) / 8;
    std::vector<unsigned char> bits(std::size_t{width} * height, 0);
    // A buffer shorter than the page gives an empty vector, which differs from an all-zero mask;
    // extra bytes are ignored.
    if (packed.size() < line * height)
        return {};
    for (std::size_t y = 0; y < height; ++y)
        for (std::size_t x = 0; x < width; ++x)
            bits[y * width + x] = (packed[y * line + x / 8] >> (7 - x % 8)) & 1;
    return bits;
}

}  // namespace edge_test
