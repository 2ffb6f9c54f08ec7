// ZELK_ConvertDataType8xNbitsEngine<Src, Dst>: the general route of data-type conversion. Each
// sample of Src becomes v = sample x scale + offset in double precision, stored in Dst by the
// store rule of zelk_sampletype.h (saturated to the range of Dst, then rounded: unsigned
// trunc(v + 0.5), signed half away from zero; float and double only clamped to plus or minus
// their largest finite value; NaN gives 0, -2147483648 for int, NaN for float and double).
// Src and Dst are any of the eight sample types, equal pairs included. A scale within 2^-52 of
// 1 is not applied (v = sample + offset), an offset within 2^-52 of 0 is not added; the loop is
// chosen once per line. One line per step, nothing allocated; the rows, scalar and vector, are in
// zelk_convertdatatyperows.h.
#pragma once

#include <cstdint>

#include "zelk_convertdatatype8xnbitsenginebase.h"
#include "zelk_convertdatatyperows.h"
#include "zelk_sampletype.h"

namespace zelk {

template <class Src, class Dst>
class ZELK_ConvertDataType8xNbitsEngine : public ZELK_ConvertDataType8xNbitsEngineBase {
public:
    using ZELK_ConvertDataType8xNbitsEngineBase::ZELK_ConvertDataType8xNbitsEngineBase;

    bool process_line(const unsigned char* src_line, unsigned char* dst_line) override
    {
        convert_row_fast<Src, Dst>(src_line, dst_line, samples_, scale_, offset_, max_, min_);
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
