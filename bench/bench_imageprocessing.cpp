// ImageProcessing beside the same work done with OpenCV on one thread, in the same run: a 24-bit
// A4 page at 300 dpi (2480 x 3508, photograph and text) to 8-bit grey, to 1 bit by error
// diffusion and to 24-bit colour. The OpenCV chain does what the library's does: colour to
// grey, the tone curve as a lookup table on luma, filter2D with the 5 x 5 kernel, then Floyd-
// Steinberg in a plain loop for the 1-bit output. Prints both times, their ratio (OpenCV's time
// / ImageProcessing's: 1.0 or more means at least as fast) and the library's peak heap beyond
// the caller's buffers, measured on the same job over counted memory.
//
//   cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DOSTREL_BENCH=ON
//   cmake --build build/bench --target bench_imageprocessing
//   build/bench/bench/bench_imageprocessing
#include <benchmark/benchmark.h>

#include "bench_reporter.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cstdio>
#include <string>
#include <vector>

#include "chain_tables.h"
#include "cimageprocessor.h"
#include "mash_encoder.h"
#include "ostrel.h"
#include "ostrel_jobs.h"
#include "zelk_testengines.h"

namespace {

constexpr int WIDTH = 2480;
constexpr int HEIGHT = 3508;

struct Output {
    const char* name;
    int bits, samples, diffusion;
};
const Output OUTPUTS[] = {{"grey", 8, 1, 0}, {"diffusion", 1, 1, 1}, {"colour", 8, 3, 0}};

int strideOf(int bitsPerPixel, int width)
{
    return (bitsPerPixel * width + 31) / 32 * 4;
}

// The sample page as blue-green-red DIB rows.
const std::vector<unsigned char>& page()
{
    static const std::vector<unsigned char> rows = [] {
        const ostrel_test::MashImage scan = ostrel_test::mashTestPage(WIDTH, HEIGHT, 3);
        std::vector<unsigned char> dib(static_cast<std::size_t>(strideOf(24, WIDTH)) * HEIGHT);
        for (int y = 0; y < HEIGHT; ++y)
            for (int x = 0; x < WIDTH; ++x)
                for (int c = 0; c < 3; ++c)
                    dib[static_cast<std::size_t>(y) * strideOf(24, WIDTH) + 3 * x + c] =
                        scan.pixels[(static_cast<std::size_t>(y) * WIDTH + x) * 3 + 2 - c];
        return dib;
    }();
    return rows;
}

struct Call {
    std::vector<unsigned char> dst;
    ScanImageParams params{};
    explicit Call(const Output& o)
        : dst(static_cast<std::size_t>(strideOf(o.bits * o.samples, WIDTH)) * HEIGHT)
    {
        params.srcData = page().data();
        params.srcBitsPerSample = 8;
        params.srcSamplesPerPixel = 3;
        params.srcWidth = WIDTH;
        params.srcHeight = HEIGHT;
        params.srcResolution = 300;
        params.dstData = dst.data();
        params.dstBitsPerSample = o.bits;
        params.dstSamplesPerPixel = o.samples;
        params.dstWidth = WIDTH;
        params.dstHeight = HEIGHT;
        params.dstResolution = 300;
        params.errorDiffusion = o.diffusion;
        params.sourceBgr = 1;
    }
};

void library(benchmark::State& state, const Output* o)
{
    Call call(*o);
    for (auto _ : state)
        if (ImageProcessing(&call.params) != 1)
            state.SkipWithError("ImageProcessing failed");
    zelk_test::AllocationLedger ledger;
    {
        zelk_test::BlockManager counted(ledger);
        ostrel::CImageProcessor wrapper;
        ostrel::imageProcessingJob(counted, wrapper, call.params, ostrel::postProcessingChain);
    }
    state.counters["peak_heap_bytes"] = static_cast<double>(ledger.peak_bytes());
}

// Floyd-Steinberg to 0 / 255 with the threshold at 128, in place.
void floydSteinberg(cv::Mat& grey)
{
    std::vector<int> next(static_cast<std::size_t>(grey.cols) + 2, 0);
    std::vector<int> here(static_cast<std::size_t>(grey.cols) + 2, 0);
    for (int y = 0; y < grey.rows; ++y) {
        here.swap(next);
        std::fill(next.begin(), next.end(), 0);
        unsigned char* row = grey.ptr<unsigned char>(y);
        for (int x = 0; x < grey.cols; ++x) {
            const int v = row[x] + here[x + 1] / 16;
            const int out = v >= 128 ? 255 : 0;
            const int e = v - out;
            row[x] = static_cast<unsigned char>(out);
            here[x + 2] += 7 * e;
            next[x] += 3 * e;
            next[x + 1] += 5 * e;
            next[x + 2] += e;
        }
    }
}

void opencv(benchmark::State& state, const Output* o)
{
    cv::setNumThreads(1);
    ostrel::CImageProcessor tables;
    ostrel::selectChainTables(tables, 300, static_cast<std::uint32_t>(o->bits * o->samples),
                              o->diffusion);
    const unsigned char* tone = ostrel::toneTableFor(tables, 0);
    const cv::Mat kernel(5, 5, CV_64F, const_cast<double*>(ostrel::kernelFor(tables)));
    const cv::Mat lut(1, 256, CV_8U, const_cast<unsigned char*>(tone));
    const cv::Mat src(HEIGHT, WIDTH, CV_8UC3, const_cast<unsigned char*>(page().data()),
                      static_cast<std::size_t>(strideOf(24, WIDTH)));
    cv::Mat grey, ycc, out;
    std::vector<cv::Mat> planes;
    for (auto _ : state) {
        if (o->samples == 1) {
            cv::cvtColor(src, grey, cv::COLOR_BGR2GRAY);
            cv::LUT(grey, lut, grey);
            cv::filter2D(grey, out, -1, kernel, cv::Point(2, 2), 0, cv::BORDER_REPLICATE);
            if (o->bits == 1)
                floydSteinberg(out);
        } else {
            cv::cvtColor(src, ycc, cv::COLOR_BGR2YCrCb);
            cv::split(ycc, planes);
            cv::LUT(planes[0], lut, planes[0]);
            cv::merge(planes, ycc);
            cv::cvtColor(ycc, out, cv::COLOR_YCrCb2BGR);
            cv::filter2D(out, out, -1, kernel, cv::Point(2, 2), 0, cv::BORDER_REPLICATE);
        }
        benchmark::DoNotOptimize(out.data);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    for (const Output& o : OUTPUTS) {
        benchmark::RegisterBenchmark((std::string("library/") + o.name).c_str(), library, &o)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(1.0);
        benchmark::RegisterBenchmark((std::string("opencv/") + o.name).c_str(), opencv, &o)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(1.0);
    }
    benchmark::Initialize(&argc, argv);
    bench::ResultReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("page %dx%d, 24 bits per pixel, 300 dpi\n", WIDTH, HEIGHT);
    for (const Output& o : OUTPUTS) {
        const auto ours = reporter.byFunction.find(std::string("library/") + o.name);
        const auto theirs = reporter.byFunction.find(std::string("opencv/") + o.name);
        if (ours == reporter.byFunction.end() || theirs == reporter.byFunction.end())
            continue;
        const auto peak = ours->second.counters.find("peak_heap_bytes");
        std::printf(
            "%s: ImageProcessing %.1f ms, OpenCV %.1f ms, ratio %.2f, peak heap %.0f bytes\n",
            o.name, ours->second.realTime, theirs->second.realTime,
            theirs->second.realTime / ours->second.realTime,
            peak == ours->second.counters.end() ? 0.0 : peak->second);
    }
    benchmark::Shutdown();
    return 0;
}
