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

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "zelk_colormatrix.h"
#include "zelk_convertdatatype.h"
#include "zelk_convertgrayto1bit.h"
#include "zelk_convolution.h"
#include "zelk_datatype.h"
#include "zelk_header.h"
#include "zelk_kernel.h"
#include "zelk_matrix.h"
#include "zelk_oppixels_templ.h"
#include "zelk_pixeloperator.h"
#include "zelk_readmemory.h"
#include "zelk_rotate90.h"
#include "zelk_samplenoise.h"
#include "zelk_testengines.h"
#include "zelk_vector.h"
#include "zelk_writememory.h"

namespace {

using namespace zelk;

constexpr std::uint32_t WIDTH = 2480;
constexpr std::uint32_t HEIGHT = 3508;

// The sharpening kernel of the scan chain at 300 dpi.
const double KERNEL[25] = {-0.00214, -0.07439, -0.06146, -0.07439, -0.00214, -0.07439, 0.04081,
                           0.19278,  0.04081,  -0.07439, -0.06146, 0.19278,  0.91517,  0.19278,
                           -0.06146, -0.07439, 0.04081,  0.19278,  0.04081,  -0.07439, -0.00214,
                           -0.07439, -0.06146, -0.07439, -0.00214};

const std::vector<unsigned char>& page()
{
    static const std::vector<unsigned char> bytes = [] {
        std::vector<unsigned char> b(std::size_t{WIDTH} * HEIGHT);
        const auto noise = zelk_test::noise_bytes(b.size(), 5);
        for (std::size_t i = 0; i < b.size(); ++i)
            b[i] = static_cast<unsigned char>((i % 977) / 4 + noise[i] % 16);
        return b;
    }();
    return bytes;
}

// The same picture in three channels (a colour shift per channel) and in 16 bits.
const std::vector<unsigned char>& rgb_page()
{
    static const std::vector<unsigned char> bytes = [] {
        std::vector<unsigned char> b(std::size_t{WIDTH} * HEIGHT * 3);
        const auto& grey = page();
        for (std::size_t i = 0; i < grey.size(); ++i)
            for (std::size_t c = 0; c < 3; ++c)
                b[3 * i + c] = static_cast<unsigned char>(grey[i] + 40 * c);
        return b;
    }();
    return bytes;
}

const std::vector<unsigned char>& page16()
{
    static const std::vector<unsigned char> bytes = [] {
        std::vector<unsigned char> b(std::size_t{WIDTH} * HEIGHT * 2);
        const auto& grey = page();
        for (std::size_t i = 0; i < grey.size(); ++i) {
            const auto v = static_cast<unsigned short>(grey[i] * 257 + i % 199);
            std::memcpy(&b[2 * i], &v, 2);
        }
        return b;
    }();
    return bytes;
}

// A second grey page, the operand of the sum: another ramp and other noise.
const std::vector<unsigned char>& operand_page()
{
    static const std::vector<unsigned char> bytes = [] {
        std::vector<unsigned char> b(std::size_t{WIDTH} * HEIGHT);
        const auto noise = zelk_test::noise_bytes(b.size(), 6);
        for (std::size_t i = 0; i < b.size(); ++i)
            b[i] = static_cast<unsigned char>((i % 631) / 3 + noise[i] % 64);
        return b;
    }();
    return bytes;
}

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

// What a pipeline reads: the bytes and their shape.
struct Source {
    const std::vector<unsigned char>& (*bytes)();
    std::uint16_t channels;
    std::uint16_t bits;
};
const Source GREY{page, 1, 8};
const Source RGB{rgb_page, 3, 8};
const Source GREY16{page16, 1, 16};

// One operator between the source and the sink; null when it cannot be built.
using Stage = std::function<ZELK_Engine*(ZELK_Manager*, ZELK_Engine*)>;

struct Operator {
    const char* name;
    Source source;
    Stage stage;
    std::size_t out_bytes;
    std::function<void(cv::Mat& out)> opencv;
    // Whether the library's bytes and OpenCV's agree.
    std::function<bool(const std::vector<unsigned char>&, const cv::Mat&)> same;
};

// Runs the pipeline once over the manager; false when it could not be built or failed.
bool run(ZELK_Manager& manager, const Source& source, const Stage& stage,
         std::vector<unsigned char>& out)
{
    ZELK_Header header(&manager);
    zelk_test::set_header(header, WIDTH, HEIGHT, source.channels, source.bits);
    const std::vector<unsigned char>& in = source.bytes();
    ZELK_Engine* image =
        ZELK_ReadMemory(&manager).engine(&header, in.data(), static_cast<std::uint32_t>(in.size()));
    if (image != nullptr && stage)
        image = stage(&manager, image);
    ZELK_Engine* sink =
        image != nullptr ? ZELK_WriteMemory(&manager).engine(image, out.data(),
                                                             static_cast<std::uint32_t>(out.size()))
                         : nullptr;
    if (sink == nullptr)
        return false;
    while (sink->execute()) {
    }
    return manager.status().code() == ZELK_Status::SUCCESS;
}

ZELK_Engine* convolve(ZELK_Manager* manager, ZELK_Engine* image)
{
    ZELK_Kernel<double> kernel(manager);
    kernel.width = 5;
    kernel.height = 5;
    kernel.anchor_x = 2;
    kernel.anchor_y = 2;
    if (!kernel.value(KERNEL))
        return nullptr;
    return ZELK_Convolution(manager).engine(image, &kernel, false, false);
}

// sRGB to YCbCr (full range, chroma about 128) as the colour-space conversion builds it.
const double YCBCR[9] = {0.298992944, 0.587015974, 0.113991082,  -0.16873191, -0.331273123,
                         0.500005033, 0.500005033, -0.418698983, -0.08130605};
const double CHROMA[3] = {0.0, 128.0, 128.0};

ZELK_Engine* to_ycbcr(ZELK_Manager* manager, ZELK_Engine* image, bool fixed)
{
    ZELK_Matrix<double> matrix(manager);
    ZELK_Vector<double> post(manager);
    if (!matrix.resize(3, 3))
        return nullptr;
    std::copy(YCBCR, YCBCR + 9, matrix.data());
    for (double c : CHROMA)
        if (!post.push_back(c))
            return nullptr;
    return ZELK_ColorMatrix(manager).engine(image, &matrix, nullptr, &post, nullptr, fixed);
}

void opencv_ycbcr(cv::Mat& out)
{
    const double m[12] = {YCBCR[0], YCBCR[1],  YCBCR[2], CHROMA[0], YCBCR[3], YCBCR[4],
                          YCBCR[5], CHROMA[1], YCBCR[6], YCBCR[7],  YCBCR[8], CHROMA[2]};
    cv::transform(rgb_page_mat(), out, cv::Mat(3, 4, CV_64F, const_cast<double*>(m)));
}

// The image plus the operand page, from a memory source of its own, saturated at 255.
ZELK_Engine* add_operand(ZELK_Manager* manager, ZELK_Engine* image)
{
    ZELK_Header header(manager);
    zelk_test::set_header(header, WIDTH, HEIGHT, 1, 8);
    const std::vector<unsigned char>& bytes = operand_page();
    ZELK_Engine* operand = ZELK_ReadMemory(manager).engine(
        &header, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    if (operand == nullptr)
        return nullptr;
    return ZELK_OpPixelsUnMasked<ZELK_PixelOperator::Add>(manager).engine(image, operand, 0, 0);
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

const std::vector<Operator>& operators()
{
    static const std::vector<Operator> list = {
        {"convolution_5x5", GREY, convolve, std::size_t{WIDTH} * HEIGHT,
         [](cv::Mat& out) {
             const cv::Mat k(5, 5, CV_64F, const_cast<double*>(KERNEL));
             cv::filter2D(page_mat(), out, CV_8U, k, cv::Point(2, 2), 0, cv::BORDER_REPLICATE);
         },
         within_one_level},
        {"threshold", GREY,
         [](ZELK_Manager* m, ZELK_Engine* image) {
             return ZELK_ConvertGrayTo1bit(m).engine(image, 120, false);
         },
         std::size_t{(WIDTH + 7) / 8} * HEIGHT,
         [](cv::Mat& out) { cv::threshold(page_mat(), out, 120, 255, cv::THRESH_BINARY); },
         same_bits},
        {"rotate_90", GREY,
         [](ZELK_Manager* m, ZELK_Engine* image) { return ZELK_Rotate90(m).engine(image, 90); },
         std::size_t{WIDTH} * HEIGHT,
         [](cv::Mat& out) { cv::rotate(page_mat(), out, cv::ROTATE_90_CLOCKWISE); }, same_bytes},
        {"source_to_sink", GREY, Stage(), std::size_t{WIDTH} * HEIGHT,
         [](cv::Mat& out) { page_mat().copyTo(out); }, same_bytes},
        {"matrix_double", RGB,
         [](ZELK_Manager* m, ZELK_Engine* image) { return to_ycbcr(m, image, false); },
         std::size_t{WIDTH} * HEIGHT * 3, opencv_ycbcr, within_one_level},
        {"matrix_q12", RGB,
         [](ZELK_Manager* m, ZELK_Engine* image) { return to_ycbcr(m, image, true); },
         std::size_t{WIDTH} * HEIGHT * 3, opencv_ycbcr, within_one_level},
        {"convert_8_to_16", GREY,
         [](ZELK_Manager* m, ZELK_Engine* image) {
             return ZELK_ConvertDataType(m).engine(image, ZELK_DataType::u_integer, 16, 257.0, 0.0);
         },
         std::size_t{WIDTH} * HEIGHT * 2,
         [](cv::Mat& out) { page_mat().convertTo(out, CV_16U, 257.0); },
         within_one_level_of<unsigned short>},
        {"convert_16_to_8", GREY16,
         [](ZELK_Manager* m, ZELK_Engine* image) {
             return ZELK_ConvertDataType(m).engine(image, ZELK_DataType::u_integer, 8, 1.0 / 257.0,
                                                   0.0);
         },
         std::size_t{WIDTH} * HEIGHT,
         [](cv::Mat& out) { page16_mat().convertTo(out, CV_8U, 1.0 / 257.0); }, within_one_level},
        {"add", GREY, add_operand, std::size_t{WIDTH} * HEIGHT,
         [](cv::Mat& out) { cv::add(page_mat(), operand_mat(), out); }, same_bytes},
    };
    return list;
}

void library(benchmark::State& state, const Operator* op)
{
    std::vector<unsigned char> out(op->out_bytes);
    for (auto _ : state) {
        zelk_test::AllocationLedger ledger;
        zelk_test::BlockManager manager(ledger);
        if (!run(manager, op->source, op->stage, out))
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
    std::vector<unsigned char> out(op.out_bytes);
    zelk_test::AllocationLedger ledger;
    bool ran = false;
    {
        zelk_test::BlockManager manager(ledger);
        ran = run(manager, op.source, op.stage, out);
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
        benchmark::RegisterBenchmark((std::string("Library/") + op.name).c_str(), library, &op)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("OpenCV/") + op.name).c_str(), opencv, &op)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    bench::ResultReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("page %ux%u, one thread\n", WIDTH, HEIGHT);
    for (const Operator& op : operators()) {
        const auto ours = reporter.byFunction.find(std::string("Library/") + op.name);
        const auto theirs = reporter.byFunction.find(std::string("OpenCV/") + op.name);
        if (ours == reporter.byFunction.end() || theirs == reporter.byFunction.end())
            continue;
        bool same = false;
        const std::size_t peak = check_and_measure(op, same);
        std::printf("%-16s library %8.2f ms, OpenCV %8.2f ms, ratio %.2f, peak heap %zu bytes%s\n",
                    op.name, ours->second.realTime, theirs->second.realTime,
                    theirs->second.realTime / ours->second.realTime, peak,
                    same ? "" : "  (IMAGES DIFFER)");
    }
    benchmark::Shutdown();
    return 0;
}
