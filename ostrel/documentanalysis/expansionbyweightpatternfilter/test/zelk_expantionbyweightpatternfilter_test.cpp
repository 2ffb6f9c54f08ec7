// Weight-pattern expansion: random 0/255 and grey images through the four line patterns and
// other shapes against a window-by-window reference written out here, the worked gap and the
// lone pixel, every refusal with its site, the output ring's size limit and an
// allocation-failure sweep.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "zelk_allocationsweep.h"
#include "zelk_expantionbyweightpatternfilter.h"
#include "zelk_expantionbyweightpatternfilterengine.h"
#include "zelk_expectreport.h"
#include "zelk_memory.h"
#include "zelk_pipelinetest.h"
#include "zelk_rowwidths.h"
#include "zelk_samplenoise.h"
#include "zelk_status.h"
#include "zelk_testcase.h"
#include "zelk_testimage.h"
#include "zelk_weightpatternreference.h"
#include "zelk_weightpatternrows.h"

namespace {

using zelk::ZELK_Kernel;
using zelk::ZELK_Status;
using zelk_test::TestImage;

using Shape = zelk_test::WeightShape;
using zelk_test::line_shape;

// Shape and cells of s into kernel (no cells when asked, to test the refusal).
void set_kernel(ZELK_Kernel<unsigned int>& kernel, const Shape& s, bool with_cells = true)
{
    // A shape whose cells were never handed over still carries its size and anchor. With
    // with_cells false the kernel therefore agrees with its partner in the front end's comparison
    // and is turned down only when the engine checks it.
    kernel.width = s.width;
    kernel.height = s.height;
    kernel.anchor_x = s.anchor_x;
    kernel.anchor_y = s.anchor_y;
    if (with_cells)
        kernel.value(s.cells.data());
}

zelk_test::BuildStage expansion_stage(unsigned int threshold, Shape pattern, Shape expansion)
{
    // The shapes are captured by value, because the stage runs after expansion_stage has returned.
    // The kernels p and e last only until the lambda returns, while the engine runs later; that
    // works because the engine keeps its own copies of both.
    return [=](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) {
        ZELK_Kernel<unsigned int> p(m);
        ZELK_Kernel<unsigned int> e(m);
        set_kernel(p, pattern);
        set_kernel(e, expansion);
        return zelk::ZELK_ExpansionByWeightPatternFilter(m).engine(in, threshold, &p, &e, nullptr);
    };
}

std::vector<unsigned char> reference(const TestImage& image, unsigned int threshold,
                                     const Shape& pattern, const Shape& expansion)
{
    // The reference reads image.bytes as one byte per pixel with rows exactly width bytes long, so
    // this helper fits 8-bit single-channel images without row padding only.
    return zelk_test::weight_pattern_reference(image.width, image.height, image.bytes, threshold,
                                               pattern, expansion);
}

// Random 0/255 pixels, about one in `one_in` set.
TestImage mask_image(std::uint32_t w, std::uint32_t h, std::uint32_t seed, unsigned one_in)
{
    // The same seed gives the same mask, so a failing case can be repeated. With one_in = 3, the
    // 86 byte values from 0 to 255 that divide by 3 become 255 and the other 170 become 0, which
    // sets about a third of the pixels.
    TestImage image{w, h, 1, 8, zelk_test::noise_bytes(std::size_t{w} * h, seed)};
    for (auto& b : image.bytes)
        b = b % one_in == 0 ? 255 : 0;
    return image;
}

void expect_reference(const TestImage& image, unsigned int threshold, const Shape& pattern,
                      const Shape& expansion, const std::string& what)
{
    // A failed ASSERT leaves this helper only, not the test that called it. The caller's loops go
    // on with the next case, so the text in what has to identify the case by itself.
    const auto r = zelk_test::run_pipeline(image, expansion_stage(threshold, pattern, expansion));
    ASSERT_EQ(r.status, ZELK_Status::SUCCESS) << what << ": " << r.function << " " << r.line;
    EXPECT_EQ(r.width, image.width);
    EXPECT_EQ(r.height, image.height);
    EXPECT_EQ(r.leaked, 0u) << what;
    EXPECT_EQ(zelk_test::first_difference_at(
                  r.bytes, reference(image, threshold, pattern, expansion), image.width),
              "")
        << what << ", " << image.width << " x " << image.height << ", threshold " << threshold;
}

TEST(ExpansionByWeightPatternFilter, LinePatternsMatchTheReference)
{
    // Widths and heights below 5 make windows hang over the border on both sides, where outside
    // samples count as 0. Width 17 is one column past a 16-column step, and width 300 needs a
    // second stretch of 44 columns after the first 256, whose last step overlaps the one before
    // it.
    const std::uint32_t sizes[][2] = {{1, 1}, {1, 9},   {9, 1},   {2, 2},
                                      {4, 3}, {17, 13}, {64, 40}, {300, 11}};
    for (int d = 0; d < 4; ++d)
        for (const auto& size : sizes)
            for (unsigned threshold : {1u, 2u, 3u, 4u, 5u}) {
                // The threshold is left out of the seed, so the five thresholds of one direction
                // and size are tested on the same image. Threshold 1 fires on a single set pixel
                // under the line; threshold 5 needs all five cells set, so a window partly outside
                // the image cannot reach it.
                const TestImage image =
                    mask_image(size[0], size[1], d * 100 + size[0] * 7 + size[1], 3);
                expect_reference(image, threshold, line_shape(d), line_shape(d),
                                 "direction " + std::to_string(d));
            }
}

TEST(ExpansionByWeightPatternFilter, GreySamplesAreSummedAsTheyAre)
{
    // Grey values: the sum, not the count of set pixels, decides; threshold 0 fires everywhere.
    const TestImage image{23, 19, 1, 8, zelk_test::noise_bytes(23 * 19, 5)};
    // At threshold 2 the goal is 510, so samples such as 200, 180 and 130 under the line fire
    // together although none of them is 255. Pixels that no firing window paints must keep their
    // grey value in the output.
    for (int d = 0; d < 4; ++d)
        for (unsigned threshold : {0u, 2u, 3u})
            expect_reference(image, threshold, line_shape(d), line_shape(d),
                             "grey, direction " + std::to_string(d));
}

TEST(ExpansionByWeightPatternFilter, OtherShapesAndCellValues)
{
    // A 3 x 1 pattern anchored on its left, a 4 x 2 box anchored at (3, 1), a 7-line; cells
    // other than 1 count for nothing in the pattern and paint nothing in the expansion.
    const Shape right3{3, 1, 0, 0, {1, 1, 1}};
    // The anchor (3, 1) is the box's last cell, so a window covers columns x - 3 to x and lines c
    // - 1 to c. Six cells hold a 1 here and six in box_paint, but the 0 and the odd value sit in
    // different places, so mixing up the two cell tables changes the result.
    const Shape box{4, 2, 3, 1, {1, 1, 2, 1, 1, 0, 1, 1}};
    const Shape box_paint{4, 2, 3, 1, {1, 7, 1, 1, 0, 1, 1, 1}};
    const TestImage image = mask_image(31, 17, 77, 2);
    expect_reference(image, 2, right3, right3, "3 x 1");
    expect_reference(image, 3, box, box_paint, "4 x 2");
    expect_reference(image, 5, line_shape(2, 7), line_shape(2, 7), "7 x 7 diagonal");
    // Both kernels are 5 x 5 with anchor (2, 2), which is all the front end compares; their cells
    // may differ. A horizontal run of three pixels thus paints a vertical line.
    expect_reference(image, 3, line_shape(0), line_shape(1), "horizontal test, vertical paint");
}

TEST(ExpansionByWeightPatternFilter, BridgesAOnePixelGapInARow)
{
    // Pixels 2, 3, 5, 6 of the middle row: only the window centred on 4 covers four of them.
    std::vector<unsigned char> in(9 * 3, 0);
    for (int x : {2, 3, 5, 6})
        in[9 + x] = 255;
    const TestImage image{9, 3, 1, 8, in};
    // The goal is 4 x 255 = 1020. Centres 3 and 5 each cover three set pixels and stop at 765,
    // centre 4 reaches 1020 and paints columns 2 to 6, so column 4 is the only pixel that changes.
    const auto r = zelk_test::run_pipeline(image, expansion_stage(4, line_shape(0), line_shape(0)));
    ASSERT_EQ(r.status, ZELK_Status::SUCCESS);
    std::vector<unsigned char> want(9 * 3, 0);
    for (int x = 2; x <= 6; ++x)
        want[9 + x] = 255;
    EXPECT_EQ(r.bytes, want);
    // Three of them never reach four.
    in[9 + 6] = 0;
    const auto three = zelk_test::run_pipeline(TestImage{9, 3, 1, 8, in},
                                               expansion_stage(4, line_shape(0), line_shape(0)));
    EXPECT_EQ(three.bytes, in);
}

TEST(ExpansionByWeightPatternFilter, ALonePixelNeverFires)
{
    for (int d = 0; d < 4; ++d) {
        std::vector<unsigned char> in(7 * 7, 0);
        in[3 * 7 + 3] = 255;
        const auto r = zelk_test::run_pipeline(TestImage{7, 7, 1, 8, in},
                                               expansion_stage(4, line_shape(d), line_shape(d)));
        EXPECT_EQ(r.bytes, in) << "direction " << d;
        // With threshold 1 it paints its whole line.
        const auto one = zelk_test::run_pipeline(TestImage{7, 7, 1, 8, in},
                                                 expansion_stage(1, line_shape(d), line_shape(d)));
        std::vector<unsigned char> want(7 * 7, 0);
        // The pixel at (3, 3) fires the windows centred up to 2 cells away along the line, and
        // each paints 2 cells further, so the paint reaches 4 cells either way. That is a 9-cell
        // line; its 9 x 9 window minus a border of one cell is the 7 x 7 image, hence the + 1 on
        // both indices.
        const Shape s = line_shape(d, 9);
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 7; ++x)
                want[y * 7 + x] = s.cells[(y + 1) * 9 + x + 1] == 1 ? 255 : 0;
        EXPECT_EQ(one.bytes, want) << "direction " << d;
    }
}

