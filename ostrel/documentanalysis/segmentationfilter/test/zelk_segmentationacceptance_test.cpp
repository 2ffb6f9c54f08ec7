// The segmentation filter's last steps on hand-built measurements: box B clamped to the page,
// the clip of a region record (a record starting at the right or bottom edge is dropped, as is
// one with nothing left after the cut), and the acceptance lists (rejection, removal, and the
// record index each entry keeps, so that removals erase exactly their own record).
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "zelk_pipelinetest.h"
#include "zelk_segmentationacceptance.h"
#include "zelk_testcase.h"

namespace {

using zelk::Rank;
using zelk::ZELK_DeskewInfo;
using zelk::ZELK_LabelInfo;
using zelk::ZELK_SegmentationAcceptance;
using zelk::ZELK_SegmentationRegion;

constexpr std::uint32_t W = 200, H = 150;

ZELK_LabelInfo box(std::uint32_t x0, std::uint32_t y0, std::uint32_t x1, std::uint32_t y1)
{
    ZELK_LabelInfo b;
    b.set_box(y0, y1, x0, x1);
    return b;
}

// ---- box B ------------------------------------------------------------------------------------

struct BoxCase {
    const char* name;
    ZELK_DeskewInfo measured;
    std::uint32_t x0, y0, x1, y1;
};

const BoxCase BOX_CASES[] = {
    {"inside", {10, 20, 30, 40, 0, 40}, 10, 20, 40, 60},
    {"left_of_the_page", {-8, 20, 30, 40, 0, 40}, 0, 20, 22, 60},
    {"above_the_page", {10, -5, 30, 40, 0, 40}, 10, 0, 40, 35},
    {"wholly_left", {-50, 5, 30, 40, 0, 40}, 0, 5, 0, 45},
    {"past_the_right_and_bottom", {190, 140, 30, 40, 0, 40}, 190, 140, 199, 149},
    {"negative_size", {10, 20, -30, -1, 0, 0}, 10, 20, 10, 20},
    {"largest_values", {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, 0, 0}, 199, 149, 199, 149},
};

class SegmentationBox : public testing::TestWithParam<BoxCase> {};

TEST_P(SegmentationBox, IsClampedToThePage)
{
    const BoxCase& c = GetParam();
    const ZELK_LabelInfo b = zelk::segmentation_box(c.measured, W, H);
    EXPECT_FALSE(b.empty());
    EXPECT_EQ(b.x_min(), c.x0);
    EXPECT_EQ(b.y_min(), c.y0);
    EXPECT_EQ(b.x_max(), c.x1);
    EXPECT_EQ(b.y_max(), c.y1);
    EXPECT_LE(b.x_min(), b.x_max());
    EXPECT_LE(b.y_min(), b.y_max());
}

INSTANTIATE_TEST_SUITE_P(Cases, SegmentationBox, testing::ValuesIn(BOX_CASES),
                         zelk_test::CaseName());

// ---- clip -------------------------------------------------------------------------------------

struct ClipCase {
    const char* name;
    ZELK_DeskewInfo measured;
    bool kept;
    ZELK_SegmentationRegion want;
};

const ClipCase CLIP_CASES[] = {
    {"inside_keeps_its_skew", {10, 20, 30, 40, 7, 33}, true, {10, 20, 30, 40, 7, 33}},
    {"at_the_right_edge", {200, 20, 30, 40, 7, 33}, false, {}},
    {"at_the_bottom_edge", {10, 150, 30, 40, 7, 33}, false, {}},
    {"last_column", {199, 20, 30, 40, 7, 33}, true, {199, 20, 1, 40, 0, 40}},
    {"last_line", {10, 149, 30, 40, 7, 33}, true, {10, 149, 30, 1, 0, 1}},
    {"no_width", {10, 20, 0, 40, 0, 40}, false, {}},
    {"negative_height", {10, 20, 30, -4, 0, 0}, false, {}},
    {"cut_on_the_left", {-4, 20, 30, 40, 7, 33}, true, {0, 20, 26, 40, 0, 40}},
    {"cut_at_the_top", {10, -6, 30, 40, 7, 33}, true, {10, 0, 30, 34, 0, 34}},
    {"cut_right_and_bottom", {180, 130, 30, 40, 7, 33}, true, {180, 130, 20, 20, 0, 20}},
    {"wholly_left", {-40, 20, 30, 40, 7, 33}, false, {}},
    {"ending_at_the_left_edge", {-30, 20, 30, 40, 7, 33}, false, {}},
    {"wholly_above", {10, -40, 30, 40, 7, 33}, false, {}},
    {"fills_the_page", {0, 0, 200, 150, 5, 100}, true, {0, 0, 200, 150, 5, 100}},
    {"larger_than_the_page", {-1, -1, 202, 152, 5, 100}, true, {0, 0, 200, 150, 0, 150}},
    {"largest_values", {0, 0, INT32_MAX, INT32_MAX, 1, 1}, true, {0, 0, 200, 150, 0, 150}},
};

class SegmentationClip : public testing::TestWithParam<ClipCase> {};

TEST_P(SegmentationClip, KeepsWhatLiesOnThePage)
{
    const ClipCase& c = GetParam();
    ZELK_SegmentationRegion got{1, 2, 3, 4, 5, 6};
    ASSERT_EQ(zelk::clip_segmentation_region(c.measured, W, H, &got), c.kept);
    if (!c.kept) {
        EXPECT_EQ(got.x, 1u) << "a dropped record writes nothing";
        return;
    }
    EXPECT_EQ(got.x, c.want.x);
    EXPECT_EQ(got.y, c.want.y);
    EXPECT_EQ(got.width, c.want.width);
    EXPECT_EQ(got.height, c.want.height);
    EXPECT_EQ(got.top_offset, c.want.top_offset);
    EXPECT_EQ(got.left_offset, c.want.left_offset);
}

INSTANTIATE_TEST_SUITE_P(Cases, SegmentationClip, testing::ValuesIn(CLIP_CASES),
                         zelk_test::CaseName());

// ---- acceptance lists -------------------------------------------------------------------------

class SegmentationAcceptance : public zelk_test::PipelineTest {
protected:
    // Adds an object whose record is `record` (negative: dropped by the clip).
    bool add(Rank rank, const ZELK_LabelInfo& b, int record)
    {
        bool accepted = false;
        EXPECT_TRUE(lists.add(rank, b, record >= 0 ? &record : nullptr, &regions, &accepted));
        return accepted;
    }
    std::vector<int> records() const { return {regions.begin(), regions.end()}; }
    // The record each entry holds, -1 for none.
    std::vector<int> held() const
    {
        std::vector<int> out;
        for (std::size_t i = 0; i < lists.size(); ++i)
            out.push_back(lists.record(i) == ZELK_SegmentationAcceptance::NO_RECORD
                              ? -1
                              : regions[lists.record(i)]);
        return out;
    }

