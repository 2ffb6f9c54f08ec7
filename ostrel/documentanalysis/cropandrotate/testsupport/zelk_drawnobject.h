// Test support for straightening: a rectangle of block-patterned content drawn on a page, turned
// by a known angle, with the region record a perfect detector would report for it, and the check
// that a straightened image shows that content again.
//
// The object is w x h pixels of blocks (BLOCK pixels square, each block its own grey, none equal
// to the page's background or to the fill 0); it is turned clockwise by degrees about its
// centre (cx, cy) on the page and sampled at the page's pixel positions. The record is the box of
// the drawn pixels with the offsets of the turned corners that touch its top and left edges.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zelk_test {

struct DrawnObject {
    std::uint32_t page_width = 0;
    std::uint32_t page_height = 0;
    std::uint16_t channels = 1;
    std::uint16_t bits = 8;           // 8, or 1 (object blocks alternate 1 and 0 on a 0 page)
    std::vector<unsigned char> page;  // unpadded rows of (bits x channels x width + 7) / 8
    std::uint32_t object_width = 0;
    std::uint32_t object_height = 0;
    // The region record: box and corner offsets.
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t top_offset = 0;
    std::int32_t left_offset = 0;
};

struct ObjectPlacement {
    std::uint32_t page_width, page_height;
    std::uint32_t object_width, object_height;
    double degrees;  // clockwise
    double cx, cy;   // the object's centre on the page
};

constexpr std::uint32_t BLOCK = 6;
constexpr unsigned char BACKGROUND = 250;

// The object's sample of channel c at (u, v), u < width, v < height (8-bit pages).
unsigned char object_sample(std::uint32_t u, std::uint32_t v, std::uint16_t c);

DrawnObject draw_object(const ObjectPlacement& placement, std::uint16_t channels = 1,
                        std::uint16_t bits = 8);

// Empty when image (out_width x out_height, unpadded rows in the object's layout) is the object
// straightened: its size within 2 pixels of the object's, and every pixel at least 3 pixels from
// its border equal to a sample of the object within 2 pixels of the same place. Otherwise the
// first mismatch, described.
std::string straightened_mismatch(const DrawnObject& object,
                                  const std::vector<unsigned char>& image, std::uint32_t out_width,
                                  std::uint32_t out_height);

}  // namespace zelk_test
