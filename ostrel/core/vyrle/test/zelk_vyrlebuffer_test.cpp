// The whole-image run buffer: registration over blocks, the views it hands out, its refusals
// of invalid runs and short data, the header it no longer needs after initiate, the source it
// lets go once every line is registered, and every allocation failing in turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "zelk_expectreport.h"
#include "zelk_header.h"
#include "zelk_status.h"
#include "zelk_vyrlebuffer.h"
#include "zelk_vyrlereadsweep.h"
#include "zelk_vyrlestreamsource.h"
#include "zelk_vyrletestheader.h"
#include "zelk_vyrletestmanager.h"

namespace zelk_vyrle_test {
namespace {

using zelk::ZELK_Status;
using zelk::ZELK_VYRLEBuffer;
using zelk_test::expect_report;

// Copies the runs by index into plain pairs, so that a view compares with a line of an Image in
// one step. An empty view gives an empty Line. It does not go through get_next_run(), so the const
// view's cursor is not moved.
Line runs_of(const zelk::ZELK_VYRLERunArray& array)
{
    Line line;
    for (std::uint32_t i = 0; i < array.run_count(); ++i) {
        line.push_back(array.run(i));
    }
    return line;
}

// Base of the buffer tests. A test's managers, headers and buffers are locals of its body and end
// before TearDown() runs, so a block still counted there was left behind by the code under test.
class VyrleBuffer : public testing::Test {
protected:
    void TearDown() override { EXPECT_EQ(ledger.live_count(), 0u) << "memory left behind"; }

    // All refusals during registration share the code and the function text; only the number tells
    // them apart, so a case must name the exact check it expects to trip.
    static void expect_regist_report(const ZELK_Status& status, int line)
    {
        expect_report(status, ZELK_Status::ERROR_DATA, "ZELK_VYRLEBuffer::regist_runarray()",
                      "zelk_vyrlebuffer", line);
    }

