/*
 * Reads an owner buffer block by block from a private position and tells the owner how far its
 * data is done with. A get asks the owner for the bytes at position_, and deliver does the
 * accounting; a run does the same accounting for n blocks in one step. A release turns the count
 * of releases into a byte position for the owner, so releases_ may not pass gets_. Initiate comes
 * first, then any change of block size, then the gets.
 */
#include "zelk_srcbufferimpl.h"

#include <algorithm>
#include <cstdint>

#include "zelk_dstbuffer.h"
#include "zelk_manager.h"
#include "zelk_report.h"

namespace zelk {

// A source that was not initiated has no owner to tell, and that counts as success.
bool ZELK_SrcBufferImpl::terminate()
{
    return dst_ != nullptr ? dst_->src_end(this) : true;
}

std::uint32_t ZELK_SrcBufferImpl::block_bytes() const
{
    return dst_ != nullptr ? dst_->src_block_bytes() : 0;
}

bool ZELK_SrcBufferImpl::block_bytes(std::uint32_t n)
{
    // Release positions are block size x releases, so a new size after a delivered get would shift
    // them.
    if (gets_ != 0) {
        report(manager(), ZELK_Status::ERROR_ILLEGAL_OPERATION,
               {"ZELK_SrcBufferImpl::block_bytes()", "zelk_srcbufferimpl", 38});
        return false;
    }
    if (n == 0) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT,
               {"ZELK_SrcBufferImpl::block_bytes()", "zelk_srcbufferimpl", 44});
        return false;
    }
    return dst_ != nullptr && dst_->src_block_bytes(n);
}

bool ZELK_SrcBufferImpl::deliver(std::uint32_t n, std::uint32_t* count)
{
    // Taken before ++gets_, since run_block trusts delivered_block_ as soon as gets_ is not zero.
    if (gets_ == 0)
        delivered_block_ = block_bytes();
    position_ += n;
    if (count != nullptr) {
        *count = n;
    } else if (n < delivered_block_) {
        // With blocks of 4000 and 2000 bytes left at 8000, position_ becomes 10000, all of it is
        // released and the caller gets nothing. gets_ stays as it was, so no release is owed for
        // the tail.
        dst_->src_release(this, position_);
        return false;
    }
    ++gets_;
    return true;
}

const unsigned char* ZELK_SrcBufferImpl::get(std::uint32_t* count)
{
    if (count != nullptr)
        *count = 0;
    if (dst_ == nullptr)
        return nullptr;
    // The length is fetched even when the caller passes no count, because deliver needs it to
    // detect a short tail.
    std::uint32_t n = 0;
    const unsigned char* window = dst_->src_get(position_, &n);
    if (window == nullptr)
        return nullptr;
    return deliver(n, count) ? window : nullptr;
}

bool ZELK_SrcBufferImpl::get(void* memory, std::uint32_t* count)
{
    if (memory == nullptr) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT,
               {"ZELK_SrcBufferImpl::get()", "zelk_srcbufferimpl", 111});
        return false;
    }
    if (count != nullptr)
        *count = 0;
    if (dst_ == nullptr)
        return false;
    std::uint32_t n = 0;
    if (!dst_->src_get(memory, position_, &n))
        return false;
    return deliver(n, count);
}

bool ZELK_SrcBufferImpl::release()
{
    // A get must be outstanding. That also means an owner exists, so dst_ is used below without a
    // check.
    if (releases_ >= gets_) {
        report(manager(), ZELK_Status::ERROR_ILLEGAL_OPERATION,
               {"ZELK_SrcBufferImpl::release()", "zelk_srcbufferimpl", 137});
        return false;
    }
    ++releases_;
    return dst_->src_release(this, released_position());
}

std::uint32_t ZELK_SrcBufferImpl::released_position() const
{
    // Three releases of 4000-byte blocks give 12000 even if the third get delivered 2000 bytes;
    // the owner has to cope with a position past its data.
    const std::uint64_t released = std::uint64_t{delivered_block_} * releases_;
    // The data of one buffer never passes 32 bits, so neither does a released position.
    return released > UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(released);
}

std::uint32_t ZELK_SrcBufferImpl::ready_blocks(std::uint32_t most)
{
    const std::uint32_t s = dst_ != nullptr ? run_block() : 0;
    if (s == 0)
        return 0;
    // The product is capped, not refused: a huge most just asks for as much as 32 bits can name.
    const std::uint64_t bytes = std::min<std::uint64_t>(std::uint64_t{most} * s, UINT32_MAX);
    return dst_->src_run(position_, static_cast<std::uint32_t>(bytes)) / s;
}

const unsigned char* ZELK_SrcBufferImpl::get_run(std::uint32_t n)
{
    const std::uint32_t s = dst_ != nullptr ? run_block() : 0;
    const std::uint64_t bytes = std::uint64_t{n} * s;
    // Zero bytes covers n == 0, no owner and a zero block size alike; the second test keeps
    // position_ + bytes within 32 bits.
    if (bytes == 0 || bytes > UINT32_MAX - position_)
        return nullptr;
    const unsigned char* window = dst_->src_get_run(position_, static_cast<std::uint32_t>(bytes));
    if (window == nullptr)
        return nullptr;
    // A run can be the first delivery and does not pass through deliver, so the block size is
    // recorded here too.
    delivered_block_ = s;
    position_ += static_cast<std::uint32_t>(bytes);
    gets_ += n;
    return window;
}

bool ZELK_SrcBufferImpl::release_run(std::uint32_t n)
{
    if (n == 0)
        return true;
    // Refused where the release of the first block the source does not hold would be.
    if (n > gets_ - releases_) {
        report(manager(), ZELK_Status::ERROR_ILLEGAL_OPERATION,
               {"ZELK_SrcBufferImpl::release()", "zelk_srcbufferimpl", 137});
        return false;
    }
    // One call with the final position stands for n calls with rising ones.
    releases_ += n;
    return dst_->src_release(this, released_position());
}

bool ZELK_SrcBufferImpl::initiate(ZELK_DstBuffer* dst)
{
    if (dst == nullptr) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT,
               {"ZELK_SrcBufferImpl::initiate()", "zelk_srcbufferimpl", 167});
        return false;
    }
    // Set before the block size, because the setter passes the size on to dst_.
    dst_ = dst;
    // The owner's source block size starts as its writer's block size.
    block_bytes(dst->block_bytes());
    return depend(dst);
}

}  // namespace zelk
