// ZELK_ColorSpaceConverterPtoPEngine<T>: converts every pixel with a shared point converter
// (the integer HSL converters), one line per step; T is unsigned char (8 bits) or unsigned
// short (16 bits). The output has the target's channel count and colour type.
#pragma once

#include <cstdint>
#include <type_traits>

#include "zelk_bytecount.h"
#include "zelk_colortype.h"
#include "zelk_csconverterholder.h"
#include "zelk_dstbuffer.h"
#include "zelk_header.h"
#include "zelk_openingchecks.h"
#include "zelk_processlinetolineengine.h"
#include "zelk_report.h"

namespace zelk {

// A successful initiate must come before process_line, which uses the stored width, channel counts
// and converter without testing them. After terminate the converter is gone, so no further line
// may be processed.
template <class T> class ZELK_ColorSpaceConverterPtoPEngine : public ZELK_ProcessLineToLineEngine {
    static_assert(std::is_same_v<T, unsigned char> || std::is_same_v<T, unsigned short>);

public:
    using ZELK_ProcessLineToLineEngine::initiate;
    using ZELK_ProcessLineToLineEngine::ZELK_ProcessLineToLineEngine;

    // The holder is a copy: it is released on every exit, the engine keeps its own.
    virtual bool initiate(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst,
                          ZELK_CsConverterHolder<T> holder, const ZELK_ColorType* target)
    {
        const char* method = "ZELK_ColorSpaceConverterPtoPEngine::initiate()";
        const char* file = "zelk_colorspaceconverterptopengine";
        if (!check_version(manager(), {method, file, 164}))
            return false;
        // The base must run first: the depth of the output header is read further down without
        // being set here.
        if (!ZELK_ProcessLineToLineEngine::initiate(header, src, dst))
            return false;
        const ZELK_DataType* type = header->data_type();
        // The depth must equal the size of T, 8 bits for unsigned char and 16 for unsigned short,
        // because process_line reads the line bytes directly as T.
        if ((type != ZELK_DataType::u_integer && type != ZELK_DataType::floating) ||
            header->bits_per_sample != 8 * sizeof(T) || !header->palette.is_empty()) {
            report(manager(), ZELK_Status::ERROR_UNSUPPORTED, {method, file, 173});
            return false;
        }
        // The holder is empty when the converter or its reference count could not be allocated.
        // Testing here protects the later use of both the converter and target.
        if (holder.empty() || target == nullptr) {
            report(manager(), ZELK_Status::ERROR_ARGUMENT, {method, file, 179});
            return false;
        }
        in_channels_ = header->channels;
        out_channels_ = target->channels();
        width_ = header->width;
        holder_ = holder;
        converter_ = holder_.get();
        ZELK_Header& out = output_header();
        out.channels = out_channels_;
        out.color_type(target);
        std::uint32_t line = 0;
        line_bytes(out.bits_per_sample, out_channels_, width_, line);  // refused later if 0
        // The output block is sized to one line, matching the one line written per step.
        return dst->block_bytes(line);
    }

    bool terminate() override
    {
        // Gives up the engine's share at once instead of waiting for the destructor. Releasing an
        // empty holder does nothing, so the destructor's later release is harmless.
        holder_.release();
        converter_ = nullptr;
        return ZELK_ProcessLineToLineEngine::terminate();
    }

    bool process_line(const unsigned char* src_line, unsigned char* dst_line) override
    {
        const T* in = reinterpret_cast<const T*>(src_line);
        T* out = reinterpret_cast<T*>(dst_line);
        // The compiler must assume that a call to convert can change the members, so these local
        // copies spare reloading them for every pixel.
        ZELK_CsPointConverter<T>* converter = converter_;
        const std::uint32_t in_step = in_channels_;
        const std::uint32_t out_step = out_channels_;
        // The steps count samples, not bytes: with three 16-bit channels, adding 3 moves the
        // pointer by 6 bytes. A width of 0 converts nothing.
        for (std::uint32_t x = width_; x > 0; --x, in += in_step, out += out_step)
            converter->convert(in, out);
        return true;
    }

private:
    std::uint16_t in_channels_ = 0;
    std::uint16_t out_channels_ = 0;
    std::uint32_t width_ = 0;
    ZELK_CsConverterHolder<T> holder_;
    // Borrowed from holder_ and valid only while that keeps its share, which is why terminate
    // clears both together.
    ZELK_CsPointConverter<T>* converter_ = nullptr;
};

}  // namespace zelk
