/*
 * Stores a writer's byte stream in equal memory blocks and hands it to one or more sources as
 * windows, copies or runs. The writer alternates get and release, or lends whole blocks; a
 * source's get pulls the writer through the manager until enough is written. blocks_ covers the
 * stream from first_held_, a multiple of the memory block size, and a block is dropped once every
 * source has released past its end. The memory block size is settled at first need from the
 * writer's and the sources' block sizes, which have to be set before that.
 */
#include "zelk_stblockdstbuffer.h"

#include <algorithm>
#include <cstring>

#include "zelk_dstbufferproxy.h"
#include "zelk_manager.h"
#include "zelk_report.h"
#include "zelk_srcbuffer.h"

namespace zelk {

namespace {

// The held block and the offset in it of a byte q bytes past the first held byte, q / m and
// q % m. Readers and the writer stay within a block or two of the first held byte, so the
// division is rarely needed.
struct BlockAt {
    std::uint32_t index;
    std::uint32_t offset;
};
inline BlockAt block_at(std::uint32_t q, std::uint32_t m)
{
    // With m = 6000, q = 4096 gives {0, 4096} and q = 8192 gives {1, 2192}, both without dividing.
    if (q < m)
        return {0, q};
    if (q - m < m)
        return {1, q - m};
    return {q / m, q % m};
}

}  // namespace

bool ZELK_STBlockDstBuffer::HeldBlocks::push_back(const Block& block)
{
    // When the vector is full but has popped slots in front, the held blocks move down into them
    // instead of the vector growing. With capacity 4 and first_ = 3, the one held block moves to
    // slot 0 and the new one goes to slot 1.
    if (first_ != 0 && items_.size() == items_.capacity()) {
        const std::size_t n = size();
        for (std::size_t i = 0; i < n; ++i)
            items_[i] = items_[first_ + i];
        while (items_.size() != n)
            items_.pop_back();
        first_ = 0;
    }
    return items_.push_back(block);
}

void ZELK_STBlockDstBuffer::HeldBlocks::pop_front()
{
    // Popping just moves first_; once the last held block is gone the vector is emptied, so its
    // slots are used again from the start.
    if (++first_ == items_.size())
        clear();
}

void ZELK_STBlockDstBuffer::HeldBlocks::clear()
{
    items_.clear();
    first_ = 0;
}

void ZELK_STBlockDstBuffer::BlockCache::put(ZELK_Manager* manager, unsigned char* block)
{
    // At most one spare is kept, so an older one goes back to the manager first.
    free(manager);
    spare_ = block;
}

void ZELK_STBlockDstBuffer::BlockCache::free(ZELK_Manager* manager)
{
    if (spare_ != nullptr)
        manager->deallocate(std::exchange(spare_, nullptr));
}

ZELK_STBlockDstBuffer::~ZELK_STBlockDstBuffer()
{
    // Terminate leaves the spare block in the cache, so it is freed separately here.
    terminate();
    cache_.free(manager());
}

bool ZELK_STBlockDstBuffer::terminate()
{
    // The pointer is cleared as it is freed and blocks_ is emptied below, so a second terminate,
    // such as the destructor's, finds nothing to free twice.
    if (window_ != nullptr)
        manager()->deallocate(std::exchange(window_, nullptr));
    for (std::size_t i = 0; i < blocks_.size(); ++i) {
        // Blocks that are not owned are memory of the writer (lend) or of a reader (the direct
        // copy get), and their owners free them.
        if (blocks_[i].owned())
            manager()->deallocate(blocks_[i].address());
    }
    blocks_.clear();
    return true;
}

bool ZELK_STBlockDstBuffer::initiate(std::uint32_t capacity)
{
    return ZELK_DstBufferBase::initiate(capacity);
}

std::uint32_t ZELK_STBlockDstBuffer::mem_block_bytes()
{
    if (mem_block_sized_)
        return mem_block_bytes_;
    // Set before the check, so a refused size is reported once and later calls quietly answer 0.
    mem_block_sized_ = true;
    const std::uint64_t b = block_bytes();
    const std::uint64_t s = src_block_bytes();
    // The result is a multiple of s and at least b. So a source block starting at a multiple of s
    // lies within one memory block, and a writer block touches two at most. b = 4096 and s = 3000
    // give 6000; b = 1000 and s = 4000 give 4000; when b is a larger multiple of s one more s is
    // added, so 6000 and 3000 give 9000.
    const std::uint64_t m = s == 0 ? 0 : (b <= s ? s : (b / s + 1) * s);
    if (m == 0 || m < b || m % s != 0 || m > UINT32_MAX) {
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED,
               {"ZELK_STBlockDstBuffer::mem_block_bytes()", "zelk_stblockdstbuffer", 549});
        mem_block_bytes_ = 0;
        return 0;
    }
    mem_block_bytes_ = static_cast<std::uint32_t>(m);
    return mem_block_bytes_;
}

