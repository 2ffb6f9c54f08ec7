// ClipDeskewImage beside OpenCV's warpAffine on one object of an A4 scan at 300 dpi (2480 x 3508,
// 24-bit): a 6 x 4 inch photograph turned by 7 degrees. The library crops the object's box,
// turns it and cuts the object out; the baseline, as a user would write it with OpenCV in one
// thread, turns the box's region with warpAffine straight into an image of the object's size
// (nearest neighbour, as the library samples). Prints both times, their ratio (OpenCV's time /
// ClipDeskewImage's: 1.0 or more means at least as fast) and the library's peak heap beyond the
// caller's buffers, measured on the same job over counted memory.
#include <benchmark/benchmark.h>

#include "bench_reporter.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cimageclip.h"
#include "ostrel.h"
#include "ostrel_jobs.h"
#include "zelk_drawnobject.h"
#include "zelk_testengines.h"

namespace {

constexpr double ANGLE = 7.0;

struct Scan {
    zelk_test::DrawnObject object;
    std::vector<unsigned char> rows;  // padded
    std::vector<unsigned char> dst;
    std::size_t stride = 0;

    Scan() : object(zelk_test::draw_object({2480, 3508, 1800, 1200, ANGLE, 1300.5, 1500.5}, 3, 8))
    {
        stride = (std::size_t{3} * object.page_width + 3) / 4 * 4;
        rows.assign(stride * object.page_height, 0);
        for (std::uint32_t y = 0; y < object.page_height; ++y)
            std::copy_n(object.page.begin() + std::size_t{y} * 3 * object.page_width,
                        3 * object.page_width, rows.begin() + y * stride);
        object.page.clear();
        dst.assign((std::size_t{3} * object.width + 3) / 4 * 4 * object.height, 0);
    }
    ostrel::DeskewRegion region() const
    {
        ostrel::DeskewRegion r;
        r.box = {object.x, object.y, object.width, object.height};
        r.topCornerOffset = object.top_offset;
        r.leftCornerOffset = object.left_offset;
        return r;
    }
};

Scan& scan()
{
    static Scan s;
    return s;
}

void clip_deskew(benchmark::State& state)
{
    Scan& s = scan();
    const zelk_test::DrawnObject& o = s.object;
    std::int32_t w = 0, h = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            ClipDeskewImage(s.rows.data(), static_cast<std::int32_t>(o.page_width),
                            static_cast<std::int32_t>(o.page_height), 8, 3, s.dst.data(), o.x, o.y,
                            o.width, o.height, o.top_offset, o.left_offset, &w, &h));
    if (std::abs(w - static_cast<std::int32_t>(o.object_width)) > 2 ||
        std::abs(h - static_cast<std::int32_t>(o.object_height)) > 2)
        state.SkipWithError(
            ("the object came out " + std::to_string(w) + "x" + std::to_string(h)).c_str());
}

void opencv(benchmark::State& state)
{
    cv::setNumThreads(1);
    Scan& s = scan();
    const zelk_test::DrawnObject& o = s.object;
    const cv::Mat page(static_cast<int>(o.page_height), static_cast<int>(o.page_width), CV_8UC3,
                       s.rows.data(), s.stride);
    cv::Mat out;
    for (auto _ : state) {
        const cv::Mat box = page(cv::Rect(o.x, o.y, o.width, o.height));
        // Turn about the box's centre and move that centre to the centre of the object's image.
        cv::Mat m =
            cv::getRotationMatrix2D(cv::Point2f(o.width / 2.0f, o.height / 2.0f), ANGLE, 1.0);
        m.at<double>(0, 2) += (o.object_width - o.width) / 2.0;
        m.at<double>(1, 2) += (o.object_height - o.height) / 2.0;
        cv::warpAffine(
            box, out, m,
            cv::Size(static_cast<int>(o.object_width), static_cast<int>(o.object_height)),
            cv::INTER_NEAREST);
        benchmark::DoNotOptimize(out.data);
    }
}

// The peak of the library's own memory while the same job runs over counted memory.
std::size_t peak_heap()
{
    Scan& s = scan();
    zelk_test::AllocationLedger ledger;
    {
        zelk_test::BlockManager manager(ledger);
        ostrel::CImageClip wrapper;
        std::int32_t w = 0, h = 0;
        ostrel::clipDeskewImageJob(
            manager, wrapper, {s.rows.data(), s.object.page_width, s.object.page_height, 24, true},
            s.dst.data(), s.region(), ostrel::cropAndRotateStage, &w, &h);
    }
    return ledger.peak_bytes();
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::RegisterBenchmark("ClipDeskewImage/300dpi_colour", clip_deskew)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("OpenCV/300dpi_colour", opencv)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    bench::ResultReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto ours = reporter.byFunction.find("ClipDeskewImage/300dpi_colour");
    const auto theirs = reporter.byFunction.find("OpenCV/300dpi_colour");
    const zelk_test::DrawnObject& o = scan().object;
    std::printf("page %ux%u, object %ux%u turned %.1f degrees in a %dx%d box, one thread\n",
                o.page_width, o.page_height, o.object_width, o.object_height, ANGLE, o.width,
                o.height);
    if (ours != reporter.byFunction.end() && theirs != reporter.byFunction.end())
        std::printf("ClipDeskewImage %8.1f ms, OpenCV warpAffine %8.1f ms, ratio %.2f, peak heap "
                    "%zu bytes\n",
                    ours->second.realTime, theirs->second.realTime,
                    theirs->second.realTime / ours->second.realTime, peak_heap());
    benchmark::Shutdown();
    return 0;
}
