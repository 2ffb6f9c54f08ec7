// The library's post-processing chain over caller rows against the stage-by-stage reference
// (imageprocessing_reference.h), in process so that the clock of the smooth tone curve can be
// fixed and its dither is reproducible: run by the job on a counted manager with the
// destination rows fenced, for every chain case (brightness and contrast included). Also the
// allocation-failure sweep through the job for each table type.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "imageprocessing_cases.h"
#include "imageprocessing_reference.h"
#include "ostrel_jobs.h"
#include "platform_random.h"
#include "zelk_failuresweep.h"
#include "zelk_pipelinetest.h"
#include "zelk_samplenoise.h"

namespace {

using ostrel_test::Bytes;
using ostrel_test::Call;
using ostrel_test::Case;
using ostrel_test::FENCE;
using ostrel_test::GUARD;
using zelk::ZELK_Engine;
using zelk::ZELK_Manager;

// A constant time gives the reference and the job the same dither, so their rows can be compared
// byte for byte.
std::int64_t fixedClock()
{
    return 1234567;
}

// Installs the fixed clock around each case and puts the earlier one back, so other tests in the
// process are not affected.
class ChainStages : public testing::TestWithParam<Case> {
protected:
    void SetUp() override { previous_ = platform::set_clock(fixedClock); }
    void TearDown() override { platform::set_clock(previous_); }

private:
    platform::Clock previous_ = nullptr;
};

TEST_P(ChainStages, GiveTheReferenceRows)
{
    const Case& c = GetParam();
    Call call(c);
    // Has to come before the job, which writes into the same rows: the reference needs their
    // content from before the call.
    const ostrel_test::Expected want =
        ostrel_test::expectedImageProcessing(call.p, call.rows(), ostrel_test::libraryColour());
    zelk_test::AllocationLedger ledger;
    // Neither 0 nor 1, so a result that was never assigned cannot pass for an answer.
    std::int32_t result = -1;
    {
        // The inner scope destroys the wrapper and then the manager before the ledger is read, so
        // a block still live afterwards is a leak.
        zelk_test::BlockManager manager(ledger);
        ostrel::CImageProcessor wrapper;
        result = ostrel::imageProcessingJob(manager, wrapper, call.p, ostrel::postProcessingChain);
    }
    EXPECT_EQ(ledger.live_count(), 0u) << c.name;
    EXPECT_EQ(result, want.result) << c.name;
    // Compares the whole destination, so a change to row padding fails as well as a wrong pixel.
    EXPECT_EQ(call.rows(), want.dst) << c.name;
    EXPECT_EQ(Bytes(call.dst.begin(), call.dst.begin() + FENCE), Bytes(FENCE, GUARD)) << c.name;
    EXPECT_EQ(Bytes(call.dst.end() - FENCE, call.dst.end()), Bytes(FENCE, GUARD)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, ChainStages, testing::ValuesIn(ostrel_test::chainCases()),
                         [](const testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

// Every allocation refused in turn, for each table type: 0, nothing past the rows, no leak.
TEST(ChainStagesMemory, EveryFailingAllocationFailsCleanly)
{
    // This test has no fixture, so it sets the clock itself and restores it at the end.
    const platform::Clock previous = platform::set_clock(fixedClock);
    for (const Case& c :
         {Case{"threshold", 8, 21, 13, 300, 1, 1, 21, 13, 0, 0, 0, 0, 90, 1, 0, 1, 0, 0, 0, 0},
          Case{"diffusion", 8, 21, 13, 300, 1, 1, 23, 12, 2, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0},
          Case{"grey", 8, 21, 13, 300, 8, 1, 21, 13, 1, 0, 0, 0, 180, 0, 0, 0, 0, 0, 1, 0},
          Case{"colour", 24, 21, 13, 300, 8, 3, 17, 15, 0, 2, 0, 0, 270, 0, 1, 0, 1, 0, 0, 1}}) {
        Call clean(c);
        const ostrel_test::Expected want = ostrel_test::expectedImageProcessing(
            clean.p, clean.rows(), ostrel_test::libraryColour());
        // The case must succeed when nothing is refused, or a 0 further down would say nothing
        // about the allocation.
        ASSERT_EQ(want.result, 1) << c.name;
        const std::size_t failed = zelk_test::sweep_failing_allocations(
            [&](std::size_t n) {
                // A new call for each run gives the job a fresh destination, free of rows from the
                // run before.
                Call call(c);
                zelk_test::AllocationLedger ledger;
                std::int32_t result = -1;
                {
                    zelk_test::BlockManager manager(ledger);
                    ledger.restart();
                    // Armed once the manager exists, so the refusal is aimed at what the wrapper
                    // and the job allocate.
                    ledger.fail_at(n);
                    ostrel::CImageProcessor wrapper;
                    result = ostrel::imageProcessingJob(manager, wrapper, call.p,
                                                        ostrel::postProcessingChain);
                }
                EXPECT_EQ(ledger.live_count(), 0u) << c.name << ", allocation " << n;
                EXPECT_EQ(Bytes(call.dst.begin(), call.dst.begin() + FENCE), Bytes(FENCE, GUARD));
                EXPECT_EQ(Bytes(call.dst.end() - FENCE, call.dst.end()), Bytes(FENCE, GUARD));
                // No refusal happened, so n lies beyond the last allocation: the run must now
                // match the reference in full, and true tells the sweep to stop.
                if (ledger.failed_count() == 0) {
                    EXPECT_EQ(result, 1) << c.name;
                    EXPECT_EQ(call.rows(), want.dst) << c.name;
                    return true;
                }
                // After a refusal the result must be 0, but the rows are not compared, as some may
                // already have been written.
                EXPECT_EQ(result, 0) << c.name << ", allocation " << n;
                return false;
            },
            2000, c.name);
        // Guards against a sweep that ends almost at once and so tests hardly any allocation.
        EXPECT_GT(failed, 10u) << c.name;
    }
    platform::set_clock(previous);
}

}  // namespace
