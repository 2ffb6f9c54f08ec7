// Line readers over real block buffers: lines that span blocks, blocks that end between
// records, the refusals of initiate and of blocks that are not whole records, labelled lines,
// and a round trip of random images written with put_line.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "zelk_expectreport.h"
#include "zelk_header.h"
#include "zelk_status.h"
#include "zelk_vyrleline.h"
#include "zelk_vyrlenline.h"
#include "zelk_vyrlereadsweep.h"
#include "zelk_vyrlestreamsource.h"
#include "zelk_vyrletestheader.h"
#include "zelk_vyrletestmanager.h"

namespace zelk_vyrle_test {
namespace {

using zelk::ZELK_Status;

// Turns the reader's runs into plain pairs, so that a read line compares directly with a line of
// an Image.
Line runs_of(const zelk::ZELK_VYRLERunVector& vector)
{
    Line line;
    for (const zelk::ZELK_VYRLERun& run : vector.runs()) {
        line.push_back({run.start, run.end});
    }
    return line;
}

// Random maximal runs over width pixels.
Image random_image(std::mt19937& random, std::uint32_t width, std::uint32_t height)
{
    Image image(height);
    for (Line& line : image) {
        // Chosen anew for each line, so sparse and dense lines mix in one image. A density of 0
        // gives an empty line.
        const int density = static_cast<int>(random() % 100);
        bool previous = false;
        for (std::uint32_t x = 0; x < width; ++x) {
            const bool set = static_cast<int>(random() % 100) < density;
            // A set pixel after a clear one, or at column 0, opens a run that first covers just
            // itself. Further set pixels move its end, so the pixels .##.# give (1, 2) and (4, 4),
            // and two runs are never adjacent.
            if (set && !previous) {
                line.push_back({x, x});
            }
            if (set) {
                line.back().second = x;
            }
            previous = set;
        }
    }
    return image;
}

// Base of the line reader tests. Readers, sources and managers end with the test body, so the
// count in TearDown() covers all they allocated.
class VyrleLine : public testing::Test {
protected:
    void TearDown() override { EXPECT_EQ(ledger.live_count(), 0u) << "memory left behind"; }

    // Fills in the reporting file for all checks here. It hides the helper of the same name, which
    // is why the call inside has to be qualified with zelk_test.
    static void expect_report(const ZELK_Status& status, std::uint32_t code, const char* function,
                              int line)
    {
        zelk_test::expect_report(status, code, function, "zelk_vyrlelinebase", line);
    }

