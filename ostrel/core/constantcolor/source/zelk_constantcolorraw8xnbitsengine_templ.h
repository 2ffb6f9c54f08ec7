// ZELK_ConstantColorRaw8xNBitsEngine<T>: a constant image of 8-, 16-, 32- or 64-bit samples of
// type T. Sample x x channels + c of the line is values[c]; values past the channel count are
// not used. The header's data type and bits must be T's (unsigned char u_integer 8, char
// s_integer 8, ..., float floating 32, double floating 64).
#pragma once

#include <cstddef>
#include <cstring>
#include <type_traits>

#include "zelk_constantcolorrawengine_templ.h"
#include "zelk_dstbuffer.h"
#include "zelk_header.h"
#include "zelk_openingchecks.h"
#include "zelk_report.h"

namespace zelk {

template <class T>
class ZELK_ConstantColorRaw8xNBitsEngine : public ZELK_ConstantColorRawEngine<T> {
public:
    using ZELK_ConstantColorRawEngine<T>::ZELK_ConstantColorRawEngine;

    using ZELK_ConstantColorRawEngine<T>::initiate;
    bool initiate(const ZELK_Header* header, ZELK_DstBuffer* dst,
                  const ZELK_Vector<T>* values) override
    {
        const char* method = "ZELK_ConstantColorRaw8xNBitsEngine::initiate()";
        const char* file = "zelk_constantcolorraw8xnbitsengine_templ";
        if (!check_version(this->manager(), {method, file, 44}))
            return false;
        if (!ZELK_ConstantColorRawEngine<T>::initiate(header, dst, values))
            return false;
        const unsigned bits = header->bits_per_sample;
        if (bits != 8 && bits != 16 && bits != 32 && bits != 64) {
            report(this->manager(), ZELK_Status::ERROR_UNSUPPORTED, {method, file, 53});
            return false;
        }
        if (header->data_type() != data_type() || bits != 8 * sizeof(T)) {
            report(this->manager(), ZELK_Status::ERROR_ARGUMENT, {method, file, 87});
            return false;
        }
        fill(header->channels, *values);
        return dst->block_bytes(this->line_bytes());
    }

private:
    // The data type whose samples are T's.
    static const ZELK_DataType* data_type()
    {
        if constexpr (std::is_floating_point_v<T>)
            return ZELK_DataType::floating;
        else if constexpr (std::is_signed_v<T>)
            return ZELK_DataType::s_integer;
        else
            return ZELK_DataType::u_integer;
    }

    void fill(std::size_t channels, const ZELK_Vector<T>& values)
    {
        unsigned char* out = this->line();
        const std::size_t samples = this->line_bytes() / sizeof(T);
        for (std::size_t i = 0; i < samples; ++i) {
            const T value = values[i % channels];
            std::memcpy(out + i * sizeof(T), &value, sizeof(T));
        }
    }
};

}  // namespace zelk
