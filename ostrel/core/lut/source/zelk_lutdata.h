// ZELK_LutData: the table operand of the lookup-table operators: bits per entry, the number of
// tables (channels), the entries per table, their data type, and the entries themselves in
// manager memory, channel-major (all entries of table 0, then those of table 1, ...), each
// entry one sample of the table's type.
//
// Callers set the four public fields and then hand over the entries with value(), which copies
// them. The size value() expects, and the one is_valid() holds the data to, is
// channels x bits x entries / 8 computed in 64 bits; since the fields stay public, is_valid()
// also checks that the data held still has the size the fields describe, so no reader of the
// table goes past the copy.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zelk_datatype.h"
#include "zelk_utility.h"

namespace zelk {

class ZELK_LutData : public ZELK_Utility {
public:
    // Bits, channels and entries 0, no data, data type u_integer.
    explicit ZELK_LutData(ZELK_Manager* manager) : ZELK_Utility(manager) {}
    ZELK_LutData(const ZELK_LutData&) = delete;
    ZELK_LutData& operator=(const ZELK_LutData&) = delete;
    ~ZELK_LutData() override;

    // The empty table (bits, channels and entries 0, no data), or 8, 16, 32 or 64 bits that
    // the data type accepts, channels, 1 to 65536 entries and data of the size they give.
    bool is_valid() const;
    // channels x bits x entries / 8 of the current fields.
    std::uint64_t data_bytes() const;

    // Replaces the entries by a copy of bytes bytes at data. bytes must be data_bytes(), and
    // data present exactly when bytes is not 0; else ERROR_ARGUMENT and nothing changes.
    bool value(const void* data, std::size_t bytes);
    const unsigned char* data() const { return data_; }

    std::uint16_t bits_per_sample = 0;
    std::uint16_t channels = 0;
    std::uint32_t entries = 0;
    const ZELK_DataType* data_type = ZELK_DataType::u_integer;

private:
    void free_data();

    unsigned char* data_ = nullptr;
    std::uint64_t data_length_ = 0;
};

}  // namespace zelk
