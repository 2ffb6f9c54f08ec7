// The per-call manager: memory and its failure report, the parts it owns, finish, pull and the
// registration of writers with their real buffers.
#include <gtest/gtest.h>

#include <cstring>

#include "zelk_mallocmemorymanager.h"
#include "zelk_standinworkflow.h"

namespace zelk_test {
namespace {

class ZelkManager : public ManagerTest {
protected:
    static void expect_out_of_memory(const ZELK_Status& status)
    {
        EXPECT_EQ(status.code(), ZELK_Status::ERROR_MEMORY);
        EXPECT_STREQ(status.function(), "ZELK_ManagerImpl::allocate()");
        EXPECT_STREQ(status.file(), "zelk_managerimpl");
        EXPECT_EQ(status.line(), 62);
    }
};

TEST_F(ZelkManager, OwnsHandlerWorkflowAndRelationInItsOwnMemory)
{
    StandinManager manager(ledger);
    EXPECT_NE(manager.error_handler(), nullptr);
    EXPECT_NE(manager.workflow(), nullptr);
    EXPECT_NE(manager.relation(), nullptr);
    EXPECT_EQ(ledger.live_count(), 3u);
    EXPECT_EQ(manager.status().code(), ZELK_Status::SUCCESS);
    EXPECT_EQ(manager.default_block_bytes(), 4096u);
}

TEST_F(ZelkManager, FailedAllocateReportsMemoryWithLine62)
{
    StandinManager manager(ledger);
    ledger.fail_at(ledger.allocation_count() + 1);
    EXPECT_EQ(manager.allocate(16), nullptr);
    expect_out_of_memory(manager.status());
    void* later = manager.allocate(16);
    EXPECT_NE(later, nullptr);
    manager.deallocate(later);
}

TEST_F(ZelkManager, WithoutHandlerTheStatusIsAFixedOutOfMemoryRecord)
{
    ledger.fail_at(1);
    StandinManager manager(ledger);
    EXPECT_EQ(manager.error_handler(), nullptr);
    EXPECT_NE(manager.workflow(), nullptr);
    expect_out_of_memory(manager.status());
    manager.report(ZELK_Status::ERROR_DATA, "ZELK_A::b()", "zelk_a", 1);
    expect_out_of_memory(manager.status());
    EXPECT_FALSE(manager.reset());
    ZELK_Status out(&manager);
    EXPECT_FALSE(manager.finish(out));
    expect_out_of_memory(out);
    EXPECT_FALSE(manager.clear());
}

TEST_F(ZelkManager, WithoutWorkflowThereIsNoRelationAndNothingCanBeBuilt)
{
    ledger.fail_at(2);
    StandinManager manager(ledger);
    EXPECT_EQ(manager.workflow(), nullptr);
    EXPECT_EQ(manager.relation(), nullptr);
    expect_out_of_memory(manager.status());
    EXPECT_EQ(manager.create_buffer(), nullptr);
    EXPECT_EQ(manager.default_block_bytes(), 0u);
    TestEngine* engine = create<TestEngine>(&manager, 1, 1);
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(manager.regist(engine->as_engine(), nullptr), nullptr);
    EXPECT_FALSE(manager.pull(reinterpret_cast<ZELK_DstBuffer*>(engine)));
    EXPECT_FALSE(manager.unregist(engine->as_engine()));
    EXPECT_EQ(manager.find_engine(nullptr), nullptr);
    EXPECT_FALSE(manager.depend(engine, engine));
    // No relation to end it through: the object ends at once and its destroy answers false.
    EXPECT_FALSE(engine->destroy());
    EXPECT_EQ(journal.terminated, std::vector<int>({1}));
}

TEST_F(ZelkManager, WithoutRelationRegistrationFails)
{
    ledger.fail_at(3);
    StandinManager manager(ledger);
    EXPECT_NE(manager.workflow(), nullptr);
    EXPECT_EQ(manager.relation(), nullptr);
    expect_out_of_memory(manager.status());
    EXPECT_EQ(manager.regist(nullptr, nullptr), nullptr);
    EXPECT_FALSE(manager.end(nullptr));
    EXPECT_EQ(manager.reserved(nullptr, nullptr), 0);
}

TEST_F(ZelkManager, ReportsGoToTheHandlerAndTwoArgumentReportsHaveNoFile)
{
    StandinManager manager(ledger);
    manager.report(ZELK_Status::WARNING, "ZELK_A::b()");
    EXPECT_EQ(manager.status().code(), ZELK_Status::WARNING);
    EXPECT_STREQ(manager.status().file(), "");
    EXPECT_EQ(manager.status().line(), 0);
    zelk::report(&manager, ZELK_Status::ERROR_ARGUMENT, {"ZELK_C::d()", "zelk_c", 77});
    EXPECT_EQ(manager.status().code(), ZELK_Status::ERROR_ARGUMENT);
    EXPECT_STREQ(manager.status().function(), "ZELK_C::d()");
    EXPECT_STREQ(manager.status().file(), "zelk_c");
    EXPECT_EQ(manager.status().line(), 77);
    EXPECT_TRUE(manager.reset());
    EXPECT_EQ(manager.status().code(), ZELK_Status::SUCCESS);
}

TEST_F(ZelkManager, FinishAfterACleanRunIsTrueAndSoIsASecondFinish)
{
    StandinManager manager(ledger);
    ZELK_Status out(&manager);
    EXPECT_TRUE(manager.finish(out));
    EXPECT_EQ(out.code(), ZELK_Status::SUCCESS);
    EXPECT_EQ(manager.status().code(), ZELK_Status::SUCCESS);
    EXPECT_TRUE(manager.finish(out));
    EXPECT_TRUE(manager.clear());
}

TEST_F(ZelkManager, FinishDestroysRegisteredEnginesNewestSinkFirst)
{
    StandinManager manager(ledger);
    const std::size_t base = ledger.live_count();
    for (int id = 1; id <= 3; ++id) {
        TestEngine* sink = create<TestEngine>(&manager, id, 1);
        ASSERT_EQ(manager.regist(sink->as_engine(), nullptr), sink->as_engine());
    }
    ZELK_Status out(&manager);
    EXPECT_TRUE(manager.finish(out));
    EXPECT_EQ(journal.terminated, (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(manager.relation()->registered(), 0u);
    EXPECT_EQ(ledger.live_count(), base);
}

// A report made before finish, then an error reported while finish ends a sink.
struct FinishCase {
    std::uint32_t before;
    std::uint32_t out_code;
    const char* out_function;
};

class ZelkManagerFinish : public ManagerTest, public testing::WithParamInterface<FinishCase> {};

TEST_P(ZelkManagerFinish, HandsOutTheRunsStatusByTheFirstReportRule)
{
    const FinishCase& c = GetParam();
    StandinManager manager(ledger);
    manager.report(c.before, "ZELK_B::b()", "zelk_b", 3);
    TestEngine* sink = create<TestEngine>(&manager, 1, 1);
    sink->terminate_report = ZELK_Status::ERROR_DATA;
    manager.regist(sink->as_engine(), nullptr);
    ZELK_Status out(&manager);
    EXPECT_FALSE(manager.finish(out));
    EXPECT_EQ(out.code(), c.out_code);
    EXPECT_STREQ(out.function(), c.out_function);
    EXPECT_EQ(manager.status().code(), ZELK_Status::SUCCESS);
}

INSTANTIATE_TEST_SUITE_P(Runs, ZelkManagerFinish,
                         testing::Values(FinishCase{ZELK_Status::SUCCESS, ZELK_Status::ERROR_DATA,
                                                    "TestObject::terminate()"},
                                         FinishCase{ZELK_Status::WARNING, ZELK_Status::ERROR_DATA,
                                                    "TestObject::terminate()"},
                                         FinishCase{ZELK_Status::ERROR_ARGUMENT,
                                                    ZELK_Status::ERROR_ARGUMENT, "ZELK_B::b()"}));

TEST_F(ZelkManager, FinishOfAWarningRunIsTrueAndHandsOutTheWarning)
{
    StandinManager manager(ledger);
    manager.report(ZELK_Status::WARNING_DATA, "ZELK_W::w()", "zelk_w", 9);
    ZELK_Status out(&manager);
    EXPECT_TRUE(manager.finish(out));
    EXPECT_EQ(out.code(), ZELK_Status::WARNING_DATA);
    EXPECT_EQ(manager.status().code(), ZELK_Status::SUCCESS);
}

TEST_F(ZelkManager, PullRunsOneStepOfTheWriterUntilItEnds)
{
    StandinManager manager(ledger);
    TestBuffer* dst = create<TestBuffer>(&manager, 50, false);
    TestEngine* writer = create<TestEngine>(&manager, 1, 2);
    ASSERT_EQ(manager.regist(writer->as_engine(), dst->as_dst()), writer->as_engine());
    EXPECT_EQ(manager.find_engine(dst->as_dst()), writer->as_engine());
    EXPECT_TRUE(manager.pull(dst->as_dst()));
    EXPECT_EQ(journal.steps, 1);
    EXPECT_FALSE(manager.pull(dst->as_dst()));  // the second step ends the writer
    EXPECT_EQ(journal.steps, 2);
    EXPECT_EQ(journal.terminated, (std::vector<int>{1}));
    EXPECT_FALSE(manager.pull(dst->as_dst()));  // nobody writes it any more
    EXPECT_EQ(journal.steps, 2);
    EXPECT_TRUE(dst->destroy());
}

TEST_F(ZelkManager, RegistWithoutDstOrWithARealBufferReturnsTheEngine)
{
    StandinManager manager(ledger);
    TestEngine* sink = create<TestEngine>(&manager, 1, 1);
    EXPECT_EQ(manager.regist(sink->as_engine(), nullptr), sink->as_engine());
    TestBuffer* real = create<TestBuffer>(&manager, 50, false);
    const std::size_t before = ledger.allocation_count();
    TestEngine* writer = create<TestEngine>(&manager, 2, 1);
    EXPECT_EQ(manager.regist(writer->as_engine(), real->as_dst()), writer->as_engine());
    EXPECT_EQ(ledger.allocation_count(), before + 1);  // no buffer made for a real dst
    TestEngine* second = create<TestEngine>(&manager, 3, 1);
    EXPECT_EQ(manager.regist(second->as_engine(), real->as_dst()), nullptr);
    EXPECT_TRUE(second->destroy());
    EXPECT_TRUE(real->destroy());
}

TEST_F(ZelkManager, RegistAttachesARealBufferToAProxy)
{
    StandinManager manager(ledger);
    ZELK_DstBuffer* dst = manager.create_buffer();
    ASSERT_NE(dst, nullptr);
    TestProxy* proxy = TestWorkflow::as_proxy(dst);
    ASSERT_NE(proxy, nullptr);
    TestEngine* writer = create<TestEngine>(&manager, 1, 1);
    EXPECT_EQ(manager.regist(writer->as_engine(), dst), writer->as_engine());
    ASSERT_NE(proxy->real(), nullptr);
    EXPECT_EQ(proxy->real()->id, 200);
    EXPECT_TRUE(manager.clear());
    EXPECT_TRUE(proxy->destroy());
    EXPECT_EQ(journal.terminated, (std::vector<int>{1, 100, 200}));
}

TEST_F(ZelkManager, RegistFailsWhenNoRealBufferCanBeMadeAndTheEngineStaysRegistered)
{
    StandinManager manager(ledger);
    ZELK_DstBuffer* dst = manager.create_buffer();
    journal.refuse_real_buffer = true;
    TestEngine* writer = create<TestEngine>(&manager, 1, 1);
    EXPECT_EQ(manager.regist(writer->as_engine(), dst), nullptr);
    EXPECT_EQ(manager.find_engine(dst), writer->as_engine());
    EXPECT_TRUE(writer->destroy());
    EXPECT_TRUE(TestWorkflow::as_proxy(dst)->destroy());
}

TEST_F(ZelkManager, RegistDestroysTheRealBufferTheProxyCannotAttach)
{
    StandinManager manager(ledger);
    ZELK_DstBuffer* dst = manager.create_buffer();
    journal.refuse_attach = true;
    TestEngine* writer = create<TestEngine>(&manager, 1, 1);
    const std::size_t live = ledger.live_count();
    EXPECT_EQ(manager.regist(writer->as_engine(), dst), nullptr);
    EXPECT_EQ(journal.terminated, (std::vector<int>{200}));
    EXPECT_EQ(ledger.live_count(), live);
    EXPECT_TRUE(writer->destroy());
    EXPECT_TRUE(TestWorkflow::as_proxy(dst)->destroy());
}

TEST_F(ZelkManager, DestructionEndsWhatIsStillRegistered)
{
    {
        StandinManager manager(ledger);
        TestEngine* sink = create<TestEngine>(&manager, 7, 1);
        manager.regist(sink->as_engine(), nullptr);
        ZELK_DstBuffer* dst = manager.create_buffer();
        TestEngine* writer = create<TestEngine>(&manager, 8, 1);
        writer->owned = TestWorkflow::as_proxy(dst);
        manager.regist(writer->as_engine(), dst);
    }
    EXPECT_EQ(journal.terminated, (std::vector<int>{7, 8, 100, 200}));
}

}  // namespace
}  // namespace zelk_test

namespace zelk_test {
namespace {

// The heap manager and the real handler, as every export builds them (with the stand-in
// workflow).
using HeapManager =
    ZELK_ManagerImpl<ZELK_MallocMemoryManager, ZELK_FirstErrorHandler, TestWorkflow>;

TEST(ZelkHeapManager, AllocatesFromTheHeapAndKeepsTheFirstReport)
{
    HeapManager manager;
    ASSERT_NE(manager.error_handler(), nullptr);
    ASSERT_NE(manager.relation(), nullptr);
    void* memory = manager.allocate(64);
    ASSERT_NE(memory, nullptr);
    std::memset(memory, 0xA5, 64);
    manager.deallocate(memory);
    zelk::report(&manager, ZELK_Status::ERROR_UNSUPPORTED, {"ZELK_U::u()", "zelk_u", 11});
    zelk::report(&manager, ZELK_Status::ERROR_DATA, {"ZELK_D::d()", "zelk_d", 12});
    EXPECT_EQ(manager.status().code(), ZELK_Status::ERROR_UNSUPPORTED);
    EXPECT_STREQ(manager.status().function(), "ZELK_U::u()");
    EXPECT_FALSE(manager.clear());
    EXPECT_EQ(manager.status().code(), ZELK_Status::SUCCESS);
    EXPECT_TRUE(manager.clear());
}

}  // namespace
}  // namespace zelk_test
