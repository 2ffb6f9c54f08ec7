// A reference for ImageProcessing from call to result, written from what each stage of the
// post-processing chain is given: the caller's rows read by the row table, then stage by stage
// on a whole image in memory (one pipeline per stage for the library operators the chain
// applies, given the parameters the chain must give them; plain loops for the edge erase, the
// rotation, the mirror and the threshold), then the rows written back blue-green-red.
#pragma once

#include <cstdint>
#include <vector>

#include "ostrel.h"
#include "zelk_testimage.h"

namespace ostrel_test {

using Bytes = std::vector<unsigned char>;

// The resolution class and table type of a call, by their definitions.
std::uint32_t referenceClass(std::uint32_t srcResolution);
std::uint32_t referenceTableType(const ScanImageParams& p);

// The brightness and contrast curve of contrast step c and brightness step b (256 entries).
Bytes referenceCurve(std::int32_t c, std::int32_t b);

// The margins in pixels as the erase uses them (steps 1 to 3, saturated counts, 64-bit sums),
// and whether the erase keeps pixel (x, y) of a width x height image.
struct ReferenceMargins {
    std::int64_t left, top, right, bottom, centre;
};
ReferenceMargins referenceMargins(const ScanImageParams& p, std::uint32_t width,
                                  std::uint32_t height);
bool referenceKeeps(const ReferenceMargins& m, std::uint32_t width, std::uint32_t height,
                    std::uint32_t x, std::uint32_t y);

// The stages the reference takes from the colour-space conversion. Each answers false when the
// stage fails (the call then returns 0).
struct ReferenceColour {
    bool (*grey)(zelk_test::TestImage& image);
    bool (*tone)(zelk_test::TestImage& image, const unsigned char* blocks);
};
// Through ZELK_ColorSpace: colour to grey; the tone curve on luma through YCbCr and back.
const ReferenceColour& libraryColour();

// The expected result of ImageProcessing and the destination memory after the call: dst is the
// destination memory before (at least the destination's stride x rows), changed only where
// the rows are written.
struct Expected {
    std::int32_t result = 0;
    Bytes dst;
};
Expected expectedImageProcessing(const ScanImageParams& p, const Bytes& dst,
                                 const ReferenceColour& colour);

}  // namespace ostrel_test
