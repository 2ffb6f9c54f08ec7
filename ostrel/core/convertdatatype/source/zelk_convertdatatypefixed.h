// The fixed-point form of the data-type conversion's table route. The table route stores, for
// each of the 2^b values x of an 8- or 16-bit source, the converted value of x by the store
// rule, and looks every sample up. Between the 8- and 16-bit integer types the table is most
// often an affine map, rounded and clamped: x 257 for 8 to 16 bits, x / 257 for 16 to 8 bits,
// x - 128 between unsigned and signed. fixed_form_for derives the form of FixedForm
// (zelk_convertdatatyperows.h) from the largest shift s for which scale 2^s, as a 16-bit
// multiplier and (for sources without negative values, where the multiplier alone is not
// precise enough) a 16-bit fraction, keeps every sum within its bound, with the addend
// round((offset + 1/2) 2^s); fixed_form_matches runs the rows that would serve the image (the
// dispatched vector row and the scalar row of the tails) over all 2^b values and compares each
// entry with the table. Only a table equal entry for entry is replaced, so the
// bytes are the lookup's by construction; any other table (half away from zero on negative
// halves, precision the form lacks, NaN or infinite factors) keeps the lookup.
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

// Whether the rows give table's entries for every value of Src (table: 2^b entries of Dst, the
// first for the smallest value). The values go through in runs of 256, on the stack.
template <class Src, class Dst>
bool fixed_form_matches(const unsigned char* table, const FixedForm& form)
{
    constexpr std::uint32_t ENTRIES = std::uint32_t{1} << (8 * sizeof(Src));
    constexpr std::uint32_t RUN = 256;
    unsigned char in[RUN * sizeof(Src)];
    unsigned char out[RUN * sizeof(Dst)];
    for (std::uint32_t first = 0; first < ENTRIES; first += RUN) {
        for (std::uint32_t k = 0; k < RUN; ++k)
            put_sample<Src>(in, k, static_cast<Src>(sample_min<Src>() + std::int32_t(first + k)));
        const unsigned char* want = table + std::size_t{first} * sizeof(Dst);
        fixed_row_fast<Src, Dst>(in, out, RUN, form);
        if (std::memcmp(out, want, sizeof(out)) != 0)
            return false;
        fixed_row<Src, Dst>(in, out, RUN, form);
        if (std::memcmp(out, want, sizeof(out)) != 0)
            return false;
    }
    return true;
}

// True when the route is taken: engine is then the registered engine, or null after a report
// (as the table engine's front end would give). False: keep the table engine.
bool fixed_table_route(ZELK_Manager* manager, ZELK_Engine* input, const ZELK_Header& source,
                       const ZELK_DataType* type, std::uint16_t bits, double scale, double offset,
                       const unsigned char* table, ZELK_Engine*& engine);

}  // namespace zelk
