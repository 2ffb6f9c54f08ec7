// Labeling of run-length images through the pipeline, against a plain flood fill of the pixels
// (8-connected, components numbered in raster order of their first pixel): random images of
// every small size, raw and vy_rle input, the worked shapes, the label information, the
// refusals with their reports, malformed input and allocation failures.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "zelk_allocationsweep.h"
#include "zelk_analyzelabelinfovyrlen.h"
#include "zelk_encodetype.h"
#include "zelk_extractlabelvyrlen.h"
#include "zelk_labelinfo.h"
#include "zelk_labelingvyrlen.h"
#include "zelk_labelingvyrlenwithinfo.h"
#include "zelk_labelledruns.h"
#include "zelk_status.h"
#include "zelk_testimage.h"
#include "zelk_vector.h"

namespace {

using zelk::ZELK_LabelInfo;
using zelk::ZELK_Status;
using zelk_test::encoded_image;
using zelk_test::expect_refusal;
using zelk_test::LabelRun;
using zelk_test::parse_vyrlen;
using zelk_test::PipelineResult;
using zelk_test::RunLines;
using zelk_test::runs_text;
using zelk_test::TestImage;
using zelk_test::vyrle_stream;
using zelk_test::vyrlen_stream;

using Pixels = std::vector<std::vector<bool>>;
using Labels = std::vector<std::vector<unsigned int>>;  // 0: clear

// Turns rows of text into pixels: '#' is set and any other character is clear. Rows should have
// equal length, because the helpers below take the width of the whole image from the first row.
Pixels picture(const std::vector<std::string>& rows)
{
    Pixels pixels;
    for (const std::string& row : rows) {
        std::vector<bool> line;
        for (char c : row)
            line.push_back(c == '#');
        pixels.push_back(line);
    }
    return pixels;
}

// Flood fill from every unlabelled set pixel in raster order, over the 8 neighbours.
Labels flood_fill(const Pixels& pixels, unsigned int& count)
{
    // Signed sizes let a neighbour at column or line -1 be recognised by a plain comparison with
    // 0. At least one row is required, since pixels[0] is read for the width.
    const auto h = static_cast<int>(pixels.size());
    const auto w = static_cast<int>(pixels[0].size());
    Labels labels(h, std::vector<unsigned int>(w, 0));
    count = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Only a set pixel that no earlier fill has reached starts a component, which is what
            // makes the numbers follow the raster order of first pixels.
            if (!pixels[y][x] || labels[y][x] != 0)
                continue;
            ++count;
            std::vector<std::pair<int, int>> stack{{x, y}};
            // A pixel is labelled when it is pushed, not when it is popped, so it can enter the
            // stack only once.
            labels[y][x] = count;
            while (!stack.empty()) {
                const auto [cx, cy] = stack.back();
                stack.pop_back();
                // The centre (dx and dy both 0) needs no special case: it already carries a label
                // and is skipped like any other labelled pixel.
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = cx + dx;
                        const int ny = cy + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h || !pixels[ny][nx] ||
                            labels[ny][nx] != 0)
                            continue;
                        labels[ny][nx] = count;
                        stack.push_back({nx, ny});
                    }
            }
        }
    return labels;
}

// The maximal runs of each line with the label of their pixels.
RunLines runs_of(const Labels& labels)
{
    RunLines lines;
    for (const auto& row : labels) {
        std::vector<LabelRun> line;
        for (std::uint32_t x = 0; x < row.size(); ++x) {
            if (row[x] == 0)
                continue;
            // A run takes the label of its first pixel. Set pixels side by side are neighbours and
            // share a component, so the label cannot change inside a run. A row of labels 0 1 1 0
            // 2 gives {1, 2, 1} and {4, 4, 2}.
            if (x == 0 || row[x - 1] == 0)
                line.push_back({x, x, row[x]});
            line.back().end = x;
        }
        // A clear line is stored as an empty entry, so the index in the result stays the line
        // number.
        lines.push_back(line);
    }
    return lines;
}

