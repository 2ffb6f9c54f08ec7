// Runs of whole blocks in the block buffer: a writer run fills what is left of the held memory
// block (within the capacity) and is committed by one release; a reading run takes the written
// whole source blocks of one memory block, releases as many releases would, and drops the
// same blocks; runs that are not there are refused without moving anything; a proxy before
// attachment has none.
#include <cstring>
#include <vector>

#include "zelk_buffertestsupport.h"

namespace zelk_buffer_test {
namespace {

using ZelkBlockRuns = BufferTest;

TEST_F(ZelkBlockRuns, AWriterRunFillsTheRestOfTheHeldMemoryBlock)
{
    // Writer blocks of 10, source blocks of 40: memory blocks of 40.
    ZELK_DstBufferProxy* proxy = attached(1000, 10);
    ZELK_SrcBuffer* source = proxy->create_src_buffer();
    ASSERT_TRUE(source->block_bytes(40));
    // Nothing is held yet: the first block takes a get of its own.
    EXPECT_EQ(proxy->writer_run(5), 0u);
    ASSERT_TRUE(write(proxy, 10));
    EXPECT_EQ(proxy->writer_run(5), 3u);
    EXPECT_EQ(proxy->writer_run(2), 2u);
    unsigned char* run = proxy->get_run(3);
    ASSERT_EQ(run, real(proxy)->held_blocks()[0].address() + 10);
    EXPECT_EQ(real(proxy)->state(), ZELK_DstBufferBase::STATE_WRITER_IN_BLOCK);
    EXPECT_EQ(proxy->writer_run(1), 0u);
    for (int i = 0; i < 30; ++i)
        run[i] = static_cast<unsigned char>(10 + i);
    // The run handed out 30 bytes: 31 are refused as more than a block would be.
    EXPECT_FALSE(proxy->release(31));
    expect_report(manager().status(), ZELK_Status::ERROR_ARGUMENT,
                  "ZELK_STBlockDstBuffer::release()", "zelk_stblockdstbuffer", 149);
    manager().reset();
    ASSERT_TRUE(proxy->release(30));
    EXPECT_EQ(real(proxy)->written(), 40u);
    // At the end of the memory block the next block needs a new one.
    EXPECT_EQ(proxy->writer_run(5), 0u);
    std::uint32_t count = 0;
    const unsigned char* block = source->get(&count);
    ASSERT_EQ(count, 40u);
    for (int i = 0; i < 40; ++i)
        ASSERT_EQ(block[i], i) << i;
    ASSERT_TRUE(source->release());
    // A single get after the run is one block again.
    ASSERT_NE(proxy->get(), nullptr);
    EXPECT_FALSE(proxy->release(11));
    EXPECT_TRUE(proxy->release(10));
    source->destroy();
    proxy->destroy();
}

TEST_F(ZelkBlockRuns, AWriterRunStopsAtTheCapacityAndIsRefusedBeyondIt)
{
    ZELK_DstBufferProxy* proxy = attached(25, 10);
    ZELK_SrcBuffer* source = proxy->create_src_buffer();
    ASSERT_TRUE(source->block_bytes(40));
    ASSERT_TRUE(write(proxy, 10));
    EXPECT_EQ(proxy->writer_run(5), 1u);
    EXPECT_EQ(proxy->get_run(2), nullptr);
    expect_report(manager().status(), ZELK_Status::ERROR_ILLEGAL_OPERATION,
                  "ZELK_STBlockDstBuffer::get()", "zelk_stblockdstbuffer", 59);
    EXPECT_EQ(real(proxy)->state(), ZELK_DstBufferBase::STATE_READY);
    EXPECT_EQ(real(proxy)->written(), 10u);
    EXPECT_EQ(proxy->get_run(0), nullptr);
    // While the writer holds a block there is no run either.
    ASSERT_NE(proxy->get(), nullptr);
    EXPECT_EQ(proxy->writer_run(1), 0u);
    EXPECT_TRUE(proxy->release(10));
    source->destroy();
    proxy->destroy();
}

TEST_F(ZelkBlockRuns, AReadingRunTakesTheWrittenBlocksOfOneMemoryBlock)
{
    // Writer blocks of 30, source blocks of 10: memory blocks of 40; the second writer block
    // straddles the first two.
    ZELK_DstBufferProxy* proxy = attached(1000, 30);
    ZELK_SrcBuffer* source = proxy->create_src_buffer();
    ASSERT_TRUE(source->block_bytes(10));
    ASSERT_TRUE(write(proxy, 30));
    ASSERT_TRUE(write(proxy, 30));
    ASSERT_EQ(real(proxy)->held_blocks().size(), 2u);
    EXPECT_EQ(source->ready_blocks(10), 4u);
    EXPECT_EQ(source->ready_blocks(3), 3u);
    const unsigned char* run = source->get_run(4);
    ASSERT_EQ(run, real(proxy)->held_blocks()[0].address());
    for (int i = 0; i < 40; ++i)
        ASSERT_EQ(run[i], i) << i;
    // Four blocks are held: a fifth release is refused, four drop the first memory block.
    EXPECT_FALSE(source->release_run(5));
    expect_report(manager().status(), ZELK_Status::ERROR_ILLEGAL_OPERATION,
                  "ZELK_SrcBufferImpl::release()", "zelk_srcbufferimpl", 137);
    manager().reset();
    ASSERT_TRUE(source->release_run(4));
    EXPECT_EQ(real(proxy)->first_held_byte(), 40u);
    EXPECT_TRUE(real(proxy)->cache_holds_block());
    // Of the second memory block 20 bytes are written.
    EXPECT_EQ(source->ready_blocks(10), 2u);
    EXPECT_EQ(source->get_run(3), nullptr);
    expect_report(manager().status(), ZELK_Status::ERROR_ARGUMENT,
                  "ZELK_STBlockDstBuffer::src_get()", "zelk_stblockdstbuffer", 236);
    run = source->get_run(2);
    ASSERT_EQ(run, real(proxy)->held_blocks()[0].address());
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(run[i], 40 + i) << i;
    ASSERT_TRUE(source->release_run(2));
    EXPECT_EQ(source->ready_blocks(10), 0u);
    source->destroy();
    proxy->destroy();
}

TEST_F(ZelkBlockRuns, ABufferWithoutAWriterBlockHasNoWriterRun)
{
    auto* real = create_initiated<ZELK_STBlockDstBuffer>(&manager(), 100u);
    ASSERT_NE(real, nullptr);
    ASSERT_TRUE(real->src_block_bytes(10));
    EXPECT_EQ(real->mem_block_bytes(), 10u);
    // A block held, nothing written into it: no number of empty writer blocks fits.
    ASSERT_NE(real->get(), nullptr);
    ASSERT_TRUE(real->release(0));
    ASSERT_EQ(real->held_blocks().size(), 1u);
    EXPECT_EQ(real->writer_run(4), 0u);
    real->destroy();
}

TEST_F(ZelkBlockRuns, AProxyBeforeAttachmentHasNoRuns)
{
    auto* proxy = create_initiated<ZELK_DstBufferProxy>(&manager());
    ASSERT_NE(proxy, nullptr);
    ASSERT_TRUE(proxy->block_bytes(10));
    EXPECT_EQ(proxy->writer_run(4), 0u);
    EXPECT_EQ(proxy->src_run(0, 40), 0u);
    EXPECT_EQ(manager().status().code(), ZELK_Status::SUCCESS);
    EXPECT_EQ(proxy->get_run(4), nullptr);
    expect_report(manager().status(), ZELK_Status::ERROR_ILLEGAL_OPERATION,
                  "ZELK_DstBufferProxy::get()", "zelk_dstbufferproxy", 96);
    manager().reset();
    EXPECT_EQ(proxy->src_get_run(0, 40), nullptr);
    expect_report(manager().status(), ZELK_Status::ERROR_ILLEGAL_OPERATION,
                  "ZELK_DstBufferProxy::src_get()", "zelk_dstbufferproxy", 131);
    proxy->destroy();
}

}  // namespace
}  // namespace zelk_buffer_test
