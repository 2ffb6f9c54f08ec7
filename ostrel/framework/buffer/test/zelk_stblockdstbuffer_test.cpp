// The block buffer: memory block size, writer blocks that straddle memory blocks, dropping and
// recycling of blocks, the direct path into a reader's memory, and every refusal.
#include <cstring>
#include <string>
#include <vector>

#include "zelk_buffertestsupport.h"

namespace zelk_buffer_test {
namespace {

using ZelkSTBlockDstBuffer = BufferTest;
using Bytes = std::vector<unsigned char>;

struct MemBlockCase {
    std::uint32_t writer, source, expected;
};

class ZelkSTBlockDstBufferMemBlock : public BufferTest,
                                     public testing::WithParamInterface<MemBlockCase> {};

TEST_P(ZelkSTBlockDstBufferMemBlock, IsTheMultipleOfTheSourceBlockAboveTheWriterBlock)
{
    const MemBlockCase c = GetParam();
    ZELK_DstBufferProxy* proxy = attached(100000, c.writer);
    ZELK_SrcBuffer* source = proxy->create_src_buffer();
    ASSERT_TRUE(source->block_bytes(c.source));
    EXPECT_EQ(real(proxy)->mem_block_bytes(), c.expected)
        << "writer " << c.writer << ", source " << c.source;
    EXPECT_EQ(manager().status().code(), ZELK_Status::SUCCESS);
    source->destroy();
    proxy->destroy();
}

INSTANTIATE_TEST_SUITE_P(Sizes, ZelkSTBlockDstBufferMemBlock,
                         testing::Values(MemBlockCase{4096, 1024, 5120},
                                         MemBlockCase{1000, 4096, 4096},
                                         MemBlockCase{4100, 100, 4200},
                                         MemBlockCase{3000, 2500, 5000},
                                         MemBlockCase{100, 100, 100}, MemBlockCase{1, 1, 1},
                                         MemBlockCase{99, 100, 100}, MemBlockCase{101, 100, 200}));

TEST_F(ZelkSTBlockDstBuffer, AMemoryBlockBeyond32BitsIsUnsupportedWithLine549AndStaysSo)
{
    ZELK_DstBufferProxy* proxy = attached(0xFFFFFFFFu, 0xF0000000u);
    ZELK_SrcBuffer* source = proxy->create_src_buffer();
    ASSERT_TRUE(source->block_bytes(0x80000000u));
    EXPECT_EQ(real(proxy)->mem_block_bytes(), 0u);
    expect_report(manager().status(), ZELK_Status::ERROR_UNSUPPORTED,
                  "ZELK_STBlockDstBuffer::mem_block_bytes()", "zelk_stblockdstbuffer", 549);
    EXPECT_EQ(proxy->get(), nullptr);
    std::uint32_t count = 0;
    EXPECT_EQ(source->get(&count), nullptr);
    EXPECT_EQ(real(proxy)->mem_block_bytes(), 0u);
    source->destroy();
    proxy->destroy();
}

TEST_F(ZelkSTBlockDstBuffer, AGetBeforeAnySourceIsIllegalWithLine59)
{
    ZELK_DstBufferProxy* proxy = attached(100, 10);
    EXPECT_EQ(proxy->get(), nullptr);
    expect_report(manager().status(), ZELK_Status::ERROR_ILLEGAL_OPERATION,
                  "ZELK_STBlockDstBuffer::get()", "zelk_stblockdstbuffer", 59);
    EXPECT_EQ(real(proxy)->state(), ZELK_DstBufferBase::STATE_NEW);
    proxy->destroy();
}

TEST_F(ZelkSTBlockDstBuffer, ASecondGetWhileTheWriterHoldsABlockIsIllegal)
{
    ZELK_DstBufferProxy* proxy = attached(100, 10);
    ZELK_SrcBuffer* source = proxy->create_src_buffer();
    ASSERT_NE(proxy->get(), nullptr);
    EXPECT_EQ(real(proxy)->state(), ZELK_DstBufferBase::STATE_WRITER_IN_BLOCK);
    EXPECT_EQ(proxy->get(), nullptr);
    EXPECT_EQ(manager().status().line(), 59);
    EXPECT_TRUE(proxy->release(0));
    EXPECT_EQ(real(proxy)->written(), 0u);
    source->destroy();
    proxy->destroy();
}

TEST_F(ZelkSTBlockDstBuffer, AGetPastTheCapacityIsIllegalWithLine65)
{
    ZELK_DstBufferProxy* proxy = attached(100, 100);
    ZELK_SrcBuffer* source = proxy->create_src_buffer();
    ASSERT_TRUE(write(proxy, 100));
    ASSERT_TRUE(write(proxy, 100));
    EXPECT_EQ(real(proxy)->written(), 200u);
    EXPECT_EQ(proxy->get(), nullptr);
    expect_report(manager().status(), ZELK_Status::ERROR_ILLEGAL_OPERATION,
                  "ZELK_STBlockDstBuffer::get()", "zelk_stblockdstbuffer", 65);
    source->destroy();
    proxy->destroy();
}

TEST_F(ZelkSTBlockDstBuffer, AReleaseWithoutAGetIsIllegalWithLine143)
{
    ZELK_DstBufferProxy* proxy = attached(100, 10);
    ZELK_SrcBuffer* source = proxy->create_src_buffer();
    EXPECT_FALSE(proxy->release(10));
    expect_report(manager().status(), ZELK_Status::ERROR_ILLEGAL_OPERATION,
                  "ZELK_STBlockDstBuffer::release()", "zelk_stblockdstbuffer", 143);
    EXPECT_EQ(real(proxy)->written(), 0u);
    source->destroy();
    proxy->destroy();
}

TEST_F(ZelkSTBlockDstBuffer, AReleaseOfMoreThanTheWriterBlockIsRefused)
{
    // The writer was handed 10 bytes; committing 11 would count bytes never written there.
    ZELK_DstBufferProxy* proxy = attached(1000, 10);
    ZELK_SrcBuffer* source = proxy->create_src_buffer();
    ASSERT_TRUE(source->block_bytes(15));
    ASSERT_NE(proxy->get(), nullptr);
    EXPECT_FALSE(proxy->release(11));
    expect_report(manager().status(), ZELK_Status::ERROR_ARGUMENT,
                  "ZELK_STBlockDstBuffer::release()", "zelk_stblockdstbuffer", 149);
    EXPECT_EQ(real(proxy)->written(), 0u);
    EXPECT_EQ(real(proxy)->state(), ZELK_DstBufferBase::STATE_WRITER_IN_BLOCK);
    EXPECT_TRUE(proxy->release(10));
    // The same in the straddle window (memory block 15, second block at offset 10).
    ASSERT_NE(proxy->get(), nullptr);
    EXPECT_EQ(real(proxy)->state(), ZELK_DstBufferBase::STATE_WRITER_IN_WINDOW);
    EXPECT_FALSE(proxy->release(11));
    EXPECT_EQ(real(proxy)->written(), 10u);
    source->destroy();
    proxy->destroy();
}

TEST_F(ZelkSTBlockDstBuffer, AStraddlingWriterBlockIsSplitOverTwoMemoryBlocks)
{
    ZELK_DstBufferProxy* proxy = attached(100000, 3000);
    ZELK_SrcBuffer* source = proxy->create_src_buffer();
    ASSERT_TRUE(source->block_bytes(2500));
    ASSERT_EQ(real(proxy)->mem_block_bytes(), 5000u);
    ASSERT_TRUE(write(proxy, 3000, 1));
    unsigned char* window = proxy->get();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(real(proxy)->state(), ZELK_DstBufferBase::STATE_WRITER_IN_WINDOW);
    const unsigned char* first = real(proxy)->held_blocks()[0].address();
    EXPECT_FALSE(window >= first && window < first + 5000) << "not the straddle window";
    std::memset(window, 2, 3000);
    ASSERT_TRUE(proxy->release(3000));
    EXPECT_EQ(real(proxy)->state(), ZELK_DstBufferBase::STATE_READY);
    ASSERT_EQ(real(proxy)->held_blocks().size(), 2u);
    first = real(proxy)->held_blocks()[0].address();
    const unsigned char* second = real(proxy)->held_blocks()[1].address();
    EXPECT_EQ(first[2999], 1);
    EXPECT_EQ(first[3000], 2);
    EXPECT_EQ(first[4999], 2);
    EXPECT_EQ(second[0], 2);
    EXPECT_EQ(second[999], 2);
    // The reader sees 2500 + 2500 + 1000 bytes, each block inside one memory block.
    std::uint32_t count = 0;
    std::uint32_t total = 0;
    while (const unsigned char* block = source->get(&count)) {
        for (std::uint32_t i = 0; i < count; ++i)
            ASSERT_EQ(block[i], total + i < 3000 ? 1 : 2) << "byte " << total + i;
        total += count;
        ASSERT_TRUE(source->release());
    }
    EXPECT_EQ(total, 6000u);
    source->destroy();
    proxy->destroy();
}

TEST_F(ZelkSTBlockDstBuffer, PassedBlocksAreDroppedAndTheLastOneRecycled)
{
    ZELK_DstBufferProxy* proxy = attached(100000, 100);
    ZELK_SrcBuffer* source = proxy->create_src_buffer();
    std::uint32_t count = 0;
    ASSERT_TRUE(write(proxy, 100));
    const unsigned char* block = source->get(&count);
    ASSERT_NE(block, nullptr);
    EXPECT_FALSE(real(proxy)->cache_holds_block());
    ASSERT_TRUE(source->release());
    EXPECT_EQ(real(proxy)->held_blocks().size(), 0u);
    EXPECT_EQ(real(proxy)->first_held_byte(), 100u);
    EXPECT_TRUE(real(proxy)->cache_holds_block());
    const std::size_t allocations = ledger.allocation_count();
    ASSERT_TRUE(write(proxy, 100));
    EXPECT_EQ(ledger.allocation_count(), allocations) << "the cached block is reused";
    EXPECT_EQ(real(proxy)->held_blocks()[0].address(), block);
    EXPECT_FALSE(real(proxy)->cache_holds_block());
    source->destroy();
    proxy->destroy();
}

TEST_F(ZelkSTBlockDstBuffer, ASourceThatStaysAtZeroKeepsEveryBlock)
{
    ZELK_DstBufferProxy* proxy = attached(100000, 100);
    ZELK_Vector<ZELK_SrcBuffer*> sources = proxy->create_src_buffer(2u);
    std::uint32_t count = 0;
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(write(proxy, 100));
        ASSERT_NE(sources[1]->get(&count), nullptr);
        ASSERT_TRUE(sources[1]->release());
    }
    EXPECT_EQ(real(proxy)->held_blocks().size(), 20u);
    EXPECT_EQ(real(proxy)->first_held_byte(), 0u);
    // Once the slow reader moves, the blocks both have passed go.
    for (int i = 0; i < 5; ++i) {
        ASSERT_NE(sources[0]->get(&count), nullptr);
        ASSERT_TRUE(sources[0]->release());
    }
    EXPECT_EQ(real(proxy)->first_held_byte(), 500u);
    EXPECT_EQ(real(proxy)->held_blocks().size(), 15u);
    sources[0]->destroy();
    sources[1]->destroy();
    proxy->destroy();
}

// The slow reader falls behind by a growing and shrinking backlog, so blocks are dropped from the
// front while others are appended behind them: every byte still reads back where it was written.
TEST_F(ZelkSTBlockDstBuffer, ABacklogDrainedWhileTheWriterGoesOnKeepsEveryByteInPlace)
{
    ZELK_DstBufferProxy* proxy = attached(1000000, 100);
    ZELK_Vector<ZELK_SrcBuffer*> sources = proxy->create_src_buffer(2u);
    std::uint32_t count = 0;
    std::uint32_t slow = 0;
    const int lags[] = {1, 7, 3, 19, 2, 40, 0, 5, 33, 1};
    for (int round = 0; round < 30; ++round) {
        for (int i = 0; i < 11; ++i) {
            ASSERT_TRUE(write(proxy, 100));
            ASSERT_NE(sources[1]->get(&count), nullptr);
            ASSERT_TRUE(sources[1]->release());
        }
        const std::uint32_t written = real(proxy)->written() / 100;
        const std::uint32_t target = written - std::min<std::uint32_t>(written, lags[round % 10]);
        for (; slow < target; ++slow) {
            const unsigned char* bytes = sources[0]->get(&count);
            ASSERT_NE(bytes, nullptr);
            ASSERT_EQ(count, 100u);
            for (std::uint32_t k = 0; k < 100; ++k)
                ASSERT_EQ(bytes[k], (slow * 100 + k) & 0xFF) << "block " << slow;
            ASSERT_TRUE(sources[0]->release());
        }
        ASSERT_EQ(real(proxy)->held_blocks().size(), written - slow);
        ASSERT_EQ(real(proxy)->first_held_byte(), slow * 100);
    }
    EXPECT_EQ(manager().status().code(), ZELK_Status::SUCCESS);
    sources[0]->destroy();
    sources[1]->destroy();
    proxy->destroy();
}

TEST_F(ZelkSTBlockDstBuffer, ASingleSourceCopyingWholeBlocksHasTheWriterWriteIntoItsMemory)
{
    ZELK_DstBufferProxy* proxy = attached(100000, 100);
    ZELK_SrcBuffer* source = proxy->create_src_buffer();
    unsigned char mine[100];
    std::uint32_t count = 0;
    // Nothing written yet: the reader's memory becomes the block the writer writes.
    EXPECT_FALSE(source->get(mine, &count));
    ASSERT_EQ(real(proxy)->held_blocks().size(), 1u);
    EXPECT_EQ(real(proxy)->held_blocks()[0].address(), mine);
    EXPECT_FALSE(real(proxy)->held_blocks()[0].owned());
    unsigned char* block = proxy->get();
    EXPECT_EQ(block, mine);
    std::memset(block, 7, 100);
    ASSERT_TRUE(proxy->release(100));
    // The data is complete now; the copy is the reader's own memory already.
    ASSERT_TRUE(source->get(mine, &count));
    EXPECT_EQ(count, 100u);
    EXPECT_EQ(mine[0], 7);
    EXPECT_EQ(mine[99], 7);
    ASSERT_TRUE(source->release());
    // The lent block is forgotten, not recycled.
    EXPECT_EQ(real(proxy)->held_blocks().size(), 0u);
    EXPECT_FALSE(real(proxy)->cache_holds_block());
    EXPECT_EQ(manager().status().code(), ZELK_Status::SUCCESS);
    source->destroy();
    proxy->destroy();
}

TEST_F(ZelkSTBlockDstBuffer, ADirectCopyTakesOverTheBytesAlreadyWritten)
{
    ZELK_DstBufferProxy* proxy = attached(100000, 40);
    ZELK_SrcBuffer* source = proxy->create_src_buffer();
    ASSERT_TRUE(source->block_bytes(120));
    ASSERT_TRUE(write(proxy, 40));
    const std::size_t live = ledger.live_count();
    unsigned char mine[120] = {};
    std::uint32_t count = 0;
    // No writer runs, so the window stops at the 40 bytes written, in the reader's memory.
    ASSERT_TRUE(source->get(mine, &count));
    EXPECT_EQ(count, 40u);
    for (int i = 0; i < 40; ++i)
        ASSERT_EQ(mine[i], i);
    EXPECT_FALSE(real(proxy)->held_blocks()[0].owned());
    EXPECT_TRUE(real(proxy)->cache_holds_block()) << "the replaced block waits in the cache";
    EXPECT_EQ(ledger.live_count(), live);
    source->destroy();
    proxy->destroy();
}

TEST_F(ZelkSTBlockDstBuffer, AReaderBelowTheFirstHeldByteIsRefused)
{
    ZELK_DstBufferProxy* proxy = attached(100000, 100);
    ZELK_SrcBuffer* early = proxy->create_src_buffer();
    std::uint32_t count = 0;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(write(proxy, 100));
        ASSERT_NE(early->get(&count), nullptr);
        ASSERT_TRUE(early->release());
    }
    ASSERT_EQ(real(proxy)->first_held_byte(), 300u);
    // A late source starts at 0, where nothing is held any more.
    ZELK_Vector<ZELK_SrcBuffer*> late = proxy->create_src_buffer(1u);
    ASSERT_EQ(late.size(), 1u);
    EXPECT_EQ(late[0]->get(&count), nullptr);
    expect_report(manager().status(), ZELK_Status::ERROR_ARGUMENT,
                  "ZELK_STBlockDstBuffer::src_get()", "zelk_stblockdstbuffer", 236);
    unsigned char copy[100];
    EXPECT_FALSE(late[0]->get(copy, &count));
    late[0]->destroy();
    early->destroy();
    proxy->destroy();
}

