// Creation in manager memory: utilities, objects, arrays with their count prefix.
#include <gtest/gtest.h>

#include <cstdint>

#include "zelk_standinworkflow.h"
#include "zelk_status.h"

namespace zelk_test {
namespace {

using ZelkMemory = ManagerTest;

// A utility whose root part does not start its allocation.
struct OtherBase {
    // The vtable pointer and the three doubles give this part a size of its own, so a class that
    // lists it first has its ZELK_Utility part at a non-zero offset.
    virtual ~OtherBase() = default;
    double payload[3] = {1, 2, 3};
};
struct SecondBaseUtility : OtherBase, ZELK_Utility {
    explicit SecondBaseUtility(ZELK_Manager* manager) : ZELK_Utility(manager) {}
};

// Destroys one utility through its own type and one through a root pointer that lies inside the
// block. The second must still free from the start of the allocation: the counting manager finds a
// block's size just in front of the pointer it gets back.
TEST_F(ZelkMemory, DestroyOfAUtilityFreesItsWholeAllocation)
{
    StandinManager manager(ledger);
    // Counts are compared with this base, since the manager may already hold memory of its own.
    const std::size_t base = ledger.live_count();
    ZELK_Status* status = create<ZELK_Status>(&manager);
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(ledger.live_count(), base + 1);
    EXPECT_TRUE(status->destroy());
    SecondBaseUtility* utility = create<SecondBaseUtility>(&manager);
    ASSERT_NE(utility, nullptr);
    ZELK_Root* root = static_cast<ZELK_Utility*>(utility);
    // Guards the test itself: with equal addresses the destroy below would prove nothing about the
    // offset.
    ASSERT_NE(static_cast<void*>(root), static_cast<void*>(utility));
    EXPECT_TRUE(root->destroy());
    EXPECT_EQ(ledger.live_count(), base);
}

TEST_F(ZelkMemory, CreateGivesNullWhenTheManagerHasNoMemory)
{
    StandinManager manager(ledger);
    // Refuses every request from here on, so the error has to be reported without any new memory.
    ledger.fail_from(ledger.allocation_count() + 1);
    EXPECT_EQ(create<ZELK_Status>(&manager), nullptr);
    EXPECT_EQ(manager.status().code(), ZELK_Status::ERROR_MEMORY);
}

// depend() gives held one dependant. The end of held uses up that count and terminates nothing;
// the end of holder then finds no count on holder, terminates it (2) and goes on to held (1).
TEST_F(ZelkMemory, DestroyOfAnObjectGoesThroughTheRelation)
{
    StandinManager manager(ledger);
    TestObject* held = create<TestObject>(&manager, 1);
    TestObject* holder = create<TestObject>(&manager, 2);
    EXPECT_FALSE(held->initiated());
    ASSERT_TRUE(holder->depend(held));
    EXPECT_TRUE(held->destroy());  // its holder still needs it
    EXPECT_TRUE(journal.terminated.empty());
    EXPECT_TRUE(holder->destroy());
    EXPECT_EQ(journal.terminated, (std::vector<int>{2, 1}));
}

// initiate() returns what the test passes through create_initiated() and leaves the flag alone, so
// a set flag comes from create_initiated().
struct Initiable : TestObject {
    explicit Initiable(ZELK_Manager* manager) : TestObject(manager, 9) {}
    bool initiate(bool succeed) { return succeed; }
};

TEST_F(ZelkMemory, CreateInitiatedSetsTheFlagOrDestroys)
{
    StandinManager manager(ledger);
    Initiable* good = create_initiated<Initiable>(&manager, true);
    ASSERT_NE(good, nullptr);
    EXPECT_TRUE(good->initiated());
    EXPECT_TRUE(good->destroy());
    EXPECT_EQ(create_initiated<Initiable>(&manager, false), nullptr);
    // One 9 comes from good->destroy(), the other from the object that create_initiated()
    // destroyed before it returned null.
    EXPECT_EQ(journal.terminated, (std::vector<int>{9, 9}));
}

TEST_F(ZelkMemory, NewArrayIsZeroedCountedAndAligned)
{
    StandinManager manager(ledger);
    for (std::uint32_t count : {1u, 3u, 1000u}) {
        double* values = new_array<double>(&manager, count);
        ASSERT_NE(values, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(values) % 8, 0u) << "count " << count;
        EXPECT_EQ(array_count(values), count);
        for (std::uint32_t i = 0; i < count; ++i)
            ASSERT_EQ(values[i], 0.0) << "element " << i << " of " << count;
        // Writes the last element, so a block too short for count elements shows up under a memory
        // sanitizer.
        values[count - 1] = 1.5;
        delete_array(&manager, values);
    }
    // An empty array is still a real allocation: it is not null, and it must be deleted or the
    // leak check in TearDown fails.
    unsigned char* none = new_array<unsigned char>(&manager, 0);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(array_count(none), 0u);
    delete_array(&manager, none);
    delete_array<int>(&manager, nullptr);
}

TEST_F(ZelkMemory, NewArrayGivesNullWhenTheAllocationFails)
{
    StandinManager manager(ledger);
    // Requests are numbered from the ledger's construction, so the next one is the current count
    // plus one, whatever the manager took before.
    ledger.fail_at(ledger.allocation_count() + 1);
    EXPECT_EQ(new_array<int>(&manager, 4), nullptr);
    EXPECT_EQ(manager.status().code(), ZELK_Status::ERROR_MEMORY);
    EXPECT_EQ(manager.status().line(), 62);
}

// 0xFFFFFFFF doubles need 4294967295 * 8 = 34359738360 bytes. That does not fit a 32-bit size_t,
// so no request may reach the ledger there; a 64-bit size_t holds it, and exactly one request is
// made and refused.
TEST_F(ZelkMemory, NewArrayRefusesSizesBeyondTheAddressSpace)
{
    StandinManager manager(ledger);
    ledger.fail_from(ledger.allocation_count() + 1);  // a 64-bit build asks; nothing is given
    const std::size_t requests = ledger.allocation_count();
    EXPECT_EQ(new_array<double>(&manager, 0xFFFFFFFFu), nullptr);
    EXPECT_EQ(manager.status().code(), ZELK_Status::ERROR_MEMORY);
    EXPECT_STREQ(manager.status().function(), "ZELK_ManagerImpl::allocate()");
    EXPECT_EQ(manager.status().line(), 62);
    if (sizeof(std::size_t) == 4)
        EXPECT_EQ(ledger.allocation_count(), requests) << "the overflow must be caught first";
    else
        EXPECT_EQ(ledger.allocation_count(), requests + 1);
}

TEST(ZelkCountingMemoryManager, CountsLiveBytesPeakAndFailures)
{
    zelk_test::AllocationLedger ledger;
    zelk_test::ZELK_CountingMemoryManager memory(ledger);
    void* a = memory.allocate(100);
    void* b = memory.allocate(50);
    EXPECT_EQ(ledger.live_count(), 2u);
    EXPECT_EQ(ledger.live_bytes(), 150u);
    memory.deallocate(a);
    EXPECT_EQ(ledger.live_bytes(), 50u);
    EXPECT_EQ(ledger.peak_bytes(), 150u);
    // Two requests have been made, so number 3 is the next one. It is refused and still uses up
    // its number, which makes d the fourth.
    ledger.fail_at(3);
    void* c = memory.allocate(10);  // the third request
    EXPECT_EQ(c, nullptr);
    void* d = memory.allocate(10);
    EXPECT_NE(d, nullptr);
    EXPECT_EQ(ledger.failed_count(), 1u);
    // Replaces the fail_at plan; requests 5 and 6 below are both refused.
    ledger.fail_from(5);
    EXPECT_EQ(memory.allocate(1), nullptr);
    EXPECT_EQ(memory.allocate(1), nullptr);
    ledger.restart();
    EXPECT_EQ(ledger.allocation_count(), 0u);
    // b (50) and d (10) are still held, so the peak starts again at 60 rather than 0.
    EXPECT_EQ(ledger.peak_bytes(), 60u);
    void* zero = memory.allocate(0);
    EXPECT_NE(zero, nullptr);
    memory.deallocate(zero);
    memory.deallocate(b);
    memory.deallocate(d);
    memory.deallocate(nullptr);
    EXPECT_EQ(ledger.live_count(), 0u);
    EXPECT_EQ(ledger.live_bytes(), 0u);
}

}  // namespace
}  // namespace zelk_test
