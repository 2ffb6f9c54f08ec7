// The operators the scan chain runs on every page, each through the library's own pipeline (a
// memory source, the operator, a memory sink) beside the OpenCV function that does the same
// work, one thread, on an A4 page at 300 dpi (2480 x 3508): on 8-bit grey the 5 x 5 sharpening
// convolution (double), the grey-to-1-bit threshold, the rotation by 90 degrees, and the
// source straight into the sink; on 8-bit RGB the 3 x 3 colour matrix to YCbCr (double and
// Q12, beside transform); the data-type conversion of 8-bit grey to 16 bits and of 16-bit grey
// to 8 bits (beside convertTo); the saturated sum of two 8-bit grey pages, the second from a
// memory source of its own (beside add). Each pair is checked to give the same image (within
// one level where the two round differently) before it is timed. Prints the times, the ratio
// (OpenCV's time / the library's: 1.0 or more means at least as fast) and the library's peak heap.
#include <benchmark/benchmark.h>

#include "bench_reporter.h"
#include "bench_stages.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace bench;

cv::Mat page_mat()
{
    return cv::Mat(HEIGHT, WIDTH, CV_8UC1, const_cast<unsigned char*>(page().data()));
}

cv::Mat rgb_page_mat()
{
    return cv::Mat(HEIGHT, WIDTH, CV_8UC3, const_cast<unsigned char*>(rgb_page().data()));
}

cv::Mat operand_mat()
{
    return cv::Mat(HEIGHT, WIDTH, CV_8UC1, const_cast<unsigned char*>(operand_page().data()));
}

cv::Mat page16_mat()
{
    return cv::Mat(HEIGHT, WIDTH, CV_16UC1, const_cast<unsigned char*>(page16().data()));
}

void opencv_ycbcr(cv::Mat& out)
{
    const double m[12] = {YCBCR[0], YCBCR[1],  YCBCR[2], CHROMA[0], YCBCR[3], YCBCR[4],
                          YCBCR[5], CHROMA[1], YCBCR[6], YCBCR[7],  YCBCR[8], CHROMA[2]};
    cv::transform(rgb_page_mat(), out, cv::Mat(3, 4, CV_64F, const_cast<double*>(m)));
}

template <class T>
bool within_one_level_of(const std::vector<unsigned char>& ours, const cv::Mat& theirs)
{
    if (!theirs.isContinuous() || theirs.total() * theirs.elemSize() != ours.size())
        return false;
    const auto* p = theirs.ptr<T>(0);
    for (std::size_t i = 0; i < ours.size() / sizeof(T); ++i) {
        T v;
        std::memcpy(&v, &ours[i * sizeof(T)], sizeof(T));
        if (std::abs(int{v} - int{p[i]}) > 1)
            return false;
    }
    return true;
}

bool within_one_level(const std::vector<unsigned char>& ours, const cv::Mat& theirs)
{
    return within_one_level_of<unsigned char>(ours, theirs);
}

bool same_bytes(const std::vector<unsigned char>& ours, const cv::Mat& theirs)
{
    return theirs.isContinuous() && theirs.total() * theirs.elemSize() == ours.size() &&
           std::equal(ours.begin(), ours.end(), theirs.ptr<unsigned char>(0));
}

// The library packs 8 pixels to a byte, OpenCV writes 0 or 255 per pixel.
bool same_bits(const std::vector<unsigned char>& ours, const cv::Mat& theirs)
{
    const std::size_t line = (WIDTH + 7) / 8;
    for (std::uint32_t y = 0; y < HEIGHT; ++y)
        for (std::uint32_t x = 0; x < WIDTH; ++x) {
            const bool bit = (ours[y * line + x / 8] >> (7 - x % 8)) & 1;
            if (bit != (theirs.at<unsigned char>(static_cast<int>(y), static_cast<int>(x)) != 0))
                return false;
        }
    return true;
}

// A stage of the library beside the OpenCV function that does the same work.
struct Operator {
    const LibraryStage* library;
    std::function<void(cv::Mat& out)> opencv;
    // Whether the library's bytes and OpenCV's agree.
    std::function<bool(const std::vector<unsigned char>&, const cv::Mat&)> same;
};