struct Refusal {
    std::string name;
    TestImage image;
    zelk_test::BuildStage stage;
    zelk_test::ExpectedReport site;
};

// NO_CELLS strips the pattern only; the expansion keeps its cells in that case.
enum class Kernels { BOTH, NO_PATTERN, NO_EXPANSION, NO_CELLS };

zelk_test::BuildStage with_kernels(Shape pattern, Shape expansion, Kernels kernels = Kernels::BOTH)
{
    return [=](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) {
        ZELK_Kernel<unsigned int> p(m);
        ZELK_Kernel<unsigned int> e(m);
        set_kernel(p, pattern, kernels != Kernels::NO_CELLS);
        set_kernel(e, expansion);
        return zelk::ZELK_ExpansionByWeightPatternFilter(m).engine(
            in, 4, kernels == Kernels::NO_PATTERN ? nullptr : &p,
            kernels == Kernels::NO_EXPANSION ? nullptr : &e, nullptr);
    };
}

std::vector<Refusal> refusals()
{
    // The sites name the function and source file that report the refusal, and the position inside
    // that file. Edits above a reporting statement move its position, so the table must follow
    // such edits.
    const char* front = "ZELK_ExpansionByWeightPatternFilter::engine()";
    const char* front_file = "zelk_expantionbyweightpatternfilter";
    const char* init = "ZELK_ExpansionByWeightPatternFilterEngine::initiate()";
    const char* init_file = "zelk_expantionbyweightpatternfilterengine";
    const TestImage grey{6, 5, 1, 8, std::vector<unsigned char>(30, 0)};
    TestImage three = grey, sixteen = grey, bilevel = grey;
    // The byte counts follow the changed headers: 6 x 5 x 3 = 90, 6 x 5 x 2 = 60, and one byte for
    // each of the 5 rows of 6 one-bit pixels. The images stay consistent, so the sample format
    // alone is the reason for the refusal.
    three.channels = 3;
    three.bytes.resize(90);
    sixteen.bits = 16;
    sixteen.bytes.resize(60);
    bilevel.bits = 1;
    bilevel.bytes.resize(5);
    TestImage signed8 = grey;
    signed8.data_type = zelk::ZELK_DataType::s_integer;
    const Shape line = line_shape(0);
    // The size stays 5 x 5 and only the anchor moves from 2 to 1, so this case reaches the anchor
    // part of the front end's comparison.
    Shape shifted = line;
    shifted.anchor_x = 1;
    const Shape wide{7, 5, 3, 2, std::vector<unsigned int>(35, 1)};
    // Columns run from 0 to 4, so anchor_x = 5 is the first value outside. The table passes this
    // shape as both kernels; paired with another shape it would be refused by the front end before
    // the engine sees the anchor.
    const Shape outside{5, 5, 5, 2, std::vector<unsigned int>(25, 1)};
    return {
        {"pattern_null", grey, with_kernels(line, line, Kernels::NO_PATTERN),
         ZELK_Status::ERROR_ARGUMENT, front, front_file, 69},
        {"expansion_null", grey, with_kernels(line, line, Kernels::NO_EXPANSION),
         ZELK_Status::ERROR_ARGUMENT, front, front_file, 69},
        {"sizes_differ", grey, with_kernels(line, wide), ZELK_Status::ERROR_ARGUMENT, front,
         front_file, 75},
        {"anchors_differ", grey, with_kernels(line, shifted), ZELK_Status::ERROR_ARGUMENT, front,
         front_file, 75},
        {"three_channels", three, with_kernels(line, line), ZELK_Status::ERROR_UNSUPPORTED, init,
         init_file, 129},
        {"sixteen_bits", sixteen, with_kernels(line, line), ZELK_Status::ERROR_UNSUPPORTED, init,
         init_file, 129},
        {"one_bit", bilevel, with_kernels(line, line), ZELK_Status::ERROR_UNSUPPORTED, init,
         init_file, 129},
        {"signed", signed8, with_kernels(line, line), ZELK_Status::ERROR_UNSUPPORTED, init,
         init_file, 129},
        {"no_coefficients", grey, with_kernels(line, line, Kernels::NO_CELLS),
         ZELK_Status::ERROR_ARGUMENT, init, init_file, 134},
        {"anchor_outside", grey, with_kernels(outside, outside), ZELK_Status::ERROR_ARGUMENT, init,
         init_file, 134},
    };
}

