// The scalers against an independent implementation: OpenCV's resize with one thread.
//
// Cubic: both use Keys' kernel with four taps and the sampling position (i + 0.5) r - 0.5 with
// replicated edges; with a = -0.75 (OpenCV's value) and content inside [40, 215], so that the
// first pass does not clip, every sample agrees within one level (the library rounds the
// intermediate image to samples, OpenCV keeps it in fixed or floating point).
// Nearest: the centre rule trunc((i + 0.5) r) is that of OpenCV's INTER_NEAREST_EXACT, which
// still takes other pixels on some paths (integer factors); wherever both pick the same input
// column and line, the samples agree exactly.
#include <gtest/gtest.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "zelk_samplenoise.h"
#include "zelk_scalecc.h"
#include "zelk_scaleheightnn.h"
#include "zelk_scalewidthnn.h"
#include "zelk_status.h"
#include "zelk_testimage.h"

namespace {

using zelk_test::TestImage;

struct Size {
    int w, h, out_w, out_h;
};
const Size SIZES[] = {{64, 48, 128, 96}, {64, 48, 32, 24},  {50, 37, 113, 21},
                      {41, 60, 17, 99},  {100, 80, 71, 53}, {33, 33, 34, 32}};

// Content inside [lo, hi]: smooth ramps plus noise, so the test sees edges and flats.
template <class T>
std::vector<T> content(int w, int h, int ch, std::uint32_t seed, unsigned lo, unsigned hi)
{
    const auto noise = zelk_test::noise<unsigned short>(std::size_t(w) * h * ch, seed);
    std::vector<T> v(noise.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        const std::size_t x = i / ch % w;
        const unsigned ramp = static_cast<unsigned>(x * 7 + i / ch / w * 3) % 64;
        v[i] = static_cast<T>(lo + (ramp * 16 + noise[i] % 256) % (hi - lo + 1));
    }
    return v;
}

template <class T>
zelk_test::PipelineResult run(const std::vector<T>& pixels, const Size& s, int ch,
                              const zelk_test::BuildStage& stage)
{
    TestImage image{static_cast<std::uint32_t>(s.w), static_cast<std::uint32_t>(s.h),
                    static_cast<std::uint16_t>(ch), static_cast<std::uint16_t>(8 * sizeof(T)),
                    std::vector<unsigned char>(pixels.size() * sizeof(T))};
    std::memcpy(image.bytes.data(), pixels.data(), image.bytes.size());
    return zelk_test::run_pipeline(image, stage);
}

template <class T> void cubic_case(int cv_depth, unsigned lo, unsigned hi, unsigned tolerance)
{
    cv::setNumThreads(1);
    for (const Size& s : SIZES)
        for (int ch : {1, 3}) {
            const auto pixels = content<T>(s.w, s.h, ch, s.w + ch, lo, hi);
            const auto r = run(pixels, s, ch, [&](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) {
                return zelk::ZELK_ScaleCC(m).engine(in, s.out_w, s.out_h, -0.75);
            });
            ASSERT_EQ(r.status, zelk::ZELK_Status::SUCCESS);
            cv::Mat src(s.h, s.w, CV_MAKETYPE(cv_depth, ch), const_cast<T*>(pixels.data()));
            cv::Mat dst;
            cv::resize(src, dst, cv::Size(s.out_w, s.out_h), 0, 0, cv::INTER_CUBIC);
            ASSERT_TRUE(dst.isContinuous());
            const T* ours = reinterpret_cast<const T*>(r.bytes.data());
            const T* theirs = dst.ptr<T>();
            const std::size_t count = std::size_t(s.out_w) * s.out_h * ch;
            ASSERT_EQ(r.bytes.size(), count * sizeof(T));
            for (std::size_t i = 0; i < count; ++i)
                ASSERT_LE(std::abs(int(ours[i]) - int(theirs[i])), int(tolerance))
                    << 8 * sizeof(T) << " bits x " << ch << ", " << s.w << "x" << s.h << " -> "
                    << s.out_w << "x" << s.out_h << ", first difference at sample " << i << " (x "
                    << i / ch % s.out_w << ", y " << i / ch / s.out_w << ")";
        }
}

TEST(ScaleCrossCheck, CubicEightBitWithinOneLevel)
{
    cubic_case<unsigned char>(CV_8U, 40, 215, 1);
}

TEST(ScaleCrossCheck, CubicSixteenBitWithinOneLevel)
{
    cubic_case<unsigned short>(CV_16U, 40 * 257, 215 * 257, 1);
}

// The library's source index of each output column (or line), by its accumulated rule.
std::vector<int> our_indices(int in, int out)
{
    std::vector<int> index(out);
    const double r = double(in) / double(out);
    double p = r / 2;
    for (int i = 0; i < out; ++i, p += r)
        index[i] = static_cast<int>(p);
    return index;
}

// OpenCV's source index of each output column and line, read back from images whose samples
// are their own x or y (its integer-factor paths pick other pixels than the centre rule).
void opencv_indices(const Size& s, std::vector<int>& xs, std::vector<int>& ys)
{
    cv::Mat xramp(s.h, s.w, CV_16UC1);
    cv::Mat yramp(s.h, s.w, CV_16UC1);
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x) {
            xramp.at<unsigned short>(y, x) = static_cast<unsigned short>(x);
            yramp.at<unsigned short>(y, x) = static_cast<unsigned short>(y);
        }
    cv::Mat xdst;
    cv::Mat ydst;
    cv::resize(xramp, xdst, cv::Size(s.out_w, s.out_h), 0, 0, cv::INTER_NEAREST_EXACT);
    cv::resize(yramp, ydst, cv::Size(s.out_w, s.out_h), 0, 0, cv::INTER_NEAREST_EXACT);
    xs.resize(s.out_w);
    ys.resize(s.out_h);
    for (int x = 0; x < s.out_w; ++x)
        xs[x] = xdst.at<unsigned short>(0, x);
    for (int y = 0; y < s.out_h; ++y)
        ys[y] = ydst.at<unsigned short>(y, 0);
}

