// ZELK_LutEngine: the part of the lookup-table engines that does not depend on the sample types.
// Its common initiate checks the input and the table, makes the output header (the table's bits
// and data type, the given colour type), copies the table into manager memory and points one
// table per image channel at the entry of sample value 0 (the index offset in, 2^(bits - 1) for
// signed inputs, 0 for unsigned ones); terminate gives both arrays back. The sample types come
// in as the bit widths of Tin and Tout.
#pragma once

#include <cstdint>

#include "zelk_processlinetolineengine.h"
#include "zelk_report.h"

namespace zelk {

class ZELK_ColorType;
class ZELK_DataType;
class ZELK_LutData;

class ZELK_LutEngine : public ZELK_ProcessLineToLineEngine {
public:
    using ZELK_ProcessLineToLineEngine::ZELK_ProcessLineToLineEngine;

    bool terminate() override;
    using ZELK_ProcessLineToLineEngine::initiate;
    // The typed initiate: table is copied, the caller keeps it; color may be null (unchanged).
    virtual bool initiate(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst,
                          const ZELK_LutData* table, const ZELK_ColorType* color) = 0;

protected:
    bool initiate_lut(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst,
                      const ZELK_LutData* table, const ZELK_ColorType* color, std::uint16_t in_bits,
                      std::uint16_t out_bits);
    // The initiate of the unsigned and signed members: the version test (reported at site), the
    // index offset of signed inputs, the common initiate, then the input's data type, which must
    // be accepted (else ERROR_UNSUPPORTED at site's method and file, type_line).
    bool initiate_member(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst,
                         const ZELK_LutData* table, const ZELK_ColorType* color,
                         std::uint16_t in_bits, std::uint16_t out_bits,
                         const ZELK_DataType* accepted, const ZELK_ReportSite& site,
                         std::int32_t type_line);

    const unsigned char* const* tables() const { return tables_; }
    // For 8-bit unsigned samples through one byte table whose entry v is v XOR m for every v:
    // m (the line is that XOR, lut_xor_row); -1 for any other table or sample type.
    int xor_mask() const { return xor_mask_; }
    std::uint32_t width() const { return width_; }
    std::uint16_t channels() const { return channels_; }

private:
    std::uint32_t entries_ = 0;
    std::uint32_t width_ = 0;
    std::uint16_t channels_ = 0;
    unsigned char* copy_ = nullptr;
    std::int32_t offset_ = 0;
    const unsigned char** tables_ = nullptr;
    int xor_mask_ = -1;
};

}  // namespace zelk