TEST_F(ZelkSTBlockDstBuffer, TheSourceBlockSizeCannotChangeOnceMemoryIsCut)
{
    ZELK_DstBufferProxy* proxy = attached(100000, 100);
    ZELK_Vector<ZELK_SrcBuffer*> sources = proxy->create_src_buffer(2u);
    ASSERT_TRUE(write(proxy, 100));
    std::uint32_t count = 0;
    ASSERT_NE(sources[0]->get(&count), nullptr);
    // The other source has delivered nothing yet, so it may ask; the buffer refuses.
    EXPECT_FALSE(sources[1]->block_bytes(50));
    expect_report(manager().status(), ZELK_Status::ERROR_ILLEGAL_OPERATION,
                  "ZELK_STBlockDstBuffer::src_block_bytes()", "zelk_stblockdstbuffer", 590);
    EXPECT_EQ(proxy->src_block_bytes(), 100u);
    manager().reset();
    EXPECT_TRUE(sources[1]->block_bytes(100)) << "the size it has is no change";
    sources[0]->destroy();
    sources[1]->destroy();
    proxy->destroy();
}

TEST_F(ZelkSTBlockDstBuffer, TheSourceBlockSizeCannotChangeWhileTheWriterHoldsABlock)
{
    ZELK_DstBufferProxy* proxy = attached(100000, 100);
    ZELK_SrcBuffer* source = proxy->create_src_buffer();
    auto* buffer = real(proxy);
    ASSERT_TRUE(buffer->block_bytes() == 100u);
    // Cut nothing yet: a get sizes the memory blocks, so test the state on its own first.
    ASSERT_NE(proxy->get(), nullptr);
    EXPECT_FALSE(buffer->src_block_bytes(300));
    EXPECT_EQ(manager().status().line(), 590);
    EXPECT_EQ(buffer->state(), ZELK_DstBufferBase::STATE_WRITER_IN_BLOCK);
    EXPECT_TRUE(proxy->release(100));
    source->destroy();
    proxy->destroy();
}

