// ZELK_Convert1To8xNBitsEngine<T>: the engine of the 1-bit expansion, for T unsigned char,
// unsigned short, char or short. Entry k of its table holds, for j = 0 .. 7, the value for set
// bits when bit 7 - j of k is set and the value for clear bits otherwise (most significant bit
// first, the order of 1-bit lines). A line copies the entry of each whole source byte, then as
// many samples as are left over from the entry of the next byte (its low bits beyond the line
// are ignored). Channels are expanded in their stored order and kept. The table (256 x 8
// samples) is taken from the manager at initiate and given back in terminate. Byte samples take
// the vector row of zelk_convert1to8xnbitsrow.h first (the same bytes).
#pragma once

#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

#include "zelk_convert1to8xnbitsrow.h"
#include "zelk_memory.h"
#include "zelk_processlinetolineengine.h"

namespace zelk {

class ZELK_DataType;

// What does not depend on T: the checks, the line shape, the output header and block size.
class ZELK_Convert1To8xNBitsEngineBase : public ZELK_ProcessLineToLineEngine {
public:
    using ZELK_ProcessLineToLineEngine::ZELK_ProcessLineToLineEngine;

protected:
    using ZELK_ProcessLineToLineEngine::initiate;
    // Version, the line-to-line initiate, the source (u_integer, 1 bit, no palette), then the
    // target and both values against [lo, hi] of T (t_bits, t_signed: the width and sign of T).
    bool check(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst,
               const ZELK_DataType* type, std::uint16_t bits, int clear_value, int set_value,
               int lo, int hi, std::uint16_t t_bits, bool t_signed);
    // Output header (type, bits) and one output line as the destination's block.
    bool set_output(const ZELK_DataType* type, std::uint16_t bits);

    std::uint32_t whole_bytes_ = 0;
    std::uint16_t bits_left_ = 0;
};

template <class T> class ZELK_Convert1To8xNBitsEngine : public ZELK_Convert1To8xNBitsEngineBase {
public:
    using ZELK_Convert1To8xNBitsEngineBase::ZELK_Convert1To8xNBitsEngineBase;

    bool terminate() override
    {
        delete_array(manager(), table_);
        table_ = nullptr;
        return ZELK_ProcessEngine::terminate();
    }
    bool process_line(const unsigned char* src_line, unsigned char* dst_line) override
    {
        constexpr std::size_t entry = 8 * sizeof(T);
        const T* table = table_;
        const std::uint32_t whole = whole_bytes_;
        std::uint32_t i = 0;
        if constexpr (sizeof(T) == 1)
            i = expand_bits_avx2(src_line, whole, static_cast<unsigned char>(clear_),
                                 static_cast<unsigned char>(set_), dst_line);
        for (; i < whole; ++i)
            std::memcpy(dst_line + i * entry, table + 8 * src_line[i], entry);
        if (bits_left_ != 0)
            std::memcpy(dst_line + whole * entry, table + 8 * src_line[whole],
                        bits_left_ * sizeof(T));
        return true;
    }
    using ZELK_Convert1To8xNBitsEngineBase::initiate;
    virtual bool initiate(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst,
                          const ZELK_DataType* type, std::uint16_t bits, int clear_value,
                          int set_value)
    {
        if (!check(header, src, dst, type, bits, clear_value, set_value,
                   std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), 8 * sizeof(T),
                   std::is_signed_v<T>))
            return false;
        clear_ = static_cast<T>(clear_value);
        set_ = static_cast<T>(set_value);
        table_ = new_array<T>(manager(), 256 * 8);
        if (table_ == nullptr)
            return false;
        for (unsigned k = 0; k < 256; ++k) {
            for (unsigned j = 0; j < 8; ++j)
                table_[8 * k + j] = (k >> (7 - j)) & 1u ? set_ : clear_;
        }
        return set_output(type, bits);
    }

private:
    T clear_{};
    T set_{};
    T* table_ = nullptr;
};

}  // namespace zelk
