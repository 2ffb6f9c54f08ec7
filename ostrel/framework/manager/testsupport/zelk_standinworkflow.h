// Test support: stand-ins for the workflow, relation, engines and buffers, enough to drive a
// manager (and the containers and headers in its memory) without the real ones.
// Engines and destination buffers travel as the library's opaque pointers; the stand-ins turn
// them back into their own objects.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <vector>

#include "zelk_countingmemorymanager.h"
#include "zelk_memory.h"
#include "zelk_object.h"
#include "zelk_recordingerrorhandler.h"
#include "zelk_relation.h"
#include "zelk_report.h"
#include "zelk_workflow.h"

namespace zelk_test {

using namespace zelk;

// What the stand-ins did, for the tests to look at.
struct Journal {
    std::vector<int> terminated;  // ids of the objects terminated, in order
    int steps = 0;
    bool refuse_attach = false;
    bool refuse_real_buffer = false;
};
inline Journal journal;

class TestObject : public ZELK_Object {
public:
    TestObject(ZELK_Manager* manager, int id) : ZELK_Object(manager), id(id) {}
    bool terminate() override
    {
        journal.terminated.push_back(id);
        if (terminate_report != 0)
            zelk::report(manager(), terminate_report, {"TestObject::terminate()", "test", 5});
        return true;
    }
    int id;
    std::uint32_t terminate_report = 0;
};

class TestEngine : public TestObject {
public:
    TestEngine(ZELK_Manager* manager, int id, int steps)
        : TestObject(manager, id), steps_left(steps)
    {
    }
    bool destroy() override
    {
        manager()->unregist(as_engine());
        return TestObject::destroy();
    }
    // Ends what the engine owns, as an engine's terminate ends its buffers.
    bool terminate() override
    {
        bool result = TestObject::terminate();
        return owned == nullptr || (owned->destroy() && result);
    }
    bool step()
    {
        ++journal.steps;
        return --steps_left > 0;
    }
    ZELK_Engine* as_engine() { return reinterpret_cast<ZELK_Engine*>(this); }
    static TestEngine* from(ZELK_Engine* engine) { return reinterpret_cast<TestEngine*>(engine); }
    int steps_left;
    ZELK_Object* owned = nullptr;
};

class TestBuffer : public TestObject {
public:
    TestBuffer(ZELK_Manager* manager, int id, bool proxy) : TestObject(manager, id), is_proxy(proxy)
    {
    }
    ZELK_DstBuffer* as_dst() { return reinterpret_cast<ZELK_DstBuffer*>(this); }
    bool is_proxy;
};

class TestProxy : public TestBuffer {
public:
    explicit TestProxy(ZELK_Manager* manager) : TestBuffer(manager, 100, true) {}
    bool attach(TestBuffer* real)
    {
        if (journal.refuse_attach)
            return false;
        real_ = real;
        return true;
    }
    bool terminate() override
    {
        TestBuffer::terminate();
        return real_ == nullptr || real_->destroy();
    }
    TestBuffer* real() const { return real_; }

private:
    TestBuffer* real_ = nullptr;
};

// Keeps the engine list, the writer map and dependant counts; ends objects as the library does.
class TestRelation : public ZELK_Relation {
public:
    explicit TestRelation(ZELK_Manager* manager) : manager_(manager) {}
    ~TestRelation() override { clear(); }

