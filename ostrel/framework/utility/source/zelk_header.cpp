/*
 * Keeps the description of an image: its size, sample layout, three type pointers and an owned
 * palette. Setters refuse only null types; whether the fields fit together is decided by
 * is_valid(), which has to be asked separately. Palette memory comes from the manager, and the
 * palette fields must be set before its data, since value() checks the length against them.
 * Failures come back as false or null.
 */
#include "zelk_header.h"

#include <cstring>
#include <new>

#include "zelk_bytecount.h"
#include "zelk_report.h"

namespace zelk {

// ---- palette

ZELK_Header::ZELK_Palette::~ZELK_Palette()
{
    free_data();
}

// Leaves bits_per_sample, channels and entries alone, so a palette that had data is not
// necessarily empty afterwards. Clearing the pointer keeps the destructor from freeing the buffer
// twice.
void ZELK_Header::ZELK_Palette::free_data()
{
    if (data_ != nullptr)
        manager()->deallocate(data_);
    data_ = nullptr;
    data_length_ = 0;
}

bool ZELK_Header::ZELK_Palette::is_empty() const
{
    return bits_per_sample == 0 && channels == 0 && entries == 0 && data_ == nullptr;
}

// 8 bits, 3 channels and 256 entries give 6144 / 8 = 768 bytes. The division rounds down, so fewer
// than 8 bits in total count as 0 bytes.
std::uint64_t ZELK_Header::ZELK_Palette::data_bytes() const
{
    return std::uint64_t{bits_per_sample} * channels * entries / 8;
}

bool ZELK_Header::ZELK_Palette::is_valid() const
{
    if (is_empty())
        return true;
    // The stored length is compared again because the public fields can change after value() took
    // the data.
    return (bits_per_sample == 8 || bits_per_sample == 16) && channels != 0 && entries >= 1 &&
           entries <= 65536 && data_ != nullptr && data_length_ == data_bytes();
}

// Replaces the data with a private copy. Null with length 0 removes it, which passes only if the
// fields already give 0 bytes; a mismatch is reported and leaves the old data in place.
bool ZELK_Header::ZELK_Palette::value(const void* data, std::uint32_t length)
{
    const bool present = data != nullptr && length != 0;
    const bool absent = data == nullptr && length == 0;
    if (!(present || absent) || length != data_bytes()) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT,
               {"ZELK_Header::ZELK_Palette::value()", "zelk_header", 181});
        return false;
    }
    if (absent) {
        free_data();
        return true;
    }
    // Copied before the old buffer is freed, so the source may lie inside that buffer.
    auto* fresh = static_cast<unsigned char*>(manager()->allocate(length));
    if (fresh != nullptr)
        std::memcpy(fresh, data, length);
    // The old data goes even when the allocation failed; the palette then has fields but no data.
    free_data();
    if (fresh == nullptr)
        return false;
    data_ = fresh;
    data_length_ = length;
    return true;
}

bool ZELK_Header::ZELK_Palette::copy(const ZELK_Palette& other)
{
    if (&other == this)
        return true;
    // The fields go first because value() measures the length against them.
    bits_per_sample = other.bits_per_sample;
    channels = other.channels;
    entries = other.entries;
    const std::uint64_t bytes = data_bytes();
    if (!fits_32(bytes)) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT,
               {"ZELK_Header::ZELK_Palette::value()", "zelk_header", 181});
        return false;
    }
    // Data that does not match its fields cannot be copied whole.
    const void* data = other.data_length_ == bytes ? other.data_ : nullptr;
    // Null data with length 0 passes value() only when the fields give 0 bytes; otherwise the copy
    // is reported and fails.
    return value(data, data != nullptr ? static_cast<std::uint32_t>(bytes) : 0);
}

bool ZELK_Header::ZELK_Palette::operator!=(const ZELK_Palette& other) const
{
    if (&other == this)
        return false;
    if (bits_per_sample != other.bits_per_sample || channels != other.channels ||
        entries != other.entries)
        return true;
    // With equal fields, two palettes without data are equal, and one with data differs from one
    // without.
    if (data_ == nullptr)
        return other.data_ != nullptr;
    if (other.data_ == nullptr)
        return true;
    const std::uint64_t bytes = data_bytes();
    // Only bytes both palettes hold can be compared; data shorter than its fields differs.
    if (data_length_ < bytes || other.data_length_ < bytes)
        return true;
    return std::memcmp(data_, other.data_, static_cast<std::size_t>(bytes)) != 0;
}

// ---- header

