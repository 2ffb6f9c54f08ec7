// ImageZoomed beside OpenCV's cubic resize (one thread) on A4 pages at 300 dpi, 2480 x 3508, in
// 8-bit grey and 24-bit colour, and 16-bit grey and 48-bit colour, scaled by 2 and by 0.5. Prints
// the time of both, their ratio (OpenCV's time / ImageZoomed's: 1.0 or more means at least as fast)
// and the library's peak heap beyond the caller's buffers, measured on the same job over counted
// memory.
#include <benchmark/benchmark.h>

#include "bench_reporter.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "cimagescalecubicconvolution.h"
#include "ostrel.h"
#include "ostrel_jobs.h"
#include "zelk_samplenoise.h"
#include "zelk_testengines.h"

namespace {

constexpr int WIDTH = 2480;
constexpr int HEIGHT = 3508;

struct Case {
    const char* name;
    int channels;
    double factor;
    int bits = 8;  // per sample
};
const Case CASES[] = {{"grey_x2", 1, 2.0},         {"grey_x0.5", 1, 0.5},
                      {"colour_x2", 3, 2.0},       {"colour_x0.5", 3, 0.5},
                      {"grey16_x2", 1, 2.0, 16},   {"grey16_x0.5", 1, 0.5, 16},
                      {"colour16_x2", 3, 2.0, 16}, {"colour16_x0.5", 3, 0.5, 16}};

int stride_of(const Case& c, int width)
{
    return (c.channels * c.bits / 8 * width + 3) / 4 * 4;
}

struct Pages {
    std::vector<unsigned char> src;
    std::vector<unsigned char> dst;
    ScanImageParams params{};
    cv::Mat cv_src;
    cv::Mat cv_dst;

    explicit Pages(const Case& c)
    {
        const int out_w = static_cast<int>(WIDTH * c.factor);
        const int out_h = static_cast<int>(HEIGHT * c.factor);
        // Smooth content with some noise, as a scan has.
        src.resize(static_cast<std::size_t>(stride_of(c, WIDTH)) * HEIGHT);
        const auto noise = zelk_test::noise_bytes(src.size(), 17);
        if (c.bits == 16) {
            for (std::size_t i = 0; i + 1 < src.size(); i += 2) {
                const unsigned v = ((i / 2) % 977) * 64 + noise[i] % 1024;
                src[i] = static_cast<unsigned char>(v);
                src[i + 1] = static_cast<unsigned char>(v >> 8);
            }
        } else {
            for (std::size_t i = 0; i < src.size(); ++i)
                src[i] = static_cast<unsigned char>((i % 977) / 4 + noise[i] % 16);
        }
        dst.resize(static_cast<std::size_t>(stride_of(c, out_w)) * out_h);
        params.srcData = src.data();
        params.srcBitsPerSample = c.bits;
        params.srcSamplesPerPixel = c.channels;
        params.srcWidth = WIDTH;
        params.srcHeight = HEIGHT;
        params.dstData = dst.data();
        params.dstWidth = out_w;
        params.dstHeight = out_h;
        params.sourceBgr = 1;
        cv_src = cv::Mat(HEIGHT, WIDTH, c.bits == 16 ? CV_16UC(c.channels) : CV_8UC(c.channels),
                         src.data(), static_cast<std::size_t>(stride_of(c, WIDTH)));
    }
};

void zoom(benchmark::State& state, const Case* c)
{
    Pages pages(*c);
    for (auto _ : state)
        benchmark::DoNotOptimize(ImageZoomed(&pages.params));
}

void opencv(benchmark::State& state, const Case* c)
{
    cv::setNumThreads(1);
    Pages pages(*c);
    const cv::Size size(pages.params.dstWidth, pages.params.dstHeight);
    for (auto _ : state) {
        cv::resize(pages.cv_src, pages.cv_dst, size, 0, 0, cv::INTER_CUBIC);
        benchmark::DoNotOptimize(pages.cv_dst.data);
    }
}

// The peak of the library's own memory while the same job runs over counted memory.
std::size_t peak_heap(const Case& c)
{
    Pages pages(c);
    zelk_test::AllocationLedger ledger;
    {
        zelk_test::BlockManager manager(ledger);
        ostrel::CImageScaleCubicConvolution wrapper;
        ostrel::imageZoomedJob(manager, wrapper, pages.params);
    }
    return ledger.peak_bytes();
}

}  // namespace

int main(int argc, char** argv)
{
    for (const Case& c : CASES) {
        benchmark::RegisterBenchmark((std::string("ImageZoomed/") + c.name).c_str(), zoom, &c)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("OpenCV/") + c.name).c_str(), opencv, &c)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    bench::ResultReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("page %dx%d, a = -1.0 (library) and -0.75 (OpenCV), one thread\n", WIDTH, HEIGHT);
    for (const Case& c : CASES) {
        const auto ours = reporter.byFunction.find(std::string("ImageZoomed/") + c.name);
        const auto theirs = reporter.byFunction.find(std::string("OpenCV/") + c.name);
        if (ours == reporter.byFunction.end() || theirs == reporter.byFunction.end())
            continue;
        std::printf(
            "%-12s ImageZoomed %8.1f ms, OpenCV %8.1f ms, ratio %.2f, peak heap %zu bytes\n",
            c.name, ours->second.realTime, theirs->second.realTime,
            theirs->second.realTime / ours->second.realTime, peak_heap(c));
    }
    benchmark::Shutdown();
    return 0;
}
