// The relation with its engine table and dependency map, over the library's manager: who may be
// freed when, which engine writes which buffer, and the clearing at the end of a run.
#include <gtest/gtest.h>

#include <vector>

#include "zelk_blockworkflow.h"
#include "zelk_countingmemorymanager.h"
#include "zelk_engine.h"
#include "zelk_expectreport.h"
#include "zelk_memory.h"
#include "zelk_relationforst.h"

namespace {

using namespace zelk;
using Manager = zelk_test::CountingManager<ZELK_BlockWorkflow>;
using zelk_test::expect_report;

// Ids of the objects terminated, in order.
using Journal = std::vector<int>;

// Notes its id when it is terminated and returns the result chosen at construction, so a test can
// make an end fail. The journal is borrowed and must outlive the manager, whose own end may still
// terminate objects.
class Probe : public ZELK_Object {
public:
    Probe(ZELK_Manager* manager, Journal* journal, int id, bool result = true)
        : ZELK_Object(manager), journal_(journal), id_(id), result_(result)
    {
    }
    bool terminate() override
    {
        journal_->push_back(id_);
        return result_;
    }

private:
    Journal* journal_;
    int id_;
    bool result_;
};

// An engine for table tests: terminate() notes the id, and the other overrides return empty
// answers because these tests never run an engine.
class ProbeEngine : public ZELK_Engine {
public:
    ProbeEngine(ZELK_Manager* manager, Journal* journal, int id)
        : ZELK_Engine(manager), journal_(journal), id_(id)
    {
    }
    bool terminate() override
    {
        journal_->push_back(id_);
        return true;
    }
    bool execute() override { return false; }
    const ZELK_Header* header() override { return nullptr; }
    ZELK_SrcBuffer* src_buffer() override { return nullptr; }
    ZELK_Vector<ZELK_Engine*> branch(std::uint32_t) override
    {
        return ZELK_Vector<ZELK_Engine*>(manager());
    }

private:
    Journal* journal_;
    int id_;
};

// A stand-in destination key: the table only compares buffer addresses.
const ZELK_DstBuffer* key(int i)
{
    // Elements of one array have ascending addresses, so key(1) sorts before key(2), which the
    // test of the clearing order relies on. The index must stay within 0 to 7, and the pointers
    // must not be dereferenced.
    static char keys[8];
    return reinterpret_cast<const ZELK_DstBuffer*>(&keys[i]);
}
ZELK_DstBuffer* mutable_key(int i)
{
    return const_cast<ZELK_DstBuffer*>(key(i));
}

class ZelkRelation : public testing::Test {
protected:
    // Each test keeps its manager local to the test body, so it is gone by now and whatever is
    // still live was really left behind.
    void TearDown() override { EXPECT_EQ(ledger.live_count(), 0u) << "memory left behind"; }

    // Sets the flag by hand, as create() does not. The flag matters to destroy(): an initiated
    // engine is taken out of the table by it, and destroy() returns false when the table does not
    // hold the engine.
    ProbeEngine* engine(Manager& manager, int id)
    {
        auto* e = create<ProbeEngine>(&manager, &journal, id);
        e->set_initiated();
        return e;
    }

