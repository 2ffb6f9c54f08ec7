/*
 * Checks the arguments of a deskew measurement, then creates its engine and registers it without a
 * destination. The option scales its pixel distances to the resolution when it is built, and the
 * engine receives it together with the region and the pointers to result and rank.
 */
#include "zelk_calculatedeskewinfo.h"

#include <algorithm>

#include "zelk_calculatedeskewinfoengine.h"
#include "zelk_engine.h"
#include "zelk_memory.h"
#include "zelk_numeric.h"
#include "zelk_openingchecks.h"

namespace zelk {

namespace {

std::uint32_t scaled(std::uint32_t dpi, std::uint32_t value)
{
    // The floor of 50 keeps both distances above zero: 5 and 3 become 3 and 2 at 50 dpi or less,
    // and 20 and 12 at 300. A jump limit of 0 would reject each profile step and leave no line to
    // fit.
    const double factor = static_cast<double>(std::max(dpi, 50u)) / 75.0;
    return static_cast<std::uint32_t>(round_half_away(factor * value));
}

}  // namespace

ZELK_CalculateDeskewInfoOption::ZELK_CalculateDeskewInfoOption(std::uint32_t dpi) : dpi(dpi)
{
    if (dpi != 75) {
        margin = scaled(dpi, margin);
        jump_limit = scaled(dpi, jump_limit);
    }
}

ZELK_Engine* ZELK_CalculateDeskewInfo::engine(ZELK_Engine* input, const std::int32_t* region,
                                              ZELK_DeskewInfo* result, Rank* rank,
                                              const ZELK_CalculateDeskewInfoOption* option)
{
    // The region, result and option are refused with the same report as a missing rank: the
    // engine reads and writes all of them.
    if (input_header(manager(), input,
                     {"ZELK_CalculateDeskewInfo::engine()", "zelk_calculatedeskewinfo", 64},
                     rank != nullptr && region != nullptr && result != nullptr &&
                         option != nullptr) == nullptr)
        return nullptr;
    ZELK_SrcBuffer* src = input->src_buffer();
    auto* engine = create_initiated<ZELK_CalculateDeskewInfoEngine>(manager(), input->header(), src,
                                                                    region, result, rank, option);
    return regist_engine(engine, src, nullptr);
}

}  // namespace zelk
