// ZELK_Header: the description of an image that flows between engines: size, bits per sample,
// channels, the data-, encode- and colour-type singletons, and an optional palette. Front ends
// check it, engines copy and adjust it, the workflow sizes buffers from it.
//
// The palette owns its entry data (manager memory) and alone frees it; headers and palettes are
// copied only through copy(), which is deep. Byte counts derived from the fields are computed in
// 64 bits (zelk_bytecount.h), so fields from the caller cannot wrap them.
#pragma once

#include <cstdint>

#include "zelk_colortype.h"
#include "zelk_datatype.h"
#include "zelk_encodetype.h"
#include "zelk_utility.h"

namespace zelk {

class ZELK_Header : public ZELK_Utility {
public:
    class ZELK_Palette : public ZELK_Utility {
    public:
        explicit ZELK_Palette(ZELK_Manager* manager) : ZELK_Utility(manager) {}
        ZELK_Palette(const ZELK_Palette&) = delete;
        ZELK_Palette& operator=(const ZELK_Palette&) = delete;
        ~ZELK_Palette() override;

        // All four fields zero.
        bool is_empty() const;
        // Empty, or 8 or 16 bits, channels, 1 to 65536 entries and data of the size they give.
        bool is_valid() const;
        // bits x channels x entries / 8 of the current fields.
        std::uint64_t data_bytes() const;

        // Sets the entry data: length must be data_bytes(), data present exactly when length
        // is not 0. The new data is copied before the old is freed (it may point into it).
        bool value(const void* data, std::uint32_t length);
        const unsigned char* data() const { return data_; }

        // A deep copy of other; onto itself true.
        bool copy(const ZELK_Palette& other);
        bool operator!=(const ZELK_Palette& other) const;

        std::uint16_t bits_per_sample = 0;
        std::uint16_t channels = 0;
        std::uint32_t entries = 0;

    private:
        void free_data();

        unsigned char* data_ = nullptr;
        std::uint32_t data_length_ = 0;
    };

    // 0 x 0, 0 bits, 0 channels, u_integer, raw, colour type none, empty palette.
    explicit ZELK_Header(ZELK_Manager* manager);
    ZELK_Header(const ZELK_Header&) = delete;
    ZELK_Header& operator=(const ZELK_Header&) = delete;

    // A copy of source in manager memory, or null.
    static ZELK_Header* create(ZELK_Manager* manager, const ZELK_Header& source);

    const ZELK_DataType* data_type() const { return data_type_; }
    const ZELK_EncodeType* encode_type() const { return encode_type_; }
    const ZELK_ColorType* color_type() const { return color_type_; }
    // The setters report a null type and keep the old one.
    bool data_type(const ZELK_DataType* type);
    bool encode_type(const ZELK_EncodeType* type);
    bool color_type(const ZELK_ColorType* type);

    bool is_valid() const;
    // A deep copy of other (palette first: when that fails nothing else is copied).
    bool copy(const ZELK_Header& other);
    bool operator==(const ZELK_Header& other) const;
    bool operator!=(const ZELK_Header& other) const { return !(*this == other); }

    // (bits x channels x width + 7) / 8 and that times height; false when beyond 32 bits.
    bool line_bytes(std::uint32_t& out) const;
    bool plane_bytes(std::uint32_t& out) const;

    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint16_t bits_per_sample = 0;
    std::uint16_t channels = 0;

private:
    const ZELK_DataType* data_type_;
    const ZELK_EncodeType* encode_type_;
    const ZELK_ColorType* color_type_;

public:
    ZELK_Palette palette;
};

}  // namespace zelk