    zelk_test::AllocationLedger ledger;
    Journal journal;
};

TEST_F(ZelkRelation, DependOnItselfOrOnNothingIsRefusedWithLine56)
{
    Manager manager(ledger);
    auto* a = create<Probe>(&manager, &journal, 1);
    EXPECT_FALSE(manager.depend(a, a));
    expect_report(manager.status(), ZELK_Status::ERROR_ARGUMENT, "ZELK_DependMap::depend()",
                  "zelk_dependmap", 56);
    // The handler keeps the first report of a run, so without this reset the line checked next
    // could be left over from the call above.
    manager.reset();
    EXPECT_FALSE(manager.depend(a, nullptr));
    EXPECT_EQ(manager.status().line(), 56);
    EXPECT_FALSE(manager.depend(nullptr, a));
    // A refused depend() must leave no count on a, or the single destroy below would merely take
    // that count away and a would not be terminated.
    EXPECT_EQ(manager.relation()->depend_map().dependants(a), 0u);
    EXPECT_EQ(manager.relation()->depend_map().dependencies(a), 0u);
    EXPECT_TRUE(a->destroy());
    EXPECT_EQ(journal, Journal({1}));
}

TEST_F(ZelkRelation, EndOfNothingIsRefusedWithLine95)
{
    Manager manager(ledger);
    EXPECT_FALSE(manager.end(nullptr));
    expect_report(manager.status(), ZELK_Status::ERROR_ARGUMENT, "ZELK_DependMap::end()",
                  "zelk_dependmap", 95);
}

TEST_F(ZelkRelation, AnObjectDependedOnTwiceIsFreedByTheThirdEnd)
{
    Manager manager(ledger);
    auto* a = create<Probe>(&manager, &journal, 1);
    auto* b = create<Probe>(&manager, &journal, 2);
    ASSERT_TRUE(a->depend(b));
    ASSERT_TRUE(a->depend(b));
    const ZELK_DependMap& map = manager.relation()->depend_map();
    EXPECT_EQ(map.dependants(b), 2u);
    EXPECT_EQ(map.dependencies(a), 2u);
    // The journal shows terminated objects only; the unchanged live count shows that the memory of
    // b is kept as well.
    const std::size_t live = ledger.live_count();
    // First end: b's own. It only takes a count away.
    EXPECT_TRUE(b->destroy());
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(ledger.live_count(), live);
    EXPECT_EQ(map.dependants(b), 1u);
    // a's end frees a, then ends b through (a, 0) (the last count goes) and (a, 1) (b is freed).
    EXPECT_TRUE(a->destroy());
    EXPECT_EQ(journal, Journal({1, 2}));
    // Both objects have ended by now. Their pointers are passed as lookup keys and must not be
    // dereferenced.
    EXPECT_EQ(map.dependants(b), 0u);
    EXPECT_EQ(map.dependencies(a), 0u);
    EXPECT_EQ(manager.status().code(), ZELK_Status::SUCCESS);
}

// c starts with two dependants. Its own end takes the count from 2 to 1, the end of a takes it to
// 0, and the end of b finds no count left and frees c.
TEST_F(ZelkRelation, ThreeEndsOfAnObjectWithTwoDependantsFreeItOnTheThird)
{
    Manager manager(ledger);
    auto* a = create<Probe>(&manager, &journal, 1);
    auto* b = create<Probe>(&manager, &journal, 2);
    auto* c = create<Probe>(&manager, &journal, 3);
    ASSERT_TRUE(a->depend(c));
    ASSERT_TRUE(b->depend(c));
    EXPECT_TRUE(c->destroy());
    EXPECT_TRUE(a->destroy());
    EXPECT_EQ(journal, Journal({1}));
    EXPECT_TRUE(b->destroy());
    EXPECT_EQ(journal, Journal({1, 2, 3}));
}

// c is recorded before b, against the order of their ids and of their own ends, so the expected 1,
// 3, 2 cannot be due to either of those.
TEST_F(ZelkRelation, EndingAnObjectEndsWhatItDependsOnInRecordedOrder)
{
    Manager manager(ledger);
    auto* a = create<Probe>(&manager, &journal, 1);
    auto* c = create<Probe>(&manager, &journal, 3);
    auto* b = create<Probe>(&manager, &journal, 2);
    ASSERT_TRUE(a->depend(c));
    ASSERT_TRUE(a->depend(b));
    // Their own ends come first and leave them to a.
    EXPECT_TRUE(b->destroy());
    EXPECT_TRUE(c->destroy());
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(a->destroy());
    EXPECT_EQ(journal, Journal({1, 3, 2}));
    EXPECT_EQ(manager.relation()->depend_map().dependencies(a), 0u);
}

TEST_F(ZelkRelation, AFailedTerminateOfADependencyEndsTheOthersAndFailsTheWhole)
{
    Manager manager(ledger);
    auto* a = create<Probe>(&manager, &journal, 1);
    auto* b = create<Probe>(&manager, &journal, 2, false);
    auto* c = create<Probe>(&manager, &journal, 3);
    ASSERT_TRUE(a->depend(b));
    ASSERT_TRUE(a->depend(c));
    // True although b is set to fail: this end just takes a count away, and terminate() has not
    // run yet.
    EXPECT_TRUE(b->destroy());
    EXPECT_TRUE(c->destroy());
    // The failure of b must not stop the walk: c is still ended, and the memory of b must come
    // back too, or the leak check fails.
    EXPECT_FALSE(a->destroy());
    EXPECT_EQ(journal, Journal({1, 2, 3}));
}

TEST_F(ZelkRelation, ADependencyChainIsFreedByTheLastEnd)
{
    // A reader depends on a buffer; the writer's end and the reader's end may come in any order.
    Manager manager(ledger);
    auto* buffer = create<Probe>(&manager, &journal, 1);
    auto* reader = create<Probe>(&manager, &journal, 2);
    ASSERT_TRUE(reader->depend(buffer));
    EXPECT_TRUE(buffer->destroy());
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(reader->destroy());
    EXPECT_EQ(journal, Journal({2, 1}));
}

// The first writer keeps the buffer and the second gets null. first is not destroyed here; it
// stays in the table, and the end of the manager destroys it.
TEST_F(ZelkRelation, ASecondWriterForOneBufferIsReportedAsIllegal)
{
    Manager manager(ledger);
    ProbeEngine* first = engine(manager, 1);
    ProbeEngine* second = engine(manager, 2);
    ZELK_RelationForST& relation = *manager.relation();
    EXPECT_EQ(relation.regist(first, mutable_key(0)), first);
    EXPECT_EQ(manager.status().code(), ZELK_Status::SUCCESS);
    EXPECT_EQ(relation.regist(second, mutable_key(0)), nullptr);
    expect_report(manager.status(), ZELK_Status::ERROR_ILLEGAL_OPERATION,
                  "ZELK_EngDstTable::regist()", "zelk_engdsttable", 47);
    EXPECT_EQ(relation.find_engine(key(0)), first);
    // second never entered the table, so as an initiated engine its destroy would find nothing to
    // unregister and return false. With the flag cleared that step is left out and the result is
    // true.
    second->set_initiated(false);
    EXPECT_TRUE(second->destroy());
}

// Covers both kinds of entry: sink is registered without a destination, writer under a buffer.
// Taking out one that is absent, whether never registered or already removed, returns false and
// leaves the others in place.
TEST_F(ZelkRelation, UnregistRemovesAnEngineOnceAndKnowsNoStranger)
{
    Manager manager(ledger);
    ProbeEngine* sink = engine(manager, 1);
    ProbeEngine* writer = engine(manager, 2);
    ProbeEngine* stranger = engine(manager, 3);
    ZELK_RelationForST& relation = *manager.relation();
    ASSERT_EQ(relation.regist(sink, nullptr), sink);
    ASSERT_EQ(relation.regist(writer, mutable_key(1)), writer);
    EXPECT_FALSE(relation.unregist(stranger));
    EXPECT_TRUE(relation.unregist(writer));
    EXPECT_EQ(relation.find_engine(key(1)), nullptr);
    EXPECT_FALSE(relation.unregist(writer));
    EXPECT_TRUE(relation.unregist(sink));
    EXPECT_EQ(relation.table().engine_count(), 0u);
    EXPECT_EQ(relation.reserved(sink, writer), 0);
    // Unregistered now, so their destroy finds nothing to take out.
    EXPECT_FALSE(sink->destroy());
    EXPECT_FALSE(writer->destroy());
    EXPECT_FALSE(stranger->destroy());
    // The false results above do not mean the engines were kept: all three were terminated, so
    // none may be destroyed again.
    EXPECT_EQ(journal, Journal({1, 2, 3}));
}

// Ids 11 to 13 have no destination, 20 and 21 write a buffer. The two kinds are registered in
// turn, and 21 goes in before 20, so the expected order cannot be plain registration order or its
// reverse.
TEST_F(ZelkRelation, ClearDestroysEnginesWithoutOutputNewestFirstThenTheWriters)
{
    Manager manager(ledger);
    ZELK_RelationForST& relation = *manager.relation();
    relation.regist(engine(manager, 11), nullptr);
    relation.regist(engine(manager, 21), mutable_key(2));
    relation.regist(engine(manager, 12), nullptr);
    relation.regist(engine(manager, 20), mutable_key(1));
    relation.regist(engine(manager, 13), nullptr);
    EXPECT_TRUE(relation.clear());
    // Writers follow the order of their buffers' addresses.
    EXPECT_EQ(journal, Journal({13, 12, 11, 20, 21}));
    EXPECT_EQ(relation.table().engine_count(), 0u);
    EXPECT_EQ(manager.status().code(), ZELK_Status::SUCCESS);
}

TEST_F(ZelkRelation, ClearDestroysAnUninitiatedOrTwiceListedEngineOnce)
{
    Manager manager(ledger);
    ZELK_RelationForST& relation = *manager.relation();
    // Never initiated: its destroy does not unregister it.
    auto* plain = create<ProbeEngine>(&manager, &journal, 1);
    relation.regist(plain, nullptr);
    // Listed three times, twice without a destination and once as a writer. All three entries must
    // be gone once it is destroyed, or clear() would come upon a freed engine.
    ProbeEngine* twice = engine(manager, 2);
    relation.regist(twice, nullptr);
    relation.regist(twice, nullptr);
    relation.regist(twice, mutable_key(3));
    EXPECT_TRUE(relation.clear());
    EXPECT_EQ(journal, Journal({2, 1}));
    EXPECT_EQ(relation.table().engine_count(), 0u);
}

// The inner block ends the manager while the journal lives on. Engine 1 has no destination and
// goes before the writer, as in clear().
TEST_F(ZelkRelation, TheManagersEndDestroysWhatIsStillRegistered)
{
    {
        Manager manager(ledger);
        manager.relation()->regist(engine(manager, 1), nullptr);
        manager.relation()->regist(engine(manager, 2), mutable_key(0));
    }
    EXPECT_EQ(journal, Journal({1, 2}));
}

TEST_F(ZelkRelation, FinishClearsTheTableAndTheManagerServesANextRun)
{
    Manager manager(ledger);
    manager.relation()->regist(engine(manager, 1), nullptr);
    ZELK_Status out(&manager);
    EXPECT_TRUE(manager.finish(out));
    EXPECT_EQ(journal, Journal({1}));
    // The same manager takes a new engine after finish(). The journal then grows from 1 to 1, 2,
    // which shows that the later clear() does not end engine 1 a second time.
    manager.relation()->regist(engine(manager, 2), mutable_key(0));
    EXPECT_TRUE(manager.clear());
    EXPECT_EQ(journal, Journal({1, 2}));
}

TEST_F(ZelkRelation, ARefusedRecordLeavesNothingBehind)
{
    Manager manager(ledger);
    auto* a = create<Probe>(&manager, &journal, 1);
    auto* b = create<Probe>(&manager, &journal, 2);
    // Aims the refusal at the next request, the one depend() makes for its record. Just that one
    // request fails, so the calls after it get memory again.
    ledger.fail_at(ledger.allocation_count() + 1);
    EXPECT_FALSE(a->depend(b));
    EXPECT_EQ(manager.status().code(), ZELK_Status::ERROR_MEMORY);
    EXPECT_EQ(manager.relation()->depend_map().dependants(b), 0u);
    // With no count left over from the refused record, this first end frees b at once instead of
    // leaving it to a.
    EXPECT_TRUE(b->destroy());
    EXPECT_EQ(journal, Journal({2}));
    EXPECT_TRUE(a->destroy());
    ProbeEngine* e = engine(manager, 3);
    // Set after the engine is created, so that the refusal hits regist() and not create(). The
    // engine stays out of the table, which is why its destroy returns false while its memory is
    // still given back.
    ledger.fail_at(ledger.allocation_count() + 1);
    EXPECT_EQ(manager.relation()->regist(e, nullptr), nullptr);
    EXPECT_FALSE(e->destroy());
}

}  // namespace
