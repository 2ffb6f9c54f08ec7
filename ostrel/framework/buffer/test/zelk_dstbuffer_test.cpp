// Destination buffers, their proxy and the sources on them: set-up order, the refusals with
// their reports, and how sources deliver and release blocks.
#include "zelk_buffertestsupport.h"

namespace zelk_buffer_test {
namespace {

using ZelkDstBuffer = BufferTest;

// The report is matched on code, function, source name and recorded position (here 36), so moving
// the reporting statement in that source fails this test even when the refusal itself is
// unchanged.
TEST_F(ZelkDstBuffer, ASecondSingleSourceIsRefusedWithLine36)
{
    ZELK_DstBufferProxy* proxy = attached(100, 10);
    ZELK_SrcBuffer* first = proxy->create_src_buffer();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->initiated());
    EXPECT_EQ(proxy->create_src_buffer(), nullptr);
    expect_report(manager().status(), ZELK_Status::ERROR_ILLEGAL_OPERATION,
                  "ZELK_DstBufferImpl::create_src_buffer()", "zelk_dstbufferimpl", 36);
    // The refused call adds nothing: the source list still holds just the first source.
    EXPECT_EQ(real(proxy)->source_count(), 1u);
    // The source goes before the proxy, because the proxy's end frees both buffers when no source
    // is left on them.
    first->destroy();
    proxy->destroy();
}

TEST_F(ZelkDstBuffer, AfterABranchOfSourcesEvenASingleSourceIsRefused)
{
    ZELK_DstBufferProxy* proxy = attached(100, 10);
    ZELK_Vector<ZELK_SrcBuffer*> sources = proxy->create_src_buffer(3u);
    ASSERT_EQ(sources.size(), 3u);
    EXPECT_EQ(real(proxy)->source_count(), 3u);
    EXPECT_EQ(proxy->create_src_buffer(), nullptr);
    // The position is the same 36 as for a second single source, so one check covers both cases:
    // the single form needs a buffer that has no source yet.
    EXPECT_EQ(manager().status().line(), 36);
    for (std::size_t i = 0; i < sources.size(); ++i)
        sources[i]->destroy();
    // Destroying a source takes it off the real buffer's list, so three destroys bring the count
    // from 3 to 0 while the proxy is still alive.
    EXPECT_EQ(real(proxy)->source_count(), 0u);
    proxy->destroy();
}

TEST_F(ZelkDstBuffer, NoSourcesIsRefusedWithLine65)
{
    ZELK_DstBufferProxy* proxy = attached(100, 10);
    // A typed variable selects the overload that takes a count. A bare literal 0 is also a null
    // pointer constant and could match an overload taking an owner pointer, such as the one the
    // block buffer declares.
    const std::uint32_t none = 0;
    EXPECT_EQ(proxy->create_src_buffer(none).size(), 0u);
    expect_report(manager().status(), ZELK_Status::ERROR_ARGUMENT,
                  "ZELK_DstBufferImpl::create_src_buffer()", "zelk_dstbufferimpl", 65);
    proxy->destroy();
}

// With capacity 100 the accepted writer sizes run from 1 to 100: 101 and 0 fail the same range
// check, while 100 itself passes.
TEST_F(ZelkDstBuffer, WriterBlockSizeOnlyWhileNewAndWithinCapacity)
{
    auto* buffer = create_initiated<ZELK_STBlockDstBuffer>(&manager(), 100u);
    ASSERT_NE(buffer, nullptr);
    EXPECT_FALSE(buffer->block_bytes(101));
    expect_report(manager().status(), ZELK_Status::ERROR_ARGUMENT,
                  "ZELK_DstBufferBase::block_bytes()", "zelk_dstbufferbase", 75);
    manager().reset();
    EXPECT_FALSE(buffer->block_bytes(0));
    EXPECT_EQ(manager().status().line(), 75);
    EXPECT_TRUE(buffer->block_bytes(100));
    // Setting the source block size is what moves the buffer from STATE_NEW to STATE_READY, and
    // from then on the writer block size is fixed.
    EXPECT_TRUE(buffer->src_block_bytes(10));
    EXPECT_EQ(buffer->state(), ZELK_DstBufferBase::STATE_READY);
    manager().reset();
    // 50 lies within the capacity, so this refusal can come only from the state; it is an illegal
    // operation rather than a bad argument, and the size stays at 100.
    EXPECT_FALSE(buffer->block_bytes(50));
    expect_report(manager().status(), ZELK_Status::ERROR_ILLEGAL_OPERATION,
                  "ZELK_DstBufferBase::block_bytes()", "zelk_dstbufferbase", 69);
    EXPECT_EQ(buffer->block_bytes(), 100u);
    buffer->destroy();
}

TEST_F(ZelkDstBuffer, ZeroCapacityAndZeroSourceBlockAreRefused)
{
    // Plain create leaves the buffer uninitiated, so that initiate() can be called here with the
    // refused capacity.
    auto* buffer = create<ZELK_STBlockDstBuffer>(&manager());
    EXPECT_FALSE(buffer->initiate(0));
    expect_report(manager().status(), ZELK_Status::ERROR_ARGUMENT, "ZELK_DstBufferBase::initiate()",
                  "zelk_dstbufferbase", 192);
    manager().reset();
    EXPECT_FALSE(buffer->src_block_bytes(0));
    expect_report(manager().status(), ZELK_Status::ERROR_ARGUMENT,
                  "ZELK_DstBufferBase::src_block_bytes()", "zelk_dstbufferbase", 107);
    // A refused source block size must not count as set, so the buffer has not moved on to
    // STATE_READY.
    EXPECT_EQ(buffer->state(), ZELK_DstBufferBase::STATE_NEW);
    buffer->destroy();
}

TEST_F(ZelkDstBuffer, TheBaseBufferGivesNoSourcesOfItsOwn)
{
    auto* buffer = create_initiated<ZELK_STBlockDstBuffer>(&manager(), 10u);
    // Without an owner argument the block buffer answers null, or an empty vector, and records no
    // error. A caller has to test the result, since the status stays SUCCESS; usable sources are
    // obtained through a proxy.
    EXPECT_EQ(buffer->create_src_buffer(), nullptr);
    EXPECT_EQ(buffer->create_src_buffer(2u).size(), 0u);
    EXPECT_EQ(manager().status().code(), ZELK_Status::SUCCESS);
    buffer->destroy();
}

TEST_F(ZelkDstBuffer, AProxyGivenBlockSizeZeroBeforeAttachmentReportsLine80)
{
    auto* proxy = create_initiated<ZELK_DstBufferProxy>(&manager());
    EXPECT_FALSE(proxy->block_bytes(0));
    expect_report(manager().status(), ZELK_Status::ERROR_ARGUMENT,
                  "ZELK_DstBufferProxy::block_bytes()", "zelk_dstbufferproxy", 80);
    // The status is not reset first: the error recorded for size 0 does not stop the next valid
    // call from being accepted and remembered.
    EXPECT_TRUE(proxy->block_bytes(64));
    EXPECT_EQ(proxy->block_bytes(), 64u);
    proxy->destroy();
}

TEST_F(ZelkDstBuffer, AttachPassesTheRememberedBlockSizeOnAndForwardsFromThenOn)
{
    auto* proxy = create_initiated<ZELK_DstBufferProxy>(&manager());
    // A null buffer is refused and leaves the proxy unattached, so the real attach below still
    // succeeds.
    EXPECT_FALSE(proxy->attach(nullptr));
    ASSERT_TRUE(proxy->block_bytes(64));
    auto* buffer = create_initiated<ZELK_STBlockDstBuffer>(&manager(), 1000u);
    ASSERT_TRUE(proxy->attach(buffer));
    EXPECT_EQ(buffer->block_bytes(), 64u);
    EXPECT_EQ(buffer->proxy(), proxy);
    // The size can still change after attachment because no source exists yet and the real buffer
    // is therefore still new. The call goes straight through, which is why both objects then
    // answer 32.
    EXPECT_TRUE(proxy->block_bytes(32));
    EXPECT_EQ(buffer->block_bytes(), 32u);
    EXPECT_EQ(proxy->block_bytes(), 32u);
    // The proxy's end ends the real buffer and, with no source left, frees both.
    proxy->destroy();
}

TEST_F(ZelkDstBuffer, AttachFailsWhenTheRealBufferRefusesTheBlockSize)
{
    auto* proxy = create_initiated<ZELK_DstBufferProxy>(&manager());
    // The proxy accepts 200 because it has no capacity to compare with; the size is first checked
    // when attach passes it to the real buffer, whose capacity is 100.
    ASSERT_TRUE(proxy->block_bytes(200));
    auto* buffer = create_initiated<ZELK_STBlockDstBuffer>(&manager(), 100u);
    EXPECT_FALSE(proxy->attach(buffer));
    EXPECT_EQ(manager().status().line(), 75);
    // After a failed attach the proxy does not keep the buffer, so the test still owns it and must
    // destroy the two separately.
    EXPECT_EQ(proxy->real(), nullptr);
    buffer->destroy();
    proxy->destroy();
}

// One refused operation: the function name and position its report must carry, and the call
// itself, which returns true if the operation went through.
struct ProxyCall {
    const char* function;
    int line;
    // A plain function pointer is enough because the lambdas in the table capture nothing; those
    // whose operation returns a pointer or a vector reduce it to a bool.
    bool (*call)(ZELK_DstBufferProxy*);
};

// BufferTest already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class ZelkDstBufferProxyBeforeAttach : public BufferTest,
                                       public testing::WithParamInterface<ProxyCall> {};

TEST_P(ZelkDstBufferProxyBeforeAttach, IsRefusedAsIllegal)
{
    auto* proxy = create_initiated<ZELK_DstBufferProxy>(&manager());
    EXPECT_FALSE(GetParam().call(proxy));
    expect_report(manager().status(), ZELK_Status::ERROR_ILLEGAL_OPERATION, GetParam().function,
                  "zelk_dstbufferproxy", GetParam().line);
    // The size query and dst_end() are not refused like the operations in the table: before
    // attachment the query reads 0, and dst_end() can be called without a real buffer.
    EXPECT_EQ(proxy->src_block_bytes(), 0u);
    proxy->dst_end();
    proxy->destroy();
}

// At namespace scope so that a lambda without captures can name it; a local array would need a
// capture, and the lambda would no longer convert to the function pointer in ProxyCall.
unsigned char scratch[16];

// Rows that share a function name are different overloads told apart by position: src_get() at 124
// copies and at 131 returns a window, while create_src_buffer() at 158 takes a count and at 166
// makes a single source. Null sources suffice, since the report is about the proxy having nothing
// attached.
INSTANTIATE_TEST_SUITE_P(
    Operations, ZelkDstBufferProxyBeforeAttach,
    testing::Values(
        ProxyCall{"ZELK_DstBufferProxy::get()", 96,
                  [](ZELK_DstBufferProxy* p) { return p->get() != nullptr; }},
        ProxyCall{"ZELK_DstBufferProxy::release()", 103,
                  [](ZELK_DstBufferProxy* p) { return p->release(1); }},
        ProxyCall{"ZELK_DstBufferProxy::src_block_bytes()", 117,
                  [](ZELK_DstBufferProxy* p) { return p->src_block_bytes(4); }},
        ProxyCall{"ZELK_DstBufferProxy::src_get()", 124,
                  [](ZELK_DstBufferProxy* p) {
                      std::uint32_t n = 0;
                      return p->src_get(scratch, 0, &n);
                  }},
        ProxyCall{"ZELK_DstBufferProxy::src_get()", 131,
                  [](ZELK_DstBufferProxy* p) {
                      std::uint32_t n = 0;
                      return p->src_get(0, &n) != nullptr;
                  }},
        ProxyCall{"ZELK_DstBufferProxy::src_release()", 138,
                  [](ZELK_DstBufferProxy* p) { return p->src_release(nullptr, 0); }},
        ProxyCall{"ZELK_DstBufferProxy::src_end()", 145,
                  [](ZELK_DstBufferProxy* p) { return p->src_end(nullptr); }},
        ProxyCall{"ZELK_DstBufferProxy::create_src_buffer()", 158,
                  [](ZELK_DstBufferProxy* p) { return p->create_src_buffer(2u).size() != 0; }},
        ProxyCall{"ZELK_DstBufferProxy::create_src_buffer()", 166,
                  [](ZELK_DstBufferProxy* p) { return p->create_src_buffer() != nullptr; }}));

TEST_F(ZelkDstBuffer, SourceInitiateRefusesNoBufferWithLine167)
{
    auto* source = create<ZELK_SrcBufferImpl>(&manager());
    EXPECT_FALSE(source->initiate(nullptr));
    expect_report(manager().status(), ZELK_Status::ERROR_ARGUMENT, "ZELK_SrcBufferImpl::initiate()",
                  "zelk_srcbufferimpl", 167);
    // A source whose initiate was refused still terminates successfully, although it has no buffer
    // to leave.
    EXPECT_TRUE(source->terminate());
    source->destroy();
}

TEST_F(ZelkDstBuffer, ANewSourceReadsTheWritersBlockSizeAndMakesTheBufferReady)
{
    ZELK_DstBufferProxy* proxy = attached(100, 30);
    EXPECT_EQ(real(proxy)->state(), ZELK_DstBufferBase::STATE_NEW);
    // Creating the source sets the source block size to the writer's 30, and that is the step that
    // makes the buffer ready.
    ZELK_SrcBuffer* source = proxy->create_src_buffer();
    EXPECT_EQ(source->block_bytes(), 30u);
    EXPECT_EQ(proxy->src_block_bytes(), 30u);
    EXPECT_EQ(real(proxy)->state(), ZELK_DstBufferBase::STATE_READY);
    // Being ready freezes the writer's block size but not the source's: it can change until a
    // block has been delivered.
    EXPECT_TRUE(source->block_bytes(25));
    EXPECT_EQ(real(proxy)->src_block_bytes(), 25u);
    // The dependency is recorded on the proxy, and destroying the source removes it, so the count
    // falls back to 0 before the proxy goes.
    EXPECT_EQ(manager().relation()->depend_map().dependants(proxy), 1u);
    source->destroy();
    EXPECT_EQ(manager().relation()->depend_map().dependants(proxy), 0u);
    proxy->destroy();
}

TEST_F(ZelkDstBuffer, SourceBlockSizeIsFixedByTheFirstDeliveredGet)
{
    ZELK_DstBufferProxy* proxy = attached(100, 10);
    ZELK_SrcBuffer* source = proxy->create_src_buffer();
    EXPECT_FALSE(source->block_bytes(0));
    expect_report(manager().status(), ZELK_Status::ERROR_ARGUMENT,
                  "ZELK_SrcBufferImpl::block_bytes()", "zelk_srcbufferimpl", 44);
    manager().reset();
    // No writer is registered behind the proxy, so the data must be written by hand before a get
    // can deliver a block and thereby fix the size.
    ASSERT_TRUE(write(proxy, 10));
    ASSERT_NE(source->get(nullptr), nullptr);
    EXPECT_FALSE(source->block_bytes(5));
    expect_report(manager().status(), ZELK_Status::ERROR_ILLEGAL_OPERATION,
                  "ZELK_SrcBufferImpl::block_bytes()", "zelk_srcbufferimpl", 38);
    EXPECT_EQ(source->block_bytes(), 10u);
    source->destroy();
    proxy->destroy();
}

TEST_F(ZelkDstBuffer, AReleaseWithoutAGetIsRefusedWithLine137)
{
    ZELK_DstBufferProxy* proxy = attached(100, 10);
    ZELK_SrcBuffer* source = proxy->create_src_buffer();
    // Nothing has been taken, so there is no block to give back, and the source reports this
    // itself.
    EXPECT_FALSE(source->release());
    expect_report(manager().status(), ZELK_Status::ERROR_ILLEGAL_OPERATION,
                  "ZELK_SrcBufferImpl::release()", "zelk_srcbufferimpl", 137);
    source->destroy();
    proxy->destroy();
}

TEST_F(ZelkDstBuffer, ACopyIntoNoMemoryIsRefusedWithLine111)
{
    ZELK_DstBufferProxy* proxy = attached(100, 10);
    ZELK_SrcBuffer* source = proxy->create_src_buffer();
    std::uint32_t count = 7;
    // The buffer is empty here, yet the missing memory is reported as an error instead of being
    // passed off as the quiet end of the data.
    EXPECT_FALSE(source->get(static_cast<void*>(nullptr), &count));
    expect_report(manager().status(), ZELK_Status::ERROR_ARGUMENT, "ZELK_SrcBufferImpl::get()",
                  "zelk_srcbufferimpl", 111);
    source->destroy();
    proxy->destroy();
}

TEST_F(ZelkDstBuffer, WindowWithoutCountGivesFullBlocksOnlyAndReleasesTheTail)
{
    // One and a half source blocks of 100.
    ZELK_DstBufferProxy* proxy = attached(1000, 50);
    ZELK_SrcBuffer* source = proxy->create_src_buffer();
    ASSERT_TRUE(source->block_bytes(100));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(write(proxy, 50));
    const unsigned char* block = source->get(nullptr);
    ASSERT_NE(block, nullptr);
    // write() stores each byte's stream position modulo 256, so within the first 256 bytes a value
    // equals its position.
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(block[i], i) << "byte " << i;
    ASSERT_TRUE(source->release());
    // 150 bytes are written and 100 released, so 50 remain. Without a count the call could not
    // tell the caller that the block is short, so it returns null and passes the tail, moving the
    // position from 100 to 150.
    EXPECT_EQ(source->get(nullptr), nullptr);
    // The source has released everything it passed: the first memory block (100 bytes) is
    // dropped, the one holding the tail stays until the buffer goes.
    EXPECT_EQ(static_cast<ZELK_SrcBufferImpl*>(source)->position(), 150u);
    EXPECT_EQ(real(proxy)->first_held_byte(), 100u);
    EXPECT_EQ(real(proxy)->held_blocks().size(), 1u);
    // Null stands for both end of data and failure; the status tells them apart.
    EXPECT_EQ(manager().status().code(), ZELK_Status::SUCCESS);
    source->destroy();
    proxy->destroy();
}

TEST_F(ZelkDstBuffer, WindowWithCountAlsoGivesTheShortLastBlock)
{
    ZELK_DstBufferProxy* proxy = attached(1000, 50);
    ZELK_SrcBuffer* source = proxy->create_src_buffer();
    ASSERT_TRUE(source->block_bytes(100));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(write(proxy, 50));
    std::uint32_t count = 0;
    ASSERT_NE(source->get(&count), nullptr);
    EXPECT_EQ(count, 100u);
    ASSERT_TRUE(source->release());
    // With a count the remaining 150 - 100 = 50 bytes are delivered as a short block, holding
    // positions 100 to 149, and are released like a full one.
    const unsigned char* tail = source->get(&count);
    ASSERT_NE(tail, nullptr);
    EXPECT_EQ(count, 50u);
    EXPECT_EQ(tail[0], 100);
    EXPECT_EQ(tail[49], 149);
    ASSERT_TRUE(source->release());
    // A non-zero start value shows that the get at the end of the data itself sets the count to 0.
    count = 9;
    EXPECT_EQ(source->get(&count), nullptr);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(manager().status().code(), ZELK_Status::SUCCESS);
    source->destroy();
    proxy->destroy();
}

TEST_F(ZelkDstBuffer, CopyFormDeliversTheSameBytesAsTheWindow)
{
    ZELK_DstBufferProxy* proxy = attached(1000, 40);
    // Two sources read the same held blocks independently, each with its own position; their block
    // size is the writer's 40, which is also the size of the copy array.
    ZELK_Vector<ZELK_SrcBuffer*> sources = proxy->create_src_buffer(2u);
    ASSERT_EQ(sources.size(), 2u);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(write(proxy, 40));
    unsigned char copy[40];
    std::uint32_t copied = 0, seen = 0;
    for (int block = 0; block < 3; ++block) {
        ASSERT_TRUE(sources[0]->get(copy, &copied));
        const unsigned char* window = sources[1]->get(&seen);
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(copied, seen);
        EXPECT_EQ(std::memcmp(copy, window, copied), 0) << "block " << block;
        EXPECT_EQ(copy[0], block * 40);
        // The comparison comes before the releases because the window points into the buffer's own
        // memory, and a memory block may be dropped once both sources have passed it.
        ASSERT_TRUE(sources[0]->release());
        ASSERT_TRUE(sources[1]->release());
    }
    // All 120 bytes have been read, so the copy form signals the end with false and a count of 0,
    // matching the null of the window form.
    EXPECT_FALSE(sources[0]->get(copy, &copied));
    EXPECT_EQ(copied, 0u);
    sources[0]->destroy();
    sources[1]->destroy();
    proxy->destroy();
}

}  // namespace
}  // namespace zelk_buffer_test