TEST_F(ZelkSTBlockDstBuffer, TheSameSourceBlockSizeAgainKeepsTheWritersHeldBlock)
{
    ZELK_DstBufferProxy* proxy = attached(100000, 100);
    ZELK_SrcBuffer* source = proxy->create_src_buffer();
    auto* buffer = real(proxy);
    unsigned char* block = proxy->get();
    ASSERT_NE(block, nullptr);
    std::memset(block, 0x5A, 100);
    EXPECT_TRUE(source->block_bytes(100));
    EXPECT_EQ(buffer->state(), ZELK_DstBufferBase::STATE_WRITER_IN_BLOCK);
    EXPECT_TRUE(proxy->release(100));
    EXPECT_EQ(manager().status().code(), ZELK_Status::SUCCESS);
    std::uint32_t count = 0;
    const unsigned char* data = source->get(&count);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(count, 100u);
    EXPECT_EQ(data[0], 0x5A);
    EXPECT_EQ(data[99], 0x5A);
    EXPECT_TRUE(source->release());
    // An ended buffer stays ended.
    buffer->end();
    EXPECT_TRUE(buffer->src_block_bytes(100));
    EXPECT_EQ(buffer->state(), ZELK_DstBufferBase::STATE_ENDED);
    source->destroy();
    proxy->destroy();
}

