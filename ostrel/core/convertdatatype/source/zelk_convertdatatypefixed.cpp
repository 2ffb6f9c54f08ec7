/*
 * Decides whether a conversion table can be replaced by integer multiply, add and shift.
 * fixed_form_for proposes a form from scale and offset, and fixed_table_route accepts it only
 * after fixed_form_matches has compared it with the caller's table. The proposal may therefore be
 * imprecise without changing a sample. A false result leaves the caller's engine pointer
 * untouched.
 */
#include "zelk_convertdatatypefixed.h"

#include <cmath>
#include <cstdlib>

#include "zelk_buildengine.h"
#include "zelk_bytecount.h"
#include "zelk_convertdatatypefixedengine_templ.h"
#include "zelk_datatype.h"
#include "zelk_header.h"
#include "zelk_sampletype.h"

namespace zelk {

namespace {

// 2^31 - 2^16: a signed result, and one less 32768 (the unsigned 16-bit store's bias), stay
// within int32.
constexpr double RESULT_BOUND = 2147418112.0;
constexpr double UNSIGNED_SUM_BOUND = 4294967296.0;  // 2^32

bool is_integer_type(const ZELK_DataType* type)
{
    return type == ZELK_DataType::u_integer || type == ZELK_DataType::s_integer;
}

}  // namespace

bool fixed_form_for(double scale, double offset, std::int32_t lo, std::int32_t hi, bool unsigned16,
                    bool fractions, FixedForm& form)
{
    // The fraction reads a sample's low 16 bits as unsigned, which is its value only when the
    // source has no negative values.
    if (!std::isfinite(scale) || !std::isfinite(offset) || (fractions && lo < 0))
        return false;
    // The largest magnitude of either end bounds the product for negative sources too: -128 .. 127
    // gives 128.
    const double largest = std::fmax(std::fabs(double(lo)), std::fabs(double(hi)));
    const double widest = unsigned16 ? 65535.0 : 32767.0;
    // Larger shifts keep more bits of scale, so the search runs downwards and takes the first fit.
    // For 8-bit unsigned samples with scale 257 and offset 0, s = 7 needs the multiplier 32896,
    // above 32767; s = 6 fits with 16448 and addend 32.
    for (std::int32_t s = 30; s >= 0; --s) {
        const double unit = std::ldexp(1.0, s);
        // Rounding down keeps the remainder non-negative, as the unsigned fraction requires: 1/257
        // at s = 24 is about 65280.996, giving whole 65280 and fraction 65281.
        const double whole = fractions ? std::floor(scale * unit) : std::floor(scale * unit + 0.5);
        double fraction = fractions ? std::floor((scale * unit - whole) * 65536.0 + 0.5) : 0.0;
        // A remainder that rounds up to 65536 does not fit in 16 bits and is carried into the
        // multiplier.
        const double m = fraction == 65536.0 ? whole + 1.0 : whole;
        fraction = fraction == 65536.0 ? 0.0 : fraction;
        // The added half turns the floor of the later right shift into rounding to nearest.
        const double r = std::floor((offset + 0.5) * unit + 0.5);
        // The 65536 covers the fraction's contribution, which stays below that after its own shift
        // by 16.
        const double sum = largest * std::fabs(m) + 65536.0 + std::fabs(r);
        // The addend is held as a signed 32-bit value in both forms.
        const bool fits = unsigned16
                              ? m >= 0.0 && r >= 0.0 && r < RESULT_BOUND &&
                                    sum < UNSIGNED_SUM_BOUND && std::ldexp(sum, -s) < RESULT_BOUND
                              : sum < RESULT_BOUND;
        if (std::fabs(m) > widest || !fits)
            continue;
        // The bounds above come first because casting an out-of-range double to an integer is
        // undefined; a product that overflowed to infinity has already been skipped.
        form.multiplier = static_cast<std::int32_t>(m);
        form.fraction = static_cast<std::int32_t>(fraction);
        form.addend = static_cast<std::int32_t>(r);
        form.shift = s;
        return true;
    }
    return false;
}

bool fixed_table_route(ZELK_Manager* manager, ZELK_Engine* input, const ZELK_Header& source,
                       const ZELK_DataType* type, std::uint16_t bits, double scale, double offset,
                       const unsigned char* table, ZELK_Engine*& engine)
{
    std::uint32_t line = 0;
    if (!source.palette.is_empty() || !is_integer_type(source.data_type()) ||
        !is_integer_type(type) || (bits != 8 && bits != 16) ||
        !line_bytes(bits, source.channels, source.width, line))
        return false;
    return visit_sample_by_width(source.data_type(), source.bits_per_sample, [&](auto s) {
        using Src = typename decltype(s)::type;
        return visit_sample_by_width(type, bits, [&](auto d) {
            using Dst = typename decltype(d)::type;
            // Only the 16 pairs of narrow integer types instantiate the engine; other pairs
            // decline the route.
            if constexpr (has_convert_vector_row<Src, Dst>) {
                // The form without a fraction is the cheaper one; the fraction adds the
                // precision that 16-bit sources may need.
                const auto found = [&](bool fractions, FixedForm& form) {
                    return fixed_form_for(scale, offset, sample_min<Src>(), sample_max<Src>(),
                                          std::is_same_v<Src, unsigned short>, fractions, form) &&
                           fixed_form_matches<Src, Dst>(table, form);
                };
                FixedForm form;
                // The second search overwrites form, so whichever search succeeds leaves its own
                // form for the engine.
                if (!found(false, form) && !found(true, form))
                    return false;
                engine = build_engine<ZELK_ConvertDataTypeFixedEngine<Src, Dst>>(
                    manager, input, type, bits, scale, offset, form);
                return true;
            } else {
                return false;
            }
        });
    });
}

}  // namespace zelk
