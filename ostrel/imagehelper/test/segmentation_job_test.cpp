// Segmentation's frame with stages of the test's own, and the library's stage under an
// allocation-failure sweep. The stand-in stages: the result array from the task
// allocator, a task allocator that has no memory, a stage that throws before and after it
// handed out an array and while engines of its own are alive, and the pointers the caller
// leaves null. The counted manager shows that nothing is left behind, the task allocator's
// count that no array is.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "ostrel_jobs.h"
#include "platform_taskmemory.h"
#include "zelk_engine.h"
#include "zelk_pipelinetest.h"
#include "zelk_previewscan.h"

namespace {

using zelk::ZELK_Engine;
using zelk::ZELK_Manager;

constexpr std::uint32_t WIDTH = 6, HEIGHT = 3;

class SegmentationJobTest : public zelk_test::PipelineTest {
protected:
    void SetUp() override { blocks_before = platform::live_task_blocks(); }
    void TearDown() override
    {
        EXPECT_EQ(platform::live_task_blocks(), blocks_before) << "task memory left behind";
        PipelineTest::TearDown();
    }
    std::int32_t run(ostrel::SegmentationStage stage, std::uint32_t bitsPerPixel = 24)
    {
        ostrel::CSegmentation wrapper;
        const ostrel::DibSource source{rows.data(), WIDTH, HEIGHT, bitsPerPixel, true};
        return ostrel::segmentationJob(manager(), wrapper, source, &count, &regions, stage);
    }