bool ZELK_STBlockDstBuffer::src_block_bytes(std::uint32_t n)
{
    // Sources read at multiples of the size the memory blocks were cut for.
    const bool in_use =
        mem_block_sized_ || state() == STATE_WRITER_IN_BLOCK || state() == STATE_WRITER_IN_WINDOW;
    if (in_use && n != src_block_bytes()) {
        report(manager(), ZELK_Status::ERROR_ILLEGAL_OPERATION,
               {"ZELK_STBlockDstBuffer::src_block_bytes()", "zelk_stblockdstbuffer", 590});
        return false;
    }
    // The same size again (a further source) leaves the state alone: it must not take a held
    // block from the writer, nor make an ended buffer ready.
    if (in_use && state() != STATE_NEW)
        return true;
    return ZELK_DstBufferBase::src_block_bytes(n);
}

unsigned char* ZELK_STBlockDstBuffer::get()
{
    if (state() != STATE_READY) {
        report(manager(), ZELK_Status::ERROR_ILLEGAL_OPERATION,
               {"ZELK_STBlockDstBuffer::get()", "zelk_stblockdstbuffer", 59});
        return nullptr;
    }
    if (written() > capacity()) {
        report(manager(), ZELK_Status::ERROR_ILLEGAL_OPERATION,
               {"ZELK_STBlockDstBuffer::get()", "zelk_stblockdstbuffer", 65});
        return nullptr;
    }
    // The first get fixes the memory block size; from here on src_block_bytes refuses a different
    // one.
    const std::uint32_t m = mem_block_bytes();
    if (m == 0)
        return nullptr;
    // The first held byte is a multiple of m, so the offset in the block is written mod m.
    const auto [index, offset] = block_at(written() - first_held_, m);
    // The written data ends exactly at the end of the held blocks, so the writer needs a new one.
    if (offset == 0 && index == blocks_.size() && !add_block())
        return nullptr;
    // The writer block would cross into the next memory block, so the writer gets a separate
    // window and release splits it. With b = 4096 and m = 6000, the second get has offset 4096 and
    // 1904 bytes of room, so it takes this path. At offset 0 the room is m, which is at least b.
    if (offset != 0 && m - offset < block_bytes()) {
        if (window_ == nullptr)
            window_ = static_cast<unsigned char*>(manager()->allocate(block_bytes()));
        if (window_ == nullptr)
            return nullptr;
        set_state(STATE_WRITER_IN_WINDOW);
        handed_out_ = block_bytes();
        return window_;
    }
    if (index >= blocks_.size()) {
        // The held blocks always reach the written data; this would be a lost block.
        report(manager(), ZELK_Status::ERROR_ILLEGAL_OPERATION,
               {"ZELK_STBlockDstBuffer::get()", "zelk_stblockdstbuffer", 86});
        return nullptr;
    }
    set_state(STATE_WRITER_IN_BLOCK);
    handed_out_ = block_bytes();
    return blocks_[index].address() + offset;
}

std::uint32_t ZELK_STBlockDstBuffer::writer_run(std::uint32_t most)
{
    // Reads the field, not mem_block_bytes(), so that asking for a run does not settle the size;
    // until it is settled the answer is 0.
    const std::uint32_t m = mem_block_bytes_;
    if (state() != STATE_READY || m == 0 || block_bytes() == 0 || written() > capacity())
        return 0;
    const auto [index, offset] = block_at(written() - first_held_, m);
    // At the end of the held blocks no run is offered: the writer has to make a plain get, which
    // adds the block.
    if (index >= blocks_.size())
        return 0;
    // A run stays inside one memory block and within the capacity. With b = 1000, m = 4000 and
    // 1000 bytes written, the room is 3000 and the run is 3 blocks, if the capacity allows it.
    const std::uint32_t room = std::min(m - offset, capacity() - written());
    return std::min(room / block_bytes(), most);
}

