// The pixel operators drained by the memory sink into caller memory, where a step makes every
// line of a kind (above, on, below the operand) at once, against the same pipelines drained
// line by line: the same bytes, nothing written outside the destination, for widths 1 to 70,
// operands as wide as the base and narrower, 8- and 16-bit sums and differences, 1-bit ORs and
// the masked overwrite; the sum written over its own base; a destination one line short (nothing
// written); an operand array that ends inside a line (the lines before it written, as line by
// line); and an allocation-failure sweep.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "zelk_allocationsweep.h"
#include "zelk_oppixels_templ.h"
#include "zelk_oppixelstest.h"
#include "zelk_or.h"
#include "zelk_overwrite.h"

namespace {

using namespace zelk;
using P = ZELK_PixelOperator;
using zelk_test::OpImage;
using zelk_test::PipelineResult;

constexpr std::size_t GUARD = 24;
constexpr unsigned char GUARD_BYTE = 0xA5;

// The run drained into caller memory of `size` bytes between guard bytes; bytes holds the
// memory as the run left it, guarded whether the guards are intact.
struct MemoryRun {
    PipelineResult result;
    std::vector<unsigned char> bytes;
    bool guarded = false;
};

MemoryRun into_memory(const std::vector<const OpImage*>& images, const zelk_test::OpBuild& build,
                      std::size_t size, std::size_t fail_at = 0, bool by_lines = false)
{
    std::vector<unsigned char> memory(size + 2 * GUARD, GUARD_BYTE);
    MemoryRun run;
    run.result = zelk_test::run_oppixels_n(
        images, build, fail_at,
        {memory.data() + GUARD, static_cast<std::uint32_t>(size), by_lines});
    run.bytes.assign(memory.begin() + GUARD, memory.end() - GUARD);
    run.guarded = true;
    for (std::size_t i = 0; i < GUARD; ++i)
        run.guarded =
            run.guarded && memory[i] == GUARD_BYTE && memory[GUARD + size + i] == GUARD_BYTE;
    return run;
}

using Build = zelk_test::OpBuild;

Build add_at(std::int32_t x, std::int32_t y)
{
    return [=](ZELK_Manager* m, const std::vector<ZELK_Engine*>& in) {
        return ZELK_OpPixelsUnMasked<P::Add>(m).engine(in[0], in[1], x, y);
    };
}

OpImage noise_image(std::uint32_t w, std::uint32_t h, std::uint16_t bits, const ZELK_DataType* type,
                    std::uint32_t seed)
{
    OpImage image{w, h, 1, bits, type, {}};
    image.bytes = zelk_test::noise_bytes(zelk_test::line_of(image) * h, seed);
    return image;
}

// The same pipeline into memory as one array and through the sink that takes a line at a
// time; both as the test sink's lines where the sink masks nothing.
void expect_same_as_line_by_line(const std::vector<const OpImage*>& images, const Build& build,
                                 const std::string& where)
{
    const PipelineResult lines = zelk_test::run_oppixels_n(images, build);
    ASSERT_EQ(lines.status, ZELK_Status::SUCCESS) << where << ": " << lines.function;
    const MemoryRun by_lines = into_memory(images, build, lines.bytes.size(), 0, true);
    const MemoryRun memory = into_memory(images, build, lines.bytes.size());
    for (const MemoryRun* run : {&by_lines, &memory}) {
        ASSERT_EQ(run->result.status, ZELK_Status::SUCCESS)
            << where << ": " << run->result.function;
        EXPECT_TRUE(run->guarded) << where;
        EXPECT_EQ(run->result.leaked, 0u) << where;
    }
    ASSERT_EQ(memory.bytes, by_lines.bytes) << where;
    const OpImage& base = *images[0];
    if (base.bits != 1 || base.width % 8 == 0) {
        ASSERT_EQ(memory.bytes, lines.bytes) << where;
    }
}

TEST(OpPixelsRuns, TheSumIntoMemoryIsTheSumLineByLine)
{
    for (std::uint32_t w = 1; w <= 70; ++w) {
        const OpImage base = noise_image(w, 7, 8, ZELK_DataType::u_integer, w);
        // As wide as the base over lines 2 to 4; narrower from column w / 3 over lines 0 to 5;
        // over every line.
        const OpImage wide = noise_image(w, 3, 8, ZELK_DataType::u_integer, w + 100);
        const OpImage narrow = noise_image(w - w / 3, 6, 8, ZELK_DataType::u_integer, w + 200);
        const OpImage whole = noise_image(w, 7, 8, ZELK_DataType::u_integer, w + 300);
        const std::string where = "width " + std::to_string(w);
        expect_same_as_line_by_line({&base, &wide}, add_at(0, 2), where + ", wide");
        expect_same_as_line_by_line({&base, &narrow}, add_at(static_cast<std::int32_t>(w / 3), 0),
                                    where + ", narrow");
        expect_same_as_line_by_line({&base, &whole}, add_at(0, 0), where + ", whole");
        // The sum itself, a sample at a time.
        const MemoryRun run = into_memory({&base, &wide}, add_at(0, 2), base.bytes.size());
        for (std::size_t i = 0; i < base.bytes.size(); ++i) {
            const std::size_t y = i / w;
            const unsigned o = y >= 2 && y < 5 ? wide.bytes[i - 2 * w] : 0;
            const unsigned sum = base.bytes[i] + o;
            ASSERT_EQ(run.bytes[i], sum > 255 ? 255 : sum) << where << ", sample " << i;
        }
    }
}

TEST(OpPixelsRuns, OtherTypesAndOperatorsIntoMemoryAreAsLineByLine)
{
    struct Case {
        const char* name;
        std::uint16_t bits;
        const ZELK_DataType* type;
        Build build;
    };
    const Case cases[] = {
        {"16-bit unsigned sum", 16, ZELK_DataType::u_integer, add_at(3, 1)},
        {"16-bit signed difference", 16, ZELK_DataType::s_integer,
         [](ZELK_Manager* m, const std::vector<ZELK_Engine*>& in) {
             return ZELK_OpPixelsUnMasked<P::Sub>(m).engine(in[0], in[1], 0, 1);
         }},
        {"8-bit product", 8, ZELK_DataType::u_integer,
         [](ZELK_Manager* m, const std::vector<ZELK_Engine*>& in) {
             return ZELK_OpPixelsUnMasked<P::Multiply>(m).engine(in[0], in[1], 0, 2);
         }},
        {"1-bit or", 1, ZELK_DataType::u_integer,
         [](ZELK_Manager* m, const std::vector<ZELK_Engine*>& in) {
             return ZELK_Or(m).engine(in[0], in[1], 0, 2);
         }},
    };
    for (const Case& c : cases)
        for (std::uint32_t w : {1u, 8u, 13u, 32u, 64u, 70u}) {
            const OpImage base = noise_image(w, 8, c.bits, c.type, w + 1);
            const OpImage operand = noise_image(w, 4, c.bits, c.type, w + 2);
            expect_same_as_line_by_line({&base, &operand}, c.build,
                                        std::string(c.name) + ", width " + std::to_string(w));
        }
}

TEST(OpPixelsRuns, TheMaskedOverwriteIntoMemoryIsAsLineByLine)
{
    for (std::uint32_t w : {1u, 16u, 33u, 70u}) {
        const OpImage base = noise_image(w, 9, 8, ZELK_DataType::u_integer, w + 3);
        const OpImage operand = noise_image(w, 3, 8, ZELK_DataType::u_integer, w + 4);
        const OpImage mask = zelk_test::bit_image(w, 3, 1, w + 5);
        expect_same_as_line_by_line(
            {&base, &operand, &mask},
            [](ZELK_Manager* m, const std::vector<ZELK_Engine*>& in) {
                return ZELK_Overwrite(m).engine(in[0], in[1], in[2], 0, 4);
            },
            "width " + std::to_string(w));
    }
}

TEST(OpPixelsRuns, TheSumWrittenOverItsOwnBaseIsTheSum)
{
    for (std::int32_t x : {0, 5}) {
        OpImage base = noise_image(37, 9, 8, ZELK_DataType::u_integer, 7);
        const OpImage cut = noise_image(37 - x, 4, 8, ZELK_DataType::u_integer, 8);
        const PipelineResult lines = zelk_test::run_oppixels_n({&base, &cut}, add_at(x, 3));
        ASSERT_EQ(lines.status, ZELK_Status::SUCCESS);
        const PipelineResult in_place = zelk_test::run_oppixels_n(
            {&base, &cut}, add_at(x, 3), 0,
            {base.bytes.data(), static_cast<std::uint32_t>(base.bytes.size())});
        ASSERT_EQ(in_place.status, ZELK_Status::SUCCESS);
        EXPECT_EQ(base.bytes, lines.bytes) << "x " << x;
    }
}

TEST(OpPixelsRuns, ADestinationOneLineShortIsLeftUntouched)
{
    const OpImage base = noise_image(40, 6, 8, ZELK_DataType::u_integer, 9);
    const OpImage operand = noise_image(40, 6, 8, ZELK_DataType::u_integer, 10);
    const MemoryRun run = into_memory({&base, &operand}, add_at(0, 0), 40 * 5);
    EXPECT_EQ(run.result.status, ZELK_Status::ERROR_OUTPUT);
    EXPECT_EQ(run.result.function, "ZELK_WriteRawByteArrayEngine::execute()");
    EXPECT_EQ(run.result.line, 146);
    EXPECT_TRUE(run.guarded);
    EXPECT_EQ(run.bytes, std::vector<unsigned char>(40 * 5, GUARD_BYTE));
    EXPECT_EQ(run.result.leaked, 0u);
}

TEST(OpPixelsRuns, AnOperandThatEndsInsideALineLeavesTheLinesBeforeIt)
{
    // The operand's array ends half way through its line 3: lines 0 to 2 are summed into the
    // destination as line by line, then the short line is reported and nothing follows.
    const OpImage base = noise_image(30, 6, 8, ZELK_DataType::u_integer, 11);
    OpImage operand = noise_image(30, 6, 8, ZELK_DataType::u_integer, 12);
    operand.bytes.resize(30 * 3 + 15);
    const MemoryRun run = into_memory({&base, &operand}, add_at(0, 0), base.bytes.size());
    EXPECT_EQ(run.result.status, ZELK_Status::ERROR_DATA);
    EXPECT_EQ(run.result.function, "ZELK_ByteArrayDstBuffer::src_get()");
    EXPECT_EQ(run.result.line, 159);
    EXPECT_TRUE(run.guarded);
    EXPECT_EQ(run.result.leaked, 0u);
    for (std::size_t i = 0; i < run.bytes.size(); ++i) {
        const unsigned sum = base.bytes[i] + (i < 90 ? operand.bytes[i] : 0u);
        const unsigned want = i < 90 ? (sum > 255 ? 255 : sum) : GUARD_BYTE;
        ASSERT_EQ(run.bytes[i], want) << "byte " << i;
    }
}

TEST(OpPixelsRuns, AllocationFailuresIntoMemoryLeaveNothingBehind)
{
    const OpImage base = noise_image(50, 8, 8, ZELK_DataType::u_integer, 13);
    const OpImage operand = noise_image(50, 3, 8, ZELK_DataType::u_integer, 14);
    const MemoryRun clean = into_memory({&base, &operand}, add_at(0, 2), base.bytes.size());
    ASSERT_EQ(clean.result.status, ZELK_Status::SUCCESS);
    zelk_test::expect_clean_failures(
        [&](std::size_t n) {
            MemoryRun run = into_memory({&base, &operand}, add_at(0, 2), base.bytes.size(), n);
            EXPECT_TRUE(run.guarded) << "failing allocation " << n;
            run.result.bytes = run.bytes;
            return run.result;
        },
        [&](const PipelineResult& got) { EXPECT_EQ(got.bytes, clean.bytes); }, 6, 400);
}

}  // namespace
