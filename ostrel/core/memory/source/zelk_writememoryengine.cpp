/*
 * Drains the pipeline into caller chunks, one source block for each successful execute. A raw line
 * that fits in the current chunk is read directly into it; other blocks are fetched as a window
 * and copied piece by piece. Both ways move the position with advance and end in finish_line,
 * which trims the last byte and releases the block.
 */
#include "zelk_writememoryengine.h"

#include <algorithm>
#include <cstring>

#include "zelk_header.h"
#include "zelk_manager.h"
#include "zelk_memorysource.h"
#include "zelk_openingchecks.h"
#include "zelk_report.h"
#include "zelk_srcbuffer.h"

namespace zelk {

bool ZELK_WriteMemoryEngine::initiate(const ZELK_Header* header, ZELK_SrcBuffer* src, void* data,
                                      std::uint32_t size, std::uint32_t* counter,
                                      ZELK_MemoryCallback callback, std::uintptr_t user)
{
    if (!check_version(manager(),
                       {"ZELK_WriteMemoryEngine::initiate()", "zelk_writememoryengine", 58}))
        return false;
    if (!ZELK_AnalyzeEngine::initiate(header, src))
        return false;
    const ZELK_ReportSite argument{"ZELK_WriteMemoryEngine::initiate()", "zelk_writememoryengine",
                                   67};
    if (data == nullptr || size == 0 || callback == nullptr) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT, argument);
        return false;
    }
    if (counter != nullptr)
        counter_ = counter;
    *counter_ = 0;
    chunks_.start(data, size, callback, user);
    height_ = header->height;
    raw_ = ZELK_EncodeType::is_raw(header->encode_type());
    mask_ = last_byte_mask(*header);
    return set_sink_block(*header, *src, manager(), argument);
}

// Called only when the current chunk is full and more room is wanted, so a missing chunk is an
// error here even for encoded data.
bool ZELK_WriteMemoryEngine::next_chunk()
{
    const auto next = chunks_.next();
    if (next == ZELK_MemoryChunks<ZELK_WriteMemoryCallbackInfo>::Next::END) {
        report(manager(), ZELK_Status::ERROR_OUTPUT,
               {"ZELK_WriteMemoryEngine::execute()", "zelk_writememoryengine", 154});
        return false;
    }
    if (next == ZELK_MemoryChunks<ZELK_WriteMemoryCallbackInfo>::Next::EMPTY) {
        report(manager(), ZELK_Status::ERROR_OUTPUT,
               {"ZELK_WriteMemoryEngine::execute()", "zelk_writememoryengine", 146});
        return false;
    }
    return true;
}

// n must not exceed remaining, which is unsigned and would wrap to a huge size.
void ZELK_WriteMemoryEngine::advance(std::uint32_t n)
{
    chunks_.current += n;
    chunks_.remaining -= n;
    *counter_ += n;
}

bool ZELK_WriteMemoryEngine::finish_line(ZELK_SrcBuffer* src, std::uint32_t count)
{
    // advance has already run, so current[-1] is the last byte of the line. That holds for a split
    // line too, since a new chunk is fetched only when bytes are still to be written to it. With
    // count 0 the position may be the start of a chunk, with no byte before it to mask.
    if (mask_ != 0xFF && count != 0)
        chunks_.current[-1] = static_cast<unsigned char>(chunks_.current[-1] & mask_);
    ++lines_;
    return src->release();
}

bool ZELK_WriteMemoryEngine::execute()
{
    if (!chunks_.more || (raw_ && lines_ >= height_))
        return false;
    ZELK_SrcBuffer* src = input_buffer();
    std::uint32_t count = 0;
    // Only a raw image may ask ahead, because its height shows that another line is due. Encoded
    // data is read first, so that no chunk is requested when the data ends exactly at the end of
    // one.
    if (raw_) {
        // A raw line is due: its chunk is asked for now, and when the line fits in it the
        // line is read straight into the caller's memory.
        if (chunks_.remaining == 0 && !next_chunk())
            return false;
        // Room for a full block is required, since the real count is known only after the read.
        if (chunks_.remaining >= src->block_bytes()) {
            if (!src->get(chunks_.current, &count))
                return false;
            advance(count);
            return finish_line(src, count);
        }
    }
    const unsigned char* block = src->get(&count);
    if (block == nullptr)
        return false;
    std::uint32_t copied = 0;
    // With a count of 300 and 120 bytes left, the loop copies 120, fetches a chunk of, say, 500,
    // copies 180 and leaves 320.
    while (copied < count) {
        // Leaving here skips finish_line, so the block is not released and the line is not
        // counted.
        if (chunks_.remaining == 0 && !next_chunk())
            return false;
        const std::uint32_t n = std::min(chunks_.remaining, count - copied);
        std::memcpy(chunks_.current, block + copied, n);
        advance(n);
        copied += n;
    }
    return finish_line(src, count);
}

}  // namespace zelk