unsigned char* ZELK_STBlockDstBuffer::get_run(std::uint32_t n)
{
    // Refused as a get out of turn would be.
    if (n == 0 || writer_run(n) != n) {
        report(manager(), ZELK_Status::ERROR_ILLEGAL_OPERATION,
               {"ZELK_STBlockDstBuffer::get()", "zelk_stblockdstbuffer", 59});
        return nullptr;
    }
    const auto [index, offset] = block_at(written() - first_held_, mem_block_bytes_);
    set_state(STATE_WRITER_IN_BLOCK);
    // Cannot overflow, since writer_run kept n blocks within one memory block.
    handed_out_ = n * block_bytes();
    return blocks_[index].address() + offset;
}

// Commits n bytes, which may be fewer than were handed out. Bytes written in a held block are
// already in place; bytes in the window are first copied to where they belong.
bool ZELK_STBlockDstBuffer::release(std::uint32_t n)
{
    if (state() != STATE_WRITER_IN_BLOCK && state() != STATE_WRITER_IN_WINDOW) {
        report(manager(), ZELK_Status::ERROR_ILLEGAL_OPERATION,
               {"ZELK_STBlockDstBuffer::release()", "zelk_stblockdstbuffer", 143});
        return false;
    }
    // More than the writer was handed cannot have been written there.
    if (n > handed_out_ || std::uint64_t{written()} + n > UINT32_MAX) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT,
               {"ZELK_STBlockDstBuffer::release()", "zelk_stblockdstbuffer", 149});
        return false;
    }
    if (state() == STATE_WRITER_IN_WINDOW) {
        const std::uint32_t m = mem_block_bytes_;
        const auto [index, offset] = block_at(written() - first_held_, m);
        const std::uint32_t room = m - offset;
        // In the example of b = 4096 and m = 6000, 1904 bytes fill the current block and 2192
        // start the next. One further block is enough, because n is at most b and b at most m.
        // When n equals the room no block is added; the next get does that.
        if (n > room) {
            std::memcpy(blocks_[index].address() + offset, window_, room);
            if (index + 1 == blocks_.size() && !add_block())
                return false;
            std::memcpy(blocks_[index + 1].address(), window_ + room, n - room);
        } else {
            std::memcpy(blocks_[index].address() + offset, window_, n);
        }
    }
    // The written count moves after the copy, so sources see the bytes only once they are in the
    // held blocks.
    add_written(n);
    set_state(STATE_READY);
    return true;
}

// Lent memory becomes a held block as it stands. So the writer block must be as large as a memory
// block, and the written data must end exactly where the held blocks end, with no partly filled
// block.
bool ZELK_STBlockDstBuffer::can_lend(std::uint32_t n)
{
    if (state() != STATE_READY || n == 0 || n != block_bytes() ||
        std::uint64_t{written()} + n > capacity())
        return false;
    // Asked last because it settles the memory block size; a refusal above leaves that open.
    const std::uint32_t m = mem_block_bytes();
    return m == n && std::uint64_t{written()} - first_held_ == std::uint64_t{blocks_.size()} * m;
}

bool ZELK_STBlockDstBuffer::lend(const unsigned char* memory, std::uint32_t n)
{
    // Refused as a get out of turn would be.
    if (!can_lend(n)) {
        report(manager(), ZELK_Status::ERROR_ILLEGAL_OPERATION,
               {"ZELK_STBlockDstBuffer::get()", "zelk_stblockdstbuffer", 59});
        return false;
    }
    // Lent memory is only read: a held block is written only before its bytes are committed.
    if (!blocks_.push_back(Block(const_cast<unsigned char*>(memory), false)))
        return false;
    // The lent bytes count as written at once and the state stays ready, so no release follows a
    // lend.
    add_written(n);
    return true;
}

bool ZELK_STBlockDstBuffer::add_block()
{
    // The spare left by a dropped block is used before new memory is asked for, so a reader that
    // keeps pace with the writer needs few allocations.
    unsigned char* block = cache_.take();
    if (block == nullptr)
        block = static_cast<unsigned char*>(manager()->allocate(mem_block_bytes_));
    if (block == nullptr)
        return false;
    if (!blocks_.push_back(Block(block, true))) {
        // The block did not get into blocks_, so terminate would not find it.
        manager()->deallocate(block);
        return false;
    }
    return true;
}