const LibraryStage* stage_named(const char* name)
{
    for (const LibraryStage& s : library_stages())
        if (std::strcmp(s.name, name) == 0)
            return &s;
    std::abort();
}

const std::vector<Operator>& operators()
{
    static const std::vector<Operator> list = {
        {stage_named("convolution_5x5"),
         [](cv::Mat& out) {
             const cv::Mat k(5, 5, CV_64F, const_cast<double*>(KERNEL));
             cv::filter2D(page_mat(), out, CV_8U, k, cv::Point(2, 2), 0, cv::BORDER_REPLICATE);
         },
         within_one_level},
        {stage_named("threshold"),
         [](cv::Mat& out) { cv::threshold(page_mat(), out, 120, 255, cv::THRESH_BINARY); },
         same_bits},
        {stage_named("rotate_90"),
         [](cv::Mat& out) { cv::rotate(page_mat(), out, cv::ROTATE_90_CLOCKWISE); }, same_bytes},
        {stage_named("source_to_sink"), [](cv::Mat& out) { page_mat().copyTo(out); }, same_bytes},
        {stage_named("matrix_double"), opencv_ycbcr, within_one_level},
        {stage_named("matrix_q12"), opencv_ycbcr, within_one_level},
        {stage_named("convert_8_to_16"),
         [](cv::Mat& out) { page_mat().convertTo(out, CV_16U, 257.0); },
         within_one_level_of<unsigned short>},
        {stage_named("convert_16_to_8"),
         [](cv::Mat& out) { page16_mat().convertTo(out, CV_8U, 1.0 / 257.0); }, within_one_level},
        {stage_named("add"), [](cv::Mat& out) { cv::add(page_mat(), operand_mat(), out); },
         same_bytes},
    };
    return list;
}

void library(benchmark::State& state, const Operator* op)
{
    std::vector<unsigned char> out(op->library->out_bytes);
    for (auto _ : state) {
        zelk_test::AllocationLedger ledger;
        zelk_test::BlockManager manager(ledger);
        if (!run(manager, op->library->source, op->library->stage, out))
            state.SkipWithError("the pipeline failed");
        benchmark::DoNotOptimize(out.data());
    }
}

void opencv(benchmark::State& state, const Operator* op)
{
    cv::setNumThreads(1);
    cv::Mat out;
    for (auto _ : state) {
        op->opencv(out);
        benchmark::DoNotOptimize(out.data);
    }
}

// The peak of the library's own memory during one run, and whether both give the same image.
std::size_t check_and_measure(const Operator& op, bool& same)
{
    std::vector<unsigned char> out(op.library->out_bytes);
    zelk_test::AllocationLedger ledger;
    bool ran = false;
    {
        zelk_test::BlockManager manager(ledger);
        ran = run(manager, op.library->source, op.library->stage, out);
    }
    cv::setNumThreads(1);
    cv::Mat theirs;
    op.opencv(theirs);
    same = ran && op.same(out, theirs);
    return ledger.peak_bytes();
}

}  // namespace

int main(int argc, char** argv)
{
    for (const Operator& op : operators()) {
        benchmark::RegisterBenchmark((std::string("Library/") + op.library->name).c_str(), library,
                                     &op)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("OpenCV/") + op.library->name).c_str(), opencv,
                                     &op)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    bench::ResultReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("page %ux%u, one thread\n", WIDTH, HEIGHT);
    for (const Operator& op : operators()) {
        const auto ours = reporter.byFunction.find(std::string("Library/") + op.library->name);
        const auto theirs = reporter.byFunction.find(std::string("OpenCV/") + op.library->name);
        if (ours == reporter.byFunction.end() || theirs == reporter.byFunction.end())
            continue;
        bool same = false;
        const std::size_t peak = check_and_measure(op, same);
        std::printf("%-16s library %8.2f ms, OpenCV %8.2f ms, ratio %.2f, peak heap %zu bytes%s\n",
                    op.library->name, ours->second.realTime, theirs->second.realTime,
                    theirs->second.realTime / ours->second.realTime, peak,
                    same ? "" : "  (IMAGES DIFFER)");
    }
    benchmark::Shutdown();
    return 0;
}
