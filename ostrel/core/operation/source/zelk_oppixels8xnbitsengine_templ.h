// ZELK_OpPixels8xNBitsEngine<Op, T>: the pixel operator engines for samples of 8, 16, 32 or 64
// bits, one sample type T (unsigned char, char, unsigned short, short, unsigned int, int,
// float, double). The operand lies inside the base from column x, line y; on each line it
// covers, base samples first .. last (first = x x channels, last = channels x min(base width,
// x + operand width) - 1) are combined in place in the output block with the operand line,
// read through a window: out[i] = combine(out[i], operand[i - first]) by the rules of
// zelk_oppixelssample.h. The masked overwrite reads a mask line of the operand's form as well
// (all ones where the operand wins) and keeps (m AND o) OR (NOT m AND b).
//
// Samples are loaded and stored through memcpy, since caller rows need not be aligned for T;
// Add and Sub on 8- and 16-bit integers take vector rows (zelk_oppixelsrows.h) with the scalar
// row's bytes. Cost: one pass over the covered samples per line, nothing allocated after
// initiate.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "zelk_header.h"
#include "zelk_manager.h"
#include "zelk_openingchecks.h"
#include "zelk_oppixelsengine.h"
#include "zelk_oppixelsrows.h"
#include "zelk_oppixelssample.h"
#include "zelk_report.h"
#include "zelk_srcbuffer.h"

namespace zelk {

template <class Op, class T> class ZELK_OpPixels8xNBitsEngine : public ZELK_OpPixelsEngine {
    static_assert(oppixels::is_pixel_tag<Op>, "no pixel engine for this operator");

public:
    using ZELK_OpPixelsEngine::ZELK_OpPixelsEngine;

    using ZELK_OpPixelsEngine::initiate;
    virtual bool initiate(const ZELK_Vector<const ZELK_Header*>& headers,
                          const ZELK_Vector<ZELK_SrcBuffer*>& srcs, ZELK_DstBuffer* dst,
                          std::uint32_t x, std::uint32_t y)
    {
        if (!check_version(manager(), {"ZELK_OpPixels8xNBitsEngine::initiate()",
                                       "zelk_oppixels8xnbitsengine_templ", 61}))
            return false;
        if (!ZELK_OpPixelsEngine::initiate(headers, srcs, dst))
            return false;
        if (!check_oppixels_header<Op, T>(*input_header(0))) {
            report(
                manager(), ZELK_Status::ERROR_UNSUPPORTED,
                {"ZELK_OpPixels8xNBitsEngine::initiate()", "zelk_oppixels8xnbitsengine_templ", 71});
            return false;
        }
        const ZELK_Header& base = *input_header(0);
        const std::uint64_t channels = base.channels;
        const std::uint64_t end =
            std::min<std::uint64_t>(base.width, std::uint64_t{x} + input_header(1)->width);
        // The base line fits in 32 bits, so these sample indexes do too.
        first_sample_ = static_cast<std::uint32_t>(std::uint64_t{x} * channels);
        samples_ = end > x ? static_cast<std::uint32_t>((end - x) * channels) : 0;
        set_lines(y);
        return true;
    }

protected:
    std::uint32_t first_sample() const { return first_sample_; }
    std::uint32_t samples() const { return samples_; }

private:
    std::uint32_t first_sample_ = 0;
    std::uint32_t samples_ = 0;
};

template <class Op, class T>
class ZELK_OpPixels8xNBitsUnMaskedEngine : public ZELK_OpPixels8xNBitsEngine<Op, T> {
    using Base = ZELK_OpPixels8xNBitsEngine<Op, T>;

public:
    using Base::Base;

protected:
    bool combine_line(unsigned char* out) override { return combine_from(out, out); }
    bool combines_from_base() const override { return true; }
    // The base samples left and right of the operand are copied; out may be base itself.
    bool combine_from(const unsigned char* base, unsigned char* out) override
    {
        ZELK_SrcBuffer* src = this->input_buffer(1);
        const unsigned char* operand = src->get(nullptr);
        if (operand == nullptr)
            return false;
        combine_lines(base, operand, out, 1);
        return src->release();
    }
    void combine_lines(const unsigned char* base, const unsigned char* operand, unsigned char* out,
                       std::uint32_t lines) override
    {
        const std::size_t line = this->line_bytes();
        const std::size_t first = std::size_t{this->first_sample()} * sizeof(T);
        const std::size_t end = first + std::size_t{this->samples()} * sizeof(T);
        // An operand as wide as the base: the lines are one row of samples, combined in one
        // go, unless out overlaps an input without being it (then the samples are taken in
        // the order of the single lines).
        const std::size_t operand_line = this->operand_line_bytes();
        const std::size_t bytes = line * lines;
        if (first == 0 && end == line && operand_line == line && apart_or_same(out, base, bytes) &&
            apart_or_same(out, operand, bytes)) {
            // Within the output's 32-bit capacity.
            combine_row_fast<Op, T>(out, base, operand,
                                    static_cast<std::uint32_t>(bytes / sizeof(T)));
            return;
        }
        for (std::uint32_t i = 0; i < lines; ++i) {
            const unsigned char* b = base + i * line;
            unsigned char* o = out + i * line;
            if (o != b) {
                std::memcpy(o, b, first);
                std::memcpy(o + end, b + end, line - end);
            }
            combine_row_fast<Op, T>(o + first, b + first, operand + i * operand_line,
                                    this->samples());
        }
    }

private:
    // Whether bytes at a and at b are the same bytes or share none.
    static bool apart_or_same(const unsigned char* a, const unsigned char* b, std::size_t bytes)
    {
        const auto x = reinterpret_cast<std::uintptr_t>(a);
        const auto y = reinterpret_cast<std::uintptr_t>(b);
        return x == y || x + bytes <= y || y + bytes <= x;
    }
};

template <class Op, class T>
class ZELK_OpPixels8xNBitsMaskedEngine : public ZELK_OpPixels8xNBitsEngine<Op, T> {
    static_assert(ZELK_PixelOperator::is<Op, ZELK_PixelOperator::Overwrite> && sizeof(T) <= 4,
                  "the masked engine overwrites integer samples");
    using Base = ZELK_OpPixels8xNBitsEngine<Op, T>;
    using Bits = oppixels::Bits<T>;

public:
    using Base::Base;

protected:
    bool combine_line(unsigned char* out) override
    {
        ZELK_SrcBuffer* operand_src = this->input_buffer(1);
        ZELK_SrcBuffer* mask_src = this->input_buffer(2);
        const unsigned char* operand = operand_src->get(nullptr);
        const unsigned char* mask = operand != nullptr ? mask_src->get(nullptr) : nullptr;
        if (mask == nullptr) {
            if (operand != nullptr)
                operand_src->release();
            return false;
        }
        unsigned char* at = out + std::size_t{this->first_sample()} * sizeof(T);
        const std::uint32_t n = this->samples();
        for (std::uint32_t i = 0; i < n; ++i) {
            const std::size_t k = std::size_t{i} * sizeof(T);
            const Bits m = oppixels::load<Bits>(mask + k);
            const Bits o = oppixels::load<Bits>(operand + k);
            const Bits b = oppixels::load<Bits>(at + k);
            oppixels::store<Bits>(at + k, static_cast<Bits>((m & o) | (~m & b)));
        }
        const bool operand_released = operand_src->release();
        return mask_src->release() && operand_released;
    }
};

}  // namespace zelk