TEST(ExpansionByWeightPatternFilter, RefusalsReportTheirSites)
{
    for (const Refusal& c : refusals()) {
        SCOPED_TRACE(c.name);
        zelk_test::expect_refused(zelk_test::run_pipeline(c.image, c.stage), c.site);
    }
}

class ExpansionByWeightPatternFilterRun : public zelk_test::PipelineTest {};

TEST_F(ExpansionByWeightPatternFilterRun, NullInputIsRefused)
{
    ZELK_Kernel<unsigned int> p(m());
    set_kernel(p, line_shape(0));
    // One kernel serves as pattern and expansion, so the shapes agree and the null input is the
    // only thing wrong.
    EXPECT_EQ(zelk::ZELK_ExpansionByWeightPatternFilter(m()).engine(nullptr, 4, &p, &p, nullptr),
              nullptr);
    zelk_test::expect_report(status(), ZELK_Status::ERROR_ARGUMENT,
                             "ZELK_ExpansionByWeightPatternFilter::engine()",
                             "zelk_expantionbyweightpatternfilter", 69);
}

TEST_F(ExpansionByWeightPatternFilterRun, OutputRingOfMoreThan32BitsIsRefused)
{
    using Ring = zelk::ZELK_ExpansionByWeightPatternFilterEngine::RingBuf;
    // Five lines of 2^30 bytes are 5,368,709,120 bytes. Cut to 32 bits the product would be 2^30,
    // room for a single line, so the size has to be checked before anything is allocated.
    EXPECT_EQ(zelk::create_initiated<Ring>(m(), 5u, 0x40000000u), nullptr);
    zelk_test::expect_report(status(), ZELK_Status::ERROR_MEMORY, "RingBuf::initiate()",
                             "zelk_expantionbyweightpatternfilterengine", 281);
}

