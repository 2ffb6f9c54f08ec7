/*
 * Builds small image pipelines for tests and records what comes out of them. A TestImage becomes a
 * source engine that hands out its bytes block by block, the caller's stage is put on top, and
 * run_built drives the result through a sink or, for an analyser, steps the last engine itself.
 * The public runners differ just in the build function they pass to run_built. Each run has its
 * own ledger and manager, and the ledger outlives the manager, so what is still allocated
 * afterwards can be counted.
 */
#include "zelk_testimage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "zelk_allocationsweep.h"
#include "zelk_blockworkflow.h"
#include "zelk_bytecount.h"
#include "zelk_dstbuffer.h"
#include "zelk_generateengine.h"
#include "zelk_header.h"
#include "zelk_memory.h"
#include "zelk_rewriteheader.h"
#include "zelk_testengines.h"

namespace zelk_test {

namespace {

// Writes the given bytes one line per step (raw) or one block per step (encoded).
class ImageEngine : public zelk::ZELK_GenerateEngine {
public:
    using ZELK_GenerateEngine::initiate;
    using ZELK_GenerateEngine::ZELK_GenerateEngine;
    bool initiate(const zelk::ZELK_Header* header, zelk::ZELK_DstBuffer* dst,
                  const std::vector<unsigned char>* bytes, std::uint32_t encoded_block)
    {
        if (!ZELK_GenerateEngine::initiate(header, dst))
            return false;
        encoded_ = !zelk::ZELK_EncodeType::is_raw(header->encode_type());
        // An encoded stream has no fixed line size, so the caller's block size is used; raw data
        // takes the line size that follows from the header.
        if (encoded_)
            line_ = encoded_block;
        else if (!header->line_bytes(line_))
            return false;
        bytes_ = bytes;
        // execute copies at most line_ bytes per step, so one buffer block of this size is enough
        // for every step.
        return dst->block_bytes(line_);
    }
    bool execute() override
    {
        // Raw data goes out in whole lines, so a remainder shorter than a line ends the run
        // unwritten. An encoded stream may end in a short block: 40 bytes in blocks of 16 go out
        // as 16, 16 and 8.
        const std::size_t left = bytes_->size() - offset_;
        if (left == 0 || (!encoded_ && left < line_))
            return false;
        const auto n = static_cast<std::uint32_t>(std::min<std::size_t>(line_, left));
        unsigned char* block = dst_buffer()->get();
        if (block == nullptr)
            return false;
        std::memcpy(block, bytes_->data() + offset_, n);
        // The offset moves only after a block was obtained and filled, so a step that gets no
        // block consumes no input.
        offset_ += n;
        return dst_buffer()->release(n);
    }

private:
    // Points at the caller's vector and is read at each step, so the vector must stay alive and
    // unchanged until the pipeline has run.
    const std::vector<unsigned char>* bytes_ = nullptr;
    std::size_t offset_ = 0;
    std::uint32_t line_ = 0;
    bool encoded_ = false;
};

zelk::ZELK_Engine* image_engine(zelk::ZELK_Manager* manager, const zelk::ZELK_Header& header,
                                const std::vector<unsigned char>* bytes,
                                std::uint32_t encoded_block)
{
    zelk::ZELK_DstBuffer* dst = manager->create_buffer();
    auto* engine = zelk::create<ImageEngine>(manager);
    // A null engine skips initiation, and a failed initiation sets the pointer to null, so
    // regist_engine gets either an initiated engine or null, together with dst in both cases.
    if (engine != nullptr && !zelk::ZELK_EngineCreator::initiate_or_destroy(
                                 engine, engine->initiate(&header, dst, bytes, encoded_block)))
        engine = nullptr;
    return zelk::ZELK_EngineCreator::regist_engine(engine, nullptr, dst);
}

}  // namespace

namespace {

// Builds with build (given the manager, answering the last engine and the source, if any) on a
// counted manager, reads the result through a sink (or, for an analyser, steps the last engine
// to its end) and records what came out.
using Build = std::function<zelk::ZELK_Engine*(zelk::ZELK_Manager*, zelk::ZELK_Engine*&)>;

PipelineResult run_built(const Build& build, std::size_t fail_at, bool analyser = false)
{
    PipelineResult result;
    AllocationLedger ledger;
    {
        BlockManager manager(ledger);
        ledger.restart();
        // Set before build is called, so the refused request can fall in the building of the
        // pipeline as well as in its run.
        ledger.fail_at(fail_at);
        zelk::ZELK_Engine* source = nullptr;
        zelk::ZELK_Engine* out = build(&manager, source);
        result.built = out != nullptr;
        // The null test matters: when the source could not be made, out and source are both null
        // and would otherwise compare as the same engine.
        result.same_engine = out != nullptr && out == source;
        if (out != nullptr && analyser) {
            run_sinks({out});
        } else if (out != nullptr) {
            // Copied before the sink is made, so the output format is on record even if the sink
            // or the run then fails.
            result.width = out->header()->width;
            result.height = out->header()->height;
            result.channels = out->header()->channels;
            result.bits = out->header()->bits_per_sample;
            result.data_type = out->header()->data_type();
            result.color_type = out->header()->color_type();
            zelk::ZELK_Engine* sink = TestSink(&manager).engine(out, &result.bytes);
            run_sinks({sink});
        }
        // The status is read through a reference into the manager, so its values are copied out
        // inside this block. finish gets a status of its own and so cannot replace what was
        // recorded.
        const zelk::ZELK_Status& status = manager.status();
        result.status = status.code();
        result.line = status.line();
        result.function = status.function();
        result.file = status.file();
        zelk::ZELK_Status scratch(&manager);
        manager.finish(scratch);
    }
    // Counted after the closing brace has destroyed the manager, so memory that the manager gives
    // back in its destructor is not taken for a leak.
    result.leaked = ledger.live_count();
    return result;
}

}  // namespace

PipelineResult run_pipeline(const TestImage& image, const BuildStage& stage, std::size_t fail_at)
{
    return run_built(
        [&](zelk::ZELK_Manager* manager, zelk::ZELK_Engine*& source) -> zelk::ZELK_Engine* {
            // Stored in run_built's variable before the stage runs, which is what lets run_built
            // tell whether the stage returned its input.
            source = image_source(manager, image);
            return source != nullptr ? stage(manager, source) : nullptr;
        },
        fail_at);
}

PipelineResult run_analysis(const TestImage& image, const BuildStage& stage, std::size_t fail_at)
{
    return run_built(
        [&](zelk::ZELK_Manager* manager, zelk::ZELK_Engine*& source) -> zelk::ZELK_Engine* {
            source = image_source(manager, image);
            return source != nullptr ? stage(manager, source) : nullptr;
        },
        fail_at, true);
}

zelk::ZELK_Engine* image_source(zelk::ZELK_Manager* manager, const TestImage& image)
{
    zelk::ZELK_Header header(manager);
    set_header(header, image.width, image.height, image.channels, image.bits);
    header.data_type(image.data_type);
    header.encode_type(image.encode_type);
    if (image.color_type != nullptr)
        header.color_type(image.color_type);
    return image_engine(manager, header, &image.bytes, image.encoded_block);
}

PipelineResult run_source(const BuildSource& build, std::size_t fail_at)
{
    return run_built([&](zelk::ZELK_Manager* manager,
                         zelk::ZELK_Engine*&) -> zelk::ZELK_Engine* { return build(manager); },
                     fail_at);
}

bool give_grey_palette(zelk::ZELK_Header& header)
{
    header.palette.bits_per_sample = 8;
    header.palette.channels = 1;
    // Two entries of one 8-bit channel make 2 bytes, the length passed to value below.
    header.palette.entries = 2;
    const unsigned char grey[] = {0, 255};
    return header.palette.value(grey, 2);
}

zelk::ZELK_Engine* with_grey_palette(zelk::ZELK_Manager* manager, zelk::ZELK_Engine* in)
{
    zelk::ZELK_Header header(manager);
    // The palette goes into a local copy of the header, so the header of in keeps its own palette.
    if (!header.copy(*in->header()) || !give_grey_palette(header))
        return nullptr;
    return zelk::ZELK_RewriteHeader(manager).engine(in, &header);
}

std::size_t expect_clean_allocation_failures(const TestImage& image, const BuildStage& stage,
                                             const std::vector<unsigned char>& want)
{
    // Each n builds the whole pipeline anew from the same image, so a refused run leaves no state
    // for the next one.
    return sweep_pipeline([&](std::size_t n) { return run_pipeline(image, stage, n); },
                          [&](const PipelineResult& got) { EXPECT_EQ(got.bytes, want); }, 1000);
}

}  // namespace zelk_test
