/*
 * Accepts or refuses an image for nearest-neighbour sampling, then copies source pixels into the
 * output segments that the base walk hands over. Both initiate overloads share initiate_nn, which
 * must succeed before sample is called, since the sampler reads sizes and steps from the base.
 * From sample the path narrows by row source, then by pixel size, then by arithmetic: double for
 * wide images, 16.16 otherwise. Positions are clamped on the way, so the copying code gets source
 * pixels inside the image.
 */
#include "zelk_affinennengine.h"

#include <cmath>
#include <cstring>

#include "zelk_affinewalk.h"
#include "zelk_header.h"
#include "zelk_numeric.h"
#include "zelk_openingchecks.h"
#include "zelk_report.h"

namespace zelk {

namespace {

// truncate(v + 0.5) kept inside [0, last].
std::uint32_t nearest(double v, std::uint32_t last)
{
    const double p = v + 0.5;
    // Written as a negated comparison so that NaN also lands here; converting NaN or a negative
    // value to unsigned would be undefined.
    if (!(p >= 0.0))
        return 0;
    // Compared in double before the cast, so a huge position cannot overflow it. With last = 99, v
    // = 99.4 gives p = 99.9 and returns 99.
    if (p >= static_cast<double>(last))
        return last;
    return static_cast<std::uint32_t>(p);
}

// Goes through a signed 64-bit value so that a negative position wraps to the two's complement
// pattern the fixed walk expects. For v = -0.75 the sum is -16383.5, truncated to -16383, stored
// as 0xFFFFC001; its upper half 0xFFFF is then clamped to column 0.
std::uint32_t to_fixed(double v)
{
    return static_cast<std::uint32_t>(static_cast<std::int64_t>((v + 0.5) * 65536.0 + 0.5));
}

}  // namespace

template <class T>
bool ZELK_AffineNNEngine::initiate_nn(const ZELK_Header* header, ZELK_SrcBuffer* src,
                                      ZELK_DstBuffer* dst, const ZELK_AffineData<T>* data,
                                      std::int32_t version_line, std::int32_t header_line)
{
    const char* method = "ZELK_AffineNNEngine::initiate()";
    const char* file = "zelk_affinennengine";
    if (!check_version(manager(), {method, file, version_line}))
        return false;
    if (data == nullptr) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT, {method, file, version_line});
        return false;
    }
    ZELK_AffineData<T> copy(manager());
    if (!copy.copy(*data))
        return false;
    // The flag is cleared on the private copy, so a caller's block request is ignored here instead
    // of refused by the base, and the caller's data stays unchanged.
    copy.block = false;
    if (!ZELK_AffineEngine::initiate(header, src, dst, &copy, 0, 0, 0, 0))
        return false;
    const unsigned bits = header->bits_per_sample;
    // One-bit images need a single channel because put_bit moves one bit per pixel, while the
    // other depths are moved as whole bytes whatever the channel count.
    if (!((bits == 1 && header->channels == 1) || bits == 8 || bits == 16)) {
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED, {method, file, header_line});
        return false;
    }
    return true;
}

bool ZELK_AffineNNEngine::initiate(const ZELK_Header* header, ZELK_SrcBuffer* src,
                                   ZELK_DstBuffer* dst, const ZELK_AffineData<unsigned int>* data)
{
    return initiate_nn(header, src, dst, data, 45, 59);
}

bool ZELK_AffineNNEngine::initiate(const ZELK_Header* header, ZELK_SrcBuffer* src,
                                   ZELK_DstBuffer* dst, const ZELK_AffineData<int>* data)
{
    return initiate_nn(header, src, dst, data, 79, 93);
}

namespace {

// Copies source pixel sx of line to bit i of out (1-bit images).
void put_bit(unsigned char* out, std::uint32_t i, const unsigned char* line, std::uint32_t sx)
{
    // Bits run from the most significant down: i = 10 is byte 1, mask 0x20. The target bit is set
    // or cleared explicitly, so its earlier content does not matter and its seven neighbours
    // survive.
    const auto bit = static_cast<unsigned char>(0x80u >> (i & 7));
    if ((line[sx >> 3] >> (7 - (sx & 7))) & 1u)
        out[i >> 3] = static_cast<unsigned char>(out[i >> 3] | bit);
    else
        out[i >> 3] = static_cast<unsigned char>(out[i >> 3] & ~bit);
}

// The position advances by the same additions over the skipped pixels, so that the sampled
// ones see the positions of an uncut walk.
template <class Copy>
void walk_wide(double x, double y, double dx, double dy, std::uint32_t skip, std::uint32_t last_x,
               std::uint32_t last_y, std::uint32_t at, std::uint32_t count, const Copy& copy)
{
    for (std::uint32_t i = 0; i < skip; ++i) {
        x += dx;
        y += dy;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        copy(at + i, nearest(x, last_x), nearest(y, last_y));
        x += dx;
        y += dy;
    }
}

}  // namespace

