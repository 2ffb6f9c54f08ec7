// What only expand has: its row's shortcut. The row on lines narrower than twice the window
// writes only the line, and a target anywhere in a line a little wider than the window gives
// through the pipeline what the plain rule gives, wherever the shortcut hands over to the plain
// test. The rule over every window and size, the worked shapes, the refusals and the allocation
// sweep run for expand and shrink alike in the target-fill filter tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "zelk_expandfilter.h"
#include "zelk_expandfilterengine.h"
#include "zelk_kernelattr.h"
#include "zelk_maskfiltertest.h"
#include "zelk_status.h"
#include "zelk_testimage.h"

namespace {

using zelk::ZELK_ExpandFilter;
using zelk::ZELK_KernelAttr;
using zelk::ZELK_Status;
using zelk_test::TestImage;

std::vector<unsigned char> expand(const TestImage& in, const ZELK_KernelAttr& w,
                                  unsigned char target, unsigned char fill)
{
    const auto r =
        zelk_test::run_pipeline(in, zelk_test::window_stage<ZELK_ExpandFilter>(w, target, fill));
    EXPECT_EQ(r.status, ZELK_Status::SUCCESS) << r.function << " line " << r.line;
    return r.bytes;
}

// The rows of a ring over one line: width + window width - 1 pixels, all of value v.
std::vector<const unsigned char*> ring_rows(const std::vector<unsigned char>& row,
                                            std::uint32_t height)
{
    return std::vector<const unsigned char*>(height, row.data());
}

// Lines narrower than twice the window: the shortcut must never decide a pixel at or past the
// width (its limit is negative there), so the bytes after the line stay as they were.
TEST(ExpandFilter, RowOnNarrowLinesWritesOnlyTheLine)
{
    const ZELK_KernelAttr windows[] = {{5, 2, 0, 0}, {8, 3, 7, 1}, {4, 2, 1, 1}, {16, 2, 3, 0}};
    for (const ZELK_KernelAttr& w : windows) {
        for (std::uint32_t width = 1; width <= 2 * w.width + 2; ++width) {
            for (unsigned char v : {255, 0}) {
                const std::vector<unsigned char> row(width + w.width - 1, v);
                const auto rows = ring_rows(row, w.height);
                std::vector<unsigned char> out(width + 64, 0xAA);
                zelk::expand_row(rows.data(), w, width, 255, 17, out.data());
                const std::string where = zelk_test::window_name(w) + ", width " +
                                          std::to_string(width) + ", value " + std::to_string(v);
                const unsigned char want = v == 255 ? 17 : 0;
                EXPECT_EQ(std::count(out.begin(), out.begin() + width, want), width) << where;
                EXPECT_EQ(std::count(out.begin() + width, out.end(), 0xAA), 64) << where;
            }
        }
    }
}

// A target only in the last column of a line a little wider than the window: the pixels it
// decides through the shortcut are the ones the plain rule gives.
TEST(ExpandFilter, ShortcutAndPlainTestMeetAtTheLimit)
{
    const ZELK_KernelAttr w{4, 2, 1, 0};
    for (std::uint32_t width = 1; width <= 14; ++width) {
        for (std::uint32_t spot = 0; spot < width; ++spot) {
            TestImage in{width, 2, 1, 8, std::vector<unsigned char>(2 * width, 3)};
            in.bytes[width + spot] = 255;
            EXPECT_EQ(zelk_test::first_difference_at(
                          expand(in, w, 255, 1), zelk_test::expand_reference(in, w, 255, 1), width),
                      "")
                << "width " << width << ", target at " << spot;
        }
    }
}

}  // namespace
