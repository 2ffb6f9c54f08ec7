/*
 * Reduces a 1-bit to 1-bit conversion to two threshold tests and returns an engine for the
 * outcome. engine() checks the input, evaluates the formula for a set and a clear bit, then
 * returns the input, its inversion or the result of constant().
 */
#include "zelk_convertdatatype1bit.h"

#include "zelk_constantcolor.h"
#include "zelk_engine.h"
#include "zelk_header.h"
#include "zelk_not.h"
#include "zelk_openingchecks.h"
#include "zelk_report.h"
#include "zelk_vector.h"

namespace zelk {

namespace {

constexpr const char* METHOD = "ZELK_ConvertDataType1bit::engine()";
constexpr const char* FILE_NAME = "zelk_convertdatatype1bit";

}  // namespace

ZELK_Engine* ZELK_ConvertDataType1bit::constant(const ZELK_Header& source, unsigned int value)
{
    ZELK_Header header(manager());
    if (!header.copy(source))
        return nullptr;
    // The constant colour takes one value per channel, so a 3-channel source gets three equal
    // entries; a failed append ends in null.
    ZELK_Vector<unsigned int> values(manager());
    for (unsigned c = 0; c < source.channels; ++c) {
        if (!values.push_back(value))
            return nullptr;
    }
    return ZELK_ConstantColor(manager()).engine(&header, &values);
}

ZELK_Engine* ZELK_ConvertDataType1bit::engine(ZELK_Engine* input, double scale, double offset)
{
    const ZELK_Header* source = input_header(manager(), input, {METHOD, FILE_NAME, 51});
    if (source == nullptr)
        return nullptr;
    if (!source->palette.is_empty()) {
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED, {METHOD, FILE_NAME, 57});
        return nullptr;
    }
    // Comparisons with a NaN are false: that bit gives 0.
    const double set_value = scale + offset;
    // Scale -1 with offset 1 gives 0 for set bits and 1 for clear bits, hence the inversion.
    const bool set_gives_one = set_value >= 0.5;
    const bool clear_gives_one = offset >= 0.5;
    if (set_gives_one && !clear_gives_one)
        return input;
    if (!set_gives_one && clear_gives_one)
        return ZELK_Not(manager()).engine(input);
    // Both outcomes agree here, so either flag gives the value: scale 0.2 with offset 0.6 yields
    // 0.8 and 0.6, a constant 1.
    return constant(*source, set_gives_one ? 1u : 0u);
}

}  // namespace zelk