// Drops the oldest block. An owned one becomes the spare, other memory is just forgotten, and
// first_held_ grows by m, which keeps it a multiple of m.
bool ZELK_STBlockDstBuffer::drop_block()
{
    const std::uint32_t m = mem_block_bytes_;
    if (blocks_.size() == 0 || std::uint64_t{first_held_} + m > UINT32_MAX)
        return false;
    if (blocks_[0].owned())
        cache_.put(manager(), blocks_[0].address());
    blocks_.pop_front();
    first_held_ += m;
    return true;
}

// Puts memory the buffer does not own at index, or appends it when index is just past the end;
// further on it would leave a gap and is refused. The old block's bytes are not carried over, so
// the caller copies what is needed beforehand.
bool ZELK_STBlockDstBuffer::replace_block(std::uint32_t index, unsigned char* memory)
{
    if (index == blocks_.size())
        return blocks_.push_back(Block(memory, false));
    if (index > blocks_.size())
        return false;
    if (blocks_[index].owned())
        cache_.put(manager(), blocks_[index].address());
    blocks_[index] = Block(memory, false);
    return true;
}

const unsigned char* ZELK_STBlockDstBuffer::address_of(std::uint32_t position)
{
    // For a position before first_held_ the subtraction wraps; the test below refuses that case
    // before the index is used.
    const BlockAt at = block_at(position - first_held_, mem_block_bytes_);
    if (position < first_held_ || at.index >= blocks_.size()) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT,
               {"ZELK_STBlockDstBuffer::src_get()", "zelk_stblockdstbuffer", 236});
        return nullptr;
    }
    return blocks_[at.index].address() + at.offset;
}

const unsigned char* ZELK_STBlockDstBuffer::src_get(std::uint32_t position, std::uint32_t* count)
{
    std::uint32_t scratch = 0;
    if (count == nullptr)
        count = &scratch;
    *count = 0;
    const std::uint32_t m = mem_block_bytes();
    if (m == 0)
        return nullptr;
    const std::uint32_t s = src_block_bytes();
    // Runs the writer until the whole source block is written or the manager can pull no more. The
    // sum is in 64 bits so that it cannot wrap near the top of the range.
    while (std::uint64_t{written()} < std::uint64_t{position} + s) {
        if (!manager()->pull(proxy()))
            break;
    }
    // A writer that has produced everything gets the step in which it finishes.
    if (written() >= capacity())
        manager()->pull(proxy());
    // The data ended before position: null with a count of 0, and no report.
    if (position >= written())
        return nullptr;
    // Looked up after the pulls, since the block may have been added by them.
    const unsigned char* window = address_of(position);
    if (window == nullptr)
        return nullptr;
    *count = std::min(written() - position, s);
    return window;
}

// Counts the bytes a source can have at once without a pull: bounded by the written data, the end
// of the memory block and most, then cut to whole source blocks. With s = 3000, m = 9000, nothing
// dropped, 8000 bytes written and position 3000, 5000 bytes are there and the answer is 3000.
std::uint32_t ZELK_STBlockDstBuffer::src_run(std::uint32_t position, std::uint32_t most)
{
    const std::uint32_t m = mem_block_bytes_;
    const std::uint32_t s = src_block_bytes();
    if (m == 0 || s == 0 || position < first_held_ || position >= written())
        return 0;
    const BlockAt at = block_at(position - first_held_, m);
    if (at.index >= blocks_.size())
        return 0;
    const std::uint32_t n = std::min({written() - position, m - at.offset, most});
    return n - n % s;
}

const unsigned char* ZELK_STBlockDstBuffer::src_get_run(std::uint32_t position, std::uint32_t bytes)
{
    // Holds just for a whole number of source blocks that are all written and lie in one memory
    // block.
    if (bytes == 0 || src_run(position, bytes) != bytes) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT,
               {"ZELK_STBlockDstBuffer::src_get()", "zelk_stblockdstbuffer", 236});
        return nullptr;
    }
    // As the window get of the run's first block: a writer that has produced everything gets
    // the step in which it finishes (the later blocks' gets would find it gone).
    if (written() >= capacity())
        manager()->pull(proxy());
    return address_of(position);
}

