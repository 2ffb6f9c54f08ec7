/*
 * Prepares a lookup engine so that each line needs only indexed loads. The typed engines enter
 * through initiate_member(), which fixes the index offset and calls initiate_lut() for the checks,
 * the output header and the table copy. Their process_line() then reads the channel pointers and
 * the XOR mask left here, until terminate() releases the arrays.
 */
#include "zelk_lutengine.h"

#include <cstring>

#include "zelk_colortype.h"
#include "zelk_dstbuffer.h"
#include "zelk_header.h"
#include "zelk_lutdata.h"
#include "zelk_lutvectorrow.h"
#include "zelk_memory.h"
#include "zelk_openingchecks.h"
#include "zelk_report.h"

namespace zelk {

bool ZELK_LutEngine::terminate()
{
    if (copy_ != nullptr)
        manager()->deallocate(copy_);
    delete_array(manager(), tables_);
    // Cleared so that a second terminate() does not give the same blocks back twice.
    copy_ = nullptr;
    tables_ = nullptr;
    return ZELK_ProcessLineToLineEngine::terminate();
}

bool ZELK_LutEngine::initiate_member(const ZELK_Header* header, ZELK_SrcBuffer* src,
                                     ZELK_DstBuffer* dst, const ZELK_LutData* table,
                                     const ZELK_ColorType* color, std::uint16_t in_bits,
                                     std::uint16_t out_bits, const ZELK_DataType* accepted,
                                     const ZELK_ReportSite& site, std::int32_t type_line)
{
    if (!check_version(manager(), site))
        return false;
    // Must be set before initiate_lut(), which builds it into the channel pointers: 128 entries
    // for 8-bit samples, 32768 for 16-bit ones.
    if (accepted == ZELK_DataType::s_integer)
        offset_ = std::int32_t{1} << (in_bits - 1);
    if (!initiate_lut(header, src, dst, table, color, in_bits, out_bits))
        return false;
    // Tested after the common part, so faults of depth or table are reported first. On this
    // refusal the arrays already exist and stay with the engine until terminate().
    if (header->data_type() != accepted) {
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED, {site.function, site.file, type_line});
        return false;
    }
    return true;
}

bool ZELK_LutEngine::initiate_lut(const ZELK_Header* header, ZELK_SrcBuffer* src,
                                  ZELK_DstBuffer* dst, const ZELK_LutData* table,
                                  const ZELK_ColorType* color, std::uint16_t in_bits,
                                  std::uint16_t out_bits)
{
    const char* method = "ZELK_Lut8xNbitsEngine::initiate()";
    const char* file = "zelk_lut8xnbitsengine_templ";
    if (!ZELK_ProcessLineToLineEngine::initiate(header, src, dst))
        return false;
    if (!header->palette.is_empty() || header->bits_per_sample != in_bits) {
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED, {method, file, 94});
        return false;
    }
    const std::uint32_t entries = std::uint32_t{1} << in_bits;
    // is_valid() also accepts the empty table, so missing data is tested separately. The entry
    // count must be exactly 256 or 65536, which gives every possible sample an entry.
    if (table == nullptr || table->data() == nullptr || !table->is_valid() ||
        (table->channels != 1 && table->channels != header->channels) ||
        table->bits_per_sample != out_bits || table->entries != entries) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT, {method, file, 111});
        return false;
    }
    if (color != nullptr) {
        if (table->channels != 1 && !color->accepts(table->channels)) {
            report(manager(), ZELK_Status::ERROR_ARGUMENT, {method, file, 121});
            return false;
        }
        if (!output_header().color_type(color))
            return false;
    }
    output_header().bits_per_sample = table->bits_per_sample;
    if (!output_header().data_type(table->data_type))
        return false;

    entries_ = entries;
    width_ = header->width;
    channels_ = header->channels;
    // The copy has the size of the table's data (is_valid holds them equal), which is in memory
    // already, so its byte count fits the address space.
    const std::size_t out_bytes = out_bits / 8u;
    const auto copy_bytes = static_cast<std::size_t>(table->data_bytes());
    copy_ = static_cast<unsigned char*>(manager()->allocate(copy_bytes));
    // A failed copy skips this allocation, so a null tables_ stands for either failure; a copy
    // made before the second one failed is left to terminate().
    tables_ = copy_ != nullptr ? new_array<const unsigned char*>(manager(), channels_) : nullptr;
    if (tables_ == nullptr)
        return false;
    std::memcpy(copy_, table->data(), copy_bytes);
    for (std::uint32_t i = 0; i < channels_; ++i) {
        const std::size_t k = table->channels == 1 ? 0 : i;
        // For signed 8-bit samples and 16-bit entries, channel 1 of a per-channel table points at
        // byte (256 + 128) x 2 = 768; sample -128 then reads byte 512, the first entry of that
        // table. With a one-channel table k stays 0 and all pointers are equal.
        tables_[i] = copy_ + (k * entries_ + static_cast<std::size_t>(offset_)) * out_bytes;
    }
    // The mask search reads 256 bytes forward from the pointer, which fits the copy only with
    // offset 0. A table with entry v = 255 - v gives mask 255.
    if (in_bits == 8 && out_bits == 8 && offset_ == 0 && table->channels == 1)
        xor_mask_ = lut_xor_mask(tables_[0]);
    return dst->block_bytes(output_line_bytes());
}

}  // namespace zelk
