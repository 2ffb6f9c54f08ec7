/*
 * Moves an image from caller chunks into the output buffer, one destination block for each
 * successful execute. A step either lends a raw line in place or copies into the block obtained
 * from get and then releases it. Both ways share chunks_, which carries the read position from
 * step to step, and lines_, which stops a raw image at its height. initiate has to succeed before
 * the first step.
 */
#include "zelk_readmemoryengine.h"

#include <algorithm>
#include <cstring>

#include "zelk_dstbuffer.h"
#include "zelk_header.h"
#include "zelk_manager.h"
#include "zelk_memorysource.h"
#include "zelk_openingchecks.h"
#include "zelk_report.h"

namespace zelk {

bool ZELK_ReadMemoryEngine::initiate(const ZELK_Header* header, ZELK_DstBuffer* dst,
                                     const void* data, std::uint32_t size, std::uint32_t* counter,
                                     ZELK_MemoryCallback callback, std::uintptr_t user)
{
    if (!check_version(manager(),
                       {"ZELK_ReadMemoryEngine::initiate()", "zelk_readmemoryengine", 54}))
        return false;
    if (!ZELK_BufferOutputEngine::initiate(header, dst))
        return false;
    const ZELK_ReportSite argument{"ZELK_ReadMemoryEngine::initiate()", "zelk_readmemoryengine",
                                   63};
    // A null callback is refused here because the chunk walk calls it without a test.
    if (data == nullptr || size == 0 || callback == nullptr) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT, argument);
        return false;
    }
    if (counter != nullptr)
        counter_ = counter;
    *counter_ = 0;
    // The chunks are only read; the record's address is writable for the sink's sake.
    chunks_.start(const_cast<void*>(data), size, callback, user);
    return set_source_block(*header, *dst, manager(), argument);
}

// A raw image still lacks lines when this is reached, so running out is an error. Encoded data may
// end anywhere: 5000 bytes in blocks of 4096 release 904 in the second step, and the next execute
// stops on the cleared more flag. With nothing filled, no block is released and false ends the
// run.
bool ZELK_ReadMemoryEngine::end_of_chunks(std::uint32_t filled)
{
    if (ZELK_EncodeType::is_raw(header()->encode_type())) {
        report(manager(), ZELK_Status::ERROR_DATA,
               {"ZELK_ReadMemoryEngine::execute()", "zelk_readmemoryengine", 145});
        return false;
    }
    return filled != 0 && dst_buffer()->release(filled);
}

// False with failed clear means that no byte was taken, so execute can copy the same line from the
// same position. A chunk fetched here stays current for that copy.
bool ZELK_ReadMemoryEngine::lend_line(bool& failed)
{
    failed = false;
    ZELK_DstBuffer* dst = dst_buffer();
    const std::uint32_t len = dst->block_bytes();
    if (chunks_.remaining == 0) {
        const auto next = chunks_.next();
        if (next == ZELK_MemoryChunks<ZELK_ReadMemoryCallbackInfo>::Next::END) {
            failed = true;
            // With 0 filled the result is false either way; the call is made for its error report.
            return end_of_chunks(0);
        }
        if (next == ZELK_MemoryChunks<ZELK_ReadMemoryCallbackInfo>::Next::EMPTY) {
            report(manager(), ZELK_Status::ERROR_DATA,
                   {"ZELK_ReadMemoryEngine::execute()", "zelk_readmemoryengine", 136});
            failed = true;
            return false;
        }
    }
    // A lent line has to be contiguous. With 100 bytes left and a line of 300, the copy loop in
    // execute joins the pieces instead.
    if (chunks_.remaining < len || !dst->can_lend(len))
        return false;
    // can_lend has already agreed, so a refusal now fails the step rather than falling back to
    // copying.
    if (!dst->lend(chunks_.current, len)) {
        failed = true;
        return false;
    }
    chunks_.current += len;
    chunks_.remaining -= len;
    *counter_ += len;
    ++lines_;
    return true;
}

bool ZELK_ReadMemoryEngine::execute()
{
    const bool raw = ZELK_EncodeType::is_raw(header()->encode_type());
    // Encoded data has no line limit and depends on the more flag alone.
    if (!chunks_.more || (raw && lines_ >= header()->height))
        return false;
    if (raw && lend_lines_ != nullptr && *lend_lines_) {
        bool failed = false;
        const bool lent = lend_line(failed);
        if (lent || failed)
            return lent;
    }
    ZELK_DstBuffer* dst = dst_buffer();
    const std::uint32_t len = dst->block_bytes();
    unsigned char* block = dst->get();
    if (block == nullptr)
        return false;
    std::uint32_t filled = 0;
    // A block may draw on several chunks: a 300-byte line over chunks of 200 and 250 bytes takes
    // 200, then 100, and leaves 150 for the next step.
    while (filled < len) {
        if (chunks_.remaining == 0) {
            const auto next = chunks_.next();
            if (next == ZELK_MemoryChunks<ZELK_ReadMemoryCallbackInfo>::Next::END)
                return end_of_chunks(filled);
            // An empty chunk is an error for encoded data too, and a partly filled block is then
            // not released.
            if (next == ZELK_MemoryChunks<ZELK_ReadMemoryCallbackInfo>::Next::EMPTY) {
                report(manager(), ZELK_Status::ERROR_DATA,
                       {"ZELK_ReadMemoryEngine::execute()", "zelk_readmemoryengine", 136});
                return false;
            }
        }
        const std::uint32_t n = std::min(chunks_.remaining, len - filled);
        std::memcpy(block + filled, chunks_.current, n);
        chunks_.current += n;
        chunks_.remaining -= n;
        filled += n;
        *counter_ += n;
    }
    ++lines_;
    return dst->release(len);
}

}  // namespace zelk