// The boxes and pixel counts of the flood fill's labels, entry 0 cleared.
std::vector<ZELK_LabelInfo> infos_of(const Labels& labels, unsigned int count)
{
    // One entry more than there are labels, so that a label is its own index; entry 0 stands for
    // no component.
    std::vector<ZELK_LabelInfo> infos(count + 1);
    std::vector<bool> seen(count + 1, false);
    for (std::uint32_t y = 0; y < labels.size(); ++y)
        for (std::uint32_t x = 0; x < labels[y].size(); ++x) {
            const unsigned int l = labels[y][x];
            if (l == 0)
                continue;
            ZELK_LabelInfo& info = infos[l];
            // A cleared record already counts as a box one pixel wide and is not empty, so the
            // first pixel of a label must set the box outright. Widening the cleared box instead
            // would stretch it towards a place the component may never touch.
            if (!seen[l])
                info.set_box(y, y, x, x);
            else
                info.set_box(std::min(info.y_min(), y), std::max(info.y_max(), y),
                             std::min(info.x_min(), x), std::max(info.x_max(), x));
            seen[l] = true;
            info.set_pixel_count(info.pixel_count() + 1);
        }
    return infos;
}

// Packs the pixels one bit each, the leftmost pixel in the highest bit, and starts every line on a
// new byte. With width 10 a line takes 2 bytes: column 0 sets 0x80 in the first and column 9 sets
// 0x40 in the second.
std::vector<unsigned char> packed(const Pixels& pixels)
{
    std::vector<unsigned char> bytes;
    for (const auto& line : pixels) {
        const std::size_t start = bytes.size();
        bytes.resize(start + (line.size() + 7) / 8, 0);
        for (std::size_t x = 0; x < line.size(); ++x)
            if (line[x])
                bytes[start + x / 8] |= static_cast<unsigned char>(0x80u >> (x % 8));
    }
    return bytes;
}

// Width and height come from the pixels themselves, so there must be at least one row.
TestImage raw_image(const Pixels& pixels)
{
    return TestImage{static_cast<std::uint32_t>(pixels[0].size()),
                     static_cast<std::uint32_t>(pixels.size()), 1, 1, packed(pixels)};
}

// Encodes the pixels as vy_rle. The flood fill is used here only to get at the maximal runs
// through runs_of(), and its count is dropped. The block argument is passed on to encoded_image(),
// which lets a test choose another value than the default.
TestImage vyrle_image(const Pixels& pixels, std::uint32_t block = 24)
{
    unsigned int count = 0;
    RunLines lines = runs_of(flood_fill(pixels, count));
    return encoded_image(static_cast<std::uint32_t>(pixels[0].size()),
                         static_cast<std::uint32_t>(pixels.size()), vyrle_stream(lines),
                         zelk::ZELK_EncodeType_vy_rle::instance(), 1, block);
}

// What one labeling run leaves for the checks. count starts at a value no test image here reaches,
// so a count that was never written can be told from the 0 that an image without components gives.
struct Labelled {
    PipelineResult result;
    unsigned int count = 0xDEADu;
    std::vector<ZELK_LabelInfo> infos;
    bool infos_built = false;
};

// Runs the labeling alone over an image. The engine writes the count through a pointer into out,
// so out is declared before the pipeline starts and captured by reference. fail_at goes to
// run_pipeline() unchanged.
Labelled label(const TestImage& image, std::size_t fail_at = 0)
{
    Labelled out;
    out.result = zelk_test::run_pipeline(
        image,
        [&out](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) {
            return zelk::ZELK_LabelingVYRLEN(m).engine(in, &out.count);
        },
        fail_at);
    return out;
}

// Runs labeling and analysis together. The count member keeps its start value here, because
// ZELK_LabelingVYRLENWithInfo passes no count pointer on; tests take the number of labels from the
// size of infos.
Labelled label_with_info(const TestImage& image, std::size_t fail_at = 0)
{
    Labelled out;
    out.result = zelk_test::run_pipeline(
        image,
        [&out](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) {
            zelk::ZELK_Vector<ZELK_LabelInfo> infos(m);
            zelk::ZELK_Engine* e = zelk::ZELK_LabelingVYRLENWithInfo(m).engine(in, &infos);
            // The list is made with the pipeline's manager and ends with this lambda, so its
            // records are copied out here. They are already complete, because engine() steps the
            // analysis to its end before it returns. After a failure whatever the list holds is
            // copied.
            for (std::uint32_t i = 0; i < infos.size(); ++i)
                out.infos.push_back(infos[i]);
            out.infos_built = true;
            return e;
        },
        fail_at);
    return out;
}