TEST(ExpansionByWeightPatternFilter, AllocationFailuresEndCleanly)
{
    const TestImage image = mask_image(19, 11, 3, 3);
    EXPECT_GT(
        zelk_test::expect_allocation_sweep(image, expansion_stage(3, line_shape(3), line_shape(3))),
        0u);
}

// The stretch-wise test row against the column-wise one: the same columns for random rows of
// widths 1 to 70 and longer (around the stretches of 256), one to nine cells at odd offsets, and
// goals from 0 past the largest sum, samples from noise, all 0 or all 255.
TEST(ExpansionByWeightPatternFilter, StretchRowFindsTheColumnsOfTheColumnRow)
{
    std::mt19937 random(9);
    // Comparing the lists checks the order and that no column is reported twice, as well as which
    // columns are found. A repeat could come from the overlapping last step of a stretch.
    const auto expect_same = [](const std::vector<const unsigned char*>& cells, std::uint32_t width,
                                double goal, const std::string& where) {
        const auto count = static_cast<std::uint32_t>(cells.size());
        std::vector<std::uint32_t> want;
        std::vector<std::uint32_t> got;
        zelk::window_hits_each(cells.data(), count, width, goal,
                               [&](std::uint32_t x) { want.push_back(x); });
        zelk::window_hits(cells.data(), count, width, goal,
                          [&](std::uint32_t x) { got.push_back(x); });
        ASSERT_EQ(got, want) << where << ", goal " << goal;
    };
    // Stretches of 256 that end on a step, one past it and one short of it.
    const std::vector<std::uint32_t> widths =
        zelk_test::row_widths({97, 255, 256, 257, 288, 300, 511, 513, 600, 620});
    // At width 257 the second stretch holds column 256 alone. Its last step starts at column 225
    // with 32 lanes, or 241 with 16, and the mask must drop the columns up to 255 that the first
    // stretch already reported.
    for (const std::uint32_t width : widths)
        for (std::uint32_t count = 1; count <= 9; ++count)
            for (int fill = 0; fill < 3; ++fill) {
                std::vector<std::vector<unsigned char>> rows(count);
                std::vector<const unsigned char*> cells(count);
                for (std::uint32_t k = 0; k < count; ++k) {
                    // The offset shifts the row start so that loads are not always aligned. The
                    // row ends right at its last column with no padding, so a step reading beyond
                    // width would leave the buffer.
                    const std::size_t offset = random() % 5;
                    rows[k].resize(offset + width);
                    for (unsigned char& v : rows[k])
                        v = fill == 0 ? static_cast<unsigned char>(random()) : fill == 1 ? 0 : 255;
                    cells[k] = rows[k].data() + offset;
                }
                const std::string where = "width " + std::to_string(width) + ", cells " +
                                          std::to_string(count) + ", fill " + std::to_string(fill);
                // The goal for count is met only where all samples are 255, and count + 1 lies
                // beyond the largest sum. 0xFFFFFFFF gives a goal wider than 32 bits, which must
                // be compared with the largest sum before it is narrowed.
                for (const unsigned threshold :
                     {0u, 1u, count / 2, count - 1, count, count + 1, 0xFFFFFFFFu})
                    expect_same(cells, width, static_cast<double>(threshold) * 255.0, where);
                // A goal between the multiples of 255, met exactly by column 0's sum.
                expect_same(cells, width,
                            static_cast<double>(zelk::window_sum(cells.data(), count, 0)), where);
            }
    // Around the largest count whose sums fit 16 bits (257 x 255 = 65535, reached at width 15).
    for (const std::uint32_t count : {256u, 257u, 258u})
        for (const std::uint32_t width : {15u, 16u, 33u, 300u}) {
            std::vector<std::vector<unsigned char>> rows(count, std::vector<unsigned char>(width));
            std::vector<const unsigned char*> cells(count);
            for (std::uint32_t k = 0; k < count; ++k) {
                for (std::uint32_t x = 0; x < width; ++x)
                    rows[k][x] = width != 15 && (x + k) % 7 == 0 ? 0 : 255;  // 15: all 255
                cells[k] = rows[k].data();
            }
            const std::string where =
                "width " + std::to_string(width) + ", cells " + std::to_string(count);
            // With 257 cells a patterned column has 36 or 37 zeros, so its sum is 221 x 255 or 220
            // x 255. Threshold count - 37 is reached by both kinds, count - 36 by the first only.
            // 221 x 255 = 56355 exceeds the signed 16-bit range, so the lanes must be compared as
            // unsigned; with 258 cells the sums are 32 bits wide.
            for (const unsigned threshold : {count - 37, count - 36, count - 1, count})
                expect_same(cells, width, static_cast<double>(threshold) * 255.0, where);
        }
}

}  // namespace