    // Outlives the managers of the test body, which count their allocations in it.
    zelk_test::AllocationLedger ledger;
};

TEST_F(VyrleLine, ReadsLinesAndEndsWithTheData)
{
    Manager manager(ledger);
    TestHeader header(&manager, 10, 3, 1, 1, Encoding::vy_rle);
    const Image image = {{{0, 2}, {5, 5}}, {}, {{1, 9}}};
    zelk::ZELK_SrcBuffer* src =
        source_of<StreamEngine>(&manager, header.get(), vyrle_stream(image), 40u);
    ASSERT_NE(src, nullptr);
    zelk::ZELK_VYRLELine* reader = zelk::create_vyrle_line(&manager, src, header.get());
    ASSERT_NE(reader, nullptr);
    // Creating the reader changes the source's block size from the 40 bytes given above. Width 10
    // has room for at most five separate runs; with the end record that makes six records of 8
    // bytes, or 48.
    EXPECT_EQ(src->block_bytes(), 48u) << "the largest line of width 10";
    for (const Line& expected : image) {
        ASSERT_TRUE(reader->get_next_line());
        EXPECT_EQ(runs_of(reader->line()), expected);
        EXPECT_EQ(reader->line().cursor(), 0u);
    }
    // Running out of data after a finished line is the normal end: false and an empty line, but no
    // error in the status. A caller has to look at the status to tell it from a refusal.
    EXPECT_FALSE(reader->get_next_line());
    EXPECT_EQ(reader->line().size(), 0u);
    EXPECT_EQ(manager.status().code(), ZELK_Status::SUCCESS);
    EXPECT_TRUE(reader->destroy());
    EXPECT_TRUE(src->destroy());
}

// The block size the stream is written with and the one it is read with; the two need not match.
struct Blocks {
    std::uint32_t writer;
    std::uint32_t reader;
    friend std::ostream& operator<<(std::ostream& out, const Blocks& b)
    {
        return out << "writer " << b.writer << ", reader " << b.reader;
    }
};

class VyrleLineBlocks : public VyrleLine, public testing::WithParamInterface<Blocks> {};

TEST_P(VyrleLineBlocks, LinesSpanBlocks)
{
    const Blocks blocks = GetParam();
    Manager manager(ledger);
    // The seed comes from the two sizes, so a failing pair gives the same image again when it is
    // run alone.
    std::mt19937 random(blocks.writer * 131 + blocks.reader);
    const Image image = random_image(random, 37, 40);
    TestHeader header(&manager, 37, 40, 1, 1, Encoding::vy_rle);
    zelk::ZELK_SrcBuffer* src =
        source_of<StreamEngine>(&manager, header.get(), vyrle_stream(image), blocks.writer);
    ASSERT_NE(src, nullptr);
    zelk::ZELK_VYRLELine* reader = zelk::create_vyrle_line(&manager, src, header.get());
    ASSERT_NE(reader, nullptr);
    // Has to come after the reader is created, because creation sets the block size itself and
    // would override a value chosen earlier.
    ASSERT_TRUE(src->block_bytes(blocks.reader));
    for (std::size_t y = 0; y < image.size(); ++y) {
        ASSERT_TRUE(reader->get_next_line()) << "line " << y;
        ASSERT_EQ(runs_of(reader->line()), image[y])
            << "line " << y << ", writer block " << blocks.writer << ", reader block "
            << blocks.reader << ": read " << text(runs_of(reader->line())) << ", expected "
            << text(image[y]);
    }
    EXPECT_FALSE(reader->get_next_line());
    EXPECT_EQ(manager.status().code(), ZELK_Status::SUCCESS);
    reader->destroy();
    src->destroy();
}

// The reader sizes are multiples of the 8-byte record, as get_next_line() demands; the writer
// sizes need not be, and with 1, 3, 7 or 13 bytes even a single word is split. A reader block of 8
// delivers one record at a time, and 160 bytes hold the largest line of width 37: 19 runs and the
// end record.
INSTANTIATE_TEST_SUITE_P(Sizes, VyrleLineBlocks,
                         testing::Values(Blocks{40, 16}, Blocks{40, 8}, Blocks{1, 16},
                                         Blocks{7, 24}, Blocks{13, 8}, Blocks{64, 64},
                                         Blocks{4096, 16}, Blocks{100, 4096}, Blocks{3, 160}));

TEST_F(VyrleLine, BlocksOfTwentyBytesAreNotWholeRecords)
{
    Manager manager(ledger);
    TestHeader header(&manager, 10, 2, 1, 1, Encoding::vy_rle);
    const Image image = {{{0, 2}, {5, 5}}, {{1, 1}, {3, 3}}};
    zelk::ZELK_SrcBuffer* src =
        source_of<StreamEngine>(&manager, header.get(), vyrle_stream(image), 48u);
    zelk::ZELK_VYRLELine* reader = zelk::create_vyrle_line(&manager, src, header.get());
    ASSERT_NE(reader, nullptr);
    // 20 bytes are two and a half records. The source accepts the size since it is made of whole
    // words, so only the reader can notice, and it does so at the first get_next_line().
    ASSERT_TRUE(src->block_bytes(20));
    EXPECT_FALSE(reader->get_next_line());
    expect_report(manager.status(), ZELK_Status::ERROR_DATA,
                  "ZELK_VYRLELineBase::get_next_line() - invalid src_buffer's block bytes.", 321);
    // The refusal lasts: asking again does not go on with the data.
    EXPECT_FALSE(reader->get_next_line());
    reader->destroy();
    src->destroy();
}

TEST_F(VyrleLine, InitiateRefusesNullArguments)
{
    Manager manager(ledger);
    TestHeader header(&manager, 10, 2, 1, 1, Encoding::vy_rle);
    zelk::ZELK_SrcBuffer* src =
        source_of<StreamEngine>(&manager, header.get(), vyrle_stream({{}, {}}), 16u);
    ASSERT_NE(src, nullptr);
    // A null source and a null header are caught by the same check, so both reports carry the
    // number 264.
    EXPECT_EQ(zelk::create_vyrle_line(&manager, nullptr, header.get()), nullptr);
    expect_report(manager.status(), ZELK_Status::ERROR_ARGUMENT, "ZELK_VYRLELineBase::initiate()",
                  264);
    // Clears the first report, so that the next check cannot be met by it.
    ASSERT_TRUE(manager.reset());
    EXPECT_EQ(zelk::create_vyrle_line(&manager, src, nullptr), nullptr);
    expect_report(manager.status(), ZELK_Status::ERROR_ARGUMENT, "ZELK_VYRLELineBase::initiate()",
                  264);
    src->destroy();
}

// One header that the chosen reader must refuse. labelled_reader selects which of the two readers
// is created.
struct HeaderCase {
    std::uint32_t width;
    std::uint16_t bits;
    std::uint16_t channels;
    Encoding encoding;
    bool labelled_reader;
    friend std::ostream& operator<<(std::ostream& out, const HeaderCase& c)
    {
        return out << (c.labelled_reader ? "vy_rlen reader: " : "vy_rle reader: ") << c.bits
                   << " bits, " << c.channels << " channels, width " << c.width << ", encoding "
                   << static_cast<int>(c.encoding);
    }
};

class VyrleLineHeaders : public VyrleLine, public testing::WithParamInterface<HeaderCase> {};

TEST_P(VyrleLineHeaders, AreRefusedAsUnsupported)
{
    const HeaderCase c = GetParam();
    Manager manager(ledger);
    // The source is built with an acceptable header, so the refusal can only come from the header
    // given to the reader.
    TestHeader good(&manager, 10, 2, 1, 1, Encoding::vy_rle);
    zelk::ZELK_SrcBuffer* src =
        source_of<StreamEngine>(&manager, good.get(), vyrle_stream({{}, {}}), 16u);
    ASSERT_NE(src, nullptr);
    TestHeader header(&manager, c.width, 2, c.bits, c.channels, c.encoding);
    if (c.labelled_reader) {
        EXPECT_EQ(zelk::create_vyrlen_line(&manager, src, header.get()), nullptr);
    } else {
        EXPECT_EQ(zelk::create_vyrle_line(&manager, src, header.get()), nullptr);
    }
    expect_report(manager.status(), ZELK_Status::ERROR_UNSUPPORTED,
                  "ZELK_VYRLELineBase::initiate()", 271);
    src->destroy();
}

// Apart from wrong bits, channels or encoding, two widths are too large for a 32-bit block size.
// Width 1073741821 allows 536870911 runs; with the end record that is 536870912 records of 8
// bytes, exactly 2^32. Labelled records take 12 bytes and there may be one per pixel, so 357913942
// of them need 4294967304 bytes. One pixel less would fit in both cases.
INSTANTIATE_TEST_SUITE_P(Cases, VyrleLineHeaders,
                         testing::Values(HeaderCase{10, 8, 1, Encoding::vy_rle, false},
                                         HeaderCase{10, 1, 2, Encoding::vy_rle, false},
                                         HeaderCase{10, 1, 1, Encoding::raw, false},
                                         HeaderCase{10, 1, 1, Encoding::vy_rlen, false},
                                         // the largest line leaves 32 bits
                                         HeaderCase{1073741821u, 1, 1, Encoding::vy_rle, false},
                                         HeaderCase{10, 1, 1, Encoding::vy_rlen, true},
                                         HeaderCase{10, 32, 1, Encoding::vy_rle, true},
                                         HeaderCase{10, 32, 3, Encoding::vy_rlen, true},
                                         HeaderCase{357913941u, 32, 1, Encoding::vy_rlen, true}));

// A labelled record is start, end, label, while get_next_run() hands out the label first. The
// words 0, 3, 7 therefore read back as label 7 on pixels 0 to 3.
TEST_F(VyrleLine, LabelledLinesAndTheirEndRecord)
{
    Manager manager(ledger);
    TestHeader header(&manager, 20, 3, 32, 1, Encoding::vy_rlen);
    std::vector<unsigned char> stream;
    for (std::uint32_t w : {0u, 3u, 7u, 10u, 12u, 8u, 0xFFFFFFFFu, 0xFFFFFFFFu, 0u,  // line 0
                            0xFFFFFFFFu, 0xFFFFFFFFu, 5u,  // line 1: empty, end record with label 5
                            4u, 4u, 1u, 0xFFFFFFFFu, 0xFFFFFFFFu, 0u}) {  // line 2
        put_word(stream, w);
    }
    zelk::ZELK_SrcBuffer* src =
        source_of<StreamEngine>(&manager, header.get(), std::move(stream), 24u);
    zelk::ZELK_VYRLENLine<unsigned int>* reader =
        zelk::create_vyrlen_line(&manager, src, header.get());
    ASSERT_NE(reader, nullptr);
    // Neighbouring pixels may carry different labels, so 20 pixels can need 20 runs, twice as many
    // as without labels. The last 12 bytes are for the end record.
    EXPECT_EQ(src->block_bytes(), 20u * 12 + 12);
    ASSERT_TRUE(src->block_bytes(24));  // two records per block: lines span blocks
    unsigned int label = 0, start = 0, end = 0;

    ASSERT_TRUE(reader->get_next_line());
    ASSERT_EQ(reader->line().size(), 2u);
    ASSERT_TRUE(reader->line().get_next_run(label, start, end));
    EXPECT_EQ(label, 7u);
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 3u);
    ASSERT_TRUE(reader->line().get_next_run(label, start, end));
    EXPECT_EQ(label, 8u);
    EXPECT_EQ(start, 10u);
    EXPECT_EQ(end, 12u);
    // The end record is not handed out as a run: after two runs the line is used up.
    EXPECT_FALSE(reader->line().get_next_run(label, start, end));

