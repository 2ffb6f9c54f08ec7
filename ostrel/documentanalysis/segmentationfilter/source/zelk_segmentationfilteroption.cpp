/*
 * Derives the pixel sizes of the filter from the resolution and manages the two stage options. The
 * constructor scales the sizes first and then builds both stage options through make_option(); the
 * destructor gives them back through end_option(). Both helpers take their storage from, and
 * return it to, the same manager.
 */
#include "zelk_segmentationfilteroption.h"

#include <algorithm>
#include <new>

#include "zelk_bynarizebyextractobjectedge.h"
#include "zelk_calculatedeskewinfo.h"
#include "zelk_manager.h"
#include "zelk_numeric.h"
#include "zelk_report.h"

namespace zelk {

namespace {

// At 200 dpi the factor is 2.667, so 104 becomes 277.33 and is stored as 277.
std::uint32_t scaled(std::uint32_t dpi, std::uint32_t value)
{
    const double factor = static_cast<double>(std::max(dpi, 50u)) / 75.0;
    return static_cast<std::uint32_t>(round_half_away(factor * value));
}

// A sub-option in manager memory, built for dpi; null (reported at line) when there is none.
template <class Option> Option* make_option(ZELK_Manager* manager, std::uint32_t dpi, int line)
{
    void* storage = manager->allocate(sizeof(Option));
    if (storage == nullptr) {
        report(manager, ZELK_Status::ERROR_MEMORY,
               {"ZELK_SegmentationFilterOption::ZELK_SegmentationFilterOption()",
                "zelk_segmentationfilteroption", line});
        return nullptr;
    }
    return ::new (storage) Option(dpi);
}

template <class Option> void end_option(ZELK_Manager* manager, Option*& option)
{
    // A stage option that was never allocated is null and is skipped here.
    if (option == nullptr)
        return;
    // The object was built by placement new, so its destructor is called by hand before the
    // storage goes back.
    option->~Option();
    manager->deallocate(option);
    option = nullptr;
}

}  // namespace

ZELK_SegmentationFilterOption::ZELK_SegmentationFilterOption(ZELK_Manager* manager,
                                                             std::uint32_t dpi)
    : ZELK_Utility(manager), dpi(dpi)
{
    // At 75 dpi the member initialisers already hold the right values.
    if (dpi != 75) {
        minimum_width = minimum_height = scaled(dpi, 104);
        left_margin = right_margin = bottom_margin = scaled(dpi, 3);
        top_margin = scaled(dpi, 4);
        inflate_distance = scaled(dpi, 5);
    }
    edge_option = make_option<ZELK_BynarizeByExtractObjectEdgeOption>(manager, dpi, 56);
    deskew_option = make_option<ZELK_CalculateDeskewInfoOption>(manager, dpi, 63);
}

ZELK_SegmentationFilterOption::~ZELK_SegmentationFilterOption()
{
    end_option(manager(), edge_option);
    end_option(manager(), deskew_option);
}

}  // namespace zelk