bool ZELK_STBlockDstBuffer::src_get(void* memory, std::uint32_t position, std::uint32_t* count)
{
    std::uint32_t scratch = 0;
    if (count == nullptr)
        count = &scratch;
    *count = 0;
    const std::uint32_t m = mem_block_bytes();
    if (m == 0)
        return false;
    const std::uint32_t s = src_block_bytes();
    auto* bytes = static_cast<unsigned char*>(memory);
    // The copy can be skipped when the reader's memory can stand in for the block being filled: no
    // second source, source and memory blocks of equal size, a position on a block boundary, a
    // block not yet fully written, and a writer holding no pointer into it.
    const bool direct = sources_.size() <= 1 && s == m && position % m == 0 &&
                        std::uint64_t{written()} < std::uint64_t{position} + s &&
                        state() == STATE_READY;
    if (direct) {
        if (position < first_held_) {
            report(manager(), ZELK_Status::ERROR_ARGUMENT,
                   {"ZELK_STBlockDstBuffer::src_get()", "zelk_stblockdstbuffer", 236});
            return false;
        }
        // Part of the block may be written already; those bytes move over before the old block is
        // replaced.
        if (position < written()) {
            const unsigned char* done = address_of(position);
            if (done == nullptr)
                return false;
            std::memcpy(bytes, done, written() - position);
        }
        if (!replace_block((position - first_held_) / m, bytes))
            return false;
        // The pulled writer now writes into the reader's memory, so the window returned is that
        // memory and needs no copy.
        return src_get(position, count) == bytes;
    }
    const unsigned char* window = src_get(position, count);
    if (window == nullptr)
        return false;
    // Memmove, because a held block can itself be reader memory from an earlier direct get and may
    // overlap the target.
    if (window != bytes)
        std::memmove(bytes, window, *count);
    return true;
}

bool ZELK_STBlockDstBuffer::src_release(ZELK_SrcBuffer* source, std::uint32_t position)
{
    std::uint32_t low = position;
    // A lone source decides by its position alone; with several, the slowest one decides what may
    // be dropped.
    if (sources_.size() != 1) {
        auto own = std::find_if(sources_.begin(), sources_.end(),
                                [source](const SourcePosition& p) { return p.first == source; });
        if (own == sources_.end())
            return false;
        own->second = position;
        for (const SourcePosition& p : sources_)
            low = std::min(low, p.second);
    }
    // Nothing past the written data can have been read.
    low = std::min(low, written());
    const std::uint32_t m = mem_block_bytes();
    // Below one whole block nothing can go, and low - m in the loop would wrap.
    if (m == 0 || low < m)
        return true;
    // The oldest block goes when its end is at or before low. With m = 6000 and low = 9000 the
    // block at 0 is dropped, while the one at 6000 stays because it ends at 12000.
    while (blocks_.size() != 0 && low - m >= first_held_) {
        if (!drop_block())
            return false;
    }
    return true;
}

bool ZELK_STBlockDstBuffer::src_end(ZELK_SrcBuffer* source)
{
    for (auto it = sources_.begin(); it != sources_.end(); ++it) {
        if (it->first == source) {
            // Just the entry goes; blocks that this source alone held back are dropped at the next
            // release by another.
            sources_.erase(it);
            return true;
        }
    }
    report(manager(), ZELK_Status::ERROR_ARGUMENT,
           {"ZELK_STBlockDstBuffer::src_end()", "zelk_stblockdstbuffer", 375});
    return false;
}

ZELK_SrcBuffer* ZELK_STBlockDstBuffer::create_src_buffer(ZELK_DstBuffer* owner)
{
    ZELK_SrcBuffer* source = ZELK_DstBufferBase::create_src_buffer(owner);
    if (source == nullptr)
        return nullptr;
    // A new source is entered at position 0, so among several sources it holds back every drop
    // until it releases.
    if (!sources_.push_back(SourcePosition(source, 0))) {
        source->destroy();
        return nullptr;
    }
    return source;
}

ZELK_Vector<ZELK_SrcBuffer*> ZELK_STBlockDstBuffer::create_src_buffer(ZELK_DstBuffer* owner,
                                                                      std::uint32_t n)
{
    ZELK_Vector<ZELK_SrcBuffer*> sources = ZELK_DstBufferBase::create_src_buffer(owner, n);
    // The base did not deliver all n sources, so its result is passed on and none is entered here.
    if (sources.size() != n)
        return sources;
    for (std::uint32_t i = 0; i < n; ++i) {
        if (!sources_.push_back(SourcePosition(sources[i], 0))) {
            // All or none: if one source cannot be entered, all n are destroyed and the caller
            // gets an empty vector.
            for (std::uint32_t k = 0; k < n; ++k)
                sources[k]->destroy();
            sources.clear();
            break;
        }
    }
    return sources;
}

}  // namespace zelk