TEST(ScaleCrossCheck, NearestAgreesWhereTheGeometryDoes)
{
    cv::setNumThreads(1);
    int total = 0;
    int agreed = 0;
    for (const Size& s : SIZES)
        for (int ch : {1, 3}) {
            const auto pixels = content<unsigned char>(s.w, s.h, ch, s.h + ch, 0, 255);
            const auto r = run(pixels, s, ch, [&](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) {
                zelk::ZELK_Engine* columns = zelk::ZELK_ScaleWidthNN(m).engine(in, s.out_w);
                return zelk::ZELK_ScaleHeightNN(m).engine(columns, s.out_h);
            });
            ASSERT_EQ(r.status, zelk::ZELK_Status::SUCCESS);
            cv::Mat src(s.h, s.w, CV_MAKETYPE(CV_8U, ch),
                        const_cast<unsigned char*>(pixels.data()));
            cv::Mat dst;
            cv::resize(src, dst, cv::Size(s.out_w, s.out_h), 0, 0, cv::INTER_NEAREST_EXACT);
            std::vector<int> cv_xs;
            std::vector<int> cv_ys;
            opencv_indices(s, cv_xs, cv_ys);
            const auto xs = our_indices(s.w, s.out_w);
            const auto ys = our_indices(s.h, s.out_h);
            int compared = 0;
            for (int y = 0; y < s.out_h; ++y)
                for (int x = 0; x < s.out_w; ++x) {
                    if (xs[x] != cv_xs[x] || ys[y] != cv_ys[y])
                        continue;
                    ++compared;
                    for (int c = 0; c < ch; ++c) {
                        const std::size_t i = (std::size_t(y) * s.out_w + x) * ch + c;
                        ASSERT_EQ(r.bytes[i], dst.ptr<unsigned char>()[i])
                            << ch << " channels, " << s.w << "x" << s.h << " -> " << s.out_w << "x"
                            << s.out_h << " at x " << x << ", y " << y;
                    }
                }
            total += s.out_w * s.out_h;
            agreed += compared;
        }
    // Only exact integer factors differ throughout; the other sizes agree almost everywhere.
    EXPECT_GT(agreed, total / 2);
}

}  // namespace
