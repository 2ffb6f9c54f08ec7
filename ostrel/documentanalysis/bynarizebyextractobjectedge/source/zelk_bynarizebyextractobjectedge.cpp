#include "zelk_bynarizebyextractobjectedge.h"

#include <algorithm>

#include "zelk_autodestroyptr.h"
#include "zelk_colorspace.h"
#include "zelk_colortype.h"
#include "zelk_convert1to8xnbits.h"
#include "zelk_convertgrayto1bit.h"
#include "zelk_convolution.h"
#include "zelk_datatype.h"
#include "zelk_engine.h"
#include "zelk_expandfilter.h"
#include "zelk_expantionbyweightpatternfilter.h"
#include "zelk_extractbackgroundbyedgearea.h"
#include "zelk_noisereductionmxn.h"
#include "zelk_openingchecks.h"
#include "zelk_or.h"
#include "zelk_shrinkfilter.h"

namespace zelk {

namespace {

// 3 x 3 edge kernels, row by row, anchor (1, 1): a line of 2 along the direction between lines
// of -1, so that a uniform area sums to 0.
constexpr double EDGE_KERNELS[4][9] = {
    {-1, -1, -1, 2, 2, 2, -1, -1, -1},
    {-1, 2, -1, -1, 2, -1, -1, 2, -1},
    {2, -1, -1, -1, 2, -1, -1, -1, 2},
    {-1, -1, 2, -1, 2, -1, 2, -1, -1},
};

constexpr std::uint32_t LINE = 5;

// The 5 x 5 line of 1-cells through the centre along the direction, anchor (2, 2).
void line_cells(int direction, unsigned int (&cells)[LINE * LINE])
{
    std::fill(std::begin(cells), std::end(cells), 0u);
    for (std::uint32_t i = 0; i < LINE; ++i) {
        const std::uint32_t middle = LINE / 2;
        const std::uint32_t row[4] = {middle, i, i, LINE - 1 - i};
        const std::uint32_t column[4] = {i, middle, i, i};
        cells[row[direction] * LINE + column[direction]] = 1;
    }
}

// The speck sizes (M columns, N lines) removed per direction.
constexpr unsigned int SPECKS[4][2] = {{8, 1}, {1, 8}, {8, 8}, {8, 8}};

constexpr unsigned int MASK_THRESHOLD = 128;

template <class T> bool set_kernel(ZELK_Kernel<T>& kernel, std::uint32_t size, const T* values)
{
    kernel.width = size;
    kernel.height = size;
    kernel.anchor_x = size / 2;
    kernel.anchor_y = size / 2;
    return kernel.value(values);
}

}  // namespace

// The kernels one call builds, in manager memory; they end with the call (the engines copy
// what they use).
struct ZELK_BynarizeByExtractObjectEdge::Kernels {
    ZELK_AutoDestroyPtr<ZELK_Kernel<double>> edge[4];
    ZELK_AutoDestroyPtr<ZELK_Kernel<unsigned int>> pattern[4];
    ZELK_AutoDestroyPtr<ZELK_Kernel<unsigned int>> expansion[4];

