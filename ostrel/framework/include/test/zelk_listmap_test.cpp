// ZELK_List and ZELK_Map: their growing operations and what a failed allocation leaves.
#include <gtest/gtest.h>

#include <vector>

#include "zelk_containertest.h"
#include "zelk_list.h"
#include "zelk_map.h"

namespace zelk_test {
namespace {

using zelk::ZELK_List;
using zelk::ZELK_Map;
using zelk::ZELK_Status;

// Copies the list into a std::vector, so that contents and order can be compared with a literal in
// one step.
std::vector<int> items(const ZELK_List<int>& list)
{
    return std::vector<int>(list.begin(), list.end());
}

TEST_F(ContainerTest, ListPushBackAppendsOrLeavesTheListUnchanged)
{
    ZELK_List<int> list(m());
    ASSERT_TRUE(list.push_back(1));
    ASSERT_TRUE(list.push_back(2));
    EXPECT_EQ(items(list), (std::vector<int>{1, 2}));
    fail_allocations();
    EXPECT_FALSE(list.push_back(3));
    EXPECT_EQ(items(list), (std::vector<int>{1, 2}));
    expect_memory_then("ZELK_List<T>::push_back()", "zelk_list", 961);
}

TEST_F(ContainerTest, ListRemovalAndCopies)
{
    ZELK_List<int> list(m());
    for (int i = 0; i < 4; ++i)
        list.push_back(i);
    // Removes the element at position 1: 0, 1, 2, 3 becomes 0, 2, 3, and pop_back then leaves 0,
    // 2.
    list.erase(++list.begin());
    list.pop_back();
    EXPECT_EQ(items(list), (std::vector<int>{0, 2}));
    ZELK_List<int> copy(list);
    EXPECT_EQ(items(copy), items(list));
    ZELK_List<int> target(m());
    target.push_back(9);
    fail_allocations();
    target = list;
    EXPECT_EQ(items(target), (std::vector<int>{9}));
    expect_memory_then("ZELK_List<T>::operator=()", "zelk_list", 180);
    // expect_memory_then wants exactly two reports, so those of the assignment must be cleared
    // first. Allocations still fail after the reset, which the next construction relies on.
    manager->reset();
    ZELK_List<int> failed(list);
    EXPECT_TRUE(failed.empty());
    expect_memory_then("ZELK_List<T>::ZELK_List()", "zelk_list", 120);
}

TEST_F(ContainerTest, MapInsertFindsDuplicatesAndFailsWithEndFalse)
{
    ZELK_Map<int, double> map(m());
    auto first = map.insert({3, 1.5});
    EXPECT_TRUE(first.second);
    EXPECT_EQ(first.first->second, 1.5);
    // A duplicate key is no error: the answer is false with the position of the existing entry,
    // and nothing is reported. A failed insert also answers false but gives end(), so callers must
    // look at the iterator to tell the two apart.
    auto again = map.insert({3, 2.5});
    EXPECT_FALSE(again.second);
    EXPECT_EQ(again.first, first.first);
    EXPECT_TRUE(reports().empty());
    fail_allocations();
    auto failed = map.insert({4, 0.0});
    EXPECT_FALSE(failed.second);
    EXPECT_EQ(failed.first, map.end());
    EXPECT_EQ(map.size(), 1u);
    expect_memory_then("ZELK_Map<Key, T, Compare>::insert()", "zelk_map", 754);
}

TEST_F(ContainerTest, MapIndexInsertsTheDefaultOrHandsOutTheSpare)
{
    ZELK_Map<int, int> map(m());
    map[2] = 5;
    EXPECT_EQ(map[2], 5);
    // Reading a missing key inserts it with the value 0, which is why the size is 2 afterwards.
    EXPECT_EQ(map[7], 0);
    EXPECT_EQ(map.size(), 2u);
    fail_allocations();
    // The new entry cannot be allocated, so the reference is to the map's spare element. Writing
    // 11 to it changes no entry, and key 9 stays absent.
    int& spare = map[9];
    spare = 11;
    EXPECT_EQ(map.size(), 2u);
    EXPECT_EQ(map.count(9), 0u);
    expect_memory_then("ZELK_Map<Key, T, Compare>::operator[]()", "zelk_map", 640);
    // Key 10 fails in the same way and gets the same spare. This comes after the report check
    // because another failed insert would disturb the count of two.
    EXPECT_EQ(&map[10], &spare);
}

TEST_F(ContainerTest, MapEraseAndWalkInKeyOrder)
{
    ZELK_Map<int, int> map(m());
    for (int key : {5, 1, 3})
        map.insert({key, key * 10});
    // The keys went in as 5, 1, 3; with 3 gone the walk must give 1, 5, sorted and not in order of
    // insertion.
    EXPECT_TRUE(map.erase(map.find(3)));
    std::vector<int> keys;
    for (const auto& item : map)
        keys.push_back(item.first);
    EXPECT_EQ(keys, (std::vector<int>{1, 5}));
    ZELK_Map<int, int> copy(map);
    EXPECT_EQ(copy.size(), 2u);
    EXPECT_EQ(copy.find(5)->second, 50);
    fail_allocations();
    ZELK_Map<int, int> failed(map);
    EXPECT_TRUE(failed.empty());
    expect_memory_then("ZELK_Map<Key, T, Compare>::ZELK_Map()", "zelk_map", 120);
}

TEST_F(ContainerTest, ContainersInManagerMemoryEndWithDestroy)
{
    const std::size_t live = ledger.live_count();
    auto* list = zelk::create<ZELK_List<int>>(m());
    auto* map = zelk::create<ZELK_Map<int, int>>(m());
    ASSERT_NE(list, nullptr);
    ASSERT_NE(map, nullptr);
    // Both containers get an element, so destroy has to give back the memory of their entries as
    // well as that of the objects for the live count to match.
    list->push_back(1);
    (*map)[1] = 2;
    EXPECT_TRUE(list->destroy());
    EXPECT_TRUE(map->destroy());
    EXPECT_EQ(ledger.live_count(), live);
}

}  // namespace
}  // namespace zelk_test
