/*
 * Fills in whatever the caller left out and then chains two one-dimensional passes. The shorter
 * overloads supply the fixed flag and the parameter a and end in the overload that takes both.
 * That one gives the engine returned by the first pass to the second as its input.
 */
#include "zelk_scalecc.h"

#include "zelk_engine.h"
#include "zelk_header.h"
#include "zelk_openingchecks.h"
#include "zelk_scaleheightcc.h"
#include "zelk_scalewidthcc.h"

namespace zelk {

namespace {

constexpr const char* METHOD = "ZELK_ScaleCC::engine()";
constexpr const char* FILE_NAME = "zelk_scalecc";

}  // namespace

ZELK_Engine* ZELK_ScaleCC::engine(ZELK_Engine* input, std::uint32_t width, std::uint32_t height)
{
    // The base derives fixed from the sample depth and calls the virtual overload with the flag,
    // which lands in the bool version below. The qualified name keeps this call from recursing.
    return ZELK_ScaleUsingFixedReal::engine(input, width, height);
}

ZELK_Engine* ZELK_ScaleCC::engine(ZELK_Engine* input, std::uint32_t width, std::uint32_t height,
                                  bool fixed)
{
    if (input_header(manager(), input, {METHOD, FILE_NAME, 49}) == nullptr)
        return nullptr;
    return engine(input, width, height, fixed, -1.0);
}

// An int as fourth argument is ambiguous between bool and double, so a is written -1.0, not -1.
ZELK_Engine* ZELK_ScaleCC::engine(ZELK_Engine* input, std::uint32_t width, std::uint32_t height,
                                  double a)
{
    const ZELK_Header* header = input_header(manager(), input, {METHOD, FILE_NAME, 69});
    if (header == nullptr)
        return nullptr;
    return engine(input, width, height, header->bits_per_sample <= 8, a);
}

ZELK_Engine* ZELK_ScaleCC::engine(ZELK_Engine* input, std::uint32_t width, std::uint32_t height,
                                  bool fixed, double a)
{
    const ZELK_Header* header = input_header(manager(), input, {METHOD, FILE_NAME, 119});
    if (header == nullptr)
        return nullptr;
    // For 100 x 100 to 200 x 50, rows first gives a 100 x 50 intermediate instead of 200 x 100.
    if (height < header->height) {
        ZELK_Engine* rows = ZELK_ScaleHeightCC(manager()).engine(input, height, fixed, a);
        // The first result is passed on untested; the second front end puts it through
        // input_header before using it.
        return ZELK_ScaleWidthCC(manager()).engine(rows, width, fixed, a);
    }
    ZELK_Engine* columns = ZELK_ScaleWidthCC(manager()).engine(input, width, fixed, a);
    return ZELK_ScaleHeightCC(manager()).engine(columns, height, fixed, a);
}

}  // namespace zelk
