// ZELK_ConvertDataTypeFixedEngine<Src, Dst>: the table route of data-type conversion where its
// table is a fixed-point form. The front end (zelk_convertdatatypefixed.h) has built the table
// of all 2^b source values by the store rule and found every entry equal to
// clamp((x m + r) >> s) of its value x, so this engine computes that form per sample in vector
// rows in place of a lookup, with the table's bytes. Src and Dst are the 8- and 16-bit integer
// types (unsigned char, char, unsigned short, short). The checks, the output header (the
// target type and bits, the input's colour type) and the block size are those of the general
// engine's base; one line per step, nothing allocated.
#pragma once

#include <cstdint>

#include "zelk_convertdatatype8xnbitsenginebase.h"
#include "zelk_convertdatatyperows.h"

namespace zelk {

template <class Src, class Dst>
class ZELK_ConvertDataTypeFixedEngine : public ZELK_ConvertDataType8xNbitsEngineBase {
public:
    using ZELK_ConvertDataType8xNbitsEngineBase::ZELK_ConvertDataType8xNbitsEngineBase;

    bool process_line(const unsigned char* src_line, unsigned char* dst_line) override
    {
        fixed_row_fast<Src, Dst>(row_, src_line, dst_line, samples_, form_);
        return true;
    }
    using ZELK_ConvertDataType8xNbitsEngineBase::initiate;
    // scale and offset: those the table was built from (kept for the record); form: the table.
    virtual bool initiate(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst,
                          const ZELK_DataType* type, std::uint16_t bits, double scale,
                          double offset, const FixedForm& form)
    {
        if (!initiate_conversion(header, src, dst, type, bits, scale, offset, 8 * sizeof(Src),
                                 8 * sizeof(Dst)))
            return false;
        form_ = form;
        row_ = fixed_row_vector_for(sample_code<Src>, sample_code<Dst>, form);
        return true;
    }

private:
    FixedForm form_;
    FixedVectorRow row_ = nullptr;  // chosen once for the form
};

}  // namespace zelk
