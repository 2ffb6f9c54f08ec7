// The edge binarisation written out stage by stage on plain pixel planes, for its tests. Every
// stage but the speck removal is a naive loop here; the speck removal runs the library's
// ZELK_NoiseReductionMxN (tested on its own) on the stage's 1-bit image.
#pragma once

#include <cstdint>
#include <vector>

#include "zelk_bynarizebyextractobjectedge.h"

namespace edge_test {

// One 8-bit sample per pixel, row by row.
struct Plane {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<unsigned char> v;
};

struct MaskReference {
    std::vector<unsigned char> mask;  // 0 or 1 per pixel
    unsigned int levels[4] = {};      // the border edge level of each direction
    double gains[4] = {};
};

// From the page as gray_reverse (ink high) to the final mask.
MaskReference edge_mask_reference(const Plane& reverse,
                                  const zelk::ZELK_BynarizeByExtractObjectEdgeOption& option);

// The background estimate of a grey plane: band histograms and the engine's combination rule.
unsigned int background_level(const Plane& grey,
                              const zelk::ZELK_ExtractBackgroundByEdgeAreaOption& option);

// 1-bit lines, most significant bit first, the bits past the width 0.
std::vector<unsigned char> pack_bits(const std::vector<unsigned char>& bits, std::uint32_t width,
                                     std::uint32_t height);
std::vector<unsigned char> unpack_bits(const std::vector<unsigned char>& packed,
                                       std::uint32_t width, std::uint32_t height);

}  // namespace edge_test
