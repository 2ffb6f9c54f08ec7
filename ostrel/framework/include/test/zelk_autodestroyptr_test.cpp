// ZELK_AutoDestroyPtr: one owner ends the object; in a vector, assign gives it to element 0.
#include <gtest/gtest.h>

#include <type_traits>
#include <utility>

#include "zelk_autodestroyptr.h"
#include "zelk_containertest.h"
#include "zelk_vector.h"

namespace zelk_test {
namespace {

using zelk::ZELK_AutoDestroyPtr;
using zelk::ZELK_Status;
using zelk::ZELK_Vector;
using Owned = ZELK_AutoDestroyPtr<ZELK_Status>;

// This also decides which assign the vector tests reach: ZELK_Vector offers the overload taking
// T&& only for elements that cannot be copy constructed.
static_assert(!std::is_copy_constructible_v<Owned> && !std::is_copy_assignable_v<Owned>);

class ZelkAutoDestroyPtr : public ContainerTest {
protected:
    Owned make() { return Owned(zelk::create<ZELK_Status>(m())); }
};

TEST_F(ZelkAutoDestroyPtr, MovingLeavesTheSourceEmptyAndOnlyTheOwnerEnds)
{
    // The count is taken before the first object is made and compared again after the inner scope,
    // when the destructors of all three owners have run.
    const std::size_t live = ledger.live_count();
    {
        Owned first = make();
        ASSERT_TRUE(first);
        ZELK_Status* object = first.get();
        Owned second(std::move(first));
        EXPECT_FALSE(first);
        EXPECT_EQ(second.get(), object);
        first.reset();  // empty: ends nothing
        // Two owners exist by now but one object: moving hands over the pointer and allocates
        // nothing in manager memory.
        EXPECT_EQ(ledger.live_count(), live + 1);
        Owned third;
        third = std::move(second);
        EXPECT_EQ(third.get(), object);
    }
    EXPECT_EQ(ledger.live_count(), live);
}

TEST_F(ZelkAutoDestroyPtr, AssignGivesTheObjectToElementZero)
{
    const std::size_t live = ledger.live_count();
    {
        ZELK_Vector<Owned> vector(m());
        Owned value = make();
        ZELK_Status* object = value.get();
        // The vector reserves 3, moves value into element 0, then resizes to 3, which
        // default-constructs the two empty elements.
        ASSERT_TRUE(vector.assign(3, std::move(value)));
        ASSERT_EQ(vector.size(), 3u);
        EXPECT_EQ(vector[0].get(), object);
        EXPECT_FALSE(vector[1]);
        EXPECT_FALSE(vector[2]);
        EXPECT_FALSE(value);
        ASSERT_TRUE(vector.push_back(make()));
        // The size went from 3 to 4 with push_back, so this adds two empty elements and makes 6
        // the first index out of range.
        EXPECT_TRUE(vector.resize(6));
        EXPECT_FALSE(vector[5]);
        EXPECT_FALSE(vector.at(6));  // the spare, empty
    }
    EXPECT_EQ(ledger.live_count(), live);
}

TEST_F(ZelkAutoDestroyPtr, AssignOfNoElementsEndsTheObject)
{
    const std::size_t live = ledger.live_count();
    ZELK_Vector<Owned> vector(m());
    ASSERT_TRUE(vector.push_back(make()));
    Owned value = make();
    // Two objects end here. The old element goes with the replaced contents; the one in value was
    // never moved into the new contents, so assign moves it to a local that ends it.
    EXPECT_TRUE(vector.assign(0, std::move(value)));
    EXPECT_EQ(vector.size(), 0u);
    EXPECT_FALSE(value);
    EXPECT_EQ(ledger.live_count(), live);
}

TEST_F(ZelkAutoDestroyPtr, FailedAssignKeepsTheValueAndTheContents)
{
    ZELK_Vector<Owned> vector(m());
    ASSERT_TRUE(vector.push_back(make()));
    ZELK_Status* kept = vector[0].get();
    Owned value = make();
    // The reserve inside assign is the first step to need memory, so it fails before value has
    // been moved from.
    fail_allocations();
    EXPECT_FALSE(vector.assign(2, std::move(value)));
    EXPECT_TRUE(value);
    ASSERT_EQ(vector.size(), 1u);
    EXPECT_EQ(vector[0].get(), kept);
    expect_memory_then("ZELK_Vector<T>::assign()", "zelk_vector", 860);
}

}  // namespace
}  // namespace zelk_test
