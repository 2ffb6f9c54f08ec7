// ImageZoomed and ImageClip from call to result: caller rows of 1, 8, 16, 24 and 48 bits per
// pixel with odd widths (so padded strides), blue-green-red order, the results the exports
// return, the bytes between rows left alone, the failures, and the allocation-failure sweep
// through both jobs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "cimageclip.h"
#include "cimagescalecubicconvolution.h"
#include "ostrel.h"
#include "ostrel_guardedrows.h"
#include "ostrel_jobs.h"
#include "ostrel_scanparams.h"
#include "zelk_cubicreference.h"
#include "zelk_firstdifference.h"
#include "zelk_samplenoise.h"
#include "zelk_testengines.h"

namespace {

using Bytes = std::vector<unsigned char>;
constexpr unsigned char GUARD = 0xC3;

std::size_t stride_of(std::uint32_t bpp, std::uint32_t width)
{
    return (std::size_t{bpp} * width + 31) / 32 * 4;
}

std::size_t row_bytes(std::uint32_t bpp, std::uint32_t width)
{
    return (std::size_t{bpp} * width + 7) / 8;
}

// An image in caller rows: row bytes of data, then GUARD up to the stride.
struct Dib {
    std::uint32_t width = 0, height = 0, bpp = 0;
    Bytes rows;
    std::size_t stride() const { return stride_of(bpp, width); }
    static Dib filled(std::uint32_t width, std::uint32_t height, std::uint32_t bpp,
                      const Bytes& data)  // data: height x row bytes
    {
        Dib d{width, height, bpp, Bytes(stride_of(bpp, width) * height, GUARD)};
        const std::size_t used = row_bytes(bpp, width);
        for (std::uint32_t y = 0; y < height; ++y)
            std::memcpy(d.rows.data() + y * d.stride(), data.data() + y * used, used);
        return d;
    }
    static Dib blank(std::uint32_t width, std::uint32_t height, std::uint32_t bpp)
    {
        return {width, height, bpp, Bytes(stride_of(bpp, width) * height, GUARD)};
    }
    Bytes data() const  // the used bytes of every row
    {
        Bytes out;
        const std::size_t used = row_bytes(bpp, width);
        for (std::uint32_t y = 0; y < height; ++y)
            out.insert(out.end(), rows.begin() + y * stride(), rows.begin() + y * stride() + used);
        return out;
    }
    bool padding_untouched() const
    {
        const std::size_t used = row_bytes(bpp, width);
        for (std::uint32_t y = 0; y < height; ++y)
            for (std::size_t i = used; i < stride(); ++i)
                if (rows[y * stride() + i] != GUARD)
                    return false;
        return true;
    }
};

ScanImageParams zoom_params(const Dib& src, Dib& dst, bool bgr)
{
    const auto bits = static_cast<std::int32_t>(src.bpp == 1 ? 1 : (src.bpp % 16 == 0 ? 16 : 8));
    ScanImageParams p = ostrel_test::scanParams(
        {src.rows.data(), bits, static_cast<std::int32_t>(src.bpp) / bits,
         static_cast<std::int32_t>(src.width), static_cast<std::int32_t>(src.height)},
        {dst.rows.data(), 0, 0, static_cast<std::int32_t>(dst.width),
         static_cast<std::int32_t>(dst.height)});
    p.sourceBgr = bgr ? 1 : 0;
    return p;
}

// Swaps the first and third sample of every pixel (channels x sample bytes per pixel).
Bytes swap_outer(Bytes data, std::size_t sample_bytes)
{
    for (std::size_t i = 0; i + 3 * sample_bytes <= data.size(); i += 3 * sample_bytes)
        std::swap_ranges(data.begin() + i, data.begin() + i + sample_bytes,
                         data.begin() + i + 2 * sample_bytes);
    return data;
}

// The scaling every channel gets from ImageZoomed: cubic convolution with a = -1.0, Q12 for 8
// bits and double for 16, passes in the front end's order.
Bytes ref_zoom(const Bytes& data, std::uint32_t w, std::uint32_t h, std::uint32_t bpp,
               std::uint32_t out_w, std::uint32_t out_h)
{
    const std::uint32_t ch = bpp / (bpp % 16 == 0 ? 16 : 8);
    if (bpp % 16 == 0) {
        std::vector<unsigned short> v(data.size() / 2);
        std::memcpy(v.data(), data.data(), data.size());
        const auto s = zelk_test::ref_scale<unsigned short, false>(v, w, h, ch, out_w, out_h, -1.0);
        Bytes out(s.size() * 2);
        std::memcpy(out.data(), s.data(), out.size());
        return out;
    }
    return zelk_test::ref_scale<unsigned char, true>(data, w, h, ch, out_w, out_h, -1.0);
}

struct ZoomCase {
    std::uint32_t bpp, w, h, out_w, out_h;
};

TEST(ImageZoomed, ScalesCallerRowsExactly)
{
    const ZoomCase cases[] = {{8, 13, 7, 21, 5},  {8, 9, 11, 9, 17}, {24, 7, 9, 15, 4},
                              {24, 11, 5, 3, 13}, {16, 5, 6, 11, 3}, {48, 9, 4, 5, 9},
                              {8, 31, 3, 2, 3},   {24, 3, 3, 3, 3}};
    for (const ZoomCase& c : cases)
        for (bool bgr : {true, false}) {
            const Bytes data = zelk_test::noise_bytes(row_bytes(c.bpp, c.w) * c.h, c.w + c.bpp);
            const Dib src = Dib::filled(c.w, c.h, c.bpp, data);
            Dib dst = Dib::blank(c.out_w, c.out_h, c.bpp);
            const ScanImageParams p = zoom_params(src, dst, bgr);
            const std::string where = std::to_string(c.bpp) + " bpp " + std::to_string(c.w) + "x" +
                                      std::to_string(c.h) + " -> " + std::to_string(c.out_w) + "x" +
                                      std::to_string(c.out_h) + (bgr ? " bgr" : " rgb");
            EXPECT_EQ(ImageZoomed(&p), static_cast<std::int32_t>(dst.stride() * c.out_h)) << where;
            Bytes want = ref_zoom(data, c.w, c.h, c.bpp, c.out_w, c.out_h);
            // Read as red-green-blue, the rows come back swapped (they are written blue first).
            if (!bgr && c.bpp % 24 == 0)
                want = swap_outer(want, c.bpp / 24);
            const Bytes got = dst.data();
            ASSERT_EQ(got.size(), want.size()) << where;
            EXPECT_EQ(zelk_test::first_difference(got, want, 1), "") << where;
            EXPECT_TRUE(dst.padding_untouched()) << where;
        }
}

TEST(ImageZoomed, OneBitImagesAreCopiedAtTheirSizeOnly)
{
    const Bytes data = zelk_test::noise_bytes(row_bytes(1, 33) * 10, 3);
    const Dib src = Dib::filled(33, 10, 1, data);
    Dib same = Dib::blank(33, 10, 1);
    ScanImageParams p = zoom_params(src, same, true);
    EXPECT_EQ(ImageZoomed(&p), 80);  // stride 8 x 10 lines
    Bytes got = same.data();
    Bytes want = data;
    for (std::size_t y = 0; y < 10; ++y) {  // the sink masks the bits after pixel 33
        got[y * 5 + 4] &= 0x80;
        want[y * 5 + 4] &= 0x80;
    }
    EXPECT_EQ(got, want);
    Dib other = Dib::blank(40, 10, 1);
    p = zoom_params(src, other, true);
    EXPECT_EQ(ImageZoomed(&p), 0);  // the cubic scaler refuses 1-bit data
    EXPECT_EQ(other.rows, Dib::blank(40, 10, 1).rows);
}

TEST(ImageZoomed, Failures)
{
    const Dib src = Dib::filled(6, 4, 8, zelk_test::noise_bytes(24, 1));
    Dib dst = Dib::blank(8, 8, 8);
    ScanImageParams p = zoom_params(src, dst, false);
    EXPECT_EQ(ImageZoomed(nullptr), 0);
    p.srcSamplesPerPixel = 4;  // 32 bits per pixel: no source
    EXPECT_EQ(ImageZoomed(&p), 0);
    p = zoom_params(src, dst, false);
    p.dstWidth = 0;
    EXPECT_EQ(ImageZoomed(&p), 0);
    p = zoom_params(src, dst, false);
    p.dstHeight = 0;
    EXPECT_EQ(ImageZoomed(&p), 0);
    // Huge or negative sizes are refused before anything is allocated or written.
    for (std::int32_t huge : {0x7FFFFFFF, -1, -7, 0x40000000}) {
        p = zoom_params(src, dst, false);
        p.dstWidth = huge;
        EXPECT_EQ(ImageZoomed(&p), 0) << "width " << huge;
        p = zoom_params(src, dst, false);
        p.dstHeight = huge;
        p.dstWidth = 0x10000;
        EXPECT_EQ(ImageZoomed(&p), 0) << "height " << huge;
    }
    EXPECT_EQ(dst.rows, Dib::blank(8, 8, 8).rows);
}

// A scaling wrapper that only counts the stages it is asked to build.
class CountingScale : public ostrel::CImageScaleBase {
public:
    zelk::ZELK_Engine* scale(zelk::ZELK_Manager*, zelk::ZELK_Engine*, std::uint32_t,
                             std::uint32_t) override
    {
        ++calls;
        return nullptr;
    }
    int calls = 0;
};

TEST(ImageZoomed, ADestinationBeyond32BitsIsRefusedBeforeTheScalerIsBuilt)
{
    const Dib src = Dib::filled(2, 35, 8, zelk_test::noise_bytes(70, 9));
    struct Size {
        std::int32_t w, h;
        int built;
    };
    // 100,000,000 x 50 bytes leave 32 bits; 1,000,000 x 50 do not.
    for (const Size& size :
         {Size{100000000, 50, 0}, Size{50, 100000000, 0}, Size{1000000, 50, 1}, Size{-2, 1, 0}}) {
        Dib dst = Dib::blank(4, 4, 8);
        ScanImageParams p = zoom_params(src, dst, false);
        p.dstWidth = size.w;
        p.dstHeight = size.h;
        zelk_test::AllocationLedger ledger;
        zelk_test::BlockManager manager(ledger);
        CountingScale wrapper;
        EXPECT_EQ(ostrel::imageZoomedJob(manager, wrapper, p), 0) << size.w << "x" << size.h;
        EXPECT_EQ(wrapper.calls, size.built) << size.w << "x" << size.h;
    }
}

// ---- ImageClip ------------------------------------------------------------------------------

struct Window {
    std::int32_t x, y, w, h;
};

std::int32_t clip(const Dib& src, Dib& dst, const Window& win)
{
    const std::int32_t bits = src.bpp == 1 ? 1 : (src.bpp % 16 == 0 ? 16 : 8);
    return ImageClip(src.rows.data(), static_cast<std::int32_t>(src.width),
                     static_cast<std::int32_t>(src.height), bits,
                     static_cast<std::int32_t>(src.bpp) / bits, dst.rows.data(), win.x, win.y,
                     win.w, win.h);
}

// The window cut bit by bit from the used row bytes, origin already inside the image.
Bytes ref_clip(const Bytes& data, std::uint32_t w, std::uint32_t h, std::uint32_t bpp,
               std::uint32_t x, std::uint32_t y, std::uint32_t cw, std::uint32_t chh)
{
    cw = std::min(cw, w - x);
    chh = std::min(chh, h - y);
    const std::size_t in = row_bytes(bpp, w);
    const std::size_t out = row_bytes(bpp, cw);
    Bytes result(out * chh, 0);
    for (std::uint32_t j = 0; j < chh; ++j)
        for (std::uint64_t b = 0; b < std::uint64_t{bpp} * cw; ++b) {
            const std::uint64_t at = (y + j) * in * 8 + std::uint64_t{x} * bpp + b;
            if ((data[at / 8] >> (7 - at % 8)) & 1u)
                result[j * out + b / 8] |= static_cast<unsigned char>(0x80u >> (b % 8));
        }
    return result;
}

TEST(ImageClip, CutsTheWindowForEveryDepth)
{
    const Window windows[] = {{2, 3, 5, 4},  {3, 0, 8, 9},  {8, 1, 3, 2},
                              {0, 0, 13, 9}, {12, 8, 4, 4}, {1, 1, 11, 1}};
    for (std::uint32_t bpp : {1u, 8u, 16u, 24u, 48u})
        for (const Window& win : windows) {
            const Bytes data = zelk_test::noise_bytes(row_bytes(bpp, 13) * 9, bpp + win.x);
            const Dib src = Dib::filled(13, 9, bpp, data);
            const auto cw = std::min<std::uint32_t>(win.w, 13 - win.x);
            const auto chh = std::min<std::uint32_t>(win.h, 9 - win.y);
            Dib dst = Dib::blank(cw, chh, bpp);
            const std::string where = std::to_string(bpp) + " bpp, window " +
                                      std::to_string(win.x) + "," + std::to_string(win.y) + " " +
                                      std::to_string(win.w) + "x" + std::to_string(win.h);
            ASSERT_EQ(clip(src, dst, win), OSTREL_S_OK) << where;
            Bytes got = dst.data();
            const Bytes want = ref_clip(data, 13, 9, bpp, win.x, win.y, win.w, win.h);
            if (bpp == 1 && cw % 8 != 0) {
                // The bits after the last pixel of a row are not image data.
                const std::size_t out = row_bytes(1, cw);
                for (std::size_t at = out - 1; at < got.size(); at += out)
                    got[at] &= static_cast<unsigned char>(0xFF << (8 - cw % 8));
            }
            EXPECT_EQ(got, want) << where;
            EXPECT_TRUE(dst.padding_untouched()) << where;
        }
}

TEST(ImageClip, OriginIsClampedIntoTheImage)
{
    const Bytes data = zelk_test::noise_bytes(9 * 6, 4);
    const Dib src = Dib::filled(9, 6, 8, data);
    Dib dst = Dib::blank(3, 2, 8);
    ASSERT_EQ(clip(src, dst, {-5, -1, 3, 2}), OSTREL_S_OK);
    EXPECT_EQ(dst.data(), ref_clip(data, 9, 6, 8, 0, 0, 3, 2));
    Dib last_row = Dib::blank(3, 1, 8);
    ASSERT_EQ(clip(src, last_row, {2, 40, 3, 2}), OSTREL_S_OK);  // y past the height
    EXPECT_EQ(last_row.data(), ref_clip(data, 9, 6, 8, 2, 5, 3, 1));
    Dib last_column = Dib::blank(1, 2, 8);
    ASSERT_EQ(clip(src, last_column, {10, 1, 3, 2}), OSTREL_S_OK);  // x past the width
    EXPECT_EQ(last_column.data(), ref_clip(data, 9, 6, 8, 8, 1, 1, 2));
}

TEST(ImageClip, NegativeSizesAreCutToWhatRemains)
{
    const Bytes data = zelk_test::noise_bytes(9 * 6, 5);
    const Dib src = Dib::filled(9, 6, 8, data);
    Dib dst = Dib::blank(6, 2, 8);
    ASSERT_EQ(clip(src, dst, {3, 4, -1, -2147483647 - 1}), OSTREL_S_OK);
    EXPECT_EQ(dst.data(), ref_clip(data, 9, 6, 8, 3, 4, 6, 2));
    EXPECT_TRUE(dst.padding_untouched());
}

TEST(ImageClip, Failures)
{
    const Dib src = Dib::filled(9, 6, 8, zelk_test::noise_bytes(54, 6));
    Dib dst = Dib::blank(9, 6, 8);
    EXPECT_EQ(clip(src, dst, {9, 0, 2, 2}), OSTREL_E_FAIL);  // x equal to the width
    EXPECT_EQ(clip(src, dst, {0, 6, 2, 2}), OSTREL_E_FAIL);  // y equal to the height
    EXPECT_EQ(clip(src, dst, {1, 1, 0, 2}), OSTREL_E_FAIL);
    EXPECT_EQ(clip(src, dst, {1, 1, 2, 0}), OSTREL_E_FAIL);
    EXPECT_EQ(ImageClip(src.rows.data(), 9, 6, 8, 4, dst.rows.data(), 0, 0, 2, 2),
              OSTREL_E_FAIL);  // 32 bits per pixel
    EXPECT_EQ(ImageClip(src.rows.data(), 0, 6, 8, 1, dst.rows.data(), 0, 0, 2, 2), OSTREL_E_FAIL);
    // A width or height of 0x80000000 is below every origin as a signed number; the last
    // column or line is formed from it without overflow, and the missing source fails the call.
    constexpr std::int32_t LOWEST = -2147483647 - 1;
    EXPECT_EQ(ImageClip(nullptr, LOWEST, 1, 8, 1, dst.rows.data(), 5, 0, 1, 1), OSTREL_E_FAIL);
    EXPECT_EQ(ImageClip(nullptr, 1, LOWEST, 8, 1, dst.rows.data(), 0, 5, 1, 1), OSTREL_E_FAIL);
    EXPECT_EQ(dst.rows, Dib::blank(9, 6, 8).rows);
}

// ---- both jobs with every allocation refused in turn -----------------------------------------

// job(manager) answers whether the run gave the right result; only the run without a refusal
// has to.
template <class Job> void sweep(const Job& job, const char* name)
{
    const auto judged = [&](zelk_test::BlockManager& manager,
                            const zelk_test::AllocationLedger& ledger) {
        const bool done = job(manager);
        return ledger.failed_count() != 0 || done;
    };
    EXPECT_GT(ostrel_test::expect_job_allocation_sweep(judged, name), 5u) << name;
}

TEST(ZoomAndClipJobs, AllocationFailureSweep)
{
    const Dib src = Dib::filled(11, 7, 24, zelk_test::noise_bytes(33 * 7, 8));
    sweep(
        [&](zelk_test::BlockManager& manager) {
            Dib dst = Dib::blank(17, 4, 24);
            ostrel::CImageScaleCubicConvolution wrapper;
            const ScanImageParams p = zoom_params(src, dst, true);
            const std::int32_t bytes = ostrel::imageZoomedJob(manager, wrapper, p);
            return bytes == static_cast<std::int32_t>(dst.stride() * 4) &&
                   dst.data() == ref_zoom(src.data(), 11, 7, 24, 17, 4);
        },
        "ImageZoomed");
    sweep(
        [&](zelk_test::BlockManager& manager) {
            Dib dst = Dib::blank(5, 3, 24);
            ostrel::CImageClip wrapper;
            const std::int32_t result =
                ostrel::imageClipJob(manager, wrapper, {src.rows.data(), 11, 7, 24, true},
                                     dst.rows.data(), {3, 2, 5, 3}, ostrel::cropStage);
            return result == OSTREL_S_OK &&
                   dst.data() == ref_clip(src.data(), 11, 7, 24, 3, 2, 5, 3);
        },
        "ImageClip");
}

}  // namespace
