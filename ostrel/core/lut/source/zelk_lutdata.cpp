/*
 * Keeps the table's entries in one manager block whose length is recorded when value() stores it.
 * That length is compared with the size the public fields give, so changing a field after value()
 * can make the table invalid until new entries are set.
 */
#include "zelk_lutdata.h"

#include <cstring>

#include "zelk_manager.h"
#include "zelk_report.h"

namespace zelk {

ZELK_LutData::~ZELK_LutData()
{
    free_data();
}

void ZELK_LutData::free_data()
{
    if (data_ != nullptr)
        manager()->deallocate(data_);
    data_ = nullptr;
    data_length_ = 0;
}

std::uint64_t ZELK_LutData::data_bytes() const
{
    // Three 8-bit tables of 256 entries give 3 x 8 x 256 / 8 = 768 bytes. Two 16-bit factors and
    // one 32-bit factor cannot overflow the 64-bit product.
    return std::uint64_t{channels} * bits_per_sample * entries / 8;
}

bool ZELK_LutData::is_valid() const
{
    if (bits_per_sample == 0 && channels == 0 && entries == 0 && data_ == nullptr)
        return true;
    const unsigned bits = bits_per_sample;
    const bool sized = bits == 8 || bits == 16 || bits == 32 || bits == 64;
    return sized && channels != 0 && entries >= 1 && entries <= 65536 && data_ != nullptr &&
           data_length_ == data_bytes() && data_type != nullptr && data_type->accepts(bits);
}

bool ZELK_LutData::value(const void* data, std::size_t bytes)
{
    const bool present = data != nullptr && bytes != 0;
    const bool absent = data == nullptr && bytes == 0;
    if (!(present || absent) || std::uint64_t{bytes} != data_bytes()) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT,
               {"ZELK_LutData::value()", "zelk_lutdata", 197});
        return false;
    }
    // Reached only when the fields describe 0 bytes, so clearing the table agrees with them.
    if (absent) {
        free_data();
        return true;
    }
    // Copied before the old entries go, since data may point into them; without memory the
    // table ends up empty.
    auto* fresh = static_cast<unsigned char*>(manager()->allocate(bytes));
    if (fresh != nullptr)
        std::memcpy(fresh, data, bytes);
    free_data();
    if (fresh == nullptr)
        return false;
    data_ = fresh;
    data_length_ = bytes;
    return true;
}

}  // namespace zelk