TEST_F(ZelkSTBlockDstBuffer, EndingASourceThatWasNeverCreatedHereIsRefusedWithLine375)
{
    ZELK_DstBufferProxy* proxy = attached(100, 10);
    ZELK_DstBufferProxy* other = attached(100, 10);
    ZELK_SrcBuffer* stranger = other->create_src_buffer();
    EXPECT_FALSE(proxy->src_end(stranger));
    expect_report(manager().status(), ZELK_Status::ERROR_ARGUMENT,
                  "ZELK_STBlockDstBuffer::src_end()", "zelk_stblockdstbuffer", 375);
    EXPECT_FALSE(proxy->src_release(stranger, 0));
    stranger->destroy();
    other->destroy();
    proxy->destroy();
}

TEST_F(ZelkSTBlockDstBuffer, TheBufferOutlivesItsWriterUntilTheLastSourceEnds)
{
    ZELK_DstBufferProxy* proxy = attached(1000, 100);
    ZELK_SrcBuffer* source = proxy->create_src_buffer();
    ASSERT_TRUE(write(proxy, 100));
    ZELK_STBlockDstBuffer* buffer = real(proxy);
    proxy->destroy();
    EXPECT_EQ(buffer->state(), ZELK_DstBufferBase::STATE_ENDED);
    std::uint32_t count = 0;
    const unsigned char* block = source->get(&count);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(count, 100u);
    EXPECT_EQ(block[99], 99);
    ASSERT_TRUE(source->release());
    EXPECT_EQ(source->get(&count), nullptr);
    source->destroy();
}

