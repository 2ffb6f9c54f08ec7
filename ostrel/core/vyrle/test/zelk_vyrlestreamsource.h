// Sources of run-length streams for the reader tests: a generator engine registered with the
// manager writes either a given byte stream (in writer blocks of a chosen size) or given lines
// of runs (one line per step, with the library's put_line), on demand as readers pull.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "zelk_dstbuffer.h"
#include "zelk_enginecreator.h"
#include "zelk_generateengine.h"
#include "zelk_header.h"
#include "zelk_memory.h"
#include "zelk_srcbuffer.h"
#include "zelk_vyrlerecorddst.h"
#include "zelk_vyrlerunvector.h"

namespace zelk_vyrle_test {

using Line = std::vector<std::pair<std::uint32_t, std::uint32_t>>;
using Image = std::vector<Line>;

// "(s, e)(s, e)..." for failure messages.
inline std::string text(const Line& line)
{
    std::ostringstream out;
    for (const auto& [s, e] : line) {
        out << "(" << s << ", " << e << ")";
    }
    return out.str();
}

// The maximal runs of the set pixels of a line.
inline Line runs_of_pixels(const std::vector<bool>& set)
{
    Line runs;
    for (std::uint32_t x = 0; x < set.size(); ++x) {
        if (set[x] && (x == 0 || !set[x - 1])) {
            runs.push_back({x, x});
        }
        if (set[x]) {
            runs.back().second = x;
        }
    }
    return runs;
}

// The vy_rle stream of an image, written word by word.
inline std::vector<unsigned char> vyrle_stream(const Image& image)
{
    std::vector<unsigned char> out;
    for (const Line& line : image) {
        for (const auto& [start, end] : line) {
            put_word(out, start);
            put_word(out, end);
        }
        put_word(out, 0xFFFFFFFFu);
        put_word(out, 0xFFFFFFFFu);
    }
    return out;
}

// Writes a byte stream, one writer block per step.
class StreamEngine : public zelk::ZELK_GenerateEngine {
public:
    using ZELK_GenerateEngine::ZELK_GenerateEngine;

    bool initiate(const zelk::ZELK_Header* header, zelk::ZELK_DstBuffer* dst,
                  std::vector<unsigned char> stream, std::uint32_t writer_block)
    {
        if (!ZELK_GenerateEngine::initiate(header, dst)) {
            return false;
        }
        stream_ = std::move(stream);
        return dst->block_bytes(writer_block);
    }

    bool execute() override
    {
        if (position_ >= stream_.size()) {
            return false;
        }
        unsigned char* memory = dst_buffer()->get();
        if (memory == nullptr) {
            return false;
        }
        const std::size_t n =
            std::min<std::size_t>(dst_buffer()->block_bytes(), stream_.size() - position_);
        std::memcpy(memory, stream_.data() + position_, n);
        position_ += n;
        return dst_buffer()->release(static_cast<std::uint32_t>(n));
    }

private:
    std::vector<unsigned char> stream_;
    std::size_t position_ = 0;
};

// Writes one line of runs per step through ZELK_VYRLERunVector::put_line.
class LinesEngine : public zelk::ZELK_GenerateEngine {
public:
    explicit LinesEngine(zelk::ZELK_Manager* manager)
        : ZELK_GenerateEngine(manager), vector_(manager)
    {
    }

    bool initiate(const zelk::ZELK_Header* header, zelk::ZELK_DstBuffer* dst, Image image,
                  std::uint32_t writer_block)
    {
        if (!ZELK_GenerateEngine::initiate(header, dst)) {
            return false;
        }
        image_ = std::move(image);
        return dst->block_bytes(writer_block);
    }

    bool execute() override
    {
        if (next_ >= image_.size()) {
            return false;
        }
        vector_.clear();
        for (const auto& [start, end] : image_[next_++]) {
            if (!vector_.add_run(start, end)) {
                return false;
            }
        }
        return vector_.put_line(dst_buffer());
    }

private:
    zelk::ZELK_VYRLERunVector vector_;
    Image image_;
    std::size_t next_ = 0;
};

// Creates, initiates and registers an engine; a source on its output, or null.
template <typename Engine, typename... Args>
zelk::ZELK_SrcBuffer* source_of(zelk::ZELK_Manager* manager, const zelk::ZELK_Header* header,
                                Args&&... args)
{
    zelk::ZELK_DstBuffer* dst = manager->create_buffer();
    Engine* engine = zelk::create<Engine>(manager);
    if (engine != nullptr &&
        !zelk::ZELK_EngineCreator::initiate_or_destroy(
            engine, engine->initiate(header, dst, std::forward<Args>(args)...))) {
        engine = nullptr;
    }
    zelk::ZELK_Engine* registered = zelk::ZELK_EngineCreator::regist_engine(engine, nullptr, dst);
    return registered != nullptr ? registered->src_buffer() : nullptr;
}

}  // namespace zelk_vyrle_test
