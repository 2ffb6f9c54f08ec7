// ZELK_OpPixels1Engine<Op>: the pixel operator engines for 1-bit samples (Or on one channel,
// Overwrite on any channel count, and the masked Overwrite). Bits are numbered from the most
// significant bit of a line's first byte; operand bit j lands on base bit first + j, with
// first = x x channels, up to last = channels x min(base width, x + operand width) - 1.
//
// The operand line (and the mask line) is copied into a line buffer allocated at initiate, and
// each output byte from first byte = first >> 3 to last byte = last >> 3 is rebuilt a byte at a
// time: with s = first & 7, the operand bits of output byte k are the earlier operand byte
// shifted left by 8 - s and the later one shifted right by s. The byte after the operand line
// is never read: where the last output byte would need it, the base bits stand in. The edge
// masks L = 0xFF >> s and R (the bits up to last) keep the base bits outside the window; when
// the window starts and ends in one byte they combine into L AND R.
//
// Inside the window: Or gives base OR operand, Overwrite the operand, the masked Overwrite the
// operand where the (equally aligned) mask bit is set and the base where it is clear. The header
// check refuses every other tag, so no other combination is ever made.
#pragma once

#include <algorithm>
#include <cstdint>

#include "zelk_header.h"
#include "zelk_manager.h"
#include "zelk_memory.h"
#include "zelk_openingchecks.h"
#include "zelk_oppixelsengine.h"
#include "zelk_oppixelssample.h"
#include "zelk_report.h"
#include "zelk_srcbuffer.h"