// ---- lent writer blocks ---------------------------------------------------------------------

TEST_F(ZelkSTBlockDstBuffer, ALentWriterBlockIsReadInPlaceAndForgottenOncePassed)
{
    ZELK_DstBufferProxy* proxy = attached(1000, 100);
    ZELK_SrcBuffer* source = proxy->create_src_buffer();
    unsigned char rows[200];
    for (int i = 0; i < 200; ++i)
        rows[i] = static_cast<unsigned char>(i);
    ASSERT_TRUE(proxy->can_lend(100));
    ASSERT_TRUE(proxy->lend(rows, 100));
    // The next one after a lent block, and one after a written block, are lent as well.
    ASSERT_TRUE(proxy->lend(rows + 100, 100));
    ASSERT_TRUE(write(proxy, 100));
    ASSERT_TRUE(proxy->lend(rows, 100));
    EXPECT_EQ(real(proxy)->written(), 400u);
    ASSERT_EQ(real(proxy)->held_blocks().size(), 4u);
    EXPECT_FALSE(real(proxy)->held_blocks()[0].owned());
    EXPECT_TRUE(real(proxy)->held_blocks()[2].owned());
    std::uint32_t count = 0;
    EXPECT_EQ(source->get(&count), rows);
    EXPECT_EQ(count, 100u);
    ASSERT_TRUE(source->release());
    EXPECT_EQ(source->get(&count), rows + 100);
    ASSERT_TRUE(source->release());
    // A lent block is forgotten, not recycled; the written one is recycled.
    EXPECT_FALSE(real(proxy)->cache_holds_block());
    const unsigned char* written = source->get(&count);
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(written[5], 205);
    ASSERT_TRUE(source->release());
    EXPECT_TRUE(real(proxy)->cache_holds_block());
    // The copy form copies out of lent memory.
    unsigned char mine[100] = {};
    ASSERT_TRUE(source->get(mine, &count));
    EXPECT_EQ(Bytes(mine, mine + 100), Bytes(rows, rows + 100));
    ASSERT_TRUE(source->release());
    EXPECT_EQ(manager().status().code(), ZELK_Status::SUCCESS);
    source->destroy();
    proxy->destroy();
}