// Writes a record as text for failure messages, for example "x 2..4 y 0..0 n 3" for three pixels
// on the first line, with "empty " in front when the record is empty.
std::string info_text(const ZELK_LabelInfo& i)
{
    std::ostringstream s;
    s << (i.empty() ? "empty " : "") << "x " << i.x_min() << ".." << i.x_max() << " y " << i.y_min()
      << ".." << i.y_max() << " n " << i.pixel_count();
    return s.str();
}

// Compares status, size, runs and leaks of one result with the flood fill. The count is left to
// the callers, since results of label_with_info() do not carry it. The assertion on the status
// leaves only this helper, so a caller carries on after it fails.
void expect_labels(const Labelled& got, const Pixels& pixels, const std::string& where)
{
    unsigned int count = 0;
    const RunLines want = runs_of(flood_fill(pixels, count));
    ASSERT_EQ(got.result.status, ZELK_Status::SUCCESS) << where << ": " << got.result.function;
    EXPECT_EQ(got.result.width, pixels[0].size()) << where;
    EXPECT_EQ(got.result.height, pixels.size()) << where;
    const RunLines lines = parse_vyrlen(got.result.bytes);
    EXPECT_EQ(lines, want) << where << "\ngot\n" << runs_text(lines) << "want\n" << runs_text(want);
    EXPECT_EQ(got.result.leaked, 0u) << where;
}

// Sets each pixel with a chance of density in a hundred: 0 gives a clear image and 100 a full one.
// The generator is the caller's and moves on with every pixel, so adding or reordering images in a
// test changes all the images after them.
Pixels random_pixels(std::mt19937& random, std::uint32_t w, std::uint32_t h, int density)
{
    Pixels pixels(h, std::vector<bool>(w));
    for (auto& line : pixels)
        for (std::uint32_t x = 0; x < w; ++x)
            line[x] = static_cast<int>(random() % 100) < density;
    return pixels;
}

// Covers 10 widths, 5 heights and 4 densities, 200 images in all. Low densities give many small
// components, while the middle ones give winding shapes whose provisional labels have to be
// merged.
TEST(LabelingVYRLEN, RandomImagesMatchTheFloodFill)
{
    // The seed is fixed and the numbers are used without a library distribution, so each run of
    // the test sees the same images on every platform.
    std::mt19937 random(77);
    for (std::uint32_t w = 1; w <= 19; w += 2)
        for (std::uint32_t h = 1; h <= 13; h += 3)
            for (int density : {20, 45, 60, 85}) {
                const Pixels pixels = random_pixels(random, w, h, density);
                const std::string where = std::to_string(w) + " x " + std::to_string(h) +
                                          ", density " + std::to_string(density);
                const Labelled got = label(vyrle_image(pixels));
                expect_labels(got, pixels, where);
                unsigned int count = 0;
                // expect_labels() keeps its count to itself, so the fill is repeated here to check
                // the number the engine reported.
                flood_fill(pixels, count);
                EXPECT_EQ(got.count, count) << where;
                // Stops at the first image that fails, so that one fault does not fill the log
                // with hundreds of run listings.
                if (HasFailure())
                    return;
            }
}

TEST(LabelingVYRLEN, RawInputIsEncodedFirst)
{
    std::mt19937 random(5);
    // The widths cover full and part-filled last bytes: 8 fills its byte exactly, while 1 and 33
    // leave 7 padding bits and 70 leaves 2. A padding bit taken for a pixel would show up as a
    // longer or an extra run.
    for (std::uint32_t w : {1u, 8u, 33u, 70u}) {
        const Pixels pixels = random_pixels(random, w, 11, 55);
        const Labelled raw = label(raw_image(pixels));
        expect_labels(raw, pixels, "raw width " + std::to_string(w));
        const Labelled rle = label(vyrle_image(pixels, 16));
        // Equal bytes ask for more than equal runs: both ways into the labeling must end in the
        // very same stream.
        EXPECT_EQ(raw.result.bytes, rle.result.bytes) << w;
        EXPECT_EQ(raw.count, rle.count) << w;
    }
}

