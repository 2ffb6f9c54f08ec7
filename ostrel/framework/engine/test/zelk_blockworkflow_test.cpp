// The block workflow with the library's manager: the proxies it hands out, the real buffers it
// sizes from an engine's output header at registration, and the steps it runs on a pull.
#include "zelk_blockworkflow.h"
#include "zelk_enginetestsupport.h"
#include "zelk_memory.h"
#include "zelk_srcbuffer.h"

namespace zelk_engine_test {
namespace {

using zelk_test::set_header;
using zelk_test::TestGenerate;

using ZelkBlockWorkflow = EngineTest;

TEST_F(ZelkBlockWorkflow, HandsOutInitiatedProxiesWithDefaultBlocksOf4096)
{
    EXPECT_EQ(manager().default_block_bytes(), 4096u);
    ZELK_DstBuffer* dst = manager().create_buffer();
    ASSERT_NE(dst, nullptr);
    EXPECT_TRUE(dst->initiated());
    ZELK_DstBufferProxy* proxy = ZELK_BlockWorkflow::as_proxy(dst);
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->real(), nullptr);
    EXPECT_TRUE(dst->destroy());
}

TEST_F(ZelkBlockWorkflow, ARawOutputGetsLineBytesTimesHeight)
{
    ZELK_Header header(&manager());
    set_header(header, 13, 7, 3, 16);
    ZELK_Engine* gen = TestGenerate(&manager()).engine(header);
    ASSERT_NE(gen, nullptr);
    EXPECT_EQ(output_of(gen)->capacity(), 13u * 3 * 2 * 7);
    EXPECT_EQ(output_of(gen)->block_bytes(), 13u * 3 * 2);
    EXPECT_EQ(manager().find_engine(static_cast<ZELK_BufferOutputEngine*>(gen)->dst_buffer()), gen);
    // A 1-bit line rounds up to whole bytes.
    ZELK_Header bits(&manager());
    set_header(bits, 10, 3, 1, 1);
    ZELK_Engine* one = TestGenerate(&manager()).engine(bits);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(output_of(one)->capacity(), 2u * 3);
}

TEST_F(ZelkBlockWorkflow, NoLinesGetNoBufferWithLine42)
{
    ZELK_Header header(&manager());
    set_header(header, 13, 0);
    auto* engine = create<zelk_test::TestGeneratorEngine>(&manager());
    ZELK_DstBuffer* dst = manager().create_buffer();
    // The header is checked by the generator too; the workflow refuses it on its own.
    ASSERT_TRUE(engine->ZELK_BufferOutputEngine::initiate(&header, dst));
    ASSERT_TRUE(dst->block_bytes(13));
    EXPECT_EQ(manager().workflow()->create_dst_buffer(engine), nullptr);
    expect_report(manager().status(), ZELK_Status::ERROR_UNSUPPORTED,
                  "ZELK_BlockWorkflow::create_dst_buffer()", "zelk_blockworkflow", 42);
    EXPECT_EQ(manager().workflow()->create_dst_buffer(nullptr), nullptr);
    engine->destroy();
    dst->destroy();
}

TEST_F(ZelkBlockWorkflow, ARealBufferTheProxyCannotTakeIsDestroyed)
{
    // The writer asks for blocks of 100 bytes; its whole output is 16.
    ZELK_Header header(&manager());
    set_header(header, 4, 4);
    EXPECT_EQ(TestGenerate(&manager()).engine(header, 100), nullptr);
    expect_report(manager().status(), ZELK_Status::ERROR_ARGUMENT,
                  "ZELK_DstBufferBase::block_bytes()", "zelk_dstbufferbase", 75);
    EXPECT_EQ(registered(), 0u);
}

TEST_F(ZelkBlockWorkflow, APullRunsOneStepAndAFinishedWriterIsDestroyed)
{
    ZELK_Header header(&manager());
    set_header(header, 5, 2);
    ZELK_Engine* gen = TestGenerate(&manager()).engine(header);
    ZELK_DstBuffer* dst = static_cast<ZELK_BufferOutputEngine*>(gen)->dst_buffer();
    ZELK_SrcBuffer* reader = gen->src_buffer();
    EXPECT_TRUE(manager().pull(dst));
    EXPECT_EQ(output_of(gen)->written(), 5u);
    EXPECT_TRUE(manager().pull(dst));
    EXPECT_EQ(registered(), 1u);
    // The third step finds nothing left: the workflow destroys the writer.
    EXPECT_FALSE(manager().pull(dst));
    EXPECT_EQ(registered(), 0u);
    EXPECT_FALSE(manager().pull(dst));
    // The buffer outlives its writer for the reader.
    std::uint32_t count = 0;
    ASSERT_NE(reader->get(&count), nullptr);
    EXPECT_EQ(count, 5u);
    EXPECT_EQ(manager().status().code(), ZELK_Status::SUCCESS);
    reader->destroy();
}

}  // namespace
}  // namespace zelk_engine_test
