#include "zelk_testimage.h"

#include <cstring>

#include "zelk_blockworkflow.h"
#include "zelk_bytecount.h"
#include "zelk_dstbuffer.h"
#include "zelk_generateengine.h"
#include "zelk_header.h"
#include "zelk_memory.h"
#include "zelk_testengines.h"

namespace zelk_test {

namespace {

// Writes the given bytes one line per step.
class ImageEngine : public zelk::ZELK_GenerateEngine {
public:
    using ZELK_GenerateEngine::initiate;
    using ZELK_GenerateEngine::ZELK_GenerateEngine;
    bool initiate(const zelk::ZELK_Header* header, zelk::ZELK_DstBuffer* dst,
                  const std::vector<unsigned char>* bytes)
    {
        if (!ZELK_GenerateEngine::initiate(header, dst) || !header->line_bytes(line_))
            return false;
        bytes_ = bytes;
        return dst->block_bytes(line_);
    }
    bool execute() override
    {
        if (offset_ + line_ > bytes_->size())
            return false;
        unsigned char* block = dst_buffer()->get();
        if (block == nullptr)
            return false;
        std::memcpy(block, bytes_->data() + offset_, line_);
        offset_ += line_;
        return dst_buffer()->release(line_);
    }

private:
    const std::vector<unsigned char>* bytes_ = nullptr;
    std::size_t offset_ = 0;
    std::uint32_t line_ = 0;
};

zelk::ZELK_Engine* image_engine(zelk::ZELK_Manager* manager, const zelk::ZELK_Header& header,
                                const std::vector<unsigned char>* bytes)
{
    zelk::ZELK_DstBuffer* dst = manager->create_buffer();
    auto* engine = zelk::create<ImageEngine>(manager);
    if (engine != nullptr && !zelk::ZELK_EngineCreator::initiate_or_destroy(
                                 engine, engine->initiate(&header, dst, bytes)))
        engine = nullptr;
    return zelk::ZELK_EngineCreator::regist_engine(engine, nullptr, dst);
}

}  // namespace

PipelineResult run_pipeline(const TestImage& image, const BuildStage& stage, std::size_t fail_at)
{
    PipelineResult result;
    AllocationLedger ledger;
    {
        BlockManager manager(ledger);
        ledger.restart();
        ledger.fail_at(fail_at);
        zelk::ZELK_Header header(&manager);
        set_header(header, image.width, image.height, image.channels, image.bits);
        header.data_type(image.data_type);
        zelk::ZELK_Engine* source = image_engine(&manager, header, &image.bytes);
        zelk::ZELK_Engine* out = source != nullptr ? stage(&manager, source) : nullptr;
        result.built = out != nullptr;
        result.same_engine = out != nullptr && out == source;
        if (out != nullptr) {
            result.width = out->header()->width;
            result.height = out->header()->height;
            zelk::ZELK_Engine* sink = TestSink(&manager).engine(out, &result.bytes);
            run_sinks({sink});
        }
        const zelk::ZELK_Status& status = manager.status();
        result.status = status.code();
        result.line = status.line();
        result.function = status.function();
        result.file = status.file();
        zelk::ZELK_Status scratch(&manager);
        manager.finish(scratch);
    }
    result.leaked = ledger.live_count();
    return result;
}

}  // namespace zelk_test
