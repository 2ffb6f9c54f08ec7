// Line-to-line engines whose reader takes the whole image (so their output has room for every
// line in one piece) make their lines in runs: against the same pipelines read a line at a
// time, the same bytes for widths 1 to 70, one and two stages (the second one's input lines
// come one by one, each running the stage before), a line that fails in the middle (the lines
// before it delivered, nothing after it), and an allocation-failure sweep.
#include <cstdint>
#include <string>
#include <vector>

#include "zelk_allocationsweep.h"
#include "zelk_enginetestsupport.h"

namespace zelk_engine_test {
namespace {

using Bytes = std::vector<unsigned char>;

struct LineRun {
    Bytes bytes;
    std::uint32_t status = 0;
    std::size_t leaked = 0;
};

// A generated image of w x h bytes through `stages` adds (the last failing at fail_line),
// read by a sink in blocks of `block` bytes (0: a line). fail_at: the refused allocation.
LineRun run_adds(std::uint32_t w, std::uint32_t h, int stages, std::uint32_t block,
                 std::uint32_t fail_line = zelk_test::TestAddEngine::NEVER_FAILS,
                 std::size_t fail_at = 0)
{
    LineRun run;
    zelk_test::AllocationLedger ledger;
    {
        BlockManager manager(ledger);
        ledger.restart();
        ledger.fail_at(fail_at);
        ZELK_Header header(&manager);
        zelk_test::set_header(header, w, h);
        ZELK_Engine* image = zelk_test::TestGenerate(&manager).engine(header);
        for (int i = 0; i < stages; ++i)
            image = zelk_test::TestAdd(&manager).engine(
                image, static_cast<unsigned char>(3 + i),
                i + 1 == stages ? fail_line : zelk_test::TestAddEngine::NEVER_FAILS);
        zelk_test::run_sinks({zelk_test::TestSink(&manager).engine(image, &run.bytes, block)});
        run.status = manager.status().code();
        ZELK_Status scratch(&manager);
        manager.finish(scratch);
    }
    run.leaked = ledger.live_count();
    return run;
}

// The first `lines` lines of the generated w-byte lines after the adds of `stages` stages.
Bytes added(std::uint32_t w, std::uint32_t lines, int stages)
{
    Bytes out(std::size_t{w} * lines);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<unsigned char>(zelk_test::pattern_byte(i) + (stages == 1 ? 3 : 7));
    return out;
}

TEST(LineRuns, AWholeImageReaderGetsTheLinesOfSingleSteps)
{
    for (std::uint32_t w = 1; w <= 70; ++w)
        for (int stages = 1; stages <= 2; ++stages) {
            const std::uint32_t h = 3 + w % 5;
            const LineRun whole = run_adds(w, h, stages, w * h);
            const LineRun lines = run_adds(w, h, stages, 0);
            const std::string where =
                "width " + std::to_string(w) + ", stages " + std::to_string(stages);
            ASSERT_EQ(whole.status, ZELK_Status::SUCCESS) << where;
            EXPECT_EQ(whole.leaked, 0u) << where;
            const Bytes want = added(w, h, stages);
            ASSERT_EQ(whole.bytes, want) << where;
            ASSERT_EQ(lines.bytes, want) << where;
        }
}

TEST(LineRuns, ALineThatFailsEndsTheRunAfterTheLinesBeforeIt)
{
    // Nine lines of 20 bytes; line 4 of the last stage fails: lines 0 to 3 arrive, as a line at
    // a time, and the failed line's bytes (written before it failed) are not committed.
    for (int stages = 1; stages <= 2; ++stages) {
        const LineRun whole = run_adds(20, 9, stages, 20 * 9, 4);
        const LineRun lines = run_adds(20, 9, stages, 0, 4);
        const Bytes want = added(20, 4, stages);
        EXPECT_EQ(lines.bytes, want) << stages;
        EXPECT_EQ(whole.bytes, want) << stages;
        EXPECT_EQ(whole.status, lines.status) << stages;
        EXPECT_EQ(whole.leaked, 0u) << stages;
    }
}

TEST(LineRuns, AllocationFailuresInRunsLeaveNothingBehind)
{
    const LineRun clean = run_adds(33, 6, 2, 33 * 6);
    ASSERT_EQ(clean.status, ZELK_Status::SUCCESS);
    zelk_test::expect_clean_failures(
        [&](std::size_t n) {
            const LineRun run =
                run_adds(33, 6, 2, 33 * 6, zelk_test::TestAddEngine::NEVER_FAILS, n);
            zelk_test::PipelineResult result;
            result.bytes = run.bytes;
            result.status = run.status;
            result.leaked = run.leaked;
            return result;
        },
        [&](const zelk_test::PipelineResult& got) { EXPECT_EQ(got.bytes, clean.bytes); }, 4, 400);
}

}  // namespace
}  // namespace zelk_engine_test
