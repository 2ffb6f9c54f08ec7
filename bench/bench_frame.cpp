// The export frame against memcpy: an A4 page at 600 dots per inch (4960 x 7016, 24 bits per
// pixel, 14880-byte rows) copied from caller rows to caller rows through the empty chain
// (memory source, channel reversal, memory sink, as every pipeline export reads and writes its
// rows), beside a plain memcpy of the same bytes in the same run. Prints the throughput of each
// in MB/s (10^6 bytes per second of page), their ratio, and the library's peak heap during one
// copy, measured with the counting memory manager.
//
//   cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DOSTREL_BENCH=ON
//   cmake --build build/bench --target bench_frame && build/bench/bench/bench_frame
#include <benchmark/benchmark.h>

#include "bench_reporter.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "cmemoryreadwritedibimage.h"
#include "dib_pipeline.h"
#include "dib_rows.h"
#include "ostrel_frame.h"
#include "zelk_countingmemorymanager.h"

namespace {

constexpr std::uint32_t WIDTH = 4960;
constexpr std::uint32_t HEIGHT = 7016;
constexpr std::uint32_t BPP = 24;

struct Page {
    std::size_t stride = ostrel::dibStride64(BPP, WIDTH);
    std::vector<unsigned char> src = std::vector<unsigned char>(stride * HEIGHT);
    Page()
    {
        std::uint32_t x = 1;
        for (auto& b : src) {
            x = x * 1103515245u + 12345u;
            b = static_cast<unsigned char>(x >> 23);
        }
    }
};

const Page& page()
{
    static const Page p;
    return p;
}

// One copy through the frame over manager; false when the status is not SUCCESS.
template <class Manager> bool copyPage(Manager& manager, unsigned char* dst, bool bgr)
{
    ostrel::CMemoryReadWriteDIBImage wrapper;
    zelk::ZELK_Engine* source =
        ostrel::readDibIntoPipeline(wrapper, &manager, WIDTH, HEIGHT, BPP, page().src.data(), bgr);
    const bool written = ostrel::writePipelineToDib(source, wrapper, &manager, dst) != nullptr;
    return ostrel::finishFrame(manager) == zelk::ZELK_Status::SUCCESS && written;
}

// What the copy must give: with a blue-green-red source the same bytes, else the outer
// channels swapped.
bool isCopy(const std::vector<unsigned char>& dst, bool bgr)
{
    if (bgr)
        return dst == page().src;
    for (std::size_t i = 0; i < dst.size(); i += 3) {
        if (dst[i] != page().src[i + 2] || dst[i + 1] != page().src[i + 1] ||
            dst[i + 2] != page().src[i])
            return false;
    }
    return true;
}

void BM_Memcpy(benchmark::State& state)
{
    std::vector<unsigned char> dst(page().src.size());
    for (auto _ : state) {
        std::memcpy(dst.data(), page().src.data(), dst.size());
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * dst.size()));
}
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Arg 1: the source rows are blue-green-red (a reversal on each side, the rows come back as
// they were); 0: red-green-blue (one reversal, at the sink).
void BM_Frame(benchmark::State& state)
{
    const bool bgr = state.range(0) != 0;
    std::vector<unsigned char> dst(page().src.size());
    for (auto _ : state) {
        ostrel::FrameManager manager;
        if (!copyPage(manager, dst.data(), bgr))
            state.SkipWithError("the frame failed");
        benchmark::DoNotOptimize(dst.data());
    }
    if (!isCopy(dst, bgr))
        state.SkipWithError("the frame gave other bytes");
    zelk_test::AllocationLedger ledger;
    {
        zelk_test::CountingManager<zelk::ZELK_BlockWorkflow> counted(ledger);
        copyPage(counted, dst.data(), bgr);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * dst.size()));
    state.counters["peak_heap_bytes"] = static_cast<double>(ledger.peak_bytes());
    state.counters["allocations"] = static_cast<double>(ledger.allocation_count());
}
BENCHMARK(BM_Frame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    bench::ResultReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double baseline = reporter.megabytesPerSecond("BM_Memcpy");
    std::printf("page %ux%u, %u bits per pixel, %zu bytes\n", WIDTH, HEIGHT, BPP,
                page().src.size());
    for (const auto& [name, run] : reporter.byName) {
        const auto rate = run.counters.find("bytes_per_second");
        if (name.rfind("BM_Frame", 0) != 0 || baseline <= 0 || rate == run.counters.end())
            continue;
        const double megabytes = rate->second / 1e6;
        const auto peak = run.counters.find("peak_heap_bytes");
        std::printf("%s: %.0f MB/s, memcpy %.0f MB/s, ratio %.2f, peak heap %.0f bytes\n",
                    name.c_str(), megabytes, baseline, megabytes / baseline,
                    peak == run.counters.end() ? 0.0 : peak->second);
    }
    benchmark::Shutdown();
    return 0;
}