namespace zelk {

template <class Op> class ZELK_OpPixels1Engine : public ZELK_OpPixelsEngine {
public:
    using ZELK_OpPixelsEngine::ZELK_OpPixelsEngine;

    using ZELK_OpPixelsEngine::initiate;
    virtual bool initiate(const ZELK_Vector<const ZELK_Header*>& headers,
                          const ZELK_Vector<ZELK_SrcBuffer*>& srcs, ZELK_DstBuffer* dst,
                          std::uint32_t x, std::uint32_t y)
    {
        if (!check_version(manager(),
                           {"ZELK_OpPixels1Engine::initiate()", "zelk_oppixels1engine_templ", 64}))
            return false;
        if (!ZELK_OpPixelsEngine::initiate(headers, srcs, dst))
            return false;
        if (!check_oppixels_header_1bit<Op>(*input_header(0))) {
            report(manager(), ZELK_Status::ERROR_UNSUPPORTED,
                   {"ZELK_OpPixels1Engine::initiate()", "zelk_oppixels1engine_templ", 74});
            return false;
        }
        set_window(x);
        set_lines(y);
        operand_ = allocate_line(*input_header(1), operand_bytes_);
        return operand_ != nullptr;
    }

    bool terminate() override
    {
        delete_array(manager(), operand_);
        operand_ = nullptr;
        return ZELK_OpPixelsEngine::terminate();
    }

protected:
    // A line buffer of the header's line bytes (at least one byte), or null.
    unsigned char* allocate_line(const ZELK_Header& header, std::uint32_t& bytes)
    {
        bytes = 0;
        header.line_bytes(bytes);
        return new_array<unsigned char>(manager(), std::max<std::uint32_t>(bytes, 1));
    }

    // Copies the next line of input i into line; false when there is none.
    bool read_line(std::uint32_t i, unsigned char* line)
    {
        ZELK_SrcBuffer* src = input_buffer(i);
        return src->get(line, nullptr) && src->release();
    }

    // The operand (or mask) bits that fall on output byte first byte + d.
    unsigned char aligned(const unsigned char* line, std::uint32_t bytes, std::uint32_t d,
                          unsigned char base) const
    {
        if (shift_ == 0)
            return d < bytes ? line[d] : base;
        const unsigned early = d >= 1 && d - 1 < bytes ? line[d - 1] : 0u;
        const unsigned late = d < bytes ? line[d] : base;
        return static_cast<unsigned char>((early << (8 - shift_)) | (late >> shift_));
    }

    // Rebuilds the window of out; pick(base byte, operand byte, d) gives the new bits. The
    // bytes between the first and the last whose operand bits all lie in the operand line take
    // the loop without edge masks and bounds (the same bits: their window is 0xFF and both
    // operand bytes exist).
    template <class Pick> void rebuild(unsigned char* out, Pick pick) const
    {
        rebuild_edge(out, first_byte_, pick);
        const std::uint32_t inner_end = static_cast<std::uint32_t>(
            std::min<std::uint64_t>(last_byte_, std::uint64_t{first_byte_} + operand_bytes_));
        const std::uint32_t inner = inner_end > first_byte_ ? inner_end - first_byte_ : 0;
        unsigned char* window = out + first_byte_;
        const unsigned char* op = operand_;
        std::uint32_t d = 1;
        if (shift_ == 0) {
            for (; d < inner; ++d)
                window[d] = pick(window[d], op[d], d);
        } else {
            const unsigned s = shift_;
            for (; d < inner; ++d)
                window[d] = pick(window[d],
                                 static_cast<unsigned char>((unsigned{op[d - 1]} << (8 - s)) |
                                                            (unsigned{op[d]} >> s)),
                                 d);
        }
        for (std::uint32_t k = first_byte_ + d; k <= last_byte_; ++k)
            rebuild_edge(out, k, pick);
    }

    // Output byte k of the window with the bounds of the operand line and the edge masks.
    template <class Pick> void rebuild_edge(unsigned char* out, std::uint32_t k, Pick pick) const
    {
        const std::uint32_t d = k - first_byte_;
        const unsigned char b = out[k];
        const unsigned char o = aligned(operand_, operand_bytes_, d, b);
        unsigned window = 0xFF;
        if (k == first_byte_)
            window &= left_mask_;
        if (k == last_byte_)
            window &= right_mask_;
        out[k] = static_cast<unsigned char>((pick(b, o, d) & window) | (b & ~window));
    }

    bool combine_line(unsigned char* out) override
    {
        if (!read_line(1, operand_))
            return false;
        if (!covers_columns_)
            return true;
        rebuild(out, [](unsigned char b, unsigned char o, std::uint32_t) {
            if constexpr (ZELK_PixelOperator::is<Op, ZELK_PixelOperator::Or>)
                return static_cast<unsigned char>(b | o);
            else
                return o;
        });
        return true;
    }

    unsigned char* operand_line() const { return operand_; }
    bool covers_columns() const { return covers_columns_; }

private:
    void set_window(std::uint32_t x)
    {
        const ZELK_Header& base = *input_header(0);
        const std::uint64_t channels = base.channels;
        const std::uint64_t end =
            std::min<std::uint64_t>(base.width, std::uint64_t{x} + input_header(1)->width);
        covers_columns_ = end > x;
        const std::uint64_t first = std::uint64_t{x} * channels;
        const std::uint64_t last = covers_columns_ ? end * channels - 1 : first;
        shift_ = static_cast<std::uint32_t>(first & 7);
        first_byte_ = static_cast<std::uint32_t>(first >> 3);
        last_byte_ = static_cast<std::uint32_t>(last >> 3);
        left_mask_ = static_cast<unsigned char>(0xFFu >> shift_);
        const unsigned tail = static_cast<unsigned>((last + 1) & 7);
        right_mask_ = static_cast<unsigned char>(tail == 0 ? 0xFFu : ~(0xFFu >> tail));
    }

    std::uint32_t shift_ = 0;
    std::uint32_t first_byte_ = 0;
    std::uint32_t last_byte_ = 0;
    unsigned char left_mask_ = 0;
    unsigned char right_mask_ = 0;
    bool covers_columns_ = false;
    unsigned char* operand_ = nullptr;
    std::uint32_t operand_bytes_ = 0;
};

template <class Op> class ZELK_OpPixels1UnMaskedEngine : public ZELK_OpPixels1Engine<Op> {
public:
    using ZELK_OpPixels1Engine<Op>::ZELK_OpPixels1Engine;
};

template <class Op> class ZELK_OpPixels1MaskedEngine : public ZELK_OpPixels1Engine<Op> {
    static_assert(ZELK_PixelOperator::is<Op, ZELK_PixelOperator::Overwrite>,
                  "the masked engine overwrites");
    using Base = ZELK_OpPixels1Engine<Op>;

public:
    using Base::Base;

    using Base::initiate;
    bool initiate(const ZELK_Vector<const ZELK_Header*>& headers,
                  const ZELK_Vector<ZELK_SrcBuffer*>& srcs, ZELK_DstBuffer* dst, std::uint32_t x,
                  std::uint32_t y) override
    {
        if (!check_version(this->manager(),
                           {"ZELK_OpPixels1Engine::initiate()", "zelk_oppixels1engine_templ", 137}))
            return false;
        if (!Base::initiate(headers, srcs, dst, x, y))
            return false;
        mask_ = this->allocate_line(*this->input_header(2), mask_bytes_);
        return mask_ != nullptr;
    }

    bool terminate() override
    {
        delete_array(this->manager(), mask_);
        mask_ = nullptr;
        return Base::terminate();
    }

protected:
    bool combine_line(unsigned char* out) override
    {
        // The operand line is read first, then the mask line; either failing ends the step.
        if (!this->read_line(1, this->operand_line()) || !this->read_line(2, mask_))
            return false;
        if (!this->covers_columns())
            return true;
        this->rebuild(out, [this](unsigned char b, unsigned char o, std::uint32_t d) {
            const unsigned char m = this->aligned(mask_, mask_bytes_, d, 0);
            return static_cast<unsigned char>((m & o) | (~m & b));
        });
        return true;
    }

private:
    unsigned char* mask_ = nullptr;
    std::uint32_t mask_bytes_ = 0;
};

}  // namespace zelk
