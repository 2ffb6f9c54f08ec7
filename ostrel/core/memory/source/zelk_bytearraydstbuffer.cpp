/*
 * Serves the blocks of an image by handing out pointers into one caller array; bytes are copied
 * only when a reader passes its own memory. initiate has to succeed first, and src_block_bytes has
 * to be set before reading, because it caps the length of each window. Single reads move the
 * counter at once, while run reads leave that to src_release. The writer half, get and release,
 * only reports an error, as there is nothing to produce.
 */
#include "zelk_bytearraydstbuffer.h"

#include <algorithm>
#include <cstring>

#include "zelk_bytecount.h"
#include "zelk_header.h"
#include "zelk_manager.h"
#include "zelk_report.h"

namespace zelk {

bool ZELK_ByteArrayDstBuffer::initiate(const ZELK_Header* header, const void* data,
                                       std::uint32_t size, std::uint32_t* counter)
{
    // The arguments are tested before any member changes, so a refused call leaves the buffer as
    // it was.
    if (header == nullptr || data == nullptr || size == 0) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT,
               {"ZELK_ByteArrayDstBuffer::initiate()", "zelk_bytearraydstbuffer", 268});
        return false;
    }
    // Only the address is kept, so the array has to outlive the windows handed out from it.
    data_ = static_cast<const unsigned char*>(data);
    size_ = size;
    if (counter != nullptr)
        counter_ = counter;
    *counter_ = 0;
    // With 3000 line bytes and a height of 100 the image needs 300000 bytes: a raw array of 299999
    // bytes turns strict mode on, one of 300000 does not. The header cannot tell the length of
    // encoded data, so that is never strict.
    const std::uint64_t image =
        line_bytes_64(header->bits_per_sample, header->channels, header->width) * header->height;
    strict_ = ZELK_EncodeType::is_raw(header->encode_type()) && size < image;
    return true;
}

bool ZELK_ByteArrayDstBuffer::block_bytes(std::uint32_t n)
{
    // A source block size of 0 means not yet set. Once the reader side has chosen one, the writer
    // block size is frozen, so this call has to come first.
    if (src_block_bytes_ != 0) {
        report(manager(), ZELK_Status::ERROR_ILLEGAL_OPERATION,
               {"ZELK_ByteArrayDstBuffer::block_bytes()", "zelk_bytearraydstbuffer", 52});
        return false;
    }
    if (n == 0) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT,
               {"ZELK_ByteArrayDstBuffer::block_bytes()", "zelk_bytearraydstbuffer", 58});
        return false;
    }
    block_bytes_ = n;
    return true;
}

unsigned char* ZELK_ByteArrayDstBuffer::get()
{
    report(manager(), ZELK_Status::ERROR_ILLEGAL_OPERATION,
           {"ZELK_ByteArrayDstBuffer::get()", "zelk_bytearraydstbuffer", 84});
    return nullptr;
}

bool ZELK_ByteArrayDstBuffer::release(std::uint32_t)
{
    report(manager(), ZELK_Status::ERROR_ILLEGAL_OPERATION,
           {"ZELK_ByteArrayDstBuffer::release()", "zelk_bytearraydstbuffer", 95});
    return false;
}

bool ZELK_ByteArrayDstBuffer::src_block_bytes(std::uint32_t n)
{
    // The counter leaves 0 with the first delivered byte and so tells whether reading has begun;
    // from then on the block size is fixed.
    if (*counter_ != 0) {
        report(manager(), ZELK_Status::ERROR_ILLEGAL_OPERATION,
               {"ZELK_ByteArrayDstBuffer::src_block_bytes()", "zelk_bytearraydstbuffer", 107});
        return false;
    }
    if (n == 0) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT,
               {"ZELK_ByteArrayDstBuffer::src_block_bytes()", "zelk_bytearraydstbuffer", 113});
        return false;
    }
    src_block_bytes_ = n;
    return true;
}

// The window is cut at the end of the array: with size_ 10 and blocks of 4, position 8 yields 2
// bytes, or an error in strict mode. Whenever null is returned, *count is 0. The counter takes a
// maximum, so a read at a lower position does not pull it back.
const unsigned char* ZELK_ByteArrayDstBuffer::src_get(std::uint32_t position, std::uint32_t* count)
{
    std::uint32_t unused = 0;
    if (count == nullptr)
        count = &unused;
    *count = 0;
    // This test also keeps size_ - position below from wrapping around.
    if (position >= size_) {
        if (strict_)
            report(manager(), ZELK_Status::ERROR_DATA,
                   {"ZELK_ByteArrayDstBuffer::src_get()", "zelk_bytearraydstbuffer", 146});
        return nullptr;
    }
    const std::uint32_t n = std::min(size_ - position, src_block_bytes_);
    if (strict_ && n < src_block_bytes_) {
        report(manager(), ZELK_Status::ERROR_DATA,
               {"ZELK_ByteArrayDstBuffer::src_get()", "zelk_bytearraydstbuffer", 159});
        return nullptr;
    }
    *counter_ = std::max(*counter_, position + n);
    *count = n;
    return data_ + position;
}

std::uint32_t ZELK_ByteArrayDstBuffer::src_run(std::uint32_t position, std::uint32_t most)
{
    // A block size of 0 would make the remainder below divide by zero.
    if (position >= size_ || src_block_bytes_ == 0)
        return 0;
    const std::uint32_t n = std::min(size_ - position, most);
    // Rounds down to whole blocks: 9 bytes with blocks of 4 give 9 - 1 = 8. A partial last block
    // is never part of a run and has to be fetched with src_get.
    return n - n % src_block_bytes_;
}

const unsigned char* ZELK_ByteArrayDstBuffer::src_get_run(std::uint32_t position,
                                                          std::uint32_t bytes)
{
    // Asking src_run for the same length rejects runs that pass the end or are not whole blocks.
    // Zero needs its own test, since src_run would answer 0 and match.
    if (bytes == 0 || src_run(position, bytes) != bytes) {
        report(manager(), ZELK_Status::ERROR_DATA,
               {"ZELK_ByteArrayDstBuffer::src_get()", "zelk_bytearraydstbuffer", 146});
        return nullptr;
    }
    // The counter follows the run's releases (below): a step that stops inside a run releases
    // the blocks the single gets would have delivered.
    return data_ + position;
}

// position is the end of the released part, not a length. It is clamped to size_, so the counter
// cannot pass the end of the array.
bool ZELK_ByteArrayDstBuffer::src_release(ZELK_SrcBuffer*, std::uint32_t position)
{
    // A released block was delivered; after a single get this changes nothing.
    *counter_ = std::max(*counter_, std::min(position, size_));
    return true;
}

// memory needs room for a whole source block, and count must not be null here, as the copy length
// is read back through it.
bool ZELK_ByteArrayDstBuffer::src_get(void* memory, std::uint32_t position, std::uint32_t* count)
{
    const unsigned char* window = src_get(position, count);
    if (window == nullptr)
        return false;
    std::memcpy(memory, window, *count);
    return true;
}

}  // namespace zelk
