// The framework's own cost: an A4 page at 300 dpi, 8-bit grey, read line by line from memory by
// a source engine, passed through four pass-through engines and collected by a sink, beside the
// same work written as plain loops (copy the line in, copy it four times, append it). Prints
// the throughput of both in MB/s (10^6 bytes per second of image) and their ratio.
#include <benchmark/benchmark.h>

#include "bench_reporter.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "zelk_dstbuffer.h"
#include "zelk_generateengine.h"
#include "zelk_mallocmemorymanager.h"
#include "zelk_memory.h"
#include "zelk_nop.h"
#include "zelk_testengines.h"

namespace {

using namespace zelk;

constexpr std::uint32_t WIDTH = 2480;
constexpr std::uint32_t HEIGHT = 3508;
constexpr int STAGES = 4;

using HeapManager =
    ZELK_ManagerImpl<ZELK_MallocMemoryManager, ZELK_FirstErrorHandler, ZELK_BlockWorkflow>;

const std::vector<unsigned char>& page()
{
    static const std::vector<unsigned char> bytes = [] {
        std::vector<unsigned char> b(std::size_t{WIDTH} * HEIGHT);
        for (std::size_t i = 0; i < b.size(); ++i)
            b[i] = zelk_test::pattern_byte(i);
        return b;
    }();
    return bytes;
}

// Copies one line of the page per step.
class PageSource : public ZELK_GenerateEngine {
public:
    using ZELK_GenerateEngine::initiate;
    using ZELK_GenerateEngine::ZELK_GenerateEngine;
    bool initiate(const ZELK_Header* header, ZELK_DstBuffer* dst) override
    {
        return ZELK_GenerateEngine::initiate(header, dst) && dst->block_bytes(WIDTH);
    }
    bool execute() override
    {
        if (line_ == HEIGHT)
            return false;
        unsigned char* block = dst_buffer()->get();
        if (block == nullptr)
            return false;
        std::memcpy(block, page().data() + std::size_t{line_} * WIDTH, WIDTH);
        ++line_;
        return dst_buffer()->release(WIDTH);
    }

private:
    std::uint32_t line_ = 0;
};

void BM_Pipeline(benchmark::State& state)
{
    page();
    std::vector<unsigned char> out;
    out.reserve(std::size_t{WIDTH} * HEIGHT);
    for (auto _ : state) {
        out.clear();
        HeapManager manager;
        ZELK_Header header(&manager);
        zelk_test::set_header(header, WIDTH, HEIGHT);
        ZELK_DstBuffer* dst = manager.create_buffer();
        auto* source = create<PageSource>(&manager);
        ZELK_EngineCreator::initiate_or_destroy(source, source->initiate(&header, dst));
        ZELK_Engine* engine = ZELK_EngineCreator::regist_engine(source, nullptr, dst);
        for (int i = 0; i < STAGES; ++i)
            engine = ZELK_Nop(&manager).engine(&header, engine->src_buffer());
        zelk_test::run_sinks({zelk_test::TestSink(&manager).engine(engine, &out)});
        benchmark::DoNotOptimize(out.data());
    }
    // Checked once, outside the timed loop, as the plain loops are not checked either.
    if (out != page())
        state.SkipWithError("the pipeline did not deliver the page");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * out.size()));
}
BENCHMARK(BM_Pipeline)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_PlainLoops(benchmark::State& state)
{
    std::vector<unsigned char> out;
    out.reserve(std::size_t{WIDTH} * HEIGHT);
    std::vector<unsigned char> lines[STAGES + 1];
    for (auto& line : lines)
        line.resize(WIDTH);
    for (auto _ : state) {
        out.clear();
        for (std::uint32_t y = 0; y < HEIGHT; ++y) {
            std::memcpy(lines[0].data(), page().data() + std::size_t{y} * WIDTH, WIDTH);
            for (int i = 0; i < STAGES; ++i)
                std::memcpy(lines[i + 1].data(), lines[i].data(), WIDTH);
            out.insert(out.end(), lines[STAGES].begin(), lines[STAGES].end());
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * out.size()));
}
BENCHMARK(BM_PlainLoops)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    bench::ResultReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double pipeline = reporter.megabytesPerSecond("BM_Pipeline");
    const double plain = reporter.megabytesPerSecond("BM_PlainLoops");
    if (pipeline > 0 && plain > 0) {
        std::printf("page %ux%u, 8 bits, %d pass-through stages\n", WIDTH, HEIGHT, STAGES);
        std::printf("pipeline %.0f MB/s, plain loops %.0f MB/s, ratio %.2f\n", pipeline, plain,
                    pipeline / plain);
    }
    benchmark::Shutdown();
    return 0;
}
