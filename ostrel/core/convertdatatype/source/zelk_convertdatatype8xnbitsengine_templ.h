// ZELK_ConvertDataType8xNbitsEngine<Src, Dst>: the general route of data-type conversion. Each
// sample of Src becomes v = sample x scale + offset in double precision, stored in Dst by the
// store rule of zelk_sampletype.h (saturated to the range of Dst, then rounded: unsigned
// trunc(v + 0.5), signed half away from zero; float and double only clamped to plus or minus
// their largest finite value; NaN gives 0, -2147483648 for int, NaN for float and double).
// Src and Dst are any of the eight sample types, equal pairs included. A scale within 2^-52 of
// 1 is not applied (v = sample + offset), an offset within 2^-52 of 0 is not added; the loop is
// chosen once per line. One line per step, nothing allocated.
#pragma once

#include <cmath>
#include <cstdint>

#include "zelk_convertdatatype8xnbitsenginebase.h"
#include "zelk_numeric.h"
#include "zelk_sampletype.h"

namespace zelk {

// n samples of Src converted into Dst with the bounds max and min.
template <class Src, class Dst>
void convert_row(const unsigned char* in, unsigned char* out, std::uint32_t n, double scale,
                 double offset, Dst max, Dst min)
{
    auto each = [&](auto value) {
        for (std::uint32_t i = 0; i < n; ++i) {
            const double x = static_cast<double>(load_sample<Src>(in, i));
            put_sample<Dst>(out, i, store_sample<Dst>(value(x), max, min));
        }
    };
    if (std::fabs(scale - 1.0) <= DOUBLE_TOLERANCE)
        each([offset](double x) { return x + offset; });
    else if (std::fabs(offset) <= DOUBLE_TOLERANCE)
        each([scale](double x) { return x * scale; });
    else
        each([scale, offset](double x) { return x * scale + offset; });
}

template <class Src, class Dst>
class ZELK_ConvertDataType8xNbitsEngine : public ZELK_ConvertDataType8xNbitsEngineBase {
public:
    using ZELK_ConvertDataType8xNbitsEngineBase::ZELK_ConvertDataType8xNbitsEngineBase;

    bool process_line(const unsigned char* src_line, unsigned char* dst_line) override
    {
        convert_row<Src, Dst>(src_line, dst_line, samples_, scale_, offset_, max_, min_);
        return true;
    }
    using ZELK_ConvertDataType8xNbitsEngineBase::initiate;
    virtual bool initiate(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst,
                          const ZELK_DataType* type, std::uint16_t bits, double scale,
                          double offset)
    {
        if (!initiate_conversion(header, src, dst, type, bits, scale, offset, 8 * sizeof(Src),
                                 8 * sizeof(Dst)))
            return false;
        max_ = sample_max<Dst>();
        min_ = sample_min<Dst>();
        return true;
    }

private:
    Dst max_{};
    Dst min_{};
};

}  // namespace zelk