// The shapes are first compared with the flood fill as a whole; three of them are then checked
// against results written out by hand, so that an error shared by the fill and the engine would
// still be noticed.
TEST(LabelingVYRLEN, WorkedShapes)
{
    const std::vector<std::vector<std::string>> shapes = {
        // Diagonal neighbours across one line join; one column further they do not.
        {"###.....", "...###..", "........", "##......", "...##..."},
        // A U: the arms take two provisional labels and meet at the bottom.
        {"#...#", "#...#", "#...#", "#####"},
        // A W and a spiral: several merges on one line, chains of provisional labels.
        {"#.#.#.#", "#.#.#.#", "#######"},
        {"#######", "#.....#", "#.###.#", "#.#.#.#", "#.#...#", "#.#####"},
        // Components whose first runs lie on lines 5, 2 and 2 (columns 40 and 10).
        {std::string(48, '.'), std::string(48, '.'),
         std::string(10, '.') + "##" + std::string(28, '.') + "###" + std::string(5, '.'),
         std::string(48, '.'), std::string(48, '.'), "#" + std::string(47, '.')},
    };
    for (const auto& rows : shapes) {
        const Pixels pixels = picture(rows);
        expect_labels(label(vyrle_image(pixels)), pixels, rows[0]);
    }
    // The U comes out as one label, the number of its first run.
    const Labelled u = label(vyrle_image(picture(shapes[1])));
    // The right arm starts as label 2. The bottom run 0..4 touches both arms, so 2 is pointed at
    // 1, and the renumbering leaves a single label that the right arm's stored runs pick up when
    // they are written.
    EXPECT_EQ(u.count, 1u);
    EXPECT_EQ(
        parse_vyrlen(u.result.bytes),
        (RunLines{
            {{0, 0, 1}, {4, 4, 1}}, {{0, 0, 1}, {4, 4, 1}}, {{0, 0, 1}, {4, 4, 1}}, {{0, 4, 1}}}));
    // Runs 0..2 and 3..5 on neighbouring lines join, because 2 + 1 reaches 3. Runs 0..1 and 3..4
    // stay apart, because 1 + 1 does not, so the five lines hold three components.
    const Labelled diagonal = label(vyrle_image(picture(shapes[0])));
    EXPECT_EQ(diagonal.count, 3u);
    const Labelled three = label(vyrle_image(picture(shapes[4])));
    EXPECT_EQ(three.count, 3u);
    const RunLines lines = parse_vyrlen(three.result.bytes);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[2], (std::vector<LabelRun>{{10, 11, 1}, {40, 42, 2}}));
    EXPECT_EQ(lines[5], (std::vector<LabelRun>{{0, 0, 3}}));
}

// An image without a single run still passes through every stage: the parent table holds its entry
// 0 alone, the renumbering has nothing to do, and a line is written for every line read.
TEST(LabelingVYRLEN, EmptyImage)
{
    const Pixels pixels(4, std::vector<bool>(9, false));
    const Labelled got = label_with_info(vyrle_image(pixels));
    ASSERT_EQ(got.result.status, ZELK_Status::SUCCESS) << got.result.function;
    EXPECT_EQ(parse_vyrlen(got.result.bytes), RunLines(4));
    // A clear line still takes 12 bytes in the output, so four of them give 48.
    EXPECT_EQ(got.result.bytes.size(), 4u * 12);
    // With no label in the image the list holds just the cleared entry 0.
    ASSERT_EQ(got.infos.size(), 1u);
    EXPECT_EQ(got.infos[0], ZELK_LabelInfo());
    const Labelled counted = label(vyrle_image(pixels));
    // The count is written even when it is 0; without that write it would still show its start
    // value.
    EXPECT_EQ(counted.count, 0u);
}

// Raw input takes the images through encoder, labeling and analysis in one go, and the records are
// compared with boxes and counts gathered pixel by pixel.
TEST(LabelingVYRLEN, InformationMatchesTheFloodFill)
{
    std::mt19937 random(99);
    for (std::uint32_t w : {1u, 6u, 17u, 40u})
        for (std::uint32_t h : {1u, 5u, 12u}) {
            const Pixels pixels = random_pixels(random, w, h, 50);
            const std::string where = std::to_string(w) + " x " + std::to_string(h);
            const Labelled got = label_with_info(raw_image(pixels));
            expect_labels(got, pixels, where);
            unsigned int count = 0;
            const Labels labels = flood_fill(pixels, count);
            const auto want = infos_of(labels, count);
            // The sizes must agree before the loop, which indexes both lists up to the length of
            // the expected one.
            ASSERT_EQ(got.infos.size(), want.size()) << where;
            for (std::size_t l = 0; l < want.size(); ++l)
                EXPECT_EQ(got.infos[l], want[l])
                    << where << " label " << l << ": got " << info_text(got.infos[l]) << ", want "
                    << info_text(want[l]);
        }
}