    // Kept in the fixture rather than in the test body, because it must outlive the managers that
    // count their allocations in it.
    zelk_test::AllocationLedger ledger;
};

TEST_F(VyrleBuffer, RegistersEveryLineAndViewsThem)
{
    Manager manager(ledger);
    TestHeader header(&manager, 12, 4, 1, 1, Encoding::vy_rle);
    const Image image = {{{0, 2}, {5, 5}}, {}, {{0, 11}}, {{3, 4}, {6, 7}, {9, 12}}};
    zelk::ZELK_SrcBuffer* src =
        source_of<StreamEngine>(&manager, header.get(), vyrle_stream(image), 24u);
    ASSERT_TRUE(src->block_bytes(16));  // lines span blocks
    ZELK_VYRLEBuffer* buffer = zelk::create_vyrle_buffer(&manager, src, header.get());
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->line_count(), 4u);
    for (std::uint32_t y = 0; y < 4; ++y) {
        const zelk::ZELK_VYRLERunArray line = buffer->get_line(y);
        EXPECT_FALSE(line.owns_runs());
        EXPECT_EQ(line.cursor(), 0u);
        EXPECT_EQ(runs_of(line), image[y]) << "line " << y;
        const zelk::ZELK_VYRLERunArray end = buffer->get_line_end(y);
        EXPECT_EQ(end.cursor(), image[y].size());
        unsigned int s = 0, e = 0;
        // get_next_run() moves the cursor, so it is called on a temporary copy of the const view.
        // With the cursor at the end it has to return false.
        EXPECT_FALSE(zelk::ZELK_VYRLERunArray(end).get_next_run(s, e));
    }
    // A run ending at the width (one past the last pixel) is accepted.
    EXPECT_EQ(buffer->get_line(3).run(2), std::make_pair(9u, 12u));
    EXPECT_EQ(runs_of(buffer->get_line(4)), Line{}) << "past the last line";
    EXPECT_EQ(manager.status().code(), ZELK_Status::SUCCESS);
    EXPECT_TRUE(buffer->destroy());
    EXPECT_TRUE(src->destroy());
}

TEST_F(VyrleBuffer, KeepsWhatItNeedsOfTheHeaderAtInitiate)
{
    Manager manager(ledger);
    const Image image = {{{1, 1}}, {{2, 3}}};
    // Both pointers are declared outside the inner scope because they have to survive the header
    // that creates them.
    zelk::ZELK_SrcBuffer* src = nullptr;
    ZELK_VYRLEBuffer* buffer = nullptr;
    {
        TestHeader header(&manager, 8, 2, 1, 1, Encoding::vy_rle);
        src = source_of<StreamEngine>(&manager, header.get(), vyrle_stream(image), 16u);
        buffer = zelk::create_vyrle_buffer(&manager, src, header.get());
        ASSERT_NE(buffer, nullptr);
    }  // the header is gone before the first line is asked for
    // Width and line count come from what the buffer copied at creation. The get_line() below is
    // the first one, so the registration as a whole also runs without the header.
    EXPECT_EQ(buffer->width(), 8u);
    EXPECT_EQ(buffer->line_count(), 2u);
    EXPECT_EQ(runs_of(buffer->get_line(1)), image[1]);
    buffer->destroy();
    src->destroy();
}

TEST_F(VyrleBuffer, KeepsItsSourceOnlyUntilEveryLineIsRegistered)
{
    Manager manager(ledger);
    TestHeader header(&manager, 8, 2, 1, 1, Encoding::vy_rle);
    const Image image = {{{1, 1}}, {{2, 3}}};
    // The owner of the source ends first: the holder keeps the source for the registration.
    zelk::ZELK_SrcBuffer* src =
        source_of<StreamEngine>(&manager, header.get(), vyrle_stream(image), 16u);
    ZELK_VYRLEBuffer* buffer = zelk::create_vyrle_buffer(&manager, src, header.get());
    ASSERT_NE(buffer, nullptr);
    // No line has been asked for yet, so the data is still unread. destroy() returns true although
    // the buffer goes on using the source for the two calls below.
    EXPECT_TRUE(src->destroy());
    EXPECT_EQ(runs_of(buffer->get_line(0)), image[0]);
    EXPECT_EQ(runs_of(buffer->get_line(1)), image[1]);
    EXPECT_TRUE(buffer->destroy());

    // Registered first: the buffer no longer needs the source its owner then ends.
    src = source_of<StreamEngine>(&manager, header.get(), vyrle_stream(image), 16u);
    buffer = zelk::create_vyrle_buffer(&manager, src, header.get());
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(runs_of(buffer->get_line(1)), image[1]);
    EXPECT_TRUE(src->destroy());
    EXPECT_EQ(runs_of(buffer->get_line(0)), image[0]);
    EXPECT_TRUE(buffer->destroy());
    EXPECT_EQ(manager.status().code(), ZELK_Status::SUCCESS);
}

// A refused creation returns nullptr and leaves the source with the caller, so one source serves
// all the cases and is destroyed once at the end.
TEST_F(VyrleBuffer, InitiateRefusals)
{
    Manager manager(ledger);
    TestHeader header(&manager, 8, 2, 1, 1, Encoding::vy_rle);
    zelk::ZELK_SrcBuffer* src =
        source_of<StreamEngine>(&manager, header.get(), vyrle_stream({{}, {}}), 16u);
    EXPECT_EQ(zelk::create_vyrle_buffer(&manager, nullptr, header.get()), nullptr);
    expect_report(manager.status(), ZELK_Status::ERROR_ARGUMENT, "ZELK_VYRLEBufferBase::initiate()",
                  "zelk_vyrlebufferbase", 49);
    // The manager keeps the reported error, so it is reset before the next refusal; otherwise the
    // following check could be met by the old report.
    ASSERT_TRUE(manager.reset());
    EXPECT_EQ(zelk::create_vyrle_buffer(&manager, src, nullptr), nullptr);
    expect_report(manager.status(), ZELK_Status::ERROR_ARGUMENT, "ZELK_VYRLEBufferBase::initiate()",
                  "zelk_vyrlebufferbase", 49);
    struct Case {
        std::uint16_t bits;
        std::uint16_t channels;
        Encoding encoding;
        bool signed_data;
    };
    // The accepted form is 1 bit, 1 channel, vy_rle and unsigned. Each case departs from it in one
    // property only, so a refusal can be traced to that property.
    for (const Case c : {Case{8, 1, Encoding::vy_rle, false}, Case{1, 2, Encoding::vy_rle, false},
                         Case{1, 1, Encoding::raw, false}, Case{1, 1, Encoding::vy_rlen, false},
                         Case{1, 1, Encoding::vy_rle, true}}) {
        ASSERT_TRUE(manager.reset());
        TestHeader bad(&manager, 8, 2, c.bits, c.channels, c.encoding, c.signed_data);
        EXPECT_EQ(zelk::create_vyrle_buffer(&manager, src, bad.get()), nullptr);
        expect_report(manager.status(), ZELK_Status::ERROR_UNSUPPORTED,
                      "ZELK_VYRLEBufferBase::initiate()", "zelk_vyrlebufferbase", 63);
    }
    src->destroy();
}

// One faulty stream: its raw words, the block size it is read with, and the number its report must
// carry. The name also becomes the test name, so two names must not turn equal once their
// punctuation is replaced by underscores.
struct BadStream {
    const char* name;
    std::vector<std::uint32_t> words;
    std::uint32_t block;
    int line;
    friend std::ostream& operator<<(std::ostream& out, const BadStream& c) { return out << c.name; }
};

class VyrleBufferBadData : public VyrleBuffer, public testing::WithParamInterface<BadStream> {};

TEST_P(VyrleBufferBadData, IsRefusedAndEveryLineReadsEmpty)
{
    const BadStream c = GetParam();
    Manager manager(ledger);
    TestHeader header(&manager, 10, 2, 1, 1, Encoding::vy_rle);
    std::vector<unsigned char> stream;
    for (std::uint32_t w : c.words) {
        put_word(stream, w);
    }
    zelk::ZELK_SrcBuffer* src =
        source_of<StreamEngine>(&manager, header.get(), std::move(stream), 16u);
    // Replaces the 16 bytes given at construction with the block size of the case, which decides
    // whether the fault and the end record share a block.
    ASSERT_TRUE(src->block_bytes(c.block));
    ZELK_VYRLEBuffer* buffer = zelk::create_vyrle_buffer(&manager, src, header.get());
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->get_line(0).run_count(), 0u) << c.name;
    expect_regist_report(manager.status(), c.line);
    EXPECT_EQ(buffer->get_line(0).run_count(), 0u) << c.name << ": a later call";
    EXPECT_EQ(buffer->get_line_end(1).run_count(), 0u) << c.name;
    buffer->destroy();
    src->destroy();
}