    ASSERT_TRUE(reader->get_next_line());
    // The end record of this line carries the label 5. It still ends the line and leaves no run
    // behind.
    EXPECT_EQ(reader->line().size(), 0u);
    ASSERT_TRUE(reader->get_next_line());
    ASSERT_TRUE(reader->line().get_next_run(label, start, end));
    EXPECT_EQ(label, 1u);
    EXPECT_EQ(start, 4u);
    EXPECT_FALSE(reader->get_next_line());
    EXPECT_EQ(manager.status().code(), ZELK_Status::SUCCESS);
    reader->destroy();
    src->destroy();
}

TEST_F(VyrleLine, TheReaderKeepsItsSourceAlive)
{
    Manager manager(ledger);
    TestHeader header(&manager, 10, 2, 1, 1, Encoding::vy_rle);
    const Image image = {{{2, 3}}, {{4, 4}}};
    zelk::ZELK_SrcBuffer* src =
        source_of<StreamEngine>(&manager, header.get(), vyrle_stream(image), 16u);
    zelk::ZELK_VYRLELine* reader = zelk::create_vyrle_line(&manager, src, header.get());
    ASSERT_NE(reader, nullptr);
    // The reader still holds the source, so the data stays readable. There is no second
    // src->destroy() at the end of the test, since the owner's share is given up here.
    EXPECT_TRUE(src->destroy());  // its owner lets go first
    ASSERT_TRUE(reader->get_next_line());
    EXPECT_EQ(runs_of(reader->line()), image[0]);
    ASSERT_TRUE(reader->get_next_line());
    EXPECT_EQ(runs_of(reader->line()), image[1]);
    EXPECT_TRUE(reader->destroy());  // and the source goes with the reader
}

TEST_F(VyrleLine, RoundTripOfRandomImagesWrittenWithPutLine)
{
    // Each size gets its own manager and seed. The reader's block size is left as creation set it,
    // so here only the writer's size varies.
    for (std::uint32_t writer_block : {8u, 16u, 24u, 200u, 4096u}) {
        Manager manager(ledger);
        std::mt19937 random(writer_block);
        // Between 1 and 300 pixels, so the block size that the reader picks varies as well.
        const std::uint32_t width = 1 + random() % 300;
        const Image image = random_image(random, width, 25);
        TestHeader header(&manager, width, 25, 1, 1, Encoding::vy_rle);
        zelk::ZELK_SrcBuffer* src =
            source_of<LinesEngine>(&manager, header.get(), image, writer_block);
        ASSERT_NE(src, nullptr);
        zelk::ZELK_VYRLELine* reader = zelk::create_vyrle_line(&manager, src, header.get());
        ASSERT_NE(reader, nullptr);
        for (std::size_t y = 0; y < image.size(); ++y) {
            ASSERT_TRUE(reader->get_next_line()) << "line " << y;
            ASSERT_EQ(runs_of(reader->line()), image[y])
                << "width " << width << ", line " << y << ", writer block " << writer_block;
        }
        // All 25 lines are read, so one more call has to report the end of the data and not an
        // extra line.
        EXPECT_FALSE(reader->get_next_line());
        EXPECT_EQ(manager.status().code(), ZELK_Status::SUCCESS);
        reader->destroy();
        src->destroy();
    }
}

}  // namespace
}  // namespace zelk_vyrle_test

