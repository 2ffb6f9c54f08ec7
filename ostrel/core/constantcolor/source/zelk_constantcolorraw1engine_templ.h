// ZELK_ConstantColorRaw1Engine<T>: a constant 1-bit image (u_integer, 1 bit, T = unsigned int
// values). One channel: every byte of the line, the bits past the width included, is 0xFF for a
// non-zero value and 0x00 for 0. Several channels: bit x x channels + c (from the most
// significant bit of the first byte) is set when values[c] is not 0, the bits past the last pixel
// stay 0.
#pragma once

#include <cstdint>
#include <cstring>

#include "zelk_constantcolorrawengine_templ.h"
#include "zelk_dstbuffer.h"
#include "zelk_header.h"
#include "zelk_openingchecks.h"
#include "zelk_report.h"

namespace zelk {

template <class T> class ZELK_ConstantColorRaw1Engine : public ZELK_ConstantColorRawEngine<T> {
public:
    using ZELK_ConstantColorRawEngine<T>::ZELK_ConstantColorRawEngine;

    using ZELK_ConstantColorRawEngine<T>::initiate;
    bool initiate(const ZELK_Header* header, ZELK_DstBuffer* dst,
                  const ZELK_Vector<T>* values) override
    {
        const char* method = "ZELK_ConstantColorRaw1Engine::initiate()";
        const char* file = "zelk_constantcolorraw1engine_templ";
        if (!check_version(this->manager(), {method, file, 43}))
            return false;
        if (!ZELK_ConstantColorRawEngine<T>::initiate(header, dst, values))
            return false;
        if (header->data_type() != ZELK_DataType::u_integer || header->bits_per_sample != 1) {
            report(this->manager(), ZELK_Status::ERROR_UNSUPPORTED, {method, file, 52});
            return false;
        }
        fill(*header, *values);
        return dst->block_bytes(this->line_bytes());
    }

private:
    void fill(const ZELK_Header& header, const ZELK_Vector<T>& values)
    {
        unsigned char* out = this->line();
        const std::uint32_t channels = header.channels;
        if (channels == 1) {
            std::memset(out, values[0] != 0 ? 0xFF : 0x00, this->line_bytes());
            return;
        }
        // The line is zeroed at allocation; set the bits of the non-zero channels.
        const std::uint64_t bits = std::uint64_t{channels} * header.width;
        for (std::uint64_t b = 0; b < bits; ++b)
            if (values[b % channels] != 0)
                out[b >> 3] |= static_cast<unsigned char>(0x80u >> (b & 7));
    }
};

}  // namespace zelk
