// ZELK_STBlockDstBuffer: the block workflow's real destination buffer (single thread).
//
// Written data is kept in memory blocks of mem_block_bytes() bytes, a multiple of the source
// block size s at least as large as the writer block size b (s when b <= s, else the multiple
// of s just above the largest one not exceeding b). Sources start at 0 and advance by s, so a
// reader's block never straddles two memory blocks; a writer's block may, and is then written
// into a spare straddle window that its release copies into place.
//
// Held block i covers the bytes from first_held_byte() + i x m. Once every source has passed
// the whole first block it is dropped: an owned block goes to a one-block cache for reuse,
// memory lent by a reader is simply forgotten. Memory held is therefore bounded by the spread
// between the slowest and the fastest reader, plus one block and the spare.
//
// Direct path: a single source that copies whole memory blocks lends its own memory as the
// block being written, so the writer writes straight into the reader's memory. The other way
// round, a writer whose block is a whole memory block of memory that stays unchanged (caller
// rows) can lend it as the next held block: readers read it in place and nothing is copied.
//
// Runs: a writer may take the rest of the held memory block as several writer blocks at once
// (get_run, one release), and a reader the written whole source blocks of one memory block
// (src_get_run); neither ever adds a block or runs the writer beyond what the single gets of
// those blocks would.
#pragma once

#include <utility>

#include "zelk_dstbufferbase.h"
#include "zelk_list.h"
#include "zelk_vector.h"

namespace zelk {

class ZELK_STBlockDstBuffer : public ZELK_DstBufferBase {
public:
    class Block {
    public:
        Block() = default;
        Block(unsigned char* address, bool owned) : address_(address), owned_(owned) {}
        Block(const Block&) = default;
        Block& operator=(const Block&) = default;
        virtual ~Block() = default;

        unsigned char* address() const { return address_; }
        // True when the buffer allocated the memory and must free it.
        bool owned() const { return owned_; }

    private:
        unsigned char* address_ = nullptr;
        bool owned_ = false;
    };

    // The held blocks, first to last. Dropping the first only moves a start index; the entries
    // before it are reclaimed when an append would otherwise need more room, so the storage
    // grows exactly when a list that moved its entries up would grow.
    class HeldBlocks {
    public:
        explicit HeldBlocks(ZELK_Manager* manager) : items_(manager) {}
        HeldBlocks(const HeldBlocks&) = delete;
        HeldBlocks& operator=(const HeldBlocks&) = delete;
        ~HeldBlocks() = default;

        std::size_t size() const { return items_.size() - first_; }
        const Block& operator[](std::size_t index) const { return items_[first_ + index]; }
        Block& operator[](std::size_t index) { return items_[first_ + index]; }
        bool push_back(const Block& block);
        // Forgets the first block (the list is not empty).
        void pop_front();
        void clear();

    private:
        ZELK_Vector<Block> items_;
        std::size_t first_ = 0;
    };

    // At most one spare memory block, kept for the next add_block.
    class BlockCache {
    public:
        BlockCache() = default;
        BlockCache(const BlockCache&) = delete;
        BlockCache& operator=(const BlockCache&) = delete;
        virtual ~BlockCache() = default;

        // The spare, or null; the cache is empty afterwards.
        unsigned char* take() { return std::exchange(spare_, nullptr); }
        // Keeps block; a spare already kept is freed first.
        void put(ZELK_Manager* manager, unsigned char* block);
        void free(ZELK_Manager* manager);
        bool empty() const { return spare_ == nullptr; }

    private:
        unsigned char* spare_ = nullptr;
    };

    using ZELK_DstBufferBase::create_src_buffer;
    using ZELK_DstBufferBase::ZELK_DstBufferBase;
    ~ZELK_STBlockDstBuffer() override;

    // Frees the straddle window and every owned held block.
    bool terminate() override;

    unsigned char* get() override;
    bool release(std::uint32_t n) override;
    // A whole memory block, at the end of the held ones, within the capacity, while no writer
    // block is out.
    bool can_lend(std::uint32_t n) override;
    bool lend(const unsigned char* memory, std::uint32_t n) override;
    // Whole writer blocks from the written end to the end of its held memory block, within
    // the capacity; none where the next block needs a new memory block or the window.
    std::uint32_t writer_run(std::uint32_t most) override;
    unsigned char* get_run(std::uint32_t n) override;
    using ZELK_DstBufferBase::src_block_bytes;
    bool src_block_bytes(std::uint32_t n) override;
    bool src_get(void* memory, std::uint32_t position, std::uint32_t* count) override;
    const unsigned char* src_get(std::uint32_t position, std::uint32_t* count) override;
    bool src_release(ZELK_SrcBuffer* source, std::uint32_t position) override;
    bool src_end(ZELK_SrcBuffer* source) override;
    // Written whole source blocks from position to the end of its memory block.
    std::uint32_t src_run(std::uint32_t position, std::uint32_t most) override;
    const unsigned char* src_get_run(std::uint32_t position, std::uint32_t bytes) override;
    ZELK_Vector<ZELK_SrcBuffer*> create_src_buffer(ZELK_DstBuffer* owner, std::uint32_t n) override;
    ZELK_SrcBuffer* create_src_buffer(ZELK_DstBuffer* owner) override;

    bool initiate(std::uint32_t capacity) override;
    virtual bool add_block();
    virtual bool drop_block();

    // The memory block size, computed on first use and then kept; 0 when it cannot be set up.
    std::uint32_t mem_block_bytes();
    std::uint32_t first_held_byte() const { return first_held_; }
    const HeldBlocks& held_blocks() const { return blocks_; }
    std::size_t source_count() const { return sources_.size(); }
    bool cache_holds_block() const { return !cache_.empty(); }

private:
    using SourcePosition = std::pair<ZELK_SrcBuffer*, std::uint32_t>;

    // The address of position in the held blocks, or null (reported) when position lies
    // before the first held byte or beyond the held blocks.
    const unsigned char* address_of(std::uint32_t position);
    // Lends memory as held block index (replacing or appending it).
    bool replace_block(std::uint32_t index, unsigned char* memory);
    void free_block(unsigned char* block);

    std::uint32_t mem_block_bytes_ = 0;
    bool mem_block_sized_ = false;
    // The bytes the writer's last get handed out (one block, or a run of them).
    std::uint32_t handed_out_ = 0;
    std::uint32_t first_held_ = 0;
    unsigned char* window_ = nullptr;
    BlockCache cache_;
    HeldBlocks blocks_{manager()};
    ZELK_List<SourcePosition> sources_{manager()};
};

}  // namespace zelk
