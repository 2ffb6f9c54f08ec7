// Runs of whole blocks out of the byte-array buffer of the memory source: what is ready, the
// window a run gives and the counter its releases leave (those of its blocks' gets), a strict
// array's short tail left to the single get that reports it, and a run that is not there.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "zelk_bytearraydstbuffer.h"
#include "zelk_expectreport.h"
#include "zelk_pipelinetest.h"
#include "zelk_readbytearrayengine.h"
#include "zelk_readmemory.h"
#include "zelk_srcbuffer.h"

namespace {

using namespace zelk;
using zelk_test::expect_report;

class MemoryRunsTest : public zelk_test::PipelineTest {
protected:
    // A raw 10 x height 8-bit image over size bytes of memory, and a source on it.
    ZELK_SrcBuffer* source_over(std::uint32_t height, std::uint32_t size)
    {
        ZELK_Header header(m());
        zelk_test::set_header(header, 10, height);
        ZELK_Engine* engine = ZELK_ReadMemory(m()).engine(&header, memory.data(), size, &counter);
        EXPECT_NE(engine, nullptr);
        buffer = static_cast<ZELK_ByteArrayDstBuffer*>(
            static_cast<ZELK_ReadByteArrayEngine*>(engine)->dst_buffer());
        return engine->src_buffer();
    }

    std::vector<unsigned char> memory = zelk_test::noise(100, 3);
    std::uint32_t counter = 0;
    ZELK_ByteArrayDstBuffer* buffer = nullptr;
};

TEST_F(MemoryRunsTest, ARunIsOneWindowOfItsBlocksCountedAsTheyAreReleased)
{
    ZELK_SrcBuffer* src = source_over(10, 100);
    ASSERT_NE(src, nullptr);
    EXPECT_EQ(src->ready_blocks(4), 4u);
    EXPECT_EQ(src->ready_blocks(20), 10u);
    EXPECT_EQ(src->get_run(4), memory.data());
    // The counter takes the run's bytes as they are released.
    EXPECT_EQ(counter, 0u);
    EXPECT_TRUE(src->release_run(3));
    EXPECT_EQ(counter, 30u);
    // The block size is fixed from the first delivered block on, as after a get.
    EXPECT_FALSE(src->block_bytes(20));
    expect_report(status(), ZELK_Status::ERROR_ILLEGAL_OPERATION,
                  "ZELK_SrcBufferImpl::block_bytes()", "zelk_srcbufferimpl", 38);
    manager().reset();
    // The next single get follows the run.
    std::uint32_t count = 0;
    EXPECT_EQ(src->get(&count), memory.data() + 40);
    EXPECT_EQ(count, 10u);
    EXPECT_EQ(counter, 50u);
    EXPECT_TRUE(src->release_run(2));
    EXPECT_EQ(counter, 50u);
    EXPECT_EQ(src->ready_blocks(20), 5u);
    EXPECT_EQ(src->get_run(5), memory.data() + 50);
    EXPECT_EQ(src->ready_blocks(20), 0u);
    // Releases count blocks: five are held, a sixth is refused as its release would be.
    EXPECT_FALSE(src->release_run(6));
    expect_report(status(), ZELK_Status::ERROR_ILLEGAL_OPERATION, "ZELK_SrcBufferImpl::release()",
                  "zelk_srcbufferimpl", 137);
    EXPECT_TRUE(src->release_run(5));
    EXPECT_EQ(counter, 100u);
    EXPECT_TRUE(src->release_run(0));
    src->destroy();
}

TEST_F(MemoryRunsTest, AStrictArraysShortTailIsLeftToTheGetThatReportsIt)
{
    // Ten lines of 10 bytes in 75: seven whole lines, then a short one.
    ZELK_SrcBuffer* src = source_over(10, 75);
    ASSERT_NE(src, nullptr);
    ASSERT_TRUE(buffer->strict());
    EXPECT_EQ(src->ready_blocks(10), 7u);
    EXPECT_EQ(src->get_run(7), memory.data());
    EXPECT_EQ(status().code(), ZELK_Status::SUCCESS);
    EXPECT_EQ(src->ready_blocks(10), 0u);
    EXPECT_EQ(src->get(nullptr), nullptr);
    expect_report(status(), ZELK_Status::ERROR_DATA, "ZELK_ByteArrayDstBuffer::src_get()",
                  "zelk_bytearraydstbuffer", 159);
    src->destroy();
}

// A line engine whose line 4 fails, over the array, read a line at a time or as one image (in
// a run): the counter says the same five lines were read.
TEST_F(MemoryRunsTest, AFailedLineInARunLeavesTheCounterOfSingleSteps)
{
    for (std::uint32_t block : {10u, 100u}) {
        zelk_test::BlockManager local(ledger);
        ZELK_Header header(&local);
        zelk_test::set_header(header, 10, 10);
        std::uint32_t read = 0;
        ZELK_Engine* image = ZELK_ReadMemory(&local).engine(&header, memory.data(), 100, &read);
        image = zelk_test::TestAdd(&local).engine(image, 1, 4);
        std::vector<unsigned char> out;
        ASSERT_TRUE(zelk_test::run_sinks({zelk_test::TestSink(&local).engine(image, &out, block)}));
        EXPECT_EQ(read, 50u) << block;
        EXPECT_EQ(out.size(), 40u) << block;
        ZELK_Status scratch(&local);
        local.finish(scratch);
    }
}

TEST_F(MemoryRunsTest, ARunThatIsNotThereIsRefusedAndMovesNothing)
{
    ZELK_SrcBuffer* src = source_over(4, 40);
    ASSERT_NE(src, nullptr);
    EXPECT_EQ(src->get_run(5), nullptr);
    expect_report(status(), ZELK_Status::ERROR_DATA, "ZELK_ByteArrayDstBuffer::src_get()",
                  "zelk_bytearraydstbuffer", 146);
    EXPECT_EQ(counter, 0u);
    EXPECT_EQ(src->get_run(0), nullptr);
    EXPECT_EQ(src->get_run(4), memory.data());
    EXPECT_TRUE(src->release_run(4));
    EXPECT_EQ(counter, 40u);
    src->destroy();
}

}  // namespace
