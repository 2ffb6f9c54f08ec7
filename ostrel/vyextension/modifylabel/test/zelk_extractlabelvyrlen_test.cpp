// Label extraction through the pipeline: random labelled images and label lists in both modes
// against a plain table built in the test, the worked lists, labels above the maximum, the
// refusals with their reports and allocation failures.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "zelk_allocationsweep.h"
#include "zelk_extractlabelvyrlen.h"
#include "zelk_labelledruns.h"
#include "zelk_status.h"
#include "zelk_testimage.h"
#include "zelk_vector.h"

namespace {

using zelk::ZELK_Status;
using zelk_test::LabelRun;
using zelk_test::PipelineResult;
using zelk_test::RunLines;
using zelk_test::TestImage;

// Makes lines of ascending, separate runs with labels from 0 to labels inclusive. Label 0 is drawn
// on purpose of the range, so the extraction also meets runs that carry it.
RunLines random_lines(std::mt19937& random, std::uint32_t width, std::uint32_t height,
                      std::uint32_t labels)
{
    RunLines lines(height);
    for (auto& line : lines) {
        // The first run starts at 0, 1 or 2, so a line of width 1 can stay empty.
        std::uint32_t x = random() % 3;
        while (x < width) {
            // A run covers 1 to 6 pixels and is cut at the last column: at width 13, a start of 10
            // with a draw of 5 ends at 12, not 15.
            const std::uint32_t end = std::min<std::uint32_t>(width - 1, x + random() % 6);
            line.push_back({x, end, static_cast<std::uint32_t>(random() % (labels + 1))});
            // The end is inclusive, so adding 2 leaves at least one free pixel and neighbouring
            // runs cannot touch, even with equal labels.
            x = end + 2 + random() % 3;
        }
    }
    return lines;
}

// The runs of listed labels with their new labels: the value itself, or the label's last
// position in the list from 1.
RunLines extracted(const RunLines& lines, const std::vector<unsigned int>& list, bool renumber)
{
    std::map<unsigned int, unsigned int> to;
    // A repeated label overwrites its earlier entry, as in the engine's table: [3, 5, 3] first
    // sets 3 to 1, then 5 to 2, then 3 to 3.
    for (std::size_t i = 0; i < list.size(); ++i)
        to[list[i]] = renumber ? static_cast<unsigned int>(i + 1) : list[i];
    RunLines out;
    for (const auto& line : lines) {
        // The line is added before its runs are looked at, so a line that loses all its runs still
        // counts towards the height.
        out.emplace_back();
        for (const LabelRun& r : line) {
            const auto it = to.find(r.label);
            // A label can be listed and still map to 0: this happens to label 0 when values are
            // kept.
            if (it != to.end() && it->second != 0)
                out.back().push_back({r.start, r.end, it->second});
        }
    }
    return out;
}

// Builds the list and the extraction engine inside the test pipeline. fail_at is handed on to the
// pipeline for the allocation test, and null_list passes a null pointer in place of the list.
PipelineResult extract(const TestImage& image, const std::vector<unsigned int>& list,
                       unsigned int max_label, bool renumber, std::size_t fail_at = 0,
                       bool null_list = false)
{
    return zelk_test::run_pipeline(
        image,
        [&](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) {
            // This list is gone once the lambda returns. The engine can still run afterwards
            // because its initiate copied the labels.
            zelk::ZELK_Vector<unsigned int> labels(m);
            for (unsigned int l : list)
                if (!labels.push_back(l))
                    return static_cast<zelk::ZELK_Engine*>(nullptr);
            return zelk::ZELK_ExtractLabelVYRLEN(m).engine(in, null_list ? nullptr : &labels,
                                                           max_label, renumber);
        },
        fail_at);
}

std::string list_text(const std::vector<unsigned int>& list)
{
    std::string s = "[";
    for (unsigned int l : list)
        s += std::to_string(l) + " ";
    return s + "]";
}

// Compares the engine with the test's own mapping for each mix of width, block size, list and
// mode. The largest label drawn equals the maximum 12, so runs above the maximum are left to the
// worked lists.
TEST(ExtractLabelVYRLEN, RandomListsMatchThePlainTable)
{
    // The fixed seed makes a failing case repeatable.
    std::mt19937 random(21);
    // Covers single labels, a repeated label, an unsorted list, label 0 and the maximum itself,
    // which uses the last table entry.
    const std::vector<std::vector<unsigned int>> lists = {
        {1}, {7}, {3, 5, 3}, {9, 1, 4, 2}, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {0, 6}, {12}};
    for (std::uint32_t width : {1u, 13u, 64u, 150u})
        for (std::uint32_t block : {12u, 36u, 500u}) {
            // Drawn once per width and block size, so all lists and both modes work on the same
            // image.
            const RunLines lines = random_lines(random, width, 6, 12);
            const TestImage image = zelk_test::vyrlen_image(width, 6, lines, block);
            for (const auto& list : lists)
                for (bool renumber : {false, true}) {
                    const std::string where = "width " + std::to_string(width) + ", block " +
                                              std::to_string(block) + ", list " + list_text(list) +
                                              (renumber ? " renumbered" : "");
                    const auto got = extract(image, list, 12, renumber);
                    // Stops here on failure, since the bytes of a failed run are not worth
                    // parsing.
                    ASSERT_EQ(got.status, ZELK_Status::SUCCESS) << where << ": " << got.function;
                    const RunLines want = extracted(lines, list, renumber);
                    const RunLines back = zelk_test::parse_vyrlen(got.bytes);
                    EXPECT_EQ(back, want) << where << "\ngot\n"
                                          << zelk_test::runs_text(back) << "want\n"
                                          << zelk_test::runs_text(want);
                    EXPECT_EQ(got.width, width) << where;
                    EXPECT_EQ(got.height, 6u) << where;
                    EXPECT_EQ(got.leaked, 0u) << where;
                }
        }
}

TEST(ExtractLabelVYRLEN, WorkedLists)
{
    // Three lines for three outcomes: several labels of which some are kept, one single run, and a
    // run whose label 10 is above the maximum 9 used below.
    const RunLines lines = {{{0, 1, 7}, {3, 4, 3}, {6, 6, 5}}, {{0, 8, 9}}, {{2, 2, 10}}};
    const TestImage image = zelk_test::vyrlen_image(10, 3, lines);
    // The run of 7 becomes 1, its position in the list; the other two lines stay as empty lines.
    EXPECT_EQ(zelk_test::parse_vyrlen(extract(image, {7}, 9, true).bytes),
              (RunLines{{{0, 1, 1}}, {}, {}}));
    EXPECT_EQ(zelk_test::parse_vyrlen(extract(image, {7}, 9, false).bytes),
              (RunLines{{{0, 1, 7}}, {}, {}}));
    // Label 3 ends at its later position 3, which happens to equal its value, and 5 becomes 2; the
    // run of 7 is unlisted and goes.
    EXPECT_EQ(zelk_test::parse_vyrlen(extract(image, {3, 5, 3}, 9, true).bytes),
              (RunLines{{{3, 4, 3}, {6, 6, 2}}, {}, {}}));
    // Label 10 lies above the maximum 9: dropped even with every label listed.
    EXPECT_EQ(zelk_test::parse_vyrlen(extract(image, {3, 5, 7, 9}, 9, false).bytes),
              (RunLines{{{0, 1, 7}, {3, 4, 3}, {6, 6, 5}}, {{0, 8, 9}}, {}}));
}

// Each refusal is matched by status, method, file and number. The numbers are those written in the
// engines' report arguments, so a change there must be repeated here.
TEST(ExtractLabelVYRLEN, Refusals)
{
    const TestImage image = zelk_test::vyrlen_image(10, 1, {{{1, 3, 1}}});
    // The lambda ignores the engine it is given and passes null, so the refusal comes from the
    // creator's header check and not from the engine's initiate.
    const auto null_input =
        zelk_test::run_pipeline(image, [](zelk::ZELK_Manager* m, zelk::ZELK_Engine*) {
            zelk::ZELK_Vector<unsigned int> labels(m);
            labels.push_back(1);
            return zelk::ZELK_ExtractLabelVYRLEN(m).engine(nullptr, &labels, 1, false);
        });
    zelk_test::expect_refusal(null_input, ZELK_Status::ERROR_ARGUMENT,
                              "ZELK_ExtractLabelVYRLEN::engine()", "zelk_extractlabelvyrlen", 65,
                              "null input");
    const char* method = "ZELK_ModifyLabelVYRLENEngine::initiate()";
    const char* file = "zelk_modifylabelvyrlenengine";
    struct Case {
        const char* what;
        std::vector<unsigned int> list;
        unsigned int max;
        bool null_list;
        std::int32_t line;
    };
    // Each case reaches one particular check. With maximum 0 the list {0} would pass the label
    // test, so only the test of the maximum refuses it. 0xFFFFFFFF plus 1 is summed in 64 bits and
    // gives 2^32 instead of wrapping to 0.
    const Case cases[] = {
        {"a label above the maximum", {10}, 9, false, 112},
        {"a later label above the maximum", {1, 2, 10}, 9, false, 112},
        {"an empty list", {}, 9, false, 106},
        {"no list", {}, 9, true, 106},
        {"maximum 0", {0}, 0, false, 106},
        {"a table beyond 32 bits", {1}, 0xFFFFFFFFu, false, 106},
        {"a table of 2^30 entries", {1}, 0x3FFFFFFFu, false, 106},
    };
    for (const Case& c : cases)
        zelk_test::expect_refusal(extract(image, c.list, c.max, false, 0, c.null_list),
                                  ZELK_Status::ERROR_ARGUMENT, method, file, c.line, c.what);
    const TestImage plain = zelk_test::vyrle_image(10, 1, {{{1, 3, 0}}});
    zelk_test::expect_refusal(extract(plain, {1}, 1, false), ZELK_Status::ERROR_UNSUPPORTED, method,
                              file, 100, "vy_rle input");
    // Only the channel count differs from the accepted image, so the refusal must come from that
    // part of the header test.
    TestImage coloured = image;
    coloured.channels = 2;
    zelk_test::expect_refusal(extract(coloured, {1}, 1, false), ZELK_Status::ERROR_UNSUPPORTED,
                              method, file, 100, "two channels");
}

// Repeats one extraction with different fail_at values; a result handed to the second lambda must
// match the expected runs in full.
TEST(ExtractLabelVYRLEN, AllocationFailuresLeaveNothingBehind)
{
    std::mt19937 random(8);
    const RunLines lines = random_lines(random, 25, 5, 6);
    const TestImage image = zelk_test::vyrlen_image(25, 5, lines);
    // Unsorted on purpose of the renumbering: 4 becomes 1, 2 stays 2 and 6 becomes 3.
    const std::vector<unsigned int> list = {4, 2, 6};
    const RunLines want = extracted(lines, list, true);
    zelk_test::expect_clean_failures(
        [&](std::size_t fail_at) { return extract(image, list, 6, true, fail_at); },
        [&](const PipelineResult& got) { EXPECT_EQ(zelk_test::parse_vyrlen(got.bytes), want); }, 4);
}

}  // namespace
