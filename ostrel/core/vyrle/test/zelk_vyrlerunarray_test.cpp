// Run arrays: views and owned runs, the cursor, and merge checked against the union of the two
// lines' pixels.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "zelk_vector.h"
#include "zelk_vyrlerunarray.h"
#include "zelk_vyrlestreamsource.h"
#include "zelk_vyrletestmanager.h"

namespace zelk_vyrle_test {
namespace {

using zelk::ZELK_VYRLERunArray;
using Pair = std::pair<unsigned int, unsigned int>;
using Runs = std::vector<Pair>;

// Reads by index instead of through get_next_run, so the array's cursor does not move and a const
// array can be read.
Runs runs_of(const ZELK_VYRLERunArray& array)
{
    Runs runs;
    for (std::uint32_t i = 0; i < array.run_count(); ++i) {
        runs.push_back(array.run(i));
    }
    return runs;
}

// Stops at the first refused run, leaving the earlier ones in the array.
bool fill(ZELK_VYRLERunArray& array, const Runs& runs)
{
    for (const auto& [s, e] : runs) {
        if (!array.add_run(s, e)) {
            return false;
        }
    }
    return true;
}

// The maximal runs of the pixels set in a or in b, from a pixel map.
Runs pixel_union(const Runs& a, const Runs& b, std::uint32_t width)
{
    std::vector<bool> set(width, false);
    for (const Runs* list : {&a, &b}) {
        for (const auto& [s, e] : *list) {
            // Ends are inclusive, so {2, 4} sets pixels 2, 3 and 4. Every end has to lie below
            // width, since set[x] is not range checked.
            for (std::uint32_t x = s; x <= e; ++x) {
                set[x] = true;
            }
        }
    }
    // Reading the runs back from the map joins those that touch: {0, 3} and {4, 6} come out as {0,
    // 6}, the form merge is expected to give.
    return runs_of_pixels(set);
}

class VyrleRunArray : public testing::Test {
protected:
    void TearDown() override { EXPECT_EQ(ledger.live_count(), 0u); }
    zelk_test::AllocationLedger ledger;
};

TEST_F(VyrleRunArray, ViewsAListAndCopiesItOnTheFirstAdd)
{
    Manager manager(ledger);
    zelk::ZELK_Vector<Pair> list(&manager);
    ASSERT_TRUE(list.push_back({1, 2}));
    ASSERT_TRUE(list.push_back({5, 8}));

    // The second argument is the starting cursor. With 1 the run {1, 2} is skipped, and the first
    // get_next_run gives {5, 8}.
    ZELK_VYRLERunArray view(list, 1);
    EXPECT_FALSE(view.owns_runs());
    EXPECT_EQ(view.run_count(), 2u);
    EXPECT_EQ(view.cursor(), 1u);
    unsigned int s = 0, e = 0;
    ASSERT_TRUE(view.get_next_run(s, e));
    EXPECT_EQ(Pair(s, e), Pair(5, 8));
    EXPECT_FALSE(view.get_next_run(s, e));

    // A view has no storage of its own to add to, so this call first takes over both viewed runs
    // and then appends the third.
    ASSERT_TRUE(view.add_run(10, 12));
    EXPECT_TRUE(view.owns_runs());
    EXPECT_EQ(runs_of(view), (Runs{{1, 2}, {5, 8}, {10, 12}}));
    EXPECT_EQ(list.size(), 2u) << "the viewed list must stay as it was";
    // Overwrites the list after the copy was taken; an array still reading from the list would now
    // answer {0, 0}.
    list[0] = {0, 0};
    EXPECT_EQ(view.run(0), Pair(1, 2)) << "the array now owns a copy";
}

TEST_F(VyrleRunArray, CopiesOfViewsViewAndCopiesOfOwnersOwn)
{
    Manager manager(ledger);
    zelk::ZELK_Vector<Pair> list(&manager);
    ASSERT_TRUE(list.push_back({3, 4}));
    const ZELK_VYRLERunArray view(list, 0);
    const ZELK_VYRLERunArray view_copy(view);
    EXPECT_FALSE(view_copy.owns_runs());
    // Equal addresses prove that the copy of a view reads the list itself. For the owner below
    // they must differ, or two arrays would share one storage.
    EXPECT_EQ(&view_copy.run(0), &list[0]);

    ZELK_VYRLERunArray owner(&manager);
    ASSERT_TRUE(fill(owner, {{1, 1}, {4, 9}}));
    ZELK_VYRLERunArray owner_copy(owner);
    EXPECT_TRUE(owner_copy.owns_runs());
    EXPECT_NE(&owner_copy.run(0), &owner.run(0));
    EXPECT_EQ(runs_of(owner_copy), runs_of(owner));

    // Assignment takes over the ownership of the right-hand side in both directions: the owner
    // turns into a view here and back into an owner below. Storage dropped on the way is covered
    // by the live count in TearDown.
    owner_copy = view;
    EXPECT_FALSE(owner_copy.owns_runs());
    EXPECT_EQ(runs_of(owner_copy), (Runs{{3, 4}}));
    owner_copy = owner;
    EXPECT_TRUE(owner_copy.owns_runs());
    EXPECT_EQ(runs_of(owner_copy), (Runs{{1, 1}, {4, 9}}));
}

struct MergeCase {
    Runs a;
    Runs b;
    Runs expected;
};

TEST_F(VyrleRunArray, MergeTable)
{
    // Runs join when the next start is at most the previous end + 1: 3 and 4 join, 3 and 5 do not.
    // In the long case {0, 2} and {1, 4} give {0, 4}, {6, 7} stays alone, and {9, 9} touches {10,
    // 12} to give {9, 12}. In the last one the end is 0xFFFFFFFE, the largest for which end + 1
    // does not wrap.
    const MergeCase cases[] = {
        {{{0, 3}}, {{4, 6}}, {{0, 6}}},          // touching runs join
        {{{0, 3}}, {{5, 6}}, {{0, 3}, {5, 6}}},  // one clear pixel keeps them apart
        {{{5, 6}}, {{0, 3}}, {{0, 3}, {5, 6}}},
        {{}, {{2, 4}, {8, 9}}, {{2, 4}, {8, 9}}},  // an empty side gives the other
        {{{2, 4}}, {}, {{2, 4}}},
        {{}, {}, {}},
        {{{0, 10}}, {{2, 3}, {5, 6}}, {{0, 10}}},  // contained
        {{{0, 2}, {6, 8}}, {{3, 5}}, {{0, 8}}},    // b fills the gap exactly
        {{{0, 2}, {10, 12}}, {{1, 4}, {6, 7}, {9, 9}}, {{0, 4}, {6, 7}, {9, 12}}},
        {{{4, 4}}, {{4, 4}}, {{4, 4}}},
        {{{0xFFFFFFF0u, 0xFFFFFFFEu}},
         {{0xFFFFFFFFu - 1, 0xFFFFFFFEu}},
         {{0xFFFFFFF0u, 0xFFFFFFFEu}}},
    };
    Manager manager(ledger);
    for (const MergeCase& c : cases) {
        ZELK_VYRLERunArray a(&manager), b(&manager), result(&manager);
        ASSERT_TRUE(fill(a, c.a) && fill(b, c.b));
        // A run that no case expects, so any left over from before the merge would show in the
        // comparison.
        ASSERT_TRUE(fill(result, {{100, 200}}));  // emptied first
        ASSERT_TRUE(result.merge(a, b));
        EXPECT_TRUE(result.owns_runs());
        EXPECT_EQ(result.cursor(), 0u);
        EXPECT_EQ(runs_of(result), c.expected) << text(c.a) << " with " << text(c.b);
    }
}

TEST_F(VyrleRunArray, MergeOfViewsAndIntoAnOperand)
{
    Manager manager(ledger);
    zelk::ZELK_Vector<Pair> list_a(&manager), list_b(&manager);
    ASSERT_TRUE(list_a.push_back({0, 1}) && list_a.push_back({8, 9}));
    ASSERT_TRUE(list_b.push_back({2, 3}));
    ZELK_VYRLERunArray a(list_a, 0), b(list_b, 0);
    ZELK_VYRLERunArray result(&manager);
    ASSERT_TRUE(result.merge(a, b));
    EXPECT_EQ(runs_of(result), (Runs{{0, 3}, {8, 9}}));
    // The result is also an operand here, so its old runs must be read before they are replaced.
    // It is a view as well: the merged runs have to go into storage of its own, and list_a keeps
    // its two runs.
    ASSERT_TRUE(a.merge(a, b));
    EXPECT_EQ(runs_of(a), (Runs{{0, 3}, {8, 9}}));
    EXPECT_EQ(list_a.size(), 2u);
}

TEST_F(VyrleRunArray, MergeEqualsThePixelUnionOnRandomLines)
{
    Manager manager(ledger);
    // The fixed seed makes every execution draw the same lines, so a reported trial number can be
    // reproduced.
    std::mt19937 random(2024);
    constexpr std::uint32_t width = 64;
    const auto random_runs = [&](int density) {
        std::vector<bool> set(width);
        for (std::uint32_t x = 0; x < width; ++x) {
            // The draw is 0 to 99, so density is the percentage of set pixels and 0 gives an empty
            // line.
            set[x] = static_cast<int>(random() % 100) < density;
        }
        return runs_of_pixels(set);
    };
    for (int trial = 0; trial < 300; ++trial) {
        // The two densities run through 0 to 89 at different speeds, which pairs sparse lines with
        // dense ones: trial 13 uses 13 and 91 % 90 = 1. Trial 0 merges two empty lines.
        const Runs ra = random_runs(trial % 90);
        const Runs rb = random_runs((trial * 7) % 90);
        ZELK_VYRLERunArray a(&manager), b(&manager), result(&manager);
        ASSERT_TRUE(fill(a, ra) && fill(b, rb));
        ASSERT_TRUE(result.merge(a, b));
        ASSERT_EQ(runs_of(result), pixel_union(ra, rb, width))
            << "trial " << trial << ": " << text(ra) << " with " << text(rb);
    }
}

}  // namespace
}  // namespace zelk_vyrle_test
