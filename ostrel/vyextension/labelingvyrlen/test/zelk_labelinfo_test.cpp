// The label information record: boxes, merge, containment and growth, against hand-worked
// values.
#include <gtest/gtest.h>

#include <cstdint>

#include "zelk_labelinfo.h"

namespace {

using zelk::ZELK_LabelInfo;

ZELK_LabelInfo box(std::uint32_t x0, std::uint32_t y0, std::uint32_t x1, std::uint32_t y1)
{
    ZELK_LabelInfo info;
    EXPECT_TRUE(info.set_box(y0, y1, x0, x1));
    return info;
}

ZELK_LabelInfo empty_record()
{
    ZELK_LabelInfo info = box(5, 5, 5, 5);
    info.grow(0, 3, 3);  // the box lies outside a 3 x 3 image: x max is cut below x min
    EXPECT_TRUE(info.empty());
    return info;
}

void expect_box(const ZELK_LabelInfo& info, std::uint32_t x0, std::uint32_t y0, std::uint32_t x1,
                std::uint32_t y1)
{
    EXPECT_FALSE(info.empty());
    EXPECT_EQ(info.x_min(), x0);
    EXPECT_EQ(info.y_min(), y0);
    EXPECT_EQ(info.x_max(), x1);
    EXPECT_EQ(info.y_max(), y1);
}

TEST(LabelInfo, ClearedRecordAndSetBox)
{
    ZELK_LabelInfo info;
    EXPECT_FALSE(info.empty());
    EXPECT_EQ(info, ZELK_LabelInfo());
    EXPECT_EQ(info.box_width(), 1u);
    info.set_pixel_count(7);
    EXPECT_TRUE(info.set_box(2, 4, 10, 13));
    expect_box(info, 10, 2, 13, 4);
    EXPECT_EQ(info.pixel_count(), 7u);
    EXPECT_EQ(info.box_width(), 4u);
    EXPECT_EQ(info.box_height(), 3u);

    // A maximum below its minimum changes nothing.
    const ZELK_LabelInfo before = info;
    EXPECT_FALSE(info.set_box(5, 4, 0, 1));
    EXPECT_FALSE(info.set_box(0, 1, 3, 2));
    EXPECT_EQ(info, before);
    info.clear();
    EXPECT_EQ(info, ZELK_LabelInfo());
}

TEST(LabelInfo, Merge)
{
    ZELK_LabelInfo a = box(3, 4, 6, 5);
    a.set_pixel_count(9);
    ZELK_LabelInfo b = box(1, 5, 4, 8);
    b.set_pixel_count(100);
    a.merge(b);
    expect_box(a, 1, 4, 6, 8);
    EXPECT_EQ(a.pixel_count(), 9u) << "merge does not add counts";

    const ZELK_LabelInfo before = a;
    a.merge(a);
    EXPECT_EQ(a, before);
    a.merge(empty_record());
    EXPECT_EQ(a, before);

    ZELK_LabelInfo e = empty_record();
    e.merge(b);
    expect_box(e, 1, 5, 4, 8);
}

TEST(LabelInfo, Contains)
{
    const ZELK_LabelInfo outer = box(2, 2, 10, 10);
    EXPECT_TRUE(outer.contains(box(2, 2, 10, 10)));
    EXPECT_TRUE(outer.contains(box(3, 4, 5, 6)));
    EXPECT_FALSE(outer.contains(box(1, 4, 5, 6)));
    EXPECT_FALSE(outer.contains(box(3, 4, 11, 6)));
    EXPECT_FALSE(outer.contains(box(3, 1, 5, 6)));
    EXPECT_FALSE(outer.contains(box(3, 4, 5, 11)));
    EXPECT_TRUE(outer.contains(empty_record()));
    EXPECT_FALSE(box(3, 4, 5, 6).contains(outer));
    EXPECT_FALSE(empty_record().contains(outer));
}

TEST(LabelInfo, Grow)
{
    ZELK_LabelInfo info = box(3, 4, 6, 5);
    info.grow(2, 100, 100);
    expect_box(info, 1, 2, 8, 7);
    info.grow(5, 100, 100);  // the minimum would pass below 0: clipped
    expect_box(info, 0, 0, 13, 12);
    info.grow(10, 20, 16);  // the maximum is cut at the last column and line
    expect_box(info, 0, 0, 19, 15);
    info.grow(0xFFFFFFFFu, 20, 16);  // no wrap of x max + margin
    expect_box(info, 0, 0, 19, 15);

    ZELK_LabelInfo pixel = box(0, 0, 0, 0);
    pixel.grow(3, 1, 1);
    expect_box(pixel, 0, 0, 0, 0);
    EXPECT_EQ(pixel.box_width(), 1u);
    EXPECT_EQ(pixel.box_height(), 1u);

    // A box below the image: y max is cut below y min and the record empties.
    ZELK_LabelInfo below = box(1, 9, 2, 9);
    below.grow(0, 5, 5);
    EXPECT_TRUE(below.empty());
    EXPECT_EQ(below.box_width(), 0u);
    EXPECT_EQ(below.box_height(), 0u);
    ZELK_LabelInfo none = box(0, 0, 0, 0);
    none.grow(1, 0, 0);
    EXPECT_TRUE(none.empty());
}

}  // namespace
