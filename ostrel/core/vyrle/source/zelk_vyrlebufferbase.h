// ZELK_VYRLEBufferBase: the holder of a whole vy_rle image read from a source buffer, for the
// run-length engines that need random access to lines (right-angle rotation, NOT, OR).
//
// It copies the image's width and height at initiate instead of keeping the caller's header:
// the engine that owns that header may end while the buffer still reads lines. A small
// ZELK_VYRLEBufferBase::SrcBufHolder depends on the source buffer, so the source lives as long as
// the holder; the derived buffer destroys the holder once every line is registered.
#pragma once

#include <cstdint>

#include "zelk_header.h"
#include "zelk_object.h"
#include "zelk_srcbuffer.h"

namespace zelk {

class ZELK_VYRLEBufferBase : public ZELK_Object {
public:
    // Depends on the source and does nothing else.
    class SrcBufHolder : public ZELK_Object {
    public:
        using ZELK_Object::ZELK_Object;
        bool terminate() override { return true; }
        bool initiate(ZELK_SrcBuffer* src) { return depend(src); }
    };

    explicit ZELK_VYRLEBufferBase(ZELK_Manager* manager) : ZELK_Object(manager) {}

    // Frees the block memory and destroys the holder.
    bool terminate() override;
    virtual bool initiate(ZELK_SrcBuffer* src, const ZELK_Header* header);

    std::uint32_t width() const { return width_; }
    std::uint32_t height() const { return height_; }

protected:
    ZELK_SrcBuffer* src() const { return src_; }
    unsigned char* block_memory() const { return block_; }
    // Replaces the block memory (the old one is freed); null frees it.
    void set_block_memory(unsigned char* memory);
    // The source is no longer needed: the holder goes.
    bool release_source();

private:
    unsigned char* block_ = nullptr;
    ZELK_SrcBuffer* src_ = nullptr;
    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
    SrcBufHolder* holder_ = nullptr;
};

}  // namespace zelk