// Feeds the analysis a hand-made vy_rlen image, so that it is tested apart from the labeling and
// with gaps in the numbering, which the labeling itself would not produce.
TEST(LabelingVYRLEN, AnalysisOfGivenLabels)
{
    // Labels 2 and 5 only; 1, 3 and 4 keep cleared records, the list ends at 5.
    const RunLines lines = {{{1, 3, 2}}, {{0, 0, 5}, {6, 8, 2}}, {}, {{4, 9, 5}}};
    std::vector<ZELK_LabelInfo> infos;
    const TestImage image =
        encoded_image(10, 4, vyrlen_stream(lines), zelk::ZELK_EncodeType_vy_rlen::instance(), 32);
    const auto got =
        zelk_test::run_pipeline(image, [&](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) {
            zelk::ZELK_Vector<ZELK_LabelInfo> list(m);
            zelk::ZELK_Engine* e = zelk::ZELK_AnalyzeLabelInfoVYRLEN(m).engine(in, &list);
            if (e != nullptr) {
                // The records are gathered by stepping the engine, so it has to be run to its end
                // before the list is read.
                while (e->execute()) {
                }
                e->destroy();
            }
            for (std::uint32_t i = 0; i < list.size(); ++i)
                infos.push_back(list[i]);
            return static_cast<zelk::ZELK_Engine*>(nullptr);  // nothing more to read
        });
    ASSERT_EQ(got.status, ZELK_Status::SUCCESS) << got.function;
    // The highest label is 5, so the list has entries 0 to 5.
    ASSERT_EQ(infos.size(), 6u);
    for (std::size_t l : {0u, 1u, 3u, 4u})
        EXPECT_EQ(infos[l], ZELK_LabelInfo()) << l;
    ZELK_LabelInfo two;
    two.set_box(0, 1, 1, 8);
    two.set_pixel_count(6);
    ZELK_LabelInfo five;
    five.set_box(1, 3, 0, 9);
    five.set_pixel_count(7);
    EXPECT_EQ(infos[2], two) << info_text(infos[2]);
    EXPECT_EQ(infos[5], five) << info_text(infos[5]);
    EXPECT_EQ(got.leaked, 0u);
}

// The records the analysis makes of a labelled image, or its status when it fails.
std::pair<std::uint32_t, std::vector<ZELK_LabelInfo>>
analyse_stages(const TestImage& image, const zelk_test::BuildStage& stage)
{
    std::vector<ZELK_LabelInfo> infos;
    const auto got =
        zelk_test::run_pipeline(image, [&](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) {
            zelk::ZELK_Vector<ZELK_LabelInfo> list(m);
            // The stage decides what the analysis sees: it may put further engines after the input
            // or return the input as it is. If it returns null, no analysis is built and the list
            // is copied as it stands.
            zelk::ZELK_Engine* labelled = stage(m, in);
            zelk::ZELK_Engine* e =
                labelled != nullptr ? zelk::ZELK_AnalyzeLabelInfoVYRLEN(m).engine(labelled, &list)
                                    : nullptr;
            if (e != nullptr) {
                while (e->execute()) {
                }
                e->destroy();
            }
            for (std::uint32_t i = 0; i < list.size(); ++i)
                infos.push_back(list[i]);
            // Returning null leaves the pipeline no output to read; the result of interest is the
            // list.
            return static_cast<zelk::ZELK_Engine*>(nullptr);
        });
    EXPECT_EQ(got.leaked, 0u);
    return {got.status, infos};
}

