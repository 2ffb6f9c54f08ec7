// ZELK_Vector: growth, reserve limits, out-of-range access, and that a failing allocation
// leaves the vector as it was with the two reports in order.
#include <gtest/gtest.h>

#include <utility>

#include "zelk_containertest.h"
#include "zelk_vector.h"

namespace zelk_test {
namespace {

using zelk::ZELK_Status;
using zelk::ZELK_Vector;

// Gives a distinct value for small i: 2 becomes 7, or the pair (2, 7). For unsigned char, large i
// wraps (99 gives 298, stored as 42), which does no harm because the tests compute the expected
// value with the same function.
template <class T> T sample(int i)
{
    if constexpr (std::is_same_v<T, std::pair<unsigned, unsigned>>)
        return {static_cast<unsigned>(i), static_cast<unsigned>(3 * i + 1)};
    else
        return static_cast<T>(i * 3 + 1);
}

// Runs the same tests for every type in ElementTypes. The fixture depends on the type parameter,
// so test bodies must reach its members through this->.
template <class T> class ZelkVectorTyped : public ContainerTest {
};

using ElementTypes = testing::Types<unsigned char, unsigned short, unsigned int, int, double,
                                    std::pair<unsigned, unsigned>>;
TYPED_TEST_SUITE(ZelkVectorTyped, ElementTypes);

TYPED_TEST(ZelkVectorTyped, PushBackKeepsOrderAndANewVectorIsEmpty)
{
    ZELK_Vector<TypeParam> vector(this->m());
    EXPECT_EQ(vector.size(), 0u);
    // Nothing is reserved, so the vector has to move to larger blocks on the way, and the elements
    // must survive that in order.
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(vector.push_back(sample<TypeParam>(i))) << "element " << i;
    ASSERT_EQ(vector.size(), 100u);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(vector[i], sample<TypeParam>(i)) << "element " << i;
    EXPECT_TRUE(this->reports().empty());
}

TYPED_TEST(ZelkVectorTyped, PushBackWithoutMemoryLeavesTheVectorUnchanged)
{
    ZELK_Vector<TypeParam> vector(this->m());
    ASSERT_TRUE(vector.push_back(sample<TypeParam>(0)));
    // The test relies on the next push_back needing a new block. In the common standard libraries
    // the capacity is 1 after a single push into an empty vector.
    this->fail_allocations();
    EXPECT_FALSE(vector.push_back(sample<TypeParam>(1)));
    ASSERT_EQ(vector.size(), 1u);
    EXPECT_EQ(vector[0], sample<TypeParam>(0));
    this->expect_memory_then("ZELK_Vector<T>::push_back()", "zelk_vector", 913);
}

TYPED_TEST(ZelkVectorTyped, ReserveRefusesMoreThan0x7FFFFFFElements)
{
    ZELK_Vector<TypeParam> vector(this->m());
    EXPECT_FALSE(vector.reserve(0x8000000));
    ASSERT_EQ(this->reports().size(), 1u);
    this->expect_report(0, ZELK_Status::ERROR_ARGUMENT, "ZELK_Vector<T>::reserve()", "zelk_vector",
                        939);
    // The largest allowed count is tried (and here refused by the memory).
    this->manager->reset();
    // Without this the test would really ask for the memory: for the 8-byte pair, 0x7FFFFFF
    // elements are just under 1 GiB.
    this->fail_allocations();
    EXPECT_FALSE(vector.reserve(0x7FFFFFF));
    this->expect_memory_then("ZELK_Vector<T>::reserve()", "zelk_vector", 948);
    EXPECT_EQ(vector.size(), 0u);
}

TEST_F(ContainerTest, ReserveThatFitsIsTrueAndKeepsTheElements)
{
    ZELK_Vector<int> vector(m());
    ASSERT_TRUE(vector.push_back(5));
    EXPECT_TRUE(vector.reserve(1000));
    EXPECT_EQ(vector.size(), 1u);
    EXPECT_EQ(vector[0], 5);
}

TEST_F(ContainerTest, AtOutOfRangeReportsItsLineAndHandsOutTheSpare)
{
    ZELK_Vector<int> vector(m(), 3, 7);
    // With three elements, 3 is the first index out of range. The call reports and returns the
    // spare, so the 99 written next goes there.
    int& spare = vector.at(3);
    spare = 99;
    const ZELK_Vector<int>& view = vector;
    EXPECT_EQ(view.at(10), 99);  // the same spare element
    ASSERT_EQ(reports().size(), 2u);
    expect_report(0, ZELK_Status::ERROR, "ZELK_Vector<T>::at() --- out of range", "zelk_vector",
                  318);
    expect_report(1, ZELK_Status::ERROR, "ZELK_Vector<T>::at() --- out of range", "zelk_vector",
                  294);
    // The spare is not part of the contents or of the comparison, so the vector still equals three
    // sevens.
    EXPECT_EQ(vector, (ZELK_Vector<int>(m(), 3, 7)));
    EXPECT_EQ(&vector.at(1), &vector[1]);
}

TEST_F(ContainerTest, ResizeGrowsShrinksAndFailsWithoutChange)
{
    ZELK_Vector<int> vector(m(), 2, 1);
    // The size is already 2, so the fill value 9 is not used; it applies to added elements only,
    // as the next resize shows.
    EXPECT_TRUE(vector.resize(2, 9));
    EXPECT_EQ(vector, (ZELK_Vector<int>(m(), 2, 1)));
    EXPECT_TRUE(vector.resize(4, 9));
    ASSERT_EQ(vector.size(), 4u);
    EXPECT_EQ(vector[1], 1);
    EXPECT_EQ(vector[2], 9);
    EXPECT_EQ(vector[3], 9);
    // Shrinking to 0 keeps the capacity, so the failing resize below asks for 10 elements, more
    // than the block that held 4, to be sure that it must allocate.
    EXPECT_TRUE(vector.resize(0, 5));
    EXPECT_EQ(vector.size(), 0u);
    fail_allocations();
    EXPECT_FALSE(vector.resize(10, 5));
    EXPECT_EQ(vector.size(), 0u);
    expect_memory_then("ZELK_Vector<T>::resize()", "zelk_vector", 969);
}

TEST_F(ContainerTest, ResizeBeyondTheLargestVectorIsAnError)
{
    ZELK_Vector<double> vector(m());
    // The count is above what a vector of 8-byte elements can hold, so std::vector throws before
    // it asks for memory. That is why there is one report and no out-of-memory report ahead of it.
    EXPECT_FALSE(vector.resize(SIZE_MAX / 2, 0.0));
    ASSERT_EQ(reports().size(), 1u);
    expect_report(0, ZELK_Status::ERROR, "ZELK_Vector<T>::resize()", "zelk_vector", 969);
}

TEST_F(ContainerTest, EraseShiftsTheTailDown)
{
    ZELK_Vector<int> vector(m());
    for (int i = 0; i < 5; ++i)
        vector.push_back(i);
    // erase returns the position after the removed element: with 1 taken out of 0 to 4, that is
    // the element 2.
    auto next = vector.erase(vector.begin() + 1);
    EXPECT_EQ(*next, 2);
    ASSERT_EQ(vector.size(), 4u);
    const int expected[] = {0, 2, 3, 4};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(vector[i], expected[i]) << "element " << i;
    EXPECT_TRUE(vector.clear());
    EXPECT_EQ(vector.size(), 0u);
}

TEST_F(ContainerTest, FillConstructionThatFailsLeavesTheVectorEmpty)
{
    // Set before the construction, because the constructor itself allocates. It lets no exception
    // out, so a caller learns of the failure from the size and the reports.
    fail_allocations();
    ZELK_Vector<int> vector(m(), 10, 3);
    EXPECT_EQ(vector.size(), 0u);
    expect_memory_then("ZELK_Vector<T>::ZELK_Vector()", "zelk_vector", 120);
}

TEST_F(ContainerTest, CreateMakesAFilledVectorOrGivesNull)
{
    ZELK_Vector<double>* vector = ZELK_Vector<double>::create(m(), 4, 0.5);
    ASSERT_NE(vector, nullptr);
    EXPECT_EQ(*vector, (ZELK_Vector<double>(m(), 4, 0.5)));
    // The vector was placed in manager memory by create, so it is ended with destroy and not with
    // delete.
    EXPECT_TRUE(vector->destroy());
    fail_allocations();
    // The storage of the vector object is the first allocation and is refused, hence null. If only
    // the elements failed to allocate, create would return a vector that is not null but empty.
    EXPECT_EQ(ZELK_Vector<double>::create(m(), 4, 0.5), nullptr);
    EXPECT_EQ(manager->status().code(), ZELK_Status::ERROR_MEMORY);
}

TEST_F(ContainerTest, CopiesAreWholeOrReportedAndLeaveTheTargetAsItWas)
{
    ZELK_Vector<int> source(m(), 5, 4);
    ZELK_Vector<int> copy(source);
    EXPECT_EQ(copy, source);
    ZELK_Vector<int> target(m(), 2, 8);
    fail_allocations();
    target = source;
    // The expected vector in the next comparison allocates too. If that still failed, it would
    // come out empty and the comparison would be wrong.
    allow_allocations();
    EXPECT_EQ(target, (ZELK_Vector<int>(m(), 2, 8)));
    ASSERT_GE(reports().size(), 2u);
    expect_report(1, ZELK_Status::ERROR, "ZELK_Vector<T>::operator=()", "zelk_vector", 180);
    manager->reset();
    fail_allocations();
    ZELK_Vector<int> failed(source);
    EXPECT_EQ(failed.size(), 0u);
    expect_memory_then("ZELK_Vector<T>::ZELK_Vector()", "zelk_vector", 120);
}

TEST_F(ContainerTest, AssignReplacesOrLeavesTheContents)
{
    ZELK_Vector<int> vector(m(), 2, 8);
    EXPECT_TRUE(vector.assign(3, 1));
    EXPECT_EQ(vector, (ZELK_Vector<int>(m(), 3, 1)));
    fail_allocations();
    // assign builds the new contents in a separate block, so it needs memory even for a count that
    // would fit the present capacity.
    EXPECT_FALSE(vector.assign(50, 2));
    allow_allocations();
    EXPECT_EQ(vector, (ZELK_Vector<int>(m(), 3, 1)));
    ASSERT_GE(reports().size(), 2u);
    expect_report(1, ZELK_Status::ERROR, "ZELK_Vector<T>::assign()", "zelk_vector", 860);
}

// Returns a local vector holding the squares 0, 1, 4 and so on. The return either builds it in
// place or uses the move constructor, which takes over the block without allocating.
ZELK_Vector<int> make_vector(zelk::ZELK_Manager* manager, int n)
{
    ZELK_Vector<int> vector(manager);
    for (int i = 0; i < n; ++i)
        vector.push_back(i * i);
    return vector;
}

TEST_F(ContainerTest, VectorsReturnedByValueKeepTheirElements)
{
    ZELK_Vector<int> vector = make_vector(m(), 6);
    ASSERT_EQ(vector.size(), 6u);
    EXPECT_EQ(vector[5], 25);
    ZELK_Vector<int> other(m());
    // This goes through move assignment, which swaps the blocks when both allocators compare equal
    // and otherwise moves the elements one by one.
    other = make_vector(m(), 3);
    EXPECT_EQ(other.size(), 3u);
    EXPECT_TRUE(reports().empty());
}

TEST_F(ContainerTest, EqualityNeedsTheSameSizeAndElements)
{
    EXPECT_EQ((ZELK_Vector<int>(m(), 2, 1)), (ZELK_Vector<int>(m(), 2, 1)));
    // The first pair differs only in size, the second only in values, so each part of the
    // comparison is tested alone.
    EXPECT_FALSE((ZELK_Vector<int>(m(), 2, 1)) == (ZELK_Vector<int>(m(), 3, 1)));
    EXPECT_FALSE((ZELK_Vector<int>(m(), 2, 1)) == (ZELK_Vector<int>(m(), 2, 2)));
}

}  // namespace
}  // namespace zelk_test
