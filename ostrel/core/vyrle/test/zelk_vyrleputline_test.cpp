// Writing lines of runs into destination blocks: the record bytes, how many records go into one
// block, the exact byte counts released, and the refusals.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <utility>
#include <vector>

#include "zelk_status.h"
#include "zelk_vyrlenrunvector.h"
#include "zelk_vyrlerecorddst.h"
#include "zelk_vyrlerunarray.h"
#include "zelk_vyrlerunvector.h"
#include "zelk_vyrlestreamsource.h"
#include "zelk_vyrletestmanager.h"

namespace zelk_vyrle_test {
namespace {

using zelk::ZELK_Status;
using Runs = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

// Passes the runs as the single line of a stream. The result is compared with everything put_line
// released, so it has to contain the end record as well as the runs.
std::vector<unsigned char> vyrle_bytes(const Runs& runs)
{
    return vyrle_stream({runs});
}

// Five runs and the end record make six records, which is three blocks of 16 bytes.
// FailedGetStopsTheLine relies on that count to have a first, a second and a third get to refuse.
Runs five_runs()
{
    return {{0, 1}, {3, 3}, {5, 9}, {11, 11}, {20, 30}};
}

// One block size with the exact byte counts expected from release(), in order. The counts add up
// to (runs + 1) x 8, the extra record being the end of the line: 5 runs give 48 bytes, released as
// 16 + 16 + 16 or as 40 + 8.
struct BlockCase {
    std::uint32_t block_bytes;
    std::size_t runs;
    std::vector<std::uint32_t> releases;
    friend std::ostream& operator<<(std::ostream& out, const BlockCase& c)
    {
        return out << c.runs << " runs, block " << c.block_bytes;
    }
};

class VyrlePutLine : public testing::TestWithParam<BlockCase> {
protected:
    // Runs after the test body has ended, so the manager and the containers declared there are
    // already destroyed and whatever they failed to give back still counts as live.
    void TearDown() override { EXPECT_EQ(ledger.live_count(), 0u); }
    zelk_test::AllocationLedger ledger;
};

// Run i covers pixels 3i and 3i + 1 and leaves 3i + 2 clear, so neighbouring runs never touch: n =
// 3 gives {0, 1}, {3, 4}, {6, 7}. With n = 0 the line is empty and only its end record is written.
Runs first_runs(std::size_t n)
{
    Runs runs;
    for (std::size_t i = 0; i < n; ++i) {
        runs.push_back({static_cast<std::uint32_t>(3 * i), static_cast<std::uint32_t>(3 * i + 1)});
    }
    return runs;
}

// Fills runs (a run vector or a run array) with the case's runs and writes them as one line:
// the blocks released and the record bytes.
template <class Container>
void expect_line_written(Container& runs_out, Manager& manager, const BlockCase& c)
{
    const Runs runs = first_runs(c.runs);
    for (const auto& [s, e] : runs) {
        // A failing ASSERT returns from this helper only; the calling test still goes on to its
        // own checks.
        ASSERT_TRUE(runs_out.add_run(s, e));
    }
    RecordingDst dst(&manager, c.block_bytes);
    ASSERT_TRUE(runs_out.put_line(&dst));
    EXPECT_EQ(dst.releases(), c.releases) << "block " << c.block_bytes << ", runs " << c.runs;
    EXPECT_EQ(dst.bytes(), vyrle_bytes(runs));
}

TEST_P(VyrlePutLine, RunVectorFillsWholeRecordsPerBlock)
{
    const BlockCase c = GetParam();
    Manager manager(ledger);
    zelk::ZELK_VYRLERunVector vector(&manager);
    expect_line_written(vector, manager, c);
    // The end record is not counted: after five runs and the end have been written the cursor is
    // 5, and for the empty line it is 0.
    EXPECT_EQ(vector.cursor(), c.runs);
}

TEST_P(VyrlePutLine, RunArrayWritesTheSameAsTheVector)
{
    const BlockCase c = GetParam();
    Manager manager(ledger);
    zelk::ZELK_VYRLERunArray array(&manager);
    expect_line_written(array, manager, c);
}

// A record is never split over two blocks, so a block takes block_bytes / 8 records and the
// remainder stays unused: 20 bytes hold two records and release 16. With 24 bytes, three runs fill
// the first block exactly and the end record needs a second block of its own, hence {24, 8}.
INSTANTIATE_TEST_SUITE_P(
    Blocks, VyrlePutLine,
    testing::Values(BlockCase{16, 5, {16, 16, 16}},  // two, two, the last run and the end
                    BlockCase{20, 5, {16, 16, 16}},  // still two records per block
                    BlockCase{8, 2, {8, 8, 8}}, BlockCase{48, 5, {48}}, BlockCase{40, 5, {40, 8}},
                    BlockCase{4096, 5, {48}}, BlockCase{8, 0, {8}}, BlockCase{23, 0, {8}},
                    BlockCase{24, 3, {24, 8}}));

TEST(VyrlePutLineExample, TenPixelLine)
{
    zelk_test::AllocationLedger ledger;
    Manager manager(ledger);
    zelk::ZELK_VYRLERunVector vector(&manager);
    ASSERT_TRUE(vector.add_run(0, 2));
    ASSERT_TRUE(vector.add_run(5, 5));
    RecordingDst dst(&manager, 48);
    ASSERT_TRUE(vector.put_line(&dst));
    const std::vector<unsigned char> expected = {
        0,    0,    0,    0,    2,    0,    0,    0,    // pixels 0 to 2
        5,    0,    0,    0,    5,    0,    0,    0,    // pixel 5
        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF  // end of line
    };
    // The block could hold six records, but only the three written are released: 24 bytes, not 48.
    EXPECT_EQ(dst.releases(), std::vector<std::uint32_t>{24});
    EXPECT_EQ(dst.bytes(), expected);
}

TEST(VyrlePutLineLabelled, TwelveByteRecords)
{
    zelk_test::AllocationLedger ledger;
    Manager manager(ledger);
    zelk::ZELK_VYRLENRunVector<unsigned int>* vector = zelk::create_vyrlen_run_vector(&manager);
    ASSERT_NE(vector, nullptr);
    ASSERT_TRUE(vector->add_run(7, 0, 3));
    ASSERT_TRUE(vector->add_run(9, 6, 6));
    RecordingDst dst(&manager, 16);  // one 12-byte record per block
    ASSERT_TRUE(vector->put_line(&dst));
    EXPECT_EQ(dst.releases(), (std::vector<std::uint32_t>{12, 12, 12}));
    std::vector<unsigned char> expected;
    // Each record is stored as start, end, label, although add_run takes the label first:
    // add_run(7, 0, 3) becomes the words 0, 3, 7. The end record carries label 0.
    for (std::uint32_t w : {0u, 3u, 7u, 6u, 6u, 9u, 0xFFFFFFFFu, 0xFFFFFFFFu, 0u}) {
        put_word(expected, w);
    }
    EXPECT_EQ(dst.bytes(), expected);

    unsigned int label = 0, start = 0, end = 0;
    // Clearing must drop the runs and also put the cursor back. Otherwise the run added next would
    // not be the first one that get_next_run returns.
    vector->clear();
    EXPECT_FALSE(vector->get_next_run(label, start, end));
    ASSERT_TRUE(vector->add_run(4, 10, 12));
    ASSERT_TRUE(vector->get_next_run(label, start, end));
    EXPECT_EQ(label, 4u);
    EXPECT_EQ(start, 10u);
    EXPECT_EQ(end, 12u);
    EXPECT_FALSE(vector->get_next_run(label, start, end));
    EXPECT_TRUE(vector->destroy());
}

TEST(VyrlePutLineRefusals, BlockSmallerThanOneRecord)
{
    zelk_test::AllocationLedger ledger;
    Manager manager(ledger);
    zelk::ZELK_VYRLERunVector vector(&manager);
    ASSERT_TRUE(vector.add_run(1, 2));
    // One byte short of an 8-byte record. The refusal has to come before any block is asked for,
    // which the count of zero gets below confirms.
    RecordingDst dst(&manager, 7);
    EXPECT_FALSE(vector.put_line(&dst));
    EXPECT_EQ(dst.gets(), 0);
    EXPECT_EQ(manager.status().code(), ZELK_Status::ERROR_ARGUMENT);
    EXPECT_STREQ(manager.status().function(), "ZELK_VYRLERunVector::put_line()");
    EXPECT_STREQ(manager.status().file(), "zelk_vyrlerunvector");
}

TEST(VyrlePutLineRefusals, FailedGetStopsTheLine)
{
    zelk_test::AllocationLedger ledger;
    Manager manager(ledger);
    for (int failing : {1, 2, 3}) {
        // The vector and the destination are new in each pass, so the count of gets starts again
        // at 1.
        zelk::ZELK_VYRLERunVector vector(&manager);
        for (const auto& [s, e] : five_runs()) {
            ASSERT_TRUE(vector.add_run(s, e));
        }
        RecordingDst dst(&manager, 16);
        dst.fail_get_at(failing);
        EXPECT_FALSE(vector.put_line(&dst)) << "get " << failing << " failing";
        // Blocks filled before the refused get stay released: when get 3 fails, the first two
        // blocks (four runs) have already gone out.
        EXPECT_EQ(dst.releases().size(), static_cast<std::size_t>(failing - 1));
    }
}

}  // namespace
}  // namespace zelk_vyrle_test
