/*
 * Prepares what a lookup engine needs before its first line is processed. After the base class has
 * accepted the header and buffers, initiate() checks the arguments, shapes the output header,
 * copies the table at the input's depth, allocates the cell table and derives the strides. The
 * cell table is left unfilled here: the derived engine writes it after this initiate() returns
 * true, using scale_ and max_. terminate() gives both blocks back.
 */
#include "zelk_dlutengine.h"

#include "zelk_bytecount.h"
#include "zelk_dstbuffer.h"
#include "zelk_header.h"
#include "zelk_memory.h"
#include "zelk_report.h"

namespace zelk {

namespace {

template <class To, class From>
void convert_entries(const From* from, To* to, std::uint64_t entries)
{
    for (std::uint64_t i = 0; i < entries; ++i) {
        // Widening by 257 maps 255 to 65535 exactly; narrowing truncates, so 514 gives 2 and 65534
        // gives 254.
        if constexpr (sizeof(To) == sizeof(From))
            to[i] = from[i];
        else if constexpr (sizeof(To) > sizeof(From))
            to[i] = static_cast<To>(from[i] * 257u);
        else
            to[i] = static_cast<To>(from[i] / 257u);
    }
}

}  // namespace

bool ZELK_DLutEngine::initiate(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst,
                               std::uint16_t table_bits, std::uint16_t outputs,
                               std::uint32_t grid_points, bool first_slowest, const void* table,
                               const ZELK_ColorType* color_type)
{
    const char* method = "ZELK_DLutEngine::initiate()";
    const char* file = "zelk_dlutengine";
    if (!ZELK_ProcessLineToLineEngine::initiate(header, src, dst))
        return false;
    const std::uint16_t bits = header->bits_per_sample;
    if (header->data_type() != ZELK_DataType::u_integer || (bits != 8 && bits != 16) ||
        !header->palette.is_empty() || header->channels < 1 || header->channels > MAX_CHANNELS) {
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED, {method, file, 74});
        return false;
    }
    // G must be at least 2, because the top sample value is placed in cell G - 2.
    if (outputs < 1 || outputs > MAX_CHANNELS || table == nullptr || grid_points < 2 ||
        grid_points > 65 || (table_bits != 8 && table_bits != 16)) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT, {method, file, 94});
        return false;
    }
    ZELK_Header& out = output_header();
    out.channels = outputs;
    if (color_type != nullptr)
        out.color_type(color_type);
    std::uint32_t out_line = 0;
    // Validity is tested after the channel count and colour type are set, since a type kept from
    // the input may not suit M channels.
    if (!out.is_valid() || !line_bytes(bits, outputs, out.width, out_line)) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT, {method, file, 108});
        return false;
    }
    inputs_ = header->channels;
    outputs_ = outputs;
    grid_ = grid_points;
    width_ = header->width;
    // G^N x M in 64 bits: up to 65^16 x 16, far beyond what any table can hold.
    std::uint64_t nodes = 1;
    // Stopping once the product leaves 32 bits keeps the 64-bit count from wrapping: 65^6 already
    // ends the loop, and one more factor of M still fits.
    for (std::uint32_t i = 0; i < inputs_ && fits_32(nodes); ++i)
        nodes *= grid_;
    const std::uint64_t entries = nodes * outputs_;
    if (!copy_table(table_bits, bits, entries, table))
        return false;
    max_ = (1u << bits) - 1;
    // With G = 17 and 8 bits the scale is 16/255, so value 128 gives 8.03 and lies in cell 8.
    scale_ = static_cast<double>(grid_ - 1) / max_;
    cell_ = new_array<std::int32_t>(manager(), max_ + 1);
    if (cell_ == nullptr) {
        manager()->deallocate(table_);
        table_ = nullptr;
        return false;
    }
    // For N = 3, M = 3, G = 33 the strides are 3267, 99, 3 here and 3, 99, 3267 in the other
    // order. None can wrap, because copy_table() has refused entry counts beyond 32 bits.
    if (first_slowest) {
        stride_[inputs_ - 1] = outputs_;
        for (std::uint32_t i = inputs_ - 1; i-- > 0;)
            stride_[i] = stride_[i + 1] * grid_;
    } else {
        stride_[0] = outputs_;
        for (std::uint32_t i = 1; i < inputs_; ++i)
            stride_[i] = stride_[i - 1] * grid_;
    }
    stride_[inputs_] = static_cast<std::uint32_t>(entries);
    return dst->block_bytes(out_line);
}

bool ZELK_DLutEngine::copy_table(std::uint16_t table_bits, std::uint16_t bits,
                                 std::uint64_t entries, const void* table)
{
    const std::uint64_t bytes = entries * (bits / 8);
    if (!fits_32(entries) || !fits_32(bytes) || bytes != static_cast<std::size_t>(bytes)) {
        // Reported as a failed allocation, before the caller's table is read.
        manager()->report(ZELK_Status::ERROR_MEMORY, "ZELK_ManagerImpl::allocate()",
                          "zelk_managerimpl", 62);
        return false;
    }
    table_ = manager()->allocate(static_cast<std::size_t>(bytes));
    if (table_ == nullptr)
        return false;
    if (bits == 8) {
        auto* to = static_cast<unsigned char*>(table_);
        if (table_bits == 8)
            convert_entries(static_cast<const unsigned char*>(table), to, entries);
        else
            convert_entries(static_cast<const unsigned short*>(table), to, entries);
    } else {
        auto* to = static_cast<unsigned short*>(table_);
        if (table_bits == 8)
            convert_entries(static_cast<const unsigned char*>(table), to, entries);
        else
            convert_entries(static_cast<const unsigned short*>(table), to, entries);
    }
    return true;
}

// Derived engines release their own arrays first and then call this. Clearing the pointers keeps a
// second call from freeing the table twice.
bool ZELK_DLutEngine::terminate()
{
    if (table_ != nullptr)
        manager()->deallocate(table_);
    table_ = nullptr;
    delete_array(manager(), cell_);
    cell_ = nullptr;
    return ZELK_ProcessLineToLineEngine::terminate();
}

}  // namespace zelk