namespace zelk_vyrle_test {
namespace {

TEST_F(VyrleLine, LabelledBlocksMustBeWholeTwelveByteRecords)
{
    Manager manager(ledger);
    TestHeader header(&manager, 4, 1, 32, 1, Encoding::vy_rlen);
    std::vector<unsigned char> stream;
    // One run with label 3 and the end record, 24 valid bytes in all, so nothing but the block
    // size can be the cause of the refusal.
    for (std::uint32_t w : {0u, 1u, 3u, 0xFFFFFFFFu, 0xFFFFFFFFu, 0u}) {
        put_word(stream, w);
    }
    zelk::ZELK_SrcBuffer* src =
        source_of<StreamEngine>(&manager, header.get(), std::move(stream), 24u);
    zelk::ZELK_VYRLENLine<unsigned int>* reader =
        zelk::create_vyrlen_line(&manager, src, header.get());
    ASSERT_NE(reader, nullptr);
    // The size would do for the unlabelled reader, which takes 8-byte records. Here it holds one
    // record and a third of the next.
    ASSERT_TRUE(src->block_bytes(16));  // a multiple of 8, not of 12
    EXPECT_FALSE(reader->get_next_line());
    expect_report(manager.status(), ZELK_Status::ERROR_DATA,
                  "ZELK_VYRLELineBase::get_next_line() - invalid src_buffer's block bytes.", 321);
    reader->destroy();
    src->destroy();
}

// Reading every line with the n-th allocation failing: clean failure or the whole image.
TEST_F(VyrleLine, EveryAllocationFailingInTurn)
{
    // Lines with two, one and no runs, the last one reaching the final column of width 10.
    const Image image = {{{0, 1}, {4, 6}}, {{3, 3}}, {}, {{0, 9}}};
    const std::size_t failed_runs =
        sweep_failing_reads(ledger, 10, 4, [&](Manager& manager, const zelk::ZELK_Header* header) {
            zelk::ZELK_SrcBuffer* src = source_of<LinesEngine>(&manager, header, image, 16u);
            zelk::ZELK_VYRLELine* reader =
                src != nullptr ? zelk::create_vyrle_line(&manager, src, header) : nullptr;
            bool ok = reader != nullptr;
            for (std::size_t y = 0; ok && y < image.size(); ++y) {
                // get_next_line() is asked first, and the line is compared only if it succeeded.
                // The loop ends at the first failure, so no line is read after a refusal.
                ok = reader->get_next_line() && runs_of(reader->line()) == image[y];
            }
            // Runs on failure too: what was created before the failing allocation still has to be
            // given back, the reader before the source it reads from.
            if (reader != nullptr) {
                reader->destroy();
            }
            if (src != nullptr) {
                src->destroy();
            }
            return ok;
        });
    // At least four runs have to fail; otherwise the sweep would have shown little about failing
    // allocations.
    EXPECT_GE(failed_runs, 4u);
}

}  // namespace
}  // namespace zelk_vyrle_test
