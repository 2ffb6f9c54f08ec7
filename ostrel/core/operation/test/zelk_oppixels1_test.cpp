// The 1-bit pixel operators (Or on one channel, Overwrite on any channel count) and the masked
// overwrite, against a reference that sets bit after bit, at every bit offset of the window's
// start and end; the edge cases of the byte masks; and an allocation-failure sweep through a
// small pipeline.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "zelk_allocationsweep.h"
#include "zelk_oppixels_templ.h"
#include "zelk_oppixelstest.h"
#include "zelk_or.h"
#include "zelk_overwrite.h"

namespace {

using namespace zelk;
using zelk_test::OpImage;
using Bytes = std::vector<unsigned char>;

// Bit k counted from the line's first byte, highest bit first: k = 10 is in the second byte at
// shift 5, mask 0x20.
bool bit(const Bytes& bytes, std::size_t line_start, std::uint64_t k)
{
    return ((bytes[line_start + k / 8] >> (7 - k % 8)) & 1) != 0;
}

// The counterpart of bit(), with the same numbering. It can clear as well as set, which Overwrite
// needs and Or does not, and leaves the other seven bits alone.
void put(Bytes& bytes, std::size_t line_start, std::uint64_t k, bool v)
{
    const auto m = static_cast<unsigned char>(0x80 >> (k % 8));
    unsigned char& b = bytes[line_start + k / 8];
    b = static_cast<unsigned char>(v ? b | m : b & ~m);
}

// Selects both the operator under test and the rule by which expected() combines the bits.
enum class Mode { Or, Overwrite, Masked };

// The base with operand pixel (c, r) combined into base pixel (x + c, y + r), every channel.
Bytes expected(const OpImage& base, const OpImage& operand, const OpImage* mask, std::int64_t x,
               std::int64_t y, Mode mode)
{
    // Begins as a copy of the base, so whatever the loops skip, outside the window or under a
    // clear mask bit, is already right.
    Bytes out = base.bytes;
    const std::size_t line0 = zelk_test::line_of(base);
    const std::size_t line1 = zelk_test::line_of(operand);
    const std::uint64_t ch = base.channels;
    for (std::int64_t r = 0; r < operand.height; ++r) {
        // Signed 64-bit positions let a row or column lie left of or above the base and be skipped
        // by a plain comparison.
        const std::int64_t row = y + r;
        if (row < 0 || row >= base.height)
            continue;
        for (std::int64_t c = 0; c < operand.width; ++c) {
            const std::int64_t col = x + c;
            if (col < 0 || col >= base.width)
                continue;
            for (std::uint64_t k = 0; k < ch; ++k) {
                // Channels lie side by side, so a pixel starts at col * ch: column 5 of 3 channels
                // has its channel 1 at bit 16. The operand is indexed alike from its own column.
                const std::uint64_t to = static_cast<std::uint64_t>(col) * ch + k;
                const std::uint64_t from = static_cast<std::uint64_t>(c) * ch + k;
                const std::size_t at = static_cast<std::size_t>(row) * line0;
                const bool o = bit(operand.bytes, static_cast<std::size_t>(r) * line1, from);
                // Read from out, yet still the base's value, because each target bit is visited
                // only once.
                const bool b = bit(out, at, to);
                // The mask is looked up by pixel c and not by from: it has one bit a pixel, which
                // decides every channel. The pointer is used in Masked mode only.
                if (mode == Mode::Or)
                    put(out, at, to, b || o);
                else if (mode == Mode::Overwrite)
                    put(out, at, to, o);
                else if (bit(mask->bytes, static_cast<std::size_t>(r) * zelk_test::line_of(*mask),
                             static_cast<std::uint64_t>(c)))
                    put(out, at, to, o);
            }
        }
    }
    return out;
}

// One instance of the suite: what is computed and on how many channels; the sizes and offsets are
// swept inside the test.
struct BitCase {
    Mode mode;
    std::uint16_t channels;
};

// Becomes part of the test names, where GoogleTest expects letters, digits and underscores.
std::string mode_name(Mode mode)
{
    return mode == Mode::Or ? "Or" : mode == Mode::Overwrite ? "Overwrite" : "Masked";
}

class OnePixelBits : public testing::TestWithParam<BitCase> {};

// Every start offset from left of the base to past its right edge, several widths, so that the
// window starts and ends at every bit of a byte and also inside one byte.
TEST_P(OnePixelBits, MatchTheBitByBitReference)
{
    const BitCase& bc = GetParam();
    // 7, 8 and 9 lie around a byte boundary and 1 is less than a byte. Operands of 40 and 100
    // pixels are wider than several bases, so the window may be cut on both sides at once.
    const std::uint32_t base_widths[] = {1, 7, 8, 9, 23, 33, 130};
    const std::uint32_t operand_widths[] = {1, 3, 8, 13, 40, 100};
    for (std::uint32_t w0 : base_widths) {
        for (std::uint32_t w1 : operand_widths) {
            // Starts one column further left than needed to miss the base and ends at x = w0, the
            // first miss on the right. The cast comes before the minus because negating the
            // unsigned width would wrap.
            for (std::int32_t x = -static_cast<std::int32_t>(w1) - 1;
                 x <= static_cast<std::int32_t>(w0); ++x) {
                // Runs through -1, 0, 1 and 2, for negative x too, since -1 & 3 is 3. With 3
                // operand lines on 4 base lines, -1 cuts the first operand line, 2 cuts the last,
                // and 0 and 1 fit whole.
                const std::int32_t y = (x & 3) - 1;
                const OpImage base = zelk_test::bit_image(w0, 4, bc.channels, w0 * 31 + w1);
                const OpImage operand = zelk_test::bit_image(w1, 3, bc.channels, 11 + w1);
                // One channel whatever the images have, and of the operand's size.
                const OpImage mask = zelk_test::bit_image(w1, 3, 1, 5 + w0);
                // The mask becomes an input only in Masked mode, so in[2] exists only for the last
                // call in the lambda below.
                const std::vector<const OpImage*> images =
                    bc.mode == Mode::Masked ? std::vector<const OpImage*>{&base, &operand, &mask}
                                            : std::vector<const OpImage*>{&base, &operand};
                const auto r = zelk_test::run_oppixels_n(
                    images, [&](ZELK_Manager* m, const std::vector<ZELK_Engine*>& in) {
                        if (bc.mode == Mode::Or)
                            return ZELK_Or(m).engine(in[0], in[1], x, y);
                        if (bc.mode == Mode::Overwrite)
                            return ZELK_Overwrite(m).engine(in[0], in[1], x, y);
                        return ZELK_Overwrite(m).engine(in[0], in[1], in[2], x, y);
                    });
                const std::string what = "base width " + std::to_string(w0) + ", operand " +
                                         std::to_string(w1) + ", channels " +
                                         std::to_string(bc.channels) + " at (" + std::to_string(x) +
                                         ", " + std::to_string(y) + ")";
                // A failed status leaves the whole sweep at once; leaks and wrong pixels are
                // recorded and the sweep goes on.
                ASSERT_EQ(r.status, ZELK_Status::SUCCESS)
                    << what << ": " << r.function << " " << r.line;
                EXPECT_EQ(r.leaked, 0u) << what;
                // An empty string means no difference. For placements that miss the base,
                // expected() gives the base unchanged, so these are covered by the same check.
                EXPECT_EQ(zelk_test::first_difference(
                              r.bytes, expected(base, operand, &mask, x, y, bc.mode), 1),
                          "")
                    << what;
            }
        }
    }
}

// Or is listed with one channel only, as it takes no 1-bit images with more; both overwrites run
// with 1 and 3.
INSTANTIATE_TEST_SUITE_P(Modes, OnePixelBits,
                         testing::Values(BitCase{Mode::Or, 1}, BitCase{Mode::Overwrite, 1},
                                         BitCase{Mode::Overwrite, 3}, BitCase{Mode::Masked, 1},
                                         BitCase{Mode::Masked, 3}),
                         [](const testing::TestParamInfo<BitCase>& info) {
                             // Gives names such as Overwrite_3ch. They must be unique within the
                             // suite, so the channel count is part of them.
                             return mode_name(info.param.mode) + "_" +
                                    std::to_string(info.param.channels) + "ch";
                         });

// A 1-bit, one-channel image from literal bytes. The caller supplies whole lines, (w + 7) / 8
// bytes each.
OpImage bits(std::uint32_t w, std::uint32_t h, Bytes bytes)
{
    OpImage image{w, h, 1, 1, ZELK_DataType::u_integer, std::move(bytes)};
    return image;
}

TEST(OnePixelBitsEdges, OrAtColumnThreeStartsAtBitSixteen)
{
    // Base line 0xA0 0x00; operand of 8 set pixels at x = 3 sets 0x1F of byte 0 and 0xE0 of
    // byte 1; the three leading bits stay as in the base.
    const auto r = zelk_test::run_oppixels(bits(16, 1, {0xA0, 0x00}), bits(8, 1, {0xFF}),
                                           [](ZELK_Manager* m, ZELK_Engine* b, ZELK_Engine* o) {
                                               return ZELK_Or(m).engine(b, o, 3, 0);
                                           });
    ASSERT_EQ(r.status, ZELK_Status::SUCCESS);
    // 0xA0 | 0x1F = 0xBF and 0x00 | 0xE0 = 0xE0.
    EXPECT_EQ(r.bytes, (Bytes{0xBF, 0xE0}));
}

TEST(OnePixelBitsEdges, OverwriteInsideOneByteChangesOnlyItsWindow)
{
    // x = 2, three pixels wide: only 0x20, 0x10 and 0x08 of the byte change.
    const auto r = zelk_test::run_oppixels(bits(8, 1, {0xFF}), bits(3, 1, {0x40}),
                                           [](ZELK_Manager* m, ZELK_Engine* b, ZELK_Engine* o) {
                                               return ZELK_Overwrite(m).engine(b, o, 2, 0);
                                           });
    ASSERT_EQ(r.status, ZELK_Status::SUCCESS);
    // The operand's pixels are 0, 1, 0. They clear 0x20, set 0x10 and clear 0x08, so 0xFF turns
    // into 0xD7, while the five bits around the window stay set.
    EXPECT_EQ(r.bytes, (Bytes{0xD7}));
}

TEST(OnePixelBitsEdges, LinesOutsideTheOperandAreCopied)
{
    // One operand line at y = 2: only the third base line may become 0xFF, and the lines before
    // and after it must come through as they are.
    const auto r = zelk_test::run_oppixels(bits(8, 4, {0x11, 0x22, 0x33, 0x44}), bits(8, 1, {0xFF}),
                                           [](ZELK_Manager* m, ZELK_Engine* b, ZELK_Engine* o) {
                                               return ZELK_Or(m).engine(b, o, 0, 2);
                                           });
    ASSERT_EQ(r.status, ZELK_Status::SUCCESS);
    EXPECT_EQ(r.bytes, (Bytes{0x11, 0x22, 0xFF, 0x44}));
}

// ---- placement -----------------------------------------------------------------------------

TEST(PixelPlacement, WithoutOverlapTheBaseItselfIsTheResult)
{
    struct Case {
        std::int32_t x, y;
    };
    // Base 10 x 6, operand 4 x 3: x = 10, y = 6, x = -4, y = -3 each miss it.
    for (const Case c : {Case{10, 0}, Case{0, 6}, Case{-4, 0}, Case{0, -3}, Case{-40, 99}}) {
        OpImage base{10, 6, 1, 8, ZELK_DataType::u_integer, zelk_test::noise_bytes(60, 3)};
        OpImage operand{4, 3, 1, 8, ZELK_DataType::u_integer, Bytes(12, 0xFF)};
        const auto r = zelk_test::run_oppixels(
            base, operand, [&](ZELK_Manager* m, ZELK_Engine* b, ZELK_Engine* o) {
                return ZELK_Overwrite(m).engine(b, o, c.x, c.y);
            });
        // The base engine comes back and no new one is built, which comparing bytes alone would
        // not show.
        EXPECT_TRUE(r.same_engine) << c.x << ", " << c.y;
        EXPECT_EQ(r.status, ZELK_Status::SUCCESS);
        EXPECT_EQ(r.bytes, base.bytes);
        EXPECT_EQ(r.leaked, 0u);
    }
}

TEST(PixelPlacement, NegativeColumnsCutTheOperandsLeftPart)
{
    // x = -3 with an operand 10 wide on a base 100 wide: operand columns 3 to 9 land on 0 to 6.
    OpImage base{100, 1, 1, 8, ZELK_DataType::u_integer, Bytes(100, 0)};
    OpImage operand{10, 1, 1, 8, ZELK_DataType::u_integer, {}};
    // The values 1 to 10 number the operand's columns, so a result that is shifted by one column
    // shows at once.
    for (unsigned char v = 1; v <= 10; ++v)
        operand.bytes.push_back(v);
    const auto r =
        zelk_test::run_oppixels(base, operand, [](ZELK_Manager* m, ZELK_Engine* b, ZELK_Engine* o) {
            return ZELK_Overwrite(m).engine(b, o, -3, 0);
        });
    ASSERT_EQ(r.status, ZELK_Status::SUCCESS);
    Bytes want(100, 0);
    // Operand column 3 holds 4 and lands on base column 0, column 9 holds 10 and lands on 6. From
    // column 7 on the base keeps its zeros.
    for (int i = 0; i < 7; ++i)
        want[static_cast<std::size_t>(i)] = static_cast<unsigned char>(4 + i);
    EXPECT_EQ(r.bytes, want);
}

// ---- the masked overwrite on whole-byte samples ---------------------------------------------

// The 8xN masked engine takes a mask already widened to the operand's form.
TEST(PixelMasked, WideSamplesKeepTheBaseWhereTheMaskIsClear)
{
    OpImage base{6, 3, 3, 8, ZELK_DataType::u_integer, zelk_test::noise_bytes(54, 1)};
    OpImage operand{4, 2, 3, 8, ZELK_DataType::u_integer, zelk_test::noise_bytes(24, 2)};
    OpImage mask{4, 2, 3, 8, ZELK_DataType::u_integer, {}};
    // The condition holds for i = 0, 3 and 6, that is pixels 0 and 3 of the first line and pixel 2
    // of the second. Each pixel gets three equal bytes, one for each channel.
    for (std::size_t i = 0; i < 8; ++i)
        mask.bytes.insert(mask.bytes.end(), 3, (i * 5) % 3 == 0 ? 0xFF : 0x00);
    const auto r = zelk_test::run_oppixels_n(
        {&base, &operand, &mask}, [](ZELK_Manager* m, const std::vector<ZELK_Engine*>& in) {
            // The order is part of the call: base, operand, mask, as in the list passed to
            // run_oppixels_n().
            ZELK_Vector<ZELK_Engine*> inputs(m);
            for (ZELK_Engine* e : in)
                inputs.push_back(e);
            using Masked = ZELK_OpPixels8xNBitsMasked<ZELK_PixelOperator::Overwrite, unsigned char>;
            return Masked(m).engine(inputs, 1, 1);
        });
    ASSERT_EQ(r.status, ZELK_Status::SUCCESS) << r.function << " " << r.line;
    Bytes want = base.bytes;
    for (std::size_t row = 0; row < 2; ++row) {
        for (std::size_t col = 0; col < 4; ++col) {
            // The first of the pixel's three mask bytes is enough, since all three are equal.
            if (mask.bytes[(row * 4 + col) * 3] == 0)
                continue;
            // The placement (1, 1) shifts row and column by one: operand pixel (0, 0) goes to base
            // pixel 1 * 6 + 1 = 7, which starts at byte 21.
            for (std::size_t k = 0; k < 3; ++k)
                want[((row + 1) * 6 + col + 1) * 3 + k] = operand.bytes[(row * 4 + col) * 3 + k];
        }
    }
    EXPECT_EQ(zelk_test::first_difference(r.bytes, want, 1), "");
    EXPECT_EQ(r.leaked, 0u);
}

// Through ZELK_Overwrite: the 1-bit mask is widened to the operand's samples and channels.
TEST(PixelMasked, EverySetMaskBitTakesTheWholeOperandPixel)
{
    struct Case {
        std::uint16_t bits;
        const ZELK_DataType* type;
        std::uint16_t channels;
        std::int32_t x, y;
    };
    // Each of the six integer types once. The placements vary the cut: (1, 1) fits whole, (-2, 0)
    // loses columns on the left, (3, -1) the top line and the last column, (0, 2) and (2, 2) the
    // bottom line, (-1, -1) the top line and the first column.
    const Case cases[] = {
        {8, ZELK_DataType::u_integer, 3, 1, 1},   {8, ZELK_DataType::s_integer, 1, -2, 0},
        {16, ZELK_DataType::u_integer, 1, 3, -1}, {16, ZELK_DataType::s_integer, 3, 0, 2},
        {32, ZELK_DataType::u_integer, 1, 2, 2},  {32, ZELK_DataType::s_integer, 3, -1, -1}};
    for (const Case& c : cases) {
        // Sizes in bytes: 16 bits with 3 channels make a sample of 2 and a pixel of 6.
        const std::size_t sample = c.bits / 8;
        const std::size_t pixel = sample * c.channels;
        OpImage base{7, 5, c.channels, c.bits, c.type, zelk_test::noise_bytes(35 * pixel, c.bits)};
        OpImage operand{5, 4, c.channels, c.bits, c.type, zelk_test::noise_bytes(20 * pixel, 9)};
        // Five pixels fit one byte, so a mask line is one byte long and the row number below
        // serves directly as the start of its line.
        const OpImage mask = zelk_test::bit_image(5, 4, 1, c.channels + c.bits);
        const auto r = zelk_test::run_oppixels_n(
            {&base, &operand, &mask}, [&](ZELK_Manager* m, const std::vector<ZELK_Engine*>& in) {
                return ZELK_Overwrite(m).engine(in[0], in[1], in[2], c.x, c.y);
            });
        const std::string what = std::to_string(c.bits) + " bits " + c.type->name() + ", " +
                                 std::to_string(c.channels) + " channels at (" +
                                 std::to_string(c.x) + ", " + std::to_string(c.y) + ")";
        ASSERT_EQ(r.status, ZELK_Status::SUCCESS) << what << ": " << r.function << " " << r.line;
        Bytes want = base.bytes;
        for (std::int64_t row = 0; row < 4; ++row) {
            for (std::int64_t col = 0; col < 5; ++col) {
                const std::int64_t bx = col + c.x;
                const std::int64_t by = row + c.y;
                if (bx < 0 || bx >= 7 || by < 0 || by >= 5 ||
                    !bit(mask.bytes, static_cast<std::size_t>(row),
                         static_cast<std::uint64_t>(col)))
                    continue;
                // Copies the pixel byte by byte, whatever its sample type, so one set mask bit
                // brings over every channel.
                for (std::size_t k = 0; k < pixel; ++k)
                    want[static_cast<std::size_t>(by * 7 + bx) * pixel + k] =
                        operand.bytes[static_cast<std::size_t>(row * 5 + col) * pixel + k];
            }
        }
        // Compared in units of whole samples, unlike the other tests here, which compare byte by
        // byte.
        EXPECT_EQ(zelk_test::first_difference(r.bytes, want, sample), "") << what;
        EXPECT_EQ(r.leaked, 0u) << what;
    }
}

// ---- memory ---------------------------------------------------------------------------------

TEST(PixelMemory, EveryFailingAllocationFailsCleanly)
{
    // Two setups for the sweep: Or on 1-bit images and Overwrite on 8-bit images with 3 channels,
    // 11 * 5 * 3 = 165 and 6 * 7 * 3 = 126 bytes.
    const OpImage base = zelk_test::bit_image(21, 5, 1, 1);
    const OpImage operand = zelk_test::bit_image(9, 4, 1, 2);
    const OpImage base8{11, 5, 3, 8, ZELK_DataType::u_integer, zelk_test::noise_bytes(165, 4)};
    const OpImage operand8{6, 7, 3, 8, ZELK_DataType::u_integer, zelk_test::noise_bytes(126, 5)};
    struct Run {
        const OpImage* base;
        const OpImage* operand;
        bool overwrite;
    };
    for (const Run run : {Run{&base, &operand, false}, Run{&base8, &operand8, true}}) {
        const auto build = [&](ZELK_Manager* m, ZELK_Engine* b, ZELK_Engine* o) {
            // Both placements overlap the base only in part, so an engine is really built: without
            // overlap the base itself would be returned.
            return run.overwrite ? ZELK_Overwrite(m).engine(b, o, -2, 3)
                                 : ZELK_Or(m).engine(b, o, 5, -1);
        };
        // The run without failures comes first; it has to succeed, because its bytes are the
        // reference for the sweep.
        const auto clean = zelk_test::run_oppixels(*run.base, *run.operand, build);
        ASSERT_EQ(clean.status, ZELK_Status::SUCCESS);
        zelk_test::expect_clean_failures(
            [&](std::size_t n) {
                // The same build with n added, so nothing but the forced failure separates a sweep
                // run from the clean one.
                return zelk_test::run_oppixels(*run.base, *run.operand, build, n);
            },
            [&](const zelk_test::PipelineResult& got) { EXPECT_EQ(got.bytes, clean.bytes); }, 6,
            400);
    }
}

}  // namespace