    bool build(ZELK_Manager* manager)
    {
        for (int d = 0; d < 4; ++d) {
            unsigned int cells[LINE * LINE];
            line_cells(d, cells);
            edge[d].reset(ZELK_Kernel<double>::create(manager));
            pattern[d].reset(ZELK_Kernel<unsigned int>::create(manager));
            expansion[d].reset(ZELK_Kernel<unsigned int>::create(manager));
            if (!edge[d] || !pattern[d] || !expansion[d] ||
                !set_kernel(*edge[d], 3, EDGE_KERNELS[d]) ||
                !set_kernel(*pattern[d], LINE, cells) || !set_kernel(*expansion[d], LINE, cells))
                return false;
        }
        return true;
    }
};

double ZELK_BynarizeByExtractObjectEdgeOption::gain(unsigned int level) const
{
    if (level == 0)
        return upper_gain;
    const double ratio = static_cast<double>(target_level) / static_cast<double>(level);
    return std::min(upper_gain, std::max(ratio, lower_gain));
}

ZELK_Engine*
ZELK_BynarizeByExtractObjectEdge::engine(ZELK_Engine* input,
                                         const ZELK_BynarizeByExtractObjectEdgeOption* option)
{
    // The option is needed as much as the input.
    if (input_header(
            manager(), input,
            {"ZELK_BynarizeByExtractObjectEdge::engine()", "zelk_bynarizebyextractobjectedge", 147},
            option != nullptr) == nullptr)
        return nullptr;
    Kernels kernels;
    if (!kernels.build(manager()))
        return nullptr;
    ZELK_Engine* page =
        ZELK_ColorSpace(manager()).engine(input, ZELK_ColorType_gray_reverse::instance());
    if (page == nullptr)
        return nullptr;
    ZELK_Vector<ZELK_Engine*> pages = page->branch(4);
    if (pages.size() < 4)
        return nullptr;
    ZELK_Engine* masks[4] = {};
    for (int d = 0; d < 4; ++d) {
        masks[d] = direction_mask(pages[d], d, kernels, *option);
        if (masks[d] == nullptr)
            return nullptr;
    }
    for (int d = 0; d < 4; ++d) {
        masks[d] = ZELK_NoiseReductionMxN(manager()).engine(masks[d], SPECKS[d][0], SPECKS[d][1]);
        if (masks[d] == nullptr)
            return nullptr;
    }
    return combine(masks);
}

ZELK_Engine* ZELK_BynarizeByExtractObjectEdge::amplified_edges(
    ZELK_Engine* page, const ZELK_Kernel<double>& edge,
    const ZELK_BynarizeByExtractObjectEdgeOption& option)
{
    ZELK_Engine* edges = ZELK_Convolution(manager()).engine(page, &edge, false, false);
    if (edges == nullptr)
        return nullptr;
    // The background estimate reads grey: the mirrored edge image. The other branch would be
    // mirrored back at once (max - (max - v) = v for every sample), so it goes on as it is.
    ZELK_Vector<ZELK_Engine*> two = edges->branch(2);
    if (two.size() < 2)
        return nullptr;
    ZELK_Engine* grey = ZELK_ColorSpace(manager()).engine(two[1], ZELK_ColorType_gray::instance());
    if (grey == nullptr)
        return nullptr;
    unsigned int level = 0;
    ZELK_Engine* measure =
        ZELK_ExtractBackgroundByEdgeArea(manager()).engine(grey, &level, &option.background_option);
    if (measure == nullptr)
        return nullptr;
    while (measure->execute()) {
    }
    // A measurement that stopped early leaves the level unset and its report in the run.
    const bool measured = measure->is_ok();
    measure->destroy();
    if (!measured)
        return nullptr;
    edges = two[0];
    // A 3 x 3 kernel with the gain in its centre: a plain multiplication, rounded and clamped
    // by the convolution.
    const double gain = option.gain(level);
    const double values[9] = {0, 0, 0, 0, gain, 0, 0, 0, 0};
    ZELK_Kernel<double> multiply(manager());
    if (!set_kernel(multiply, 3, values))
        return nullptr;
    return ZELK_Convolution(manager()).engine(edges, &multiply, false, false);
}

ZELK_Engine* ZELK_BynarizeByExtractObjectEdge::direction_mask(
    ZELK_Engine* page, int direction, const Kernels& kernels,
    const ZELK_BynarizeByExtractObjectEdgeOption& option)
{
    ZELK_Engine* e = amplified_edges(page, *kernels.edge[direction], option);
    if (e != nullptr)
        e = ZELK_ConvertGrayTo1bit(manager()).engine(e, option.binarization_threshold, false);
    if (e != nullptr)
        e = ZELK_Convert1To8xNBits(manager()).engine(e, ZELK_DataType::u_integer, 8, 0, 255);
    if (e != nullptr)
        e = ZELK_ExpansionByWeightPatternFilter(manager()).engine(
            e, option.expansion_threshold, kernels.pattern[direction].get(),
            kernels.expansion[direction].get(), nullptr);
    if (e != nullptr)
        e = ZELK_ConvertGrayTo1bit(manager()).engine(e, MASK_THRESHOLD, false);
    return e;
}

ZELK_Engine* ZELK_BynarizeByExtractObjectEdge::combine(ZELK_Engine* const (&masks)[4])
{
    ZELK_Engine* mask = masks[0];
    for (int d = 1; d < 4 && mask != nullptr; ++d)
        mask = ZELK_Or(manager()).engine(mask, masks[d], 0, 0);
    if (mask != nullptr)
        mask = ZELK_Convert1To8xNBits(manager()).engine(mask, ZELK_DataType::u_integer, 8, 0, 255);
    const ZELK_KernelAttr window(3, 3, 1, 1);
    if (mask != nullptr)
        mask = ZELK_ExpandFilter(manager()).engine(mask, &window, 255, 255);
    if (mask != nullptr)
        mask = ZELK_ShrinkFilter(manager()).engine(mask, &window, 255, 0);
    if (mask != nullptr)
        mask = ZELK_ConvertGrayTo1bit(manager()).engine(mask, MASK_THRESHOLD, false);
    return mask;
}

}  // namespace zelk
