// The edge erase of the post-processing chain as a pipeline: the white mask with its two black
// boxes ORed into 1-bit and 8-bit images, against a reference that whitens every pixel outside
// the boxes, with constant images made by a small test engine; and an allocation-failure sweep.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "chain_teststages.h"
#include "imageprocessing_chain.h"
#include "ostrel_scanparams.h"
#include "zelk_failuresweep.h"
#include "zelk_header.h"
#include "zelk_readmemory.h"
#include "zelk_samplenoise.h"
#include "zelk_testengines.h"

namespace {

using namespace zelk;
using Bytes = std::vector<unsigned char>;
using ostrel_test::marginParams;

struct Image {
    std::uint32_t width, height;
    std::uint16_t bits, channels;
    Bytes bytes;
    // Bytes in a packed row, rounded up to a whole byte: 61 pixels of 1 bit give (61 + 7) / 8 = 8,
    // and 41 pixels of 3 x 8 bits give 123.
    std::size_t line() const { return (std::size_t{bits} * channels * width + 7) / 8; }
};

// Every pixel outside the two boxes with all its bits set.
Bytes whitened(const Image& image, const ostrel::EdgeEraseLayout& l)
{
    // Works pixel by pixel and bit by bit, with no mask image, so it shares no method with the
    // stage it judges. Bits past the last pixel of a row keep their input value, and the
    // comparison of whole bytes covers them too.
    Bytes out = image.bytes;
    // The ranges are half open: a left of 10 and a boxWidth of 40 take in columns 10 to 49. The
    // sums are made in 64 bits so that they cannot overflow, and signed so that a negative left
    // compares correctly with x.
    const auto inside = [&](std::int64_t x, std::int64_t y) {
        const bool across = x >= l.left && x < std::int64_t{l.left} + l.boxWidth;
        const bool first = y >= l.top && y < std::int64_t{l.top} + l.firstHeight;
        const bool second = y >= l.secondTop && y < std::int64_t{l.secondTop} + l.secondHeight;
        return across && (first || second);
    };
    const std::size_t pixel_bits = std::size_t{image.bits} * image.channels;
    for (std::uint32_t y = 0; y < image.height; ++y) {
        for (std::uint32_t x = 0; x < image.width; ++x) {
            if (inside(x, y))
                continue;
            for (std::size_t b = 0; b < pixel_bits; ++b) {
                // Bit position within the row, with the highest bit of each byte first. At 1 bit
                // per pixel, x = 9 gives k = 9, which is byte 1 and mask 0x40; at 24 bits, x = 2
                // covers bits 48 to 71, bytes 6 to 8.
                const std::size_t k = x * pixel_bits + b;
                out[y * image.line() + k / 8] |= static_cast<unsigned char>(0x80 >> (k % 8));
            }
        }
    }
    return out;
}

// Holds what has to outlive the manager: the output, the status and the ledger's counts.
struct EraseRun {
    Bytes bytes;
    std::uint32_t status = 0;
    std::size_t leaked = 0;
    std::size_t failed = 0;
};

// Builds and runs the stage once on its own manager. The sweep passes the number of the allocation
// to fail; the layout test keeps the default of 0 and expects success.
EraseRun erase(const Image& image, const ostrel::EdgeEraseLayout& layout, std::size_t fail_at = 0)
{
    EraseRun run;
    zelk_test::AllocationLedger ledger;
    {
        zelk_test::BlockManager manager(ledger);
        // Placed after the manager is built and before the pipeline, so that fail_at refers to
        // allocations made for the pipeline and not to those of the manager's own construction.
        ledger.restart();
        ledger.fail_at(fail_at);
        ZELK_Header header(&manager);
        zelk_test::set_header(header, image.width, image.height, image.channels, image.bits);
        ZELK_Engine* in = ZELK_ReadMemory(&manager).engine(
            &header, image.bytes.data(), static_cast<std::uint32_t>(image.bytes.size()));
        // Under an injected failure either engine can come back null. Each step is skipped when
        // the one before it gave nothing, and the manager's status then tells why.
        ZELK_Engine* out =
            in != nullptr ? ostrel::eraseEdges(&manager, in, layout, ostrel_test::constantImage)
                          : nullptr;
        if (out != nullptr)
            zelk_test::run_sinks({zelk_test::TestSink(&manager).engine(out, &run.bytes)});
        // Read before finish, which is handed a separate status object, so the code kept is the
        // one the pipeline left.
        run.status = manager.status().code();
        ZELK_Status scratch(&manager);
        manager.finish(scratch);
    }
    // Taken after the closing brace has destroyed the manager; a block still live at this point
    // was never given back.
    run.leaked = ledger.live_count();
    run.failed = ledger.failed_count();
    return run;
}

// The five signed values go to marginParams in this order; the negative one in the list below is a
// case of its own.
struct EraseCase {
    std::uint16_t bits, channels;
    std::uint32_t width, height;
    std::int32_t l, t, r, b, m;
};

// Needs no members: the base class supplies GetParam, and each EraseCase in the list below becomes
// a separate test.
class EdgeEraseStage : public testing::TestWithParam<EraseCase> {};

TEST_P(EdgeEraseStage, WhitensEverythingOutsideTheTwoBoxes)
{
    const EraseCase& c = GetParam();
    // bytes stays empty at first because line(), which gives its size, reads the other fields.
    Image image{c.width, c.height, c.bits, c.channels, {}};
    image.bytes = zelk_test::noise_bytes(image.line() * c.height, c.width + c.l);
    // One layout goes to both the stage and the reference, so this test judges how the boxes are
    // painted, not how margins turn into boxes.
    const ostrel::EdgeEraseLayout layout =
        ostrel::edgeEraseLayout(marginParams(c.l, c.t, c.r, c.b, c.m), c.width, c.height);
    const EraseRun run = erase(image, layout);
    const std::string what = std::to_string(c.bits) + " x " + std::to_string(c.channels) + ", " +
                             std::to_string(c.width) + " x " + std::to_string(c.height) +
                             ", margins " + std::to_string(c.l) + " " + std::to_string(c.t) + " " +
                             std::to_string(c.r) + " " + std::to_string(c.b) + " " +
                             std::to_string(c.m);
    ASSERT_EQ(run.status, ZELK_Status::SUCCESS) << what;
    EXPECT_EQ(run.bytes, whitened(image, layout)) << what;
    EXPECT_EQ(run.leaked, 0u) << what;
}

// Margins in millimetres, 10 pixels each.
INSTANTIATE_TEST_SUITE_P(
    Layouts, EdgeEraseStage,
    testing::Values(EraseCase{8, 1, 60, 50, 1, 1, 1, 1, 0}, EraseCase{8, 1, 60, 50, 0, 1, 2, 1, 1},
                    EraseCase{8, 3, 41, 37, 1, 0, 0, 1, 1}, EraseCase{1, 1, 61, 50, 1, 1, 1, 1, 0},
                    EraseCase{1, 1, 45, 44, 2, 1, 1, 1, 1}, EraseCase{1, 1, 45, 44, 3, 0, 3, 0, 0},
                    EraseCase{8, 1, 30, 20, 0, 2, 0, 0, 0}, EraseCase{1, 1, 33, 31, -1, 0, 0, 0, 0},
                    EraseCase{8, 1, 40, 30, 0, 1, 0, 1, 2}, EraseCase{1, 1, 45, 44, 0, 0, 0, 1, 0},
                    EraseCase{8, 1, 30, 31, 1, 0, 0, 0, 0}, EraseCase{8, 3, 17, 45, 0, 3, 0, 0, 1},
                    // left + right exactly the width; an odd height with a centre band
                    EraseCase{8, 1, 40, 31, 2, 0, 2, 0, 1}, EraseCase{1, 1, 40, 31, 2, 0, 2, 0, 1},
                    EraseCase{8, 3, 40, 33, 1, 1, 3, 0, 1}));

TEST(EdgeEraseStageMemory, EveryFailingAllocationFailsCleanly)
{
    // A small 1-bit image, 5 bytes a row with 3 bits spare, keeps each of the many runs short.
    Image image{37, 29, 1, 1, {}};
    image.bytes = zelk_test::noise_bytes(image.line() * 29, 9);
    const ostrel::EdgeEraseLayout layout =
        ostrel::edgeEraseLayout(marginParams(1, 1, 1, 0, 1), image.width, image.height);
    // Computed once, since the image and layout stay the same for the whole sweep.
    const Bytes want = whitened(image, layout);
    const std::size_t failures = zelk_test::sweep_failing_allocations(
        [&](std::size_t n) {
            // The leak check comes before the outcome is looked at, so it holds for failed and
            // complete runs alike.
            const EraseRun run = erase(image, layout, n);
            EXPECT_EQ(run.leaked, 0u) << "allocation " << n;
            // No failure was met, so n lies beyond the last allocation: the run must be complete
            // and correct, and true reports that to the sweep.
            if (run.failed == 0) {
                EXPECT_EQ(run.status, ZELK_Status::SUCCESS);
                EXPECT_EQ(run.bytes, want);
                return true;
            }
            // Any run that met a failure must report the memory error itself, not success or some
            // other code.
            EXPECT_EQ(run.status, ZELK_Status::ERROR_MEMORY) << "allocation " << n;
            return false;
        },
        500);
    // Makes sure that the sweep reached a fair number of allocations and did not pass after one
    // undisturbed run.
    EXPECT_GT(failures, 10u);
}

}  // namespace
