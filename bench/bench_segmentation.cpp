// Segmentation on a 75 dpi A4 preview (620 x 877, 24 bit) with five objects, beside the way a
// user would find them with OpenCV in one thread: grey, a threshold, findContours and
// minAreaRect. Prints both times, their ratio (OpenCV's time / Segmentation's: 1.0 or more means
// at least as fast) and the library's peak heap beyond the caller's buffers, measured on the
// same job over counted memory. ClipDeskewImage has its own benchmark (bench_clipdeskew).
#include <benchmark/benchmark.h>

#include "bench_reporter.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cstdio>
#include <string>
#include <vector>

#include "ostrel.h"
#include "ostrel_jobs.h"
#include "zelk_previewscan.h"
#include "zelk_testengines.h"

namespace {

constexpr std::uint32_t WIDTH = 620;
constexpr std::uint32_t HEIGHT = 877;

const zelk_test::ScanObject OBJECTS[] = {
    {160, 150, 220, 160, 3, 1},  {450, 170, 200, 180, -4, 2}, {170, 470, 200, 250, 5, 3},
    {450, 480, 230, 170, -2, 4}, {310, 760, 300, 140, 2, 5},
};

struct Scans {
    zelk_test::PreviewScan preview{WIDTH, HEIGHT, 3};
    std::vector<unsigned char> previewRows;

    Scans()
    {
        for (const zelk_test::ScanObject& o : OBJECTS)
            preview.draw(o);
        previewRows = preview.rows();
    }
    ScanImageParams previewParams() const
    {
        ScanImageParams p{};
        p.srcData = previewRows.data();
        p.srcBitsPerSample = 8;
        p.srcSamplesPerPixel = 3;
        p.srcWidth = WIDTH;
        p.srcHeight = HEIGHT;
        return p;
    }
};

const Scans& scans()
{
    static const Scans s;
    return s;
}

void segmentation(benchmark::State& state)
{
    const ScanImageParams params = scans().previewParams();
    for (auto _ : state) {
        std::int32_t count = 0;
        ScanRegion* regions = nullptr;
        benchmark::DoNotOptimize(Segmentation(&params, &count, &regions));
        CoTaskMemFree(regions);
    }
}

void opencvFind(benchmark::State& state)
{
    cv::setNumThreads(1);
    const Scans& s = scans();
    const cv::Mat page(HEIGHT, WIDTH, CV_8UC3, const_cast<unsigned char*>(s.previewRows.data()),
                       s.preview.stride());
    cv::Mat grey, mask;
    for (auto _ : state) {
        cv::cvtColor(page, grey, cv::COLOR_BGR2GRAY);
        cv::threshold(grey, mask, 200, 255, cv::THRESH_BINARY_INV);
        std::vector<std::vector<cv::Point>> contours;
        cv::findContours(mask, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
        std::vector<cv::RotatedRect> found;
        for (const auto& contour : contours) {
            const cv::RotatedRect r = cv::minAreaRect(contour);
            if (r.size.width >= 104 && r.size.height >= 104)
                found.push_back(r);
        }
        benchmark::DoNotOptimize(found.data());
    }
}

// The library's peak heap for one call; *count receives the number of regions it found.
std::size_t segmentationPeak(std::int32_t* count)
{
    const Scans& s = scans();
    zelk_test::AllocationLedger ledger;
    ScanRegion* regions = nullptr;
    {
        zelk_test::BlockManager manager(ledger);
        ostrel::CSegmentation wrapper;
        ostrel::segmentationJob(manager, wrapper, {s.previewRows.data(), WIDTH, HEIGHT, 24, true},
                                count, &regions, ostrel::segmentationStage);
    }
    CoTaskMemFree(regions);
    return ledger.peak_bytes();
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::RegisterBenchmark("Segmentation", segmentation)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("OpenCV/find", opencvFind)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    bench::ResultReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto time = [&](const char* name) {
        const auto run = reporter.byFunction.find(name);
        return run == reporter.byFunction.end() ? 0.0 : run->second.realTime;
    };
    std::printf("preview %ux%u with %zu objects, one thread\n", WIDTH, HEIGHT, std::size(OBJECTS));
    if (time("Segmentation") > 0 && time("OpenCV/find") > 0) {
        std::int32_t count = 0;
        const std::size_t peak = segmentationPeak(&count);
        std::printf("Segmentation    %8.2f ms, OpenCV %8.2f ms, ratio %.2f, peak heap %zu bytes, "
                    "%d regions found\n",
                    time("Segmentation"), time("OpenCV/find"),
                    time("OpenCV/find") / time("Segmentation"), peak, static_cast<int>(count));
    }
    benchmark::Shutdown();
    return 0;
}