    // Both live in manager memory: they go before the fixture checks that nothing is left.
    void TearDown() override
    {
        lists_.reset();
        regions_.reset();
        PipelineTest::TearDown();
    }

    std::unique_ptr<ZELK_SegmentationAcceptance> lists_ =
        std::make_unique<ZELK_SegmentationAcceptance>(m(), W, H, 5);
    std::unique_ptr<zelk::ZELK_Vector<int>> regions_ =
        std::make_unique<zelk::ZELK_Vector<int>>(m());
    ZELK_SegmentationAcceptance& lists = *lists_;
    zelk::ZELK_Vector<int>& regions = *regions_;
};

TEST_F(SegmentationAcceptance, AnUnreliableObjectInsideAGrownBoxIsRejected)
{
    EXPECT_TRUE(add(Rank::unreliable, box(20, 20, 80, 80), 100));
    // 5 pixels outside the first box on every side: within its grown copy.
    EXPECT_FALSE(add(Rank::unreliable, box(15, 15, 85, 85), 101));
    // One pixel further: not within.
    EXPECT_TRUE(add(Rank::unreliable, box(14, 30, 60, 60), 102));
    EXPECT_EQ(records(), (std::vector<int>{100, 102}));
    EXPECT_EQ(lists.size(), 2u);
}

TEST_F(SegmentationAcceptance, AReliableObjectIsNeverRejectedAndSwallowsUnreliableOnes)
{
    EXPECT_TRUE(add(Rank::unreliable, box(30, 30, 60, 60), 100));
    EXPECT_TRUE(add(Rank::reliable, box(120, 10, 190, 60), 101));
    EXPECT_TRUE(add(Rank::reliable, box(25, 25, 66, 66), 102));
    EXPECT_EQ(records(), (std::vector<int>{101, 102}));
    EXPECT_EQ(held(), (std::vector<int>{101, 102}));
    EXPECT_EQ(lists.rank(0), Rank::reliable);
}

TEST_F(SegmentationAcceptance, ReliableObjectsAreNotRemoved)
{
    EXPECT_TRUE(add(Rank::reliable, box(30, 30, 60, 60), 100));
    EXPECT_TRUE(add(Rank::reliable, box(20, 20, 70, 70), 101));
    EXPECT_EQ(records(), (std::vector<int>{100, 101}));
}

TEST_F(SegmentationAcceptance, ARemovalErasesOnlyTheRecordOfItsOwnEntry)
{
    // The caller's list holds records of its own; the first object's record was dropped by the
    // clip, so its entry has none: swallowing it must erase nothing of the caller's.
    regions.push_back(7);
    regions.push_back(8);
    EXPECT_TRUE(add(Rank::unreliable, box(30, 30, 60, 60), -1));
    EXPECT_TRUE(add(Rank::unreliable, box(120, 10, 190, 60), 100));
    EXPECT_TRUE(add(Rank::reliable, box(25, 25, 66, 66), 101));
    EXPECT_EQ(records(), (std::vector<int>{7, 8, 100, 101}));
    EXPECT_EQ(held(), (std::vector<int>{100, 101}));
}

TEST_F(SegmentationAcceptance, LaterRecordsKeepTheirEntriesAfterARemoval)
{
    EXPECT_TRUE(add(Rank::unreliable, box(10, 10, 40, 40), 100));
    EXPECT_TRUE(add(Rank::reliable, box(150, 10, 190, 40), 101));
    EXPECT_TRUE(add(Rank::unreliable, box(60, 10, 90, 40), 102));
    EXPECT_TRUE(add(Rank::unreliable, box(150, 100, 190, 140), 103));
    // Swallows the first and the third.
    EXPECT_TRUE(add(Rank::reliable, box(10, 10, 95, 45), 104));
    EXPECT_EQ(records(), (std::vector<int>{101, 103, 104}));
    EXPECT_EQ(held(), (std::vector<int>{101, 103, 104}));
    // And the last unreliable one goes with a later reliable object around it.
    EXPECT_TRUE(add(Rank::reliable, box(140, 90, 199, 149), 105));
    EXPECT_EQ(records(), (std::vector<int>{101, 104, 105}));
    EXPECT_EQ(held(), (std::vector<int>{101, 104, 105}));
}

TEST_F(SegmentationAcceptance, ARejectedObjectChangesNothing)
{
    EXPECT_TRUE(add(Rank::reliable, box(10, 10, 100, 100), 100));
    EXPECT_TRUE(add(Rank::unreliable, box(20, 20, 30, 30), -1) == false);
    EXPECT_EQ(lists.size(), 1u);
    EXPECT_EQ(records(), (std::vector<int>{100}));
}

TEST_F(SegmentationAcceptance, TheGrownBoxIsCutAtThePageEdges)
{
    EXPECT_TRUE(add(Rank::reliable, box(0, 0, 197, 147), 100));
    // The grown copy reaches only to 199 x 149, which still holds the whole page.
    EXPECT_FALSE(add(Rank::unreliable, box(0, 0, 199, 149), 101));
}

TEST(SegmentationAcceptanceMemory, AListThatCannotGrowFailsTheAdd)
{
    for (std::size_t fail = 1; fail <= 4; ++fail) {
        zelk_test::AllocationLedger ledger;
        {
            zelk_test::BlockManager manager(ledger);
            ledger.restart();
            ledger.fail_at(fail);
            ZELK_SegmentationAcceptance lists(&manager, W, H, 5);
            zelk::ZELK_Vector<int> regions(&manager);
            const int record = 9;
            bool accepted = false;
            EXPECT_FALSE(lists.add(Rank::reliable, box(1, 1, 50, 50), &record, &regions, &accepted))
                << "allocation " << fail;
            EXPECT_EQ(regions.size(), 0u);
            EXPECT_EQ(lists.size(), fail <= 3 ? 0u : 1u) << "the entry goes in whole or not";
        }
        EXPECT_EQ(ledger.live_count(), 0u);
    }
}

}  // namespace
