// Test support for the post-processing chain: constant images from a small generator engine
// (lines of all-ones bytes for a non-zero value, zero bytes for 0), standing in for the library's
// constant-colour images.
#pragma once

#include <cstdint>
#include <cstring>

#include "zelk_dstbuffer.h"
#include "zelk_enginecreator.h"
#include "zelk_generateengine.h"
#include "zelk_header.h"
#include "zelk_manager.h"
#include "zelk_memory.h"

namespace ostrel_test {

// Generates an image of identical lines, all 0xFF or all 0x00, without any source image.
// constantImage creates the buffer and the engine, initiates the engine and registers both with
// the manager. Initiation fixes the line size and fill byte that each later execute call uses to
// write one line, until the header's height is reached.
class ConstantTestEngine : public zelk::ZELK_GenerateEngine {
public:
    using ZELK_GenerateEngine::initiate;
    using ZELK_GenerateEngine::ZELK_GenerateEngine;
    bool initiate(const zelk::ZELK_Header* header, zelk::ZELK_DstBuffer* dst, std::uint32_t value)
    {
        // The base initiation must come first; line_ then receives the byte count that sizes the
        // block, the fill and the release.
        if (!ZELK_GenerateEngine::initiate(header, dst) || !header->line_bytes(line_))
            return false;
        // The value only selects: 1 and 200 both give 0xFF.
        fill_ = value != 0 ? 0xFF : 0x00;
        return dst->block_bytes(line_);
    }
    bool execute() override
    {
        // Refusing here ends the image after exactly height lines.
        if (lines_ >= output_header().height)
            return false;
        unsigned char* block = dst_buffer()->get();
        if (block == nullptr)
            return false;
        std::memset(block, fill_, line_);
        ++lines_;
        return dst_buffer()->release(line_);
    }

private:
    std::uint32_t line_ = 0;
    std::uint32_t lines_ = 0;
    unsigned char fill_ = 0;
};

inline zelk::ZELK_Engine* constantImage(zelk::ZELK_Manager* manager,
                                        const zelk::ZELK_Header& header, std::uint32_t value)
{
    zelk::ZELK_DstBuffer* dst = manager->create_buffer();
    auto* engine = zelk::create<ConstantTestEngine>(manager);
    // A failed initiation must not leave a stale pointer for the registration below.
    if (engine != nullptr && !zelk::ZELK_EngineCreator::initiate_or_destroy(
                                 engine, engine->initiate(&header, dst, value)))
        engine = nullptr;
    return zelk::ZELK_EngineCreator::regist_engine(engine, nullptr, dst);
}

}  // namespace ostrel_test