template <class Copy>
void ZELK_AffineNNEngine::walk(double x, double y, std::uint32_t skip, std::uint32_t at,
                               std::uint32_t count, const Copy& copy) const
{
    const std::uint32_t last_x = in_width() - 1;
    const std::uint32_t last_y = in_height() - 1;
    // The double walk clamps every pixel through nearest; the fixed walk clamps only the pixels
    // outside its inner run.
    if (wide()) {
        walk_wide(x, y, dx_col(), dy_col(), skip, last_x, last_y, at, count, copy);
        return;
    }
    walk_fixed(fixed_walk(x, y, skip), at, count, copy);
}

FixedWalk ZELK_AffineNNEngine::fixed_walk(double x, double y, std::uint32_t skip) const
{
    // The cast keeps a negative step as two's complement, so plain unsigned addition walks
    // backwards: a step of -0.5 becomes -32768, stored as 0xFFFF8000.
    const auto step_x = static_cast<std::uint32_t>(round_half_away(dx_col() * 65536.0));
    const auto step_y = static_cast<std::uint32_t>(round_half_away(dy_col() * 65536.0));
    // skip steps in unsigned 32-bit arithmetic are skip additions of the step.
    return {to_fixed(x) + skip * step_x,
            to_fixed(y) + skip * step_y,
            step_x,
            step_y,
            in_width() - 1,
            in_height() - 1};
}

// Pixels of BYTES bytes (0: of pixel_bytes()); a fixed size makes each copy a few moves.
template <std::size_t BYTES, class Rows>
void ZELK_AffineNNEngine::walk_bytes(const Rows& rows, unsigned char* out, std::uint32_t at,
                                     double x, double y, std::uint32_t skip,
                                     std::uint32_t count) const
{
    const std::size_t n = BYTES != 0 ? BYTES : pixel_bytes();
    const auto copy = [=](std::uint32_t i, std::uint32_t sx, std::uint32_t sy) {
        std::memcpy(out + std::size_t{i} * n, rows(sy) + sx * n, BYTES != 0 ? BYTES : n);
    };
    if (!wide()) {
        // The test below covers both signs in one unsigned comparison: adding 16384 maps steps
        // from -16384 to 16384 onto 0 to 32768, while -16385 wraps to 0xFFFFFFFF and fails.
        const FixedWalk w = fixed_walk(x, y, skip);
        // Where the walk stays on a line for four pixels and more on average (|DY| <= 1/4), the
        // line is looked up once per run.
        if (w.step_y + 16384u <= 32768u) {
            walk_fixed_lines(
                w, at, count, copy,
                [=](std::uint32_t i, std::uint32_t pixels, std::uint32_t fx, std::uint32_t sy) {
                    // The columns of a run need no clamp, because walk_fixed_lines passes only
                    // pixels inside the image to this lambda; those before and after go to copy
                    // already clamped.
                    const unsigned char* row = rows(sy);
                    unsigned char* o = out + std::size_t{i} * n;
                    for (std::uint32_t j = 0; j < pixels; ++j, fx += w.step_x, o += n)
                        std::memcpy(o, row + std::size_t{fx >> 16} * n, BYTES != 0 ? BYTES : n);
                });
            return;
        }
    }
    // Reached by wide images and by steep fixed walks, where runs would be too short to pay for
    // themselves.
    walk(x, y, skip, at, count, copy);
}

template <class Rows>
void ZELK_AffineNNEngine::sample_rows(const Rows& rows, unsigned char* out, std::uint32_t at,
                                      double x, double y, std::uint32_t skip,
                                      std::uint32_t count) const
{
    if (one_bit()) {
        walk(x, y, skip, at, count, [&](std::uint32_t i, std::uint32_t sx, std::uint32_t sy) {
            put_bit(out, i, rows(sy), sx);
        });
        return;
    }
    // The size counts, not the layout: two 8-bit channels and one 16-bit channel both take case 2,
    // and 6 covers three 16-bit channels. Any other size, such as five 8-bit channels, uses the
    // run-time length.
    switch (pixel_bytes()) {
    case 1:
        return walk_bytes<1>(rows, out, at, x, y, skip, count);
    case 2:
        return walk_bytes<2>(rows, out, at, x, y, skip, count);
    case 3:
        return walk_bytes<3>(rows, out, at, x, y, skip, count);
    case 4:
        return walk_bytes<4>(rows, out, at, x, y, skip, count);
    case 6:
        return walk_bytes<6>(rows, out, at, x, y, skip, count);
    default:
        return walk_bytes<0>(rows, out, at, x, y, skip, count);
    }
}

void ZELK_AffineNNEngine::sample(unsigned char* out, std::uint32_t at, double x, double y,
                                 std::uint32_t skip, std::uint32_t count)
{
    // The row lookup is chosen once per segment and becomes a template type, which keeps this
    // branch out of the pixel loops.
    if (band())
        sample_rows(band_rows(), out, at, x, y, skip, count);
    else
        sample_rows(block_rows(), out, at, x, y, skip, count);
}

}  // namespace zelk
