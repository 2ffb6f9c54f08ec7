// The fixed-point form of the data-type conversion's table route. The table route stores, for
// each of the 2^b values x of an 8- or 16-bit source, the converted value of x by the store
// rule, and looks every sample up. Between the 8- and 16-bit integer types the table is most
// often an affine map, rounded and clamped: x 257 for 8 to 16 bits, x / 257 for 16 to 8 bits,
// x - 128 between unsigned and signed. fixed_form_for derives the form of FixedForm
// (zelk_convertdatatyperows.h) from the largest shift s for which scale 2^s, as a 16-bit
// multiplier and (for sources without negative values, where the multiplier alone is not
// precise enough) a 16-bit fraction, keeps every sum within its bound, with the addend
// round((offset + 1/2) 2^s); fixed_form_matches runs the row that would serve the image
// (fixed_row_fast: the dispatched vector row, which also takes the tails of the lines) over all
// 2^b values and compares each entry with the table. Only a table equal entry for entry is
// replaced, so the bytes are the lookup's by construction; any other table (half away from
// zero on negative halves, precision the form lacks, NaN or infinite factors) keeps the lookup.
// The table itself is filled through the general route's vector rows (fill_table).
//
// fixed_table_route builds the engine (ZELK_ConvertDataTypeFixedEngine) for a source the table
// engine would take without a report: raw 8- or 16-bit u_integer or s_integer samples without a
// palette, an 8- or 16-bit integer target, an output line within 32 bits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "zelk_convertdatatyperows.h"

namespace zelk {

class ZELK_DataType;
class ZELK_Engine;
class ZELK_Header;
class ZELK_Manager;

// The form for the source values lo .. hi (unsigned16: unsigned 16-bit samples, worked in
// unsigned arithmetic), with a fraction or without (fraction 0); false when scale or offset
// leave no such form, or a fraction is asked for a source with negative values.
bool fixed_form_for(double scale, double offset, std::int32_t lo, std::int32_t hi, bool unsigned16,
                    bool fractions, FixedForm& form);

// The 2^b values of an 8- or 16-bit Src go through the table's rows in runs of this many, on
// the stack, in order from the smallest.
inline constexpr std::uint32_t VALUE_RUN = 256;

// visit(in, first) for each run: in holds its VALUE_RUN samples, first is the index of its
// first value; stops at (and gives) the first false.
template <class Src, class Visit> bool for_each_value_run(Visit visit)
{
    constexpr std::uint32_t ENTRIES = std::uint32_t{1} << (8 * sizeof(Src));
    unsigned char in[VALUE_RUN * sizeof(Src)];
    for (std::uint32_t first = 0; first < ENTRIES; first += VALUE_RUN) {
        for (std::uint32_t k = 0; k < VALUE_RUN; ++k)
            put_sample<Src>(in, k, static_cast<Src>(sample_min<Src>() + std::int32_t(first + k)));
        if (!visit(static_cast<const unsigned char*>(in), first))
            return false;
    }
    return true;
}

// The table route's table: entry i, for the value x = smallest + i of Src, holds
// x scale + offset by the store rule of Dst (table: 2^b entries of Dst).
template <class Src, class Dst> void fill_table(unsigned char* table, double scale, double offset)
{
    for_each_value_run<Src>([&](const unsigned char* in, std::uint32_t first) {
        table_row_fast<Src, Dst>(in, table + std::size_t{first} * sizeof(Dst), VALUE_RUN, scale,
                                 offset);
        return true;
    });
}

// Whether the row that serves the image gives table's entries for every value of Src (table:
// 2^b entries of Dst, the first for the smallest value). Lanes are computed alike, so a value
// gives its entry wherever it stands in a line.
template <class Src, class Dst>
bool fixed_form_matches(const unsigned char* table, const FixedForm& form)
{
    return for_each_value_run<Src>([&](const unsigned char* in, std::uint32_t first) {
        unsigned char out[VALUE_RUN * sizeof(Dst)];
        fixed_row_fast<Src, Dst>(in, out, VALUE_RUN, form);
        return std::memcmp(out, table + std::size_t{first} * sizeof(Dst), sizeof(out)) == 0;
    });
}

// True when the route is taken: engine is then the registered engine, or null after a report
// (as the table engine's front end would give). False: keep the table engine.
bool fixed_table_route(ZELK_Manager* manager, ZELK_Engine* input, const ZELK_Header& source,
                       const ZELK_DataType* type, std::uint16_t bits, double scale, double offset,
                       const unsigned char* table, ZELK_Engine*& engine);

}  // namespace zelk