// Start and end word of an end record.
constexpr std::uint32_t E = 0xFFFFFFFFu;

// The header is 10 wide and 2 high. A bad run reports 197 when the end record of its line is in
// the same block and 183 when the block runs out first: {7, 5, E, E} fills one 16-byte block,
// while {0, 1, 7, 5} fills it before the end record. An end of 10 would be accepted, hence 11 in
// the width cases. Ends are inclusive, so (0, 4) and (4, 6) overlap in pixel 4.
INSTANTIATE_TEST_SUITE_P(
    Streams, VyrleBufferBadData,
    testing::Values(
        // (7, 5) with its end record in the same block, and in the next one
        BadStream{"reversed run, line ends here", {7, 5, E, E, E, E}, 16, 197},
        BadStream{"reversed run, line goes on", {0, 1, 7, 5, E, E, E, E}, 16, 183},
        BadStream{"start past the width", {11, 11, E, E, E, E}, 16, 197},
        BadStream{"end past the width", {2, 11, E, E, E, E}, 16, 197},
        // runs out of order or overlapping, in one block or across two
        BadStream{"runs out of order", {5, 9, 0, 2, E, E, E, E}, 32, 197},
        BadStream{"runs overlap", {0, 4, 4, 6, E, E, E, E}, 32, 197},
        BadStream{"runs overlap across blocks", {0, 4, 2, 3, E, E, E, E}, 8, 183},
        BadStream{"runs out of order, line goes on", {6, 8, 1, 3, 9, 9, E, E, E, E}, 16, 183},
        BadStream{"too few lines", {1, 2, E, E}, 16, 166}, BadStream{"no data at all", {}, 16, 166},
        // 20-byte blocks (already a multiple of 4) are not whole records
        BadStream{"half records", {1, 2, E, E, E, E}, 20, 166}),
    [](const testing::TestParamInfo<BadStream>& info) {
        std::string name = info.param.name;
        for (char& ch : name) {
            // Test names may not hold spaces or commas. The cast is needed because isalnum() is
            // undefined for a negative char.
            if (!std::isalnum(static_cast<unsigned char>(ch))) {
                ch = '_';
            }
        }
        return name;
    });

