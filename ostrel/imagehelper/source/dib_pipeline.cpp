/*
 * Joins a caller's bitmap memory to both ends of a pipeline: one function builds the engine that
 * reads it, the other attaches a sink and runs it until it stops. The engines are given addresses
 * inside the wrapper, so the wrapper must outlive them. Reading comes first, because writing
 * compares its target with the source extent recorded there.
 */
#include "dib_pipeline.h"

#include "dib_rows.h"
#include "zelk_bytecount.h"
#include "zelk_engine.h"
#include "zelk_header.h"
#include "zelk_manager.h"
#include "zelk_readmemory.h"
#include "zelk_readmemoryengine.h"
#include "zelk_reversechannel.h"
#include "zelk_writememory.h"

namespace ostrel {

zelk::ZELK_Engine* readDibIntoPipeline(CMemoryReadWriteDIBImage& wrapper,
                                       zelk::ZELK_Manager* manager, std::uint32_t width,
                                       std::uint32_t height, std::uint32_t bitsPerPixel,
                                       const void* data, bool bgr, std::uint32_t stride)
{
    zelk::ZELK_Header header(manager);
    header.width = width;
    header.height = height;
    const DibRows rows = dibSourceRows(bitsPerPixel, width, height);
    if (rows.layout.bitsPerSample != 0) {
        header.bits_per_sample = rows.layout.bitsPerSample;
        header.channels = rows.layout.channels;
        if (rows.layout.rgb)
            header.color_type(zelk::ZELK_ColorType_s_rgb::instance());
        else
            header.color_type(zelk::ZELK_ColorType_gray::instance());
    }
    // A nonzero stride lets a window of a wider image be read: rows are as long as the window
    // needs but lie as far apart as in the whole image.
    wrapper.source = {height, stride != 0 ? stride : rows.stride};
    zelk::ZELK_Engine* engine =
        zelk::ZELK_ReadMemory(manager).engine(&header, data, rows.rowBytes, nullptr, dibRowCallback,
                                              reinterpret_cast<std::uintptr_t>(&wrapper.source));
    // The reader gets the flag's address, not its value, because the answer is known only once
    // writePipelineToDib has the target.
    if (auto* reader = dynamic_cast<zelk::ZELK_ReadMemoryEngine*>(engine)) {
        wrapper.sourceData = data;
        // The last row counts without its padding: 10 rows of 99 bytes at stride 100 span 9 x 100
        // + 99 = 999. Height 0 is handled apart because height - 1 would wrap.
        wrapper.sourceBytes =
            height == 0 ? 0 : std::uint64_t{height - 1} * wrapper.source.stride + rows.rowBytes;
        reader->lend_lines_while(&wrapper.lendSourceRows);
    }
    if (bgr && engine != nullptr && engine->header()->channels == 3)
        engine = zelk::ZELK_ReverseChannel(manager).engine(engine);
    return engine;
}

zelk::ZELK_Engine* writePipelineToDib(zelk::ZELK_Engine* engine, CMemoryReadWriteDIBImage& wrapper,
                                      zelk::ZELK_Manager* manager, void* data, bool reverse)
{
    const zelk::ZELK_Header* header = engine != nullptr ? engine->header() : nullptr;
    if (header == nullptr)
        return nullptr;
    const std::uint32_t width = header->width;
    const std::uint32_t height = header->height;
    const std::uint32_t channels = header->channels;
    const std::uint32_t bits = header->bits_per_sample;
    std::uint32_t stride = 0;
    std::uint32_t rowBytes = 0;
    // Rows that cannot be addressed in 32 bits are not written at all.
    if (!dibDestinationStride(channels * bits, width, height, stride) ||
        !zelk::line_bytes(bits, channels, width, rowBytes))
        return nullptr;
    wrapper.destination = {height, stride};
    if (channels == 3 && reverse)
        engine = zelk::ZELK_ReverseChannel(manager).engine(engine);
    if (engine == nullptr)
        return nullptr;
    // This must be settled before the sink runs: rows lent in place could otherwise be overwritten
    // before they are used.
    wrapper.lendSourceRows =
        !rowsOverlap(wrapper.sourceData, wrapper.sourceBytes, data,
                     height == 0 ? 0 : std::uint64_t{height - 1} * stride + rowBytes);
    zelk::ZELK_Engine* sink = zelk::ZELK_WriteMemory(manager).engine(
        engine, data, rowBytes, nullptr, dibRowCallback,
        reinterpret_cast<std::uintptr_t>(&wrapper.destination));
    // A non-null sink says only that it was built and run; clipDeskewImageJob also checks the
    // status from finishFrame.
    if (sink != nullptr) {
        while (sink->execute()) {
        }
    }
    return sink;
}

// The ranges exclude their ends, so 200 bytes at 1000 and a block at 1200 only touch and do not
// overlap. A null or empty range overlaps nothing.
bool rowsOverlap(const void* first, std::uint64_t firstBytes, const void* second,
                 std::uint64_t secondBytes)
{
    if (first == nullptr || second == nullptr || firstBytes == 0 || secondBytes == 0)
        return false;
    const std::uint64_t a = reinterpret_cast<std::uintptr_t>(first);
    const std::uint64_t b = reinterpret_cast<std::uintptr_t>(second);
    return a < b + secondBytes && b < a + firstBytes;
}

// The step is relative to the pointer left by the call before, so calls must come in row order.
// The negative test precedes the cast, which would turn -1 into a huge number.
bool dibRowCallback(zelk::ZELK_MemoryCallbackInfo* info)
{
    const auto* walk = reinterpret_cast<const DibRowWalk*>(info->user);
    if (info->call_number < 0 || static_cast<std::uint32_t>(info->call_number) >= walk->rows)
        return false;
    info->data = static_cast<unsigned char*>(info->data) + walk->stride;
    return true;
}

}  // namespace ostrel