    std::vector<unsigned char> rows = std::vector<unsigned char>(20 * HEIGHT, 0x80);
    std::int32_t count = -1;
    ScanRegion marker{};
    ScanRegion* regions = &marker;
    std::size_t blocks_before = 0;
};

// Three regions, each value its index times ten plus the field number.
bool threeRegions(ZELK_Manager*, ZELK_Engine*, std::int32_t* count, ScanRegion** regions)
{
    ScanRegion* out = ostrel::allocateRegions(3, count, regions);
    for (std::int32_t i = 0; out != nullptr && i < *count; ++i)
        out[i] = {i * 10.0 + 1, i * 10.0 + 2, i * 10.0 + 3,
                  i * 10.0 + 4, i * 10.0 + 5, i * 10.0 + 6};
    return true;
}

// Branches the source (engines that only the manager's clear ends), hands out an array, throws.
bool throwsAfterHandingOut(ZELK_Manager*, ZELK_Engine* source, std::int32_t* count,
                           ScanRegion** regions)
{
    zelk::ZELK_Vector<ZELK_Engine*> branches = source->branch(2);
    EXPECT_EQ(branches.size(), 2u);
    EXPECT_NE(ostrel::allocateRegions(2, count, regions), nullptr);
    throw std::bad_alloc();
}

bool throwsAtOnce(ZELK_Manager*, ZELK_Engine*, std::int32_t*, ScanRegion**)
{
    throw 7;
}

TEST_F(SegmentationJobTest, RegionsComeFromTheTaskAllocator)
{
    EXPECT_EQ(run(threeRegions), OSTREL_S_OK);
    ASSERT_EQ(count, 3);
    ASSERT_NE(regions, nullptr);
    EXPECT_EQ(platform::live_task_blocks(), blocks_before + 1);
    EXPECT_EQ(regions[2].x, 21.0);
    EXPECT_EQ(regions[2].leftCornerOffset, 26.0);
    CoTaskMemFree(regions);
}

TEST_F(SegmentationJobTest, NoTaskMemoryGivesSuccessWithoutRegions)
{
    platform::fail_next_task_allocation();
    EXPECT_EQ(run(threeRegions), OSTREL_S_OK);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(regions, nullptr);
}

TEST_F(SegmentationJobTest, AThrowingStageFailsTheCallAndGivesTheArrayBack)
{
    EXPECT_EQ(run(throwsAfterHandingOut), OSTREL_E_FAIL);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(regions, nullptr);
    EXPECT_EQ(run(throwsAtOnce), OSTREL_E_FAIL);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(regions, nullptr);
}

TEST_F(SegmentationJobTest, ASourceThatCannotBeBuiltFailsWithoutRegions)
{
    EXPECT_EQ(run(threeRegions, 32), OSTREL_E_FAIL);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(regions, nullptr);
}

TEST_F(SegmentationJobTest, NullResultPointersFailTheCall)
{
    ostrel::CSegmentation wrapper;
    const ostrel::DibSource source{rows.data(), WIDTH, HEIGHT, 24, true};
    EXPECT_EQ(ostrel::segmentationJob(manager(), wrapper, source, nullptr, &regions, threeRegions),
              OSTREL_E_FAIL);
    EXPECT_EQ(regions, &marker) << "nothing is written when the count cannot be";
    EXPECT_EQ(ostrel::segmentationJob(manager(), wrapper, source, &count, nullptr, threeRegions),
              OSTREL_E_FAIL);
    EXPECT_EQ(count, -1);
}

TEST(SegmentationRegions, CountsThatLeaveTheCallersIntGetNoMemory)
{
    std::int32_t count = -1;
    ScanRegion marker{};
    ScanRegion* regions = &marker;
    EXPECT_EQ(ostrel::allocateRegions(0, &count, &regions), nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(regions, nullptr);
    if constexpr (sizeof(std::size_t) > 4) {
        EXPECT_EQ(ostrel::allocateRegions(std::size_t{1} << 31, &count, &regions), nullptr);
        EXPECT_EQ(count, 0);
    }
    EXPECT_EQ(ostrel::allocateRegions(0x5555556, &count, &regions), nullptr)
        << "48 bytes each leave 32 bits";
    EXPECT_EQ(count, 0);
    EXPECT_EQ(regions, nullptr);
}

}  // namespace

// ---- the library's stage ----------------------------------------------------------------------

struct SweepRun {
    std::int32_t result = 0;
    std::int32_t count = -1;
    std::vector<ScanRegion> regions;
    std::size_t refused = 0;
    std::size_t leaked = 0;
};

SweepRun segmentWithFailure(const zelk_test::PreviewScan& scan, std::size_t fail_at)
{
    const std::vector<unsigned char> rows = scan.rows();
    SweepRun out;
    zelk_test::AllocationLedger ledger;
    ScanRegion* regions = nullptr;
    {
        zelk_test::BlockManager manager(ledger);
        ledger.restart();
        ledger.fail_at(fail_at);
        ostrel::CSegmentation wrapper;
        const ostrel::DibSource source{rows.data(), scan.width(), scan.height(),
                                       8u * scan.channels(), true};
        out.result = ostrel::segmentationJob(manager, wrapper, source, &out.count, &regions,
                                             ostrel::segmentationStage);
        out.refused = ledger.failed_count();
    }
    out.leaked = ledger.live_count();
    if (regions != nullptr)
        out.regions.assign(regions, regions + out.count);
    CoTaskMemFree(regions);
    return out;
}

TEST(SegmentationStage, CleanResultAtEveryAllocationFailure)
{
    const std::size_t blocks = platform::live_task_blocks();
    zelk_test::PreviewScan scan(260, 240, 1);
    scan.draw({130, 120, 150, 130, 4});
    const SweepRun clean = segmentWithFailure(scan, 0);
    ASSERT_EQ(clean.result, OSTREL_S_OK);
    ASSERT_EQ(clean.count, 1);
    for (std::size_t n = 1;; ++n) {
        ASSERT_LT(n, 5000u) << "no end to the allocations";
        const SweepRun r = segmentWithFailure(scan, n);
        EXPECT_EQ(r.leaked, 0u) << "allocation " << n;
        if (r.refused == 0) {
            EXPECT_EQ(r.result, OSTREL_S_OK);
            ASSERT_EQ(r.count, 1);
            EXPECT_EQ(std::memcmp(&r.regions[0], &clean.regions[0], sizeof(ScanRegion)), 0);
            break;
        }
        // A refused allocation fails the call, or (inside the analysis of an object) costs
        // that object: never more regions than the clean run, never a count without regions.
        if (r.result == OSTREL_E_FAIL)
            EXPECT_EQ(r.count, 0) << "allocation " << n;
        else
            EXPECT_EQ(r.result, OSTREL_S_OK) << "allocation " << n;
        EXPECT_LE(r.count, 1) << "allocation " << n;
        EXPECT_EQ(r.regions.size(), static_cast<std::size_t>(r.count));
    }
    EXPECT_EQ(platform::live_task_blocks(), blocks);
}