TEST_F(VyrleBuffer, SourceBlocksAreRoundedToWholeWords)
{
    Manager manager(ledger);
    TestHeader header(&manager, 10, 3, 1, 1, Encoding::vy_rle);
    const Image image = {{{0, 0}}, {{2, 2}}, {{4, 9}}};
    zelk::ZELK_SrcBuffer* src =
        source_of<StreamEngine>(&manager, header.get(), vyrle_stream(image), 16u);
    ASSERT_TRUE(src->block_bytes(22));  // rounded up to 24: three records a block
    ZELK_VYRLEBuffer* buffer = zelk::create_vyrle_buffer(&manager, src, header.get());
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(runs_of(buffer->get_line(2)), image[2]);
    EXPECT_EQ(src->block_bytes(), 24u);
    EXPECT_EQ(manager.status().code(), ZELK_Status::SUCCESS);
    buffer->destroy();
    src->destroy();
}

TEST_F(VyrleBuffer, RandomImagesRoundTripThroughPutLine)
{
    // The fixed seed gives the same images on each run, so a failure can be repeated.
    std::mt19937 random(99);
    // 8 bytes is the smallest block with a whole record, so there each record arrives alone.
    for (std::uint32_t block : {8u, 16u, 48u, 4096u}) {
        Manager manager(ledger);
        const std::uint32_t width = 1 + random() % 200;
        const std::uint32_t height = 1 + random() % 30;
        Image image(height);
        for (Line& line : image) {
            // The body sets x to the end of the run and the step then adds 2 to 6, so at least one
            // clear pixel separates two runs. A run 5 to 7 is followed by a start between 9 and
            // 13. A line stays empty when the first x is already past the width.
            for (std::uint32_t x = random() % 4; x < width; x += 2 + random() % 5) {
                // The cast gives both arguments of min the same type, since the generator's result
                // may be wider than 32 bits.
                const std::uint32_t end =
                    std::min(width - 1, x + static_cast<std::uint32_t>(random() % 3));
                line.push_back({x, end});
                x = end;
            }
        }
        TestHeader header(&manager, width, height, 1, 1, Encoding::vy_rle);
        zelk::ZELK_SrcBuffer* src = source_of<LinesEngine>(&manager, header.get(), image, block);
        ZELK_VYRLEBuffer* buffer = zelk::create_vyrle_buffer(&manager, src, header.get());
        ASSERT_NE(buffer, nullptr);
        // Testing before decrementing lets the unsigned y reach 0 and stop there without wrapping
        // into the body.
        for (std::uint32_t y = height; y-- > 0;) {  // random access: last line first
            ASSERT_EQ(runs_of(buffer->get_line(y)), image[y])
                << "width " << width << ", line " << y << ", block " << block;
        }
        EXPECT_EQ(manager.status().code(), ZELK_Status::SUCCESS);
        buffer->destroy();
        src->destroy();
    }
}

// The whole read with the n-th allocation failing: it fails cleanly or completes.
TEST_F(VyrleBuffer, EveryAllocationFailingInTurn)
{
    const Image image = {{{0, 1}, {4, 6}}, {{3, 3}}, {}, {{0, 9}}};
    const std::size_t failed_runs =
        sweep_failing_reads(ledger, 10, 4, [&](Manager& manager, const zelk::ZELK_Header* header) {
            zelk::ZELK_SrcBuffer* src =
                source_of<StreamEngine>(&manager, header, vyrle_stream(image), 16u);
            ZELK_VYRLEBuffer* buffer =
                src != nullptr ? zelk::create_vyrle_buffer(&manager, src, header) : nullptr;
            bool ok = buffer != nullptr;
            for (std::uint32_t y = 0; ok && y < image.size(); ++y) {
                ok = runs_of(buffer->get_line(y)) == image[y];
            }
            // Whatever was created is destroyed after a failure as well, because leftover blocks
            // would show up in the ledger.
            if (buffer != nullptr) {
                buffer->destroy();
            }
            if (src != nullptr) {
                src->destroy();
            }
            return ok;
        });
    // Guards against a sweep that passes because hardly any allocation was made to fail.
    EXPECT_GE(failed_runs, 5u);
}

}  // namespace
}  // namespace zelk_vyrle_test
