// ZELK_BynarizeByExtractObjectEdge: a grey or colour page into a 1-bit mask of object outlines,
// the input of the segmentation filter's labelling. The page is turned to gray_reverse (ink
// high) and looked at in four directions d: 0 horizontal, 1 vertical, 2 the falling diagonal
// from the top left, 3 the rising diagonal from the bottom left. Per direction:
//   - a 3 x 3 line kernel finds straight edges along d (ZELK_Convolution, clamped to 0..255);
//   - the background estimate of the mirrored edge image (ZELK_ExtractBackgroundByEdgeArea,
//     run to its end inside the call) gives the edge level L of the page's border bands, and
//     the edge image is multiplied by gain = min(upper, max(target / L, lower)) (L = 0: upper),
//     so that faint pages are amplified and busy ones are not;
//   - above the binarisation threshold is edge; the weight-pattern expansion along d bridges
//     small gaps (ZELK_ExpansionByWeightPatternFilter, a 5-pixel line);
//   - specks that fit in 8 x 1 (d0), 1 x 8 (d1) or 8 x 8 (diagonals) are removed
//     (ZELK_NoiseReductionMxN).
// The four masks are ORed, then a 3 x 3 expand and shrink close one-pixel gaps.
//
// Input: whatever ZELK_ColorSpace can turn into 8-bit gray_reverse; output: a 1-bit image of
// the input's size, set pixels = object outline area. Option values do not depend on the
// resolution (only the embedded background option scales its band width). Cost: four
// streaming chains of line filters; each direction's edge image is buffered once whole, for its
// background measurement.
#pragma once

#include <cstdint>

#include "zelk_enginecreator.h"
#include "zelk_extractbackgroundbyedgeareaengine.h"
#include "zelk_kernel.h"
#include "zelk_utility.h"

namespace zelk {

class ZELK_Engine;

class ZELK_BynarizeByExtractObjectEdgeOption {
public:
    explicit ZELK_BynarizeByExtractObjectEdgeOption(std::uint32_t dpi_)
        : dpi(dpi_), background_option(dpi_)
    {
    }
    ZELK_BynarizeByExtractObjectEdgeOption(const ZELK_BynarizeByExtractObjectEdgeOption&) = default;
    ZELK_BynarizeByExtractObjectEdgeOption&
    operator=(const ZELK_BynarizeByExtractObjectEdgeOption&) = default;
    virtual ~ZELK_BynarizeByExtractObjectEdgeOption() = default;

    // The gain for the border edge level: target / level within [lower, upper]; level 0 gives
    // the upper gain.
    double gain(unsigned int level) const;

    std::uint32_t dpi;
    std::uint32_t expansion_threshold = 4;      // pattern pixels that must be set to bridge
    std::uint32_t binarization_threshold = 75;  // edge values above it become mask pixels
    std::uint32_t target_level = 60;            // the border level the gain maps the measured to
    double upper_gain = 6.0;
    double lower_gain = 1.5;
    ZELK_ExtractBackgroundByEdgeAreaOption background_option;
};

class ZELK_BynarizeByExtractObjectEdge : public ZELK_EngineCreator, public ZELK_Utility {
public:
    explicit ZELK_BynarizeByExtractObjectEdge(ZELK_Manager* manager) : ZELK_Utility(manager) {}

    // The last engine of the mask's pipeline; null when any stage fails (its report stands).
    // The four background measurements have run when this returns.
    virtual ZELK_Engine* engine(ZELK_Engine* input,
                                const ZELK_BynarizeByExtractObjectEdgeOption* option);

private:
    struct Kernels;

    // Steps 1 to 9 of one direction on its branch of the gray_reverse page: a 1-bit mask.
    ZELK_Engine* direction_mask(ZELK_Engine* page, int direction, const Kernels& kernels,
                                const ZELK_BynarizeByExtractObjectEdgeOption& option);
    // The edge image of one direction, gray_reverse again, multiplied by the gain of its
    // border level.
    ZELK_Engine* amplified_edges(ZELK_Engine* page, const ZELK_Kernel<double>& edge,
                                 const ZELK_BynarizeByExtractObjectEdgeOption& option);
    // The four masks ORed, then closed by a 3 x 3 expand and shrink.
    ZELK_Engine* combine(ZELK_Engine* const (&masks)[4]);
};

}  // namespace zelk
