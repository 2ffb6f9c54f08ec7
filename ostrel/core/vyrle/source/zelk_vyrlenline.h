// ZELK_VYRLENLine<unsigned int>: the reader of vy_rlen lines (zelk_vyrlelinebase.h).
#pragma once

#include <cstdint>

#include "zelk_dstbuffer.h"
#include "zelk_vyrlelinebase.h"
#include "zelk_vyrlenrunvector.h"

namespace zelk {

template <typename Label>
class ZELK_VYRLENLine
    : public ZELK_VYRLELineBase<ZELK_VYRLENRun<Label>, ZELK_VYRLENRunVector<Label>> {
    using Base = ZELK_VYRLELineBase<ZELK_VYRLENRun<Label>, ZELK_VYRLENRunVector<Label>>;

public:
    using Base::Base;
    // 32 bits, 1 channel, vy_rlen; the data type is not looked at.
    bool accepts(const ZELK_Header* header) const override
    {
        return header->bits_per_sample == 32 && header->channels == 1 &&
               header->encode_type() == ZELK_EncodeType_vy_rlen::instance();
    }

protected:
    bool largest_line_bytes(std::uint32_t width, std::uint32_t& out) const override
    {
        return vyrlen_line_bytes_checked(width, out);
    }
};

// Reads the next labelled line and writes a new line into dst: out is emptied, add(run) appends
// to it what becomes of each run, and out's put_line writes it with its end record. False at
// the end of the input (the reader's line is left empty) or when any step fails.
template <class Out, class Add>
bool rewrite_vyrlen_line(ZELK_VYRLENLine<unsigned int>& line, Out& out, ZELK_DstBuffer* dst,
                         Add add)
{
    if (!line.get_next_line()) {
        line.line().clear();
        return false;
    }
    if (!out.clear())
        return false;
    ZELK_VYRLENRun<unsigned int> run;
    while (line.line().get_next_run(run))
        if (!add(run))
            return false;
    return out.put_line(dst);
}

// A new initiated reader in manager memory, or null.
ZELK_VYRLENLine<unsigned int>* create_vyrlen_line(ZELK_Manager* manager, ZELK_SrcBuffer* src,
                                                  const ZELK_Header* header);

}  // namespace zelk