    bool clear() override
    {
        while (!engines_.empty())
            TestEngine::from(engines_.back())->destroy();
        while (!writers_.empty())
            TestEngine::from(writers_.begin()->second)->destroy();
        return true;
    }
    int reserved(const void*, const void*) override { return 0; }
    ZELK_Engine* regist(ZELK_Engine* engine, ZELK_DstBuffer* dst) override
    {
        if (dst == nullptr) {
            engines_.push_back(engine);
            return engine;
        }
        return writers_.emplace(dst, engine).second ? engine : nullptr;
    }
    bool unregist(ZELK_Engine* engine) override
    {
        for (auto i = engines_.begin(); i != engines_.end(); ++i) {
            if (*i == engine) {
                engines_.erase(i);
                return true;
            }
        }
        for (auto i = writers_.begin(); i != writers_.end(); ++i) {
            if (i->second == engine) {
                writers_.erase(i);
                return true;
            }
        }
        return false;
    }
    ZELK_Engine* find_engine(const ZELK_DstBuffer* dst) override
    {
        auto i = writers_.find(dst);
        return i != writers_.end() ? i->second : nullptr;
    }
    bool depend(ZELK_Object* object, ZELK_Object* other) override
    {
        depends_.emplace(object, other);
        ++dependants_[other];
        return true;
    }
    bool end(ZELK_Object* object) override
    {
        auto count = dependants_.find(object);
        if (count != dependants_.end()) {
            if (--count->second == 0)
                dependants_.erase(count);
            return true;
        }
        bool result = object->terminate();
        void* storage = storage_of(object);
        object->~ZELK_Object();
        manager_->deallocate(storage);
        auto range = depends_.equal_range(object);
        std::vector<ZELK_Object*> others;
        for (auto i = range.first; i != range.second; ++i)
            others.push_back(i->second);
        depends_.erase(object);
        for (ZELK_Object* other : others)
            result = end(other) && result;
        return result;
    }
    std::size_t registered() const { return engines_.size() + writers_.size(); }

private:
    ZELK_Manager* manager_;
    std::vector<ZELK_Engine*> engines_;
    std::map<const ZELK_DstBuffer*, ZELK_Engine*> writers_;
    std::multimap<ZELK_Object*, ZELK_Object*> depends_;
    std::map<ZELK_Object*, int> dependants_;
};

class TestWorkflow : public ZELK_Workflow {
public:
    using relation_type = TestRelation;

    explicit TestWorkflow(ZELK_Manager* manager) : manager_(manager) {}

    ZELK_DstBuffer* create_buffer() override
    {
        TestProxy* proxy = create<TestProxy>(manager_);
        return proxy != nullptr ? proxy->as_dst() : nullptr;
    }
    std::uint32_t default_block_bytes() override { return 4096; }

    static TestProxy* as_proxy(ZELK_DstBuffer* dst)
    {
        auto* buffer = reinterpret_cast<TestBuffer*>(dst);
        return buffer->is_proxy ? static_cast<TestProxy*>(buffer) : nullptr;
    }
    TestBuffer* create_dst_buffer(ZELK_Engine*)
    {
        if (journal.refuse_real_buffer)
            return nullptr;
        return create<TestBuffer>(manager_, 200, false);
    }
    bool execute(ZELK_Engine* engine)
    {
        if (TestEngine::from(engine)->step())
            return true;
        TestEngine::from(engine)->destroy();
        return false;
    }

private:
    ZELK_Manager* manager_;
};

using StandinManager = zelk_test::CountingManager<TestWorkflow>;
// The same with every report logged (error_handler()->reports()).
using RecordingStandinManager =
    ZELK_ManagerImpl<ZELK_CountingMemoryManager, RecordingErrorHandler, TestWorkflow>;

// Every test starts with a clean journal and must give back all the memory it took.
class ManagerTest : public testing::Test {
protected:
    void SetUp() override { journal = Journal{}; }
    void TearDown() override { EXPECT_EQ(ledger.live_count(), 0u) << "memory left behind"; }

    zelk_test::AllocationLedger ledger;
};

// The same with a manager of type M over the ledger, built before each test and gone before the
// leak check.
template <class M> class ManagedTest : public ManagerTest {
protected:
    void SetUp() override
    {
        ManagerTest::SetUp();
        manager.emplace(ledger);
    }
    void TearDown() override
    {
        manager.reset();
        ManagerTest::TearDown();
    }
    ZELK_Manager* m() { return &*manager; }

    std::optional<M> manager;
};

}  // namespace zelk_test
