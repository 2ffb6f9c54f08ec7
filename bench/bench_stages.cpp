// The chain's operators through the library's own pipeline alone (bench_stages.h: a memory
// source, the operator, a memory sink, one thread, the A4 page at 300 dpi), timed with the
// steady clock: the median of nine runs after one run to warm up, and the peak of the library's
// heap. It needs neither Google Benchmark nor OpenCV, so it is built in the 32-bit build as in
// the 64-bit one, and the two builds' figures taken on one machine give the 32-bit
// deliverable's speed against the 64-bit one. An argument keeps the stages whose name holds it.
#include "bench_stages.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using namespace bench;

constexpr int RUNS = 9;

// Milliseconds of one run, or a negative value when the pipeline failed.
double time_once(const LibraryStage& stage, std::vector<unsigned char>& out, std::size_t& peak)
{
    zelk_test::AllocationLedger ledger;
    const auto start = std::chrono::steady_clock::now();
    bool ran = false;
    {
        zelk_test::BlockManager manager(ledger);
        ran = run(manager, stage.source, stage.stage, out);
    }
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    peak = ledger.peak_bytes();
    return ran ? took.count() : -1.0;
}

}  // namespace

int main(int argc, char** argv)
{
    std::printf("page %ux%u, one thread, %zu-bit build, median of %d runs\n", WIDTH, HEIGHT,
                8 * sizeof(void*), RUNS);
    for (const LibraryStage& stage : library_stages()) {
        if (argc > 1 && std::strstr(stage.name, argv[1]) == nullptr)
            continue;
        std::vector<unsigned char> out(stage.out_bytes);
        std::size_t peak = 0;
        bool failed = time_once(stage, out, peak) < 0.0;
        std::vector<double> times;
        for (int i = 0; i < RUNS && !failed; ++i) {
            times.push_back(time_once(stage, out, peak));
            failed = times.back() < 0.0;
        }
        if (failed) {
            std::printf("%-16s the pipeline failed\n", stage.name);
            continue;
        }
        std::nth_element(times.begin(), times.begin() + RUNS / 2, times.end());
        std::printf("%-16s library %8.2f ms, peak heap %zu bytes\n", stage.name, times[RUNS / 2],
                    peak);
    }
    return 0;
}
