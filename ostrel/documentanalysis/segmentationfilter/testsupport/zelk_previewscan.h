// Test support: synthetic preview scans of objects on a scanner's platen, with their ground
// truth. A scan is a light, slightly noisy platen with rectangles of photo-like content (smooth
// colour gradients with texture and a darker border zone, well apart from the platen's level),
// each given by its centre, size and angle (degrees, positive clockwise, x right and y down).
// Pixels are drawn where their centre lies inside the turned rectangle.
//
//   PreviewScan scan(620, 877, 3);             // 8-bit samples, 1 or 3 channels
//   scan.draw({310.0, 200.0, 240.0, 160.0, 4.0});
//   scan.rows(), scan.stride()                 // DIB rows (padded to 4, blue-green-red)
//   scan.pixels()                              // unpadded rows, red-green-blue
//   truth(object)                              // box and corner offsets of a drawn object
//   matches_object(found, object)              // a measured region against it
//
// The truth is the box of the turned corners (rounded outward to whole pixels) and the two
// corner offsets: the top corner's distance from the box's left edge and the left corner's
// distance from the box's top edge; an upright object has offsets 0 and its height.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace zelk_test {

struct ScanObject {
    double cx = 0;
    double cy = 0;
    double width = 0;
    double height = 0;
    double angle = 0;  // degrees, positive clockwise
    std::uint32_t seed = 1;
};

struct ObjectTruth {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t top_offset = 0;
    std::int32_t left_offset = 0;
};

ObjectTruth truth(const ScanObject& object);

// A found region against the drawn object it stands for, as the deskew measurement can give
// it: the turn that its corner offsets give lies within TURN_TOLERANCE degrees of the object's
// angle, and its box and corner offsets within 3 pixels of the object's, plus OUTLINE_REACH /
// tan(angle) for a turned object. The measurement traces a turned object's sides from where its
// outline touches the box's outer row or column. That outline is ragged by up to OUTLINE_REACH
// pixels (the 3 x 3 edge kernel sees one pixel past an edge and the gap bridge paints one
// more), and along a side turned by the angle such a pixel touches the box row up to
// OUTLINE_REACH / tan(angle) away from the corner, so the side's length is off by as much.
testing::AssertionResult matches_object(const ObjectTruth& found, const ScanObject& object);

constexpr double TURN_TOLERANCE = 0.5;
constexpr double OUTLINE_REACH = 2.0;

// The turn (degrees, positive clockwise) of an object whose top corner lies top_offset from
// its box's left edge and whose left corner lies left_offset below its top edge.
double turn_of(double top_offset, double left_offset);

// For each found box, the index of the drawn object whose truth box has the nearest centre.
std::vector<std::size_t> nearest_objects(const std::vector<ObjectTruth>& found,
                                         const std::vector<ScanObject>& objects);

// The found regions (in any order) are the expected objects (indexes into objects, ascending),
// each region matched with the nearest object once and matching it (matches_object).
testing::AssertionResult finds_objects(const std::vector<ObjectTruth>& found,
                                       const std::vector<ScanObject>& objects,
                                       const std::vector<std::size_t>& expected);

// "(x,y wxh top/left) " per region, for failure messages.
std::string describe(const std::vector<ObjectTruth>& found);

class PreviewScan {
public:
    PreviewScan(std::uint32_t width, std::uint32_t height, std::uint16_t channels,
                std::uint32_t seed = 7);

    void draw(const ScanObject& object);

    std::uint32_t width() const { return width_; }
    std::uint32_t height() const { return height_; }
    std::uint16_t channels() const { return channels_; }
    // Unpadded rows, channels in red-green-blue order.
    const std::vector<unsigned char>& pixels() const { return pixels_; }
    // The same image as DIB rows: padded to 4 bytes, 3-channel pixels blue-green-red.
    std::vector<unsigned char> rows() const;
    std::uint32_t stride() const { return (width_ * channels_ + 3u) & ~3u; }
    // The image scaled up by an integer factor (each pixel a factor x factor block).
    PreviewScan enlarged(std::uint32_t factor) const;

private:
    std::uint32_t width_;
    std::uint32_t height_;
    std::uint16_t channels_;
    std::vector<unsigned char> pixels_;
};

}  // namespace zelk_test
