/*
 * Checks a bit-shift request against the sample types the engine was instantiated for, then
 * prepares what the line loops and the destination need. The checks run in a fixed order and the
 * first failure ends the call with false, so the shift parameters are set only for an accepted
 * request. Each family passes its own Sites, which lets this shared code report under the family's
 * name and line numbers.
 */
#include "zelk_shiftdataengine.h"

#include "zelk_bytecount.h"
#include "zelk_datatype.h"
#include "zelk_dstbuffer.h"
#include "zelk_header.h"
#include "zelk_manager.h"
#include "zelk_numeric.h"
#include "zelk_openingchecks.h"

namespace zelk {

namespace {

bool is_integer_type(const ZELK_DataType* type)
{
    return type == ZELK_DataType::u_integer || type == ZELK_DataType::s_integer;
}

bool is_integer_bits(std::uint16_t bits)
{
    return bits == 8 || bits == 16 || bits == 32;
}

}  // namespace

bool ZELK_ShiftDataEngine::initiate_shift(const ZELK_Header* header, ZELK_SrcBuffer* src,
                                          ZELK_DstBuffer* dst, const ZELK_DataType* type,
                                          std::uint16_t bits, std::int16_t shift,
                                          const Samples& samples, const Sites& sites)
{
    auto refuse = [&](std::uint32_t code, std::int32_t line) {
        report(manager(), code, {sites.function, sites.file, line});
        return false;
    };
    if (!check_version(manager(), {sites.function, sites.file, sites.version}))
        return false;
    if (!ZELK_ProcessLineToLineEngine::initiate(header, src, dst))
        return false;
    // The sample types were picked from these fields by the front end; a header they do not
    // describe is refused as unsuited too.
    const bool input_signed = header->data_type() == ZELK_DataType::s_integer;
    if (!is_integer_type(header->data_type()) || !is_integer_bits(header->bits_per_sample) ||
        !header->palette.is_empty() || header->bits_per_sample != samples.src_bits ||
        input_signed != samples.src_signed)
        return refuse(ZELK_Status::ERROR_UNSUPPORTED, sites.input);
    if (!is_integer_bits(bits) || bits != samples.dst_bits)
        return refuse(ZELK_Status::ERROR_UNSUPPORTED, sites.bits);
    if (!is_integer_type(type) || (type == ZELK_DataType::s_integer) != samples.dst_signed)
        return refuse(ZELK_Status::ERROR_UNSUPPORTED, sites.type);
    if (shift < -31 || shift > 31)
        return refuse(ZELK_Status::ERROR_ARGUMENT, sites.shift);
    // The range check above keeps d within 0..31, as shifting a 32-bit word by 32 would be
    // undefined.
    row_.d = static_cast<std::uint16_t>(shift < 0 ? -shift : shift);
    // A product that wraps here means at least 2^32 samples of a byte or more, which the line size
    // check below refuses.
    samples_ = std::uint32_t{header->channels} * header->width;
    // For shift -3 the addends are 3 and 4: -12 gives (-12 + 3) >> 3 = -2 and 12 gives (12 + 4) >>
    // 3 = 2, both halves away from zero. Left shifts and plain conversions keep the defaults of
    // the row.
    if (shift < 0) {
        row_.left = false;
        row_.negative_addend = int_power(2, row_.d - 1u) - 1;
        row_.positive_addend = static_cast<std::uint32_t>(int_power(2, row_.d - 1u));
    }
    if (!output_header().data_type(type))
        return false;
    output_header().bits_per_sample = bits;
    // An output line beyond 32 bits is a destination of bits the engine cannot make.
    std::uint32_t line = 0;
    if (!line_bytes(bits, header->channels, header->width, line))
        return refuse(ZELK_Status::ERROR_UNSUPPORTED, sites.bits);
    return dst->block_bytes(line);
}

}  // namespace zelk