// Whenever a lent block could not be the next whole memory block, it is not taken (can_lend
// answers false without a report) and lend is refused as a get out of turn.
struct LendCase {
    const char* name;
    std::uint32_t capacity, writer, source, written, lend;
    bool writer_holds_block;
};

class ZelkSTBlockDstBufferLend : public BufferTest, public testing::WithParamInterface<LendCase> {};

TEST_P(ZelkSTBlockDstBufferLend, IsRefusedWhereTheBlockWouldNotBeAWholeMemoryBlock)
{
    const LendCase& c = GetParam();
    ZELK_DstBufferProxy* proxy = attached(c.capacity, c.writer);
    ZELK_SrcBuffer* source = c.source != 0 ? proxy->create_src_buffer() : nullptr;
    if (source != nullptr) {
        ASSERT_TRUE(source->block_bytes(c.source));
    }
    for (std::uint32_t at = 0; at < c.written; at += c.writer)
        ASSERT_TRUE(write(proxy, c.writer));
    if (c.writer_holds_block) {
        ASSERT_NE(proxy->get(), nullptr);
    }
    unsigned char rows[256] = {};
    EXPECT_FALSE(proxy->can_lend(c.lend)) << c.name;
    EXPECT_EQ(manager().status().code(), ZELK_Status::SUCCESS) << c.name;
    const std::uint32_t written = real(proxy)->written();
    EXPECT_FALSE(proxy->lend(rows, c.lend)) << c.name;
    expect_report(manager().status(), ZELK_Status::ERROR_ILLEGAL_OPERATION,
                  "ZELK_STBlockDstBuffer::get()", "zelk_stblockdstbuffer", 59);
    EXPECT_EQ(real(proxy)->written(), written) << c.name;
    if (source != nullptr)
        source->destroy();
    proxy->destroy();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ZelkSTBlockDstBufferLend,
    testing::Values(LendCase{"before_any_source", 1000, 100, 0, 0, 100, false},
                    LendCase{"not_the_writer_block", 1000, 100, 100, 0, 50, false},
                    LendCase{"zero_bytes", 1000, 100, 100, 0, 0, false},
                    LendCase{"writer_holds_a_block", 1000, 100, 100, 100, 100, true},
                    LendCase{"part_of_a_memory_block", 1000, 40, 120, 40, 40, false},
                    LendCase{"past_the_capacity", 150, 100, 100, 100, 100, false}),
    [](const testing::TestParamInfo<LendCase>& info) { return std::string(info.param.name); });

TEST_F(ZelkSTBlockDstBuffer, ABufferWithoutLendingAndAProxyBeforeAttachmentRefuseIt)
{
    auto* proxy = create_initiated<ZELK_DstBufferProxy>(&manager());
    ASSERT_NE(proxy, nullptr);
    ASSERT_TRUE(proxy->block_bytes(10));
    unsigned char rows[10] = {};
    EXPECT_FALSE(proxy->can_lend(10));
    EXPECT_EQ(manager().status().code(), ZELK_Status::SUCCESS);
    EXPECT_FALSE(proxy->lend(rows, 10));
    expect_report(manager().status(), ZELK_Status::ERROR_ILLEGAL_OPERATION,
                  "ZELK_DstBufferProxy::get()", "zelk_dstbufferproxy", 96);
    proxy->destroy();
}

}  // namespace
}  // namespace zelk_buffer_test