// Guards against sizing or limiting the list by the number of runs an image can hold. Labels may
// be sparse after a renumbering, so only the label itself says how long the list must be.
TEST(LabelingVYRLEN, AnalysisTakesLabelsBeyondTheImagesRunCount)
{
    // A 10 x 1 line labelled 1, renumbered through the list [9 .. 1]: its label becomes 9, more
    // than the 5 runs the line can hold.
    const TestImage image = encoded_image(10, 1, vyrlen_stream({{{2, 4, 1}}}),
                                          zelk::ZELK_EncodeType_vy_rlen::instance(), 32);
    const auto [status, infos] =
        analyse_stages(image, [](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) {
            zelk::ZELK_Vector<unsigned int> list(m);
            // Pushes 9 down to 1, so the first entry, which belongs to label 1, is 9. The loop
            // stops once l reaches 0, before the unsigned value could wrap.
            for (unsigned int l = 9; l >= 1; --l)
                list.push_back(l);
            return zelk::ZELK_ExtractLabelVYRLEN(m).engine(in, &list, 9, true);
        });
    ASSERT_EQ(status, ZELK_Status::SUCCESS);
    // Label 9 needs entries 0 to 9, although the image has a single run.
    ASSERT_EQ(infos.size(), 10u);
    ZELK_LabelInfo nine;
    nine.set_box(0, 0, 2, 4);
    // Columns 2 to 4 of the only line make three pixels.
    nine.set_pixel_count(3);
    EXPECT_EQ(infos[9], nine) << info_text(infos[9]);
    for (std::size_t l = 0; l < 9; ++l)
        EXPECT_EQ(infos[l], ZELK_LabelInfo()) << l;
    // Label 11 on two lines of 10 pixels (at most 10 runs), as extraction keeps it.
    const TestImage two_lines = encoded_image(10, 2, vyrlen_stream({{{0, 1, 11}}, {}}),
                                              zelk::ZELK_EncodeType_vy_rlen::instance(), 32);
    const auto kept =
        analyse_stages(two_lines, [](zelk::ZELK_Manager*, zelk::ZELK_Engine* in) { return in; });
    // Label 11 gives 12 entries, entry 0 included.
    EXPECT_EQ(kept.first, ZELK_Status::SUCCESS);
    EXPECT_EQ(kept.second.size(), 12u);
}

// Checks each refusal by its status and by the function, file name and number in the report. Those
// values repeat the ones given at the report sites in the sources, so a change there has to be
// made here as well.
TEST(LabelingVYRLEN, Refusals)
{
    const Pixels pixels = picture({"#..#", ".##."});
    const auto run = [](const TestImage& image, const zelk_test::BuildStage& stage) {
        return zelk_test::run_pipeline(image, stage);
    };
    std::vector<ZELK_LabelInfo> none;
    // The pipeline itself gets a valid image; the stage ignores the engine it is offered and
    // passes null, so the refusal can only come from the check in engine().
    expect_refusal(run(vyrle_image(pixels),
                       [](zelk::ZELK_Manager* m, zelk::ZELK_Engine*) {
                           return zelk::ZELK_LabelingVYRLEN(m).engine(nullptr, nullptr);
                       }),
                   ZELK_Status::ERROR_ARGUMENT, "ZELK_LabelingVYRLEN::engine()",
                   "zelk_labelingvyrlen", 63, "labeling null");
    expect_refusal(run(vyrle_image(pixels),
                       [](zelk::ZELK_Manager* m, zelk::ZELK_Engine*) {
                           zelk::ZELK_Vector<ZELK_LabelInfo> infos(m);
                           return zelk::ZELK_LabelingVYRLENWithInfo(m).engine(nullptr, &infos);
                       }),
                   ZELK_Status::ERROR_ARGUMENT, "ZELK_LabelingVYRLENWithInfo::engine()",
                   "zelk_labelingvyrlenwithinfo", 45, "with info null");
    expect_refusal(run(vyrle_image(pixels),
                       [](zelk::ZELK_Manager* m, zelk::ZELK_Engine*) {
                           zelk::ZELK_Vector<ZELK_LabelInfo> infos(m);
                           return zelk::ZELK_AnalyzeLabelInfoVYRLEN(m).engine(nullptr, &infos);
                       }),
                   ZELK_Status::ERROR_ARGUMENT, "ZELK_AnalyzeLabelInfoVYRLEN::engine()",
                   "zelk_analyzelabelinfovyrlen", 52, "analysis null");

    // Labeling inputs that are neither raw nor 1-bit vy_rle.
    TestImage eight_bits = vyrle_image(pixels);
    // Only the described format changes, while the bytes stay a valid 1-bit stream. The refusal
    // therefore has to come from the header check in initiate(), before any run is read.
    eight_bits.bits = 8;
    TestImage two_channels = vyrle_image(pixels);
    two_channels.channels = 2;
    const TestImage labelled =
        encoded_image(4, 2, vyrlen_stream({{}, {}}), zelk::ZELK_EncodeType_vy_rlen::instance(), 32);
    for (const TestImage& image : {eight_bits, two_channels, labelled})
        expect_refusal(label(image).result, ZELK_Status::ERROR_UNSUPPORTED,
                       "ZELK_LabelingVYRLENEngine::initiate()", "zelk_labelingvyrlenengine", 151,
                       "labeling input");

    // The analysis takes vy_rlen only, and needs the list.
    const auto analyse = [](std::vector<ZELK_LabelInfo>* out) {
        // Only whether out is null matters: it chooses between passing a list and passing none.
        // The list handed to the engine is the local one, and nothing is copied back to out.
        return [out](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) {
            zelk::ZELK_Vector<ZELK_LabelInfo> infos(m);
            return zelk::ZELK_AnalyzeLabelInfoVYRLEN(m).engine(in,
                                                               out != nullptr ? &infos : nullptr);
        };
    };
    expect_refusal(run(vyrle_image(pixels), analyse(&none)), ZELK_Status::ERROR_UNSUPPORTED,
                   "ZELK_AnalyzeLabelInfoVYRLENEngine::initiate()",
                   "zelk_analyzelabelinfovyrlenengine", 113, "analysis of vy_rle");
    // The image is acceptable here, so the missing list is the one reason left for a refusal, and
    // the status is ERROR_ARGUMENT instead of ERROR_UNSUPPORTED.
    expect_refusal(run(labelled, analyse(nullptr)), ZELK_Status::ERROR_ARGUMENT,
                   "ZELK_AnalyzeLabelInfoVYRLENEngine::initiate()",
                   "zelk_analyzelabelinfovyrlenengine", 119, "analysis without list");
}

