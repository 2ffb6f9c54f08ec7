#include "zelk_convertdatatype.h"

#include <cmath>

#include "zelk_convert1to8xnbits.h"
#include "zelk_convertdatatype1bit.h"
#include "zelk_convertdatatype8xnbits.h"
#include "zelk_convertdatatypefixed.h"
#include "zelk_convertdatatypefrom1bit.h"
#include "zelk_convertdatatypeto1bit.h"
#include "zelk_engine.h"
#include "zelk_header.h"
#include "zelk_lut.h"
#include "zelk_lutdata.h"
#include "zelk_manager.h"
#include "zelk_numeric.h"
#include "zelk_openingchecks.h"
#include "zelk_report.h"
#include "zelk_sampletype.h"
#include "zelk_shiftdata.h"
#include "zelk_shiftdatawl.h"

namespace zelk {

namespace {

bool is_near_value(double x, double y)
{
    return is_near(x, y, DOUBLE_TOLERANCE);
}

// The remainder of x by 1 (with the sign of x) is near 0, 1 or -1.
bool is_integral(double x)
{
    const double r = std::fmod(x, 1.0);
    return is_near_value(r, 0.0) || is_near_value(r, 1.0) || is_near_value(r, -1.0);
}

bool is_floating(const ZELK_DataType* type)
{
    return type == ZELK_DataType::floating;
}

// Table engines exist for u_integer and s_integer of 8, 16 and 32 bits and floating of 32 and
// 64 bits.
bool has_table_target(const ZELK_DataType* type, std::uint16_t bits)
{
    if (type == ZELK_DataType::u_integer || type == ZELK_DataType::s_integer)
        return bits == 8 || bits == 16 || bits == 32;
    return type == ZELK_DataType::floating && (bits == 32 || bits == 64);
}

// An 8- or 16-bit source with more samples than possible values (counted in 64 bits, so that
// a huge image is not sent elsewhere by a wrapped product; the route decides speed only).
bool table_pays(const ZELK_Header& source)
{
    const unsigned b = source.bits_per_sample;
    const std::uint64_t samples =
        std::uint64_t{source.width} * source.height * std::uint64_t{source.channels};
    return (b == 8 || b == 16) && samples > (std::uint64_t{1} << b);
}

}  // namespace

ZELK_Engine* ZELK_ConvertDataType::table_route(ZELK_Engine* input, const ZELK_Header& source,
                                               const ZELK_DataType* type, std::uint16_t bits,
                                               double scale, double offset)
{
    const std::uint32_t entries = 1u << source.bits_per_sample;
    const std::uint32_t bytes = entries * (bits / 8u);
    ZELK_LutData table(manager());
    table.bits_per_sample = bits;
    table.channels = 1;
    table.entries = entries;
    table.data_type = type;
    auto* scratch = static_cast<unsigned char*>(manager()->allocate(bytes));
    if (scratch == nullptr)
        return nullptr;
    // Entry i converts x = start + i, start 0 for u_integer sources and -2^(b-1) for the others
    // (signed tables are indexed by x + 2^(b-1)): the smallest value of the source's sample type.
    visit_sample_by_width(source.data_type(), source.bits_per_sample, [&](auto s) {
        using Src = typename decltype(s)::type;
        return visit_sample_by_width(type, bits, [&](auto t) {
            if constexpr (is_narrow_integer_sample<Src>)
                fill_table<Src, typename decltype(t)::type>(scratch, scale, offset);
            return true;
        });
    });
    // A table that is a fixed-point form, entry for entry, is computed in vector rows instead.
    ZELK_Engine* fixed = nullptr;
    if (fixed_table_route(manager(), input, source, type, bits, scale, offset, scratch, fixed)) {
        manager()->deallocate(scratch);
        return fixed;
    }
    const bool held = table.value(scratch, bytes);
    manager()->deallocate(scratch);
    if (!held)
        return nullptr;
    return ZELK_Lut(manager()).engine(input, &table, nullptr);
}

bool ZELK_ConvertDataType::expansion_test(const ZELK_Header& source, const ZELK_DataType* type,
                                          std::uint16_t bits, double scale, double offset)
{
    if (is_floating(source.data_type()) || is_floating(type) || (bits != 8 && bits != 16))
        return false;
    if (!is_integral(scale) || !is_integral(offset))
        return false;
    clear_value_ = round_half_away(offset);
    set_value_ = round_half_away(scale + offset);
    std::int64_t lo = 0;
    std::int64_t hi = (std::int64_t{1} << bits) - 1;
    if (type != ZELK_DataType::u_integer) {
        lo = -(std::int64_t{1} << (bits - 1));
        hi = (std::int64_t{1} << (bits - 1)) - 1;
    }
    return clear_value_ >= lo && clear_value_ <= hi && set_value_ >= lo && set_value_ <= hi;
}

bool ZELK_ConvertDataType::shift_test(const ZELK_Header& source, const ZELK_DataType* type,
                                      std::uint16_t bits, double scale, double offset)
{
    if (is_floating(source.data_type()) || is_floating(type))
        return false;
    if (!(std::fabs(scale) > DOUBLE_TOLERANCE) || !is_near_value(offset, 0.0) || !(scale >= 0.0))
        return false;
    const double k = std::log(scale) / std::log(2.0);
    if (!is_integral(k))
        return false;
    const std::int32_t n = round_half_away(k);
    if (n < -31 || n > 31)
        return false;
    shift_ = static_cast<std::int16_t>(n);
    const bool src_signed = source.data_type() == ZELK_DataType::s_integer;
    const bool dst_signed = type == ZELK_DataType::s_integer;
    if (src_signed && type == ZELK_DataType::u_integer) {
        overflow_ = true;
        return true;
    }
    const int src_bits = source.bits_per_sample;
    const auto headroom =
        static_cast<std::int16_t>((bits - src_bits) + (src_signed ? 1 : 0) -
                                  (dst_signed || bits == 32 ? 1 : 0) - (bits < src_bits ? 1 : 0));
    // The headroom above misses the rounding carry of a right shift by 1 between unsigned and
    // signed types of one width (255 / 2 gives 128, above 127); the shift's own test does not,
    // and the saturating front end still takes the plain engine where no value can overflow.
    std::uint16_t mode = 0;
    overflow_ = shift_ > headroom || ZELK_ShiftDataWL::need_limit(source, type, bits, shift_, mode);
    return true;
}

ZELK_Engine* ZELK_ConvertDataType::engine(ZELK_Engine* input, const ZELK_DataType* type,
                                          std::uint16_t bits, double scale, double offset)
{
    const ZELK_Header* source = input_header(
        manager(), input, {"ZELK_ConvertDataType::engine()", "zelk_convertdatatype", 68});
    if (source == nullptr)
        return nullptr;
    if (type == nullptr)
        type = source->data_type();
    if (type == source->data_type() && bits == source->bits_per_sample &&
        std::fabs(scale - 1.0) <= DOUBLE_TOLERANCE && is_near_value(offset, 0.0))
        return input;
    // Floating samples have 32 or 64 bits; no engine makes another pair.
    if (type == ZELK_DataType::floating && bits != 32 && bits != 64) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT,
               {"ZELK_ConvertDataType::engine()", "zelk_convertdatatype", 68});
        return nullptr;
    }
    if (has_table_target(type, bits) && table_pays(*source))
        return table_route(input, *source, type, bits, scale, offset);
    if (source->bits_per_sample == 1) {
        if (bits == 1)
            return ZELK_ConvertDataType1bit(manager()).engine(input, scale, offset);
        if (expansion_test(*source, type, bits, scale, offset))
            return ZELK_Convert1To8xNBits(manager()).engine(input, type, bits, clear_value_,
                                                            set_value_);
        return ZELK_ConvertDataTypeFrom1bit(manager()).engine(input, type, bits, scale, offset);
    }
    if (bits == 1)
        return ZELK_ConvertDataTypeTo1bit(manager()).engine(input, type, scale, offset);
    if (shift_test(*source, type, bits, scale, offset))
        return ZELK_ShiftData(manager()).engine(input, type, bits, shift_, overflow_);
    return ZELK_ConvertDataType8xNbits(manager()).engine(input, type, bits, scale, offset);
}

}  // namespace zelk