ZELK_Header::ZELK_Header(ZELK_Manager* manager)
    : ZELK_Utility(manager), data_type_(ZELK_DataType::u_integer),
      encode_type_(ZELK_EncodeType_raw::instance()), color_type_(ZELK_ColorType_none::instance()),
      palette(manager)
{
}

// Builds the header in memory from the manager and returns null if either the allocation or the
// palette copy fails.
ZELK_Header* ZELK_Header::create(ZELK_Manager* manager, const ZELK_Header& source)
{
    void* storage = manager->allocate(sizeof(ZELK_Header));
    if (storage == nullptr)
        return nullptr;
    auto* header = ::new (storage) ZELK_Header(manager);
    if (!header->copy(source)) {
        // The storage came from the manager, so a plain delete would not fit it.
        header->destroy();
        return nullptr;
    }
    return header;
}

namespace {

// Stores a non-null type; reports a null one and keeps the old.
template <class Type>
bool set_type(ZELK_Manager* manager, const Type*& field, const Type* type,
              const ZELK_ReportSite& site)
{
    if (type == nullptr) {
        report(manager, ZELK_Status::ERROR_ARGUMENT, site);
        return false;
    }
    field = type;
    return true;
}

}  // namespace

// Refusing null here keeps the type pointers non-null, which is_valid() needs because it calls
// through them without a test.
bool ZELK_Header::data_type(const ZELK_DataType* type)
{
    return set_type(manager(), data_type_, type, {"ZELK_Header::data_type()", "zelk_header", 376});
}

bool ZELK_Header::encode_type(const ZELK_EncodeType* type)
{
    return set_type(manager(), encode_type_, type,
                    {"ZELK_Header::encode_type()", "zelk_header", 391});
}

bool ZELK_Header::color_type(const ZELK_ColorType* type)
{
    return set_type(manager(), color_type_, type,
                    {"ZELK_Header::color_type()", "zelk_header", 406});
}

namespace {

// Most palette entries a sample of the given bits can index; 0 for bits a palette cannot use.
std::uint32_t palette_capacity(std::uint16_t bits_per_sample)
{
    switch (bits_per_sample) {
    case 1:
        return 2;
    case 2:
        return 4;
    case 4:
        return 16;
    case 8:
        return 256;
    case 16:
        return 65536;
    // A capacity of 0 makes is_valid() refuse the palette, since a valid non-empty one has at
    // least one entry.
    default:
        return 0;
    }
}

}  // namespace

bool ZELK_Header::is_valid() const
{
    const bool base = width != 0 && height != 0 && palette.is_valid();
    // With a palette the samples are indices, so the image has one channel and the colour type
    // judges the palette's channels: s_rgb fits 8-bit samples with a palette of 3 channels and up
    // to 256 entries.
    if (!palette.is_empty()) {
        return palette.entries <= palette_capacity(bits_per_sample) &&
               data_type_ == ZELK_DataType::u_integer && channels == 1 && base &&
               color_type_->accepts(palette.channels);
    }
    return base && data_type_->accepts(bits_per_sample) && color_type_->accepts(channels);
}

bool ZELK_Header::copy(const ZELK_Header& other)
{
    if (&other == this)
        return true;
    // The only step that can fail, so it comes before the header's own fields are touched.
    if (!palette.copy(other.palette))
        return false;
    width = other.width;
    height = other.height;
    bits_per_sample = other.bits_per_sample;
    channels = other.channels;
    data_type_ = other.data_type_;
    encode_type_ = other.encode_type_;
    color_type_ = other.color_type_;
    return true;
}

// The coding counts too: the same image description as raw and as vy_rle compares unequal.
bool ZELK_Header::operator==(const ZELK_Header& other) const
{
    if (&other == this)
        return true;
    return width == other.width && height == other.height &&
           bits_per_sample == other.bits_per_sample && channels == other.channels &&
           data_type_ == other.data_type_ && encode_type_ == other.encode_type_ &&
           color_type_ == other.color_type_ && !(palette != other.palette);
}

bool ZELK_Header::line_bytes(std::uint32_t& out) const
{
    // The zelk:: prefix is needed because the member of the same name hides the free function.
    return zelk::line_bytes(bits_per_sample, channels, width, out);
}

bool ZELK_Header::plane_bytes(std::uint32_t& out) const
{
    // False when the line bytes or their product with the height exceed 32 bits; the palette's
    // bytes are not included.
    return zelk::plane_bytes(bits_per_sample, channels, width, height, out);
}

}  // namespace zelk
