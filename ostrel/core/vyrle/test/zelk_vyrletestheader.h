// Headers for the run-length tests: a stack header with the given size, bits, channels and
// encoding (u_integer unless signed data is asked for).
#pragma once

#include <cstdint>

#include "zelk_header.h"

namespace zelk_vyrle_test {

enum class Encoding { raw, vy_rle, vy_rlen };

class TestHeader {
public:
    TestHeader(zelk::ZELK_Manager* manager, std::uint32_t width, std::uint32_t height,
               std::uint16_t bits, std::uint16_t channels, Encoding encoding,
               bool signed_data = false)
        : header_(manager)
    {
        header_.width = width;
        header_.height = height;
        header_.bits_per_sample = bits;
        header_.channels = channels;
        if (signed_data) {
            header_.data_type(zelk::ZELK_DataType::s_integer);
        }
        switch (encoding) {
        case Encoding::raw:
            header_.encode_type(zelk::ZELK_EncodeType_raw::instance());
            break;
        case Encoding::vy_rle:
            header_.encode_type(zelk::ZELK_EncodeType_vy_rle::instance());
            break;
        case Encoding::vy_rlen:
            header_.encode_type(zelk::ZELK_EncodeType_vy_rlen::instance());
            break;
        }
    }

    const zelk::ZELK_Header* get() const { return &header_; }

private:
    zelk::ZELK_Header header_;
};

}  // namespace zelk_vyrle_test