// Runs that break start <= end < width must end in ERROR_DATA, both in the labeling and in the
// analysis, each with its own report.
TEST(LabelingVYRLEN, RunsOutsideTheImageAreRefused)
{
    const RunLines bad_runs[] = {
        {{{0, 2, 0}}, {{3, 10, 0}}},  // ends at the width
        {{{5, 3, 0}}},                // ends before its start
        {{{0, 0xFFFFFFFEu, 0}}},
    };
    for (const RunLines& lines : bad_runs) {
        // The height is taken from the number of lines given. The first case has two, the first of
        // them valid, so its error turns up only after a line has already been labelled.
        const TestImage image =
            encoded_image(10, static_cast<std::uint32_t>(lines.size()), vyrle_stream(lines),
                          zelk::ZELK_EncodeType_vy_rle::instance(), 1);
        Labelled got = label(image);
        EXPECT_EQ(got.result.status, ZELK_Status::ERROR_DATA) << runs_text(lines);
        EXPECT_EQ(got.result.function, "ZELK_LabelingVYRLENEngine::execute()");
        EXPECT_EQ(got.result.file, "zelk_labelingvyrlenengine");
        EXPECT_EQ(got.result.line, 214);
        // The count is written by the renumbering, which comes after the last line has been read,
        // so a bad run on any line leaves it untouched.
        EXPECT_EQ(got.count, 0xDEADu) << "the count is not written";
        // Not even the valid first line comes out, because writing starts only when the whole
        // image is labelled.
        EXPECT_TRUE(got.result.bytes.empty());
        EXPECT_EQ(got.result.leaked, 0u);
    }
    // The analysis refuses runs outside the image and labels whose record no list can hold
    // (a list has at most 0x7FFFFFF entries, the last one the label's).
    const RunLines bad_labelled[] = {
        {{{3, 10, 1}}},
        {{{5, 3, 1}}},
        {{{0, 1, 0x7FFFFFFu}}, {}},
        {{{0, 1, 0xFFFFFFFFu}}},
    };
    // Label 0x7FFFFFF would need 0x8000000 entries, one more than a list can have. For label
    // 0xFFFFFFFF, adding one in 32 bits would wrap to 0, so it also covers a size computed too
    // narrowly.
    for (const RunLines& lines : bad_labelled) {
        const TestImage image =
            encoded_image(10, static_cast<std::uint32_t>(lines.size()), vyrlen_stream(lines),
                          zelk::ZELK_EncodeType_vy_rlen::instance(), 32);
        const auto got =
            zelk_test::run_pipeline(image, [](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) {
                zelk::ZELK_Vector<ZELK_LabelInfo> infos(m);
                zelk::ZELK_Engine* e = zelk::ZELK_AnalyzeLabelInfoVYRLEN(m).engine(in, &infos);
                // These faults lie in the data, not in the header, so they appear while the engine
                // is stepped. The loop ends when execute() returns false, and the status then
                // tells why.
                while (e != nullptr && e->execute()) {
                }
                if (e != nullptr)
                    e->destroy();
                return static_cast<zelk::ZELK_Engine*>(nullptr);
            });
        EXPECT_EQ(got.status, ZELK_Status::ERROR_DATA) << runs_text(lines);
        EXPECT_EQ(got.function, "ZELK_AnalyzeLabelInfoVYRLENEngine::execute()");
        EXPECT_EQ(got.file, "zelk_analyzelabelinfovyrlenengine");
        EXPECT_EQ(got.line, 157);
        EXPECT_EQ(got.leaked, 0u);
    }
}

TEST(LabelingVYRLEN, ShortAndInvalidStreams)
{
    // Lines the input no longer delivers are empty.
    const Pixels pixels = picture({"##..#", "#...#"});
    TestImage short_image = vyrle_image(pixels);
    short_image.height = 4;
    const Labelled got = label_with_info(short_image);
    ASSERT_EQ(got.result.status, ZELK_Status::SUCCESS) << got.result.function;
    EXPECT_EQ(got.result.height, 4u);
    const RunLines lines = parse_vyrlen(got.result.bytes);
    EXPECT_EQ(lines, (RunLines{{{0, 1, 1}, {4, 4, 2}}, {{0, 0, 1}, {4, 4, 2}}, {}, {}}));
    // Entry 0 and the two labels; the missing lines add nothing.
    EXPECT_EQ(got.infos.size(), 3u);

    // A stream that ends inside a record: the reader's report, and no labelled image.
    const auto whole = vyrle_image(pixels).bytes;
    // Four bytes are taken off the end, so the last record is incomplete. Unlike a stream that
    // stops between lines, this sets an error, and label_line() then ends the pass.
    const std::vector<unsigned char> cut(whole.begin(), whole.end() - 4);
    const TestImage broken =
        encoded_image(5, 2, cut, zelk::ZELK_EncodeType_vy_rle::instance(), 1, 12);
    const Labelled bad = label_with_info(broken);
    EXPECT_EQ(bad.result.status, ZELK_Status::ERROR_DATA);
    // The number is the one in the reader's report, which shows that the labeling passes the
    // failure on without putting a report of its own in its place.
    EXPECT_EQ(bad.result.line, 321);
    // The labeling runs inside engine(), so the error is known before anything is returned, and
    // ZELK_LabelingVYRLENWithInfo answers it with null.
    EXPECT_FALSE(bad.result.built);
    EXPECT_EQ(bad.result.leaked, 0u);
}

// Repeats the same job with allocations made to fail at different points. Each failing run must
// end cleanly, and a run that gets through must still give the full result. Raw input with
// information is used because it takes in the most stages.
TEST(LabelingVYRLEN, AllocationFailuresLeaveNothingBehind)
{
    std::mt19937 random(3);
    const Pixels pixels = random_pixels(random, 21, 9, 50);
    unsigned int count = 0;
    const Labels labels = flood_fill(pixels, count);
    const RunLines want = runs_of(labels);
    const auto want_infos = infos_of(labels, count);
    Labelled last;
    zelk_test::expect_clean_failures(
        [&](std::size_t fail_at) {
            // The result with its records is kept outside this lambda, because the second callback
            // is given the pipeline result alone and has to look up the records of the same run in
            // last.
            last = label_with_info(raw_image(pixels), fail_at);
            return last.result;
        },
        [&](const PipelineResult& got) {
            EXPECT_EQ(parse_vyrlen(got.bytes), want);
            EXPECT_EQ(last.infos, want_infos);
        },
        11);
}

}  // namespace
