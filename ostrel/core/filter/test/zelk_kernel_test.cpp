// Kernels: coefficients copied in and out, deep copies, and failures that leave no half state.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "zelk_fixedrealimpl.h"
#include "zelk_kernel.h"
#include "zelk_testengines.h"

namespace {

using zelk::ZELK_Kernel;

// Reads width x height coefficients from data(), so a kernel of non-zero size must have data() not
// null before it is passed here. The width is widened first so that the product is formed in
// std::size_t.
std::vector<double> values_of(const ZELK_Kernel<double>& k)
{
    return std::vector<double>(k.data(), k.data() + std::size_t{k.width} * k.height);
}

class KernelTest : public testing::Test {
protected:
    void TearDown() override
    {
        // The manager goes first, so that memory it gives back in its own destructor is off the
        // ledger before the count is read. Kernels local to a test body are already destroyed by
        // then.
        manager_.reset();
        EXPECT_EQ(ledger_.live_count(), 0u) << "memory left behind";
    }
    zelk::ZELK_Manager* manager() { return manager_.get(); }
    // k becomes the 1 x 1 kernel of coefficient 1.
    static bool make_unit(ZELK_Kernel<double>& k)
    {
        // The shape has to be set before value(), which takes only a pointer and gets the number
        // of coefficients to read from width and height.
        k.width = 1;
        k.height = 1;
        const double one = 1;
        return k.value(&one);
    }

    // Declared before manager_, whose initializer uses it; members are destroyed in reverse order,
    // so the ledger also outlives the manager.
    zelk_test::AllocationLedger ledger_;
    std::unique_ptr<zelk_test::BlockManager> manager_ =
        std::make_unique<zelk_test::BlockManager>(ledger_);
};

TEST_F(KernelTest, StartsEmptyAndCopiesItsValues)
{
    ZELK_Kernel<double> k(manager());
    EXPECT_EQ(k.width, 0u);
    EXPECT_EQ(k.height, 0u);
    EXPECT_EQ(k.anchor_x, 0u);
    EXPECT_EQ(k.anchor_y, 0u);
    EXPECT_EQ(k.data(), nullptr);
    k.width = 3;
    k.height = 2;
    std::vector<double> v = {1, 2, 3, 4, 5, 6};
    ASSERT_TRUE(k.value(v.data()));
    v[0] = 99;  // the kernel holds its own copy
    EXPECT_EQ(values_of(k), (std::vector<double>{1, 2, 3, 4, 5, 6}));
    // Null data is refused without touching the coefficients already held, unlike a failed
    // allocation, which drops them (FailedAllocationLeavesNoCoefficients).
    EXPECT_FALSE(k.value(nullptr));
    EXPECT_EQ(values_of(k), (std::vector<double>{1, 2, 3, 4, 5, 6})) << "kept on null data";
}

TEST_F(KernelTest, AssignmentIsDeep)
{
    ZELK_Kernel<double> a(manager());
    a.width = 2;
    a.height = 2;
    a.anchor_x = 1;
    a.anchor_y = 0;
    const double v[] = {0.5, -1, 2, 4};
    ASSERT_TRUE(a.value(v));
    ZELK_Kernel<double> b(manager());
    ASSERT_TRUE(b = a);
    EXPECT_EQ(b.width, 2u);
    EXPECT_EQ(b.height, 2u);
    EXPECT_EQ(b.anchor_x, 1u);
    EXPECT_EQ(b.anchor_y, 0u);
    // Equal values alone would also pass with a shared pointer; different addresses show that b
    // has storage of its own.
    EXPECT_NE(b.data(), a.data());
    EXPECT_EQ(values_of(b), values_of(a));
    ZELK_Kernel<double>& self = b;
    // Assigning a kernel to itself must report success and keep the coefficients; freeing the
    // target's block before reading the source would lose them here.
    EXPECT_TRUE(b = self);
    EXPECT_EQ(values_of(b), values_of(a));
}

TEST_F(KernelTest, AssigningAKernelWithoutCoefficientsLeavesNone)
{
    ZELK_Kernel<double> a(manager());
    ASSERT_TRUE(make_unit(a));
    ZELK_Kernel<double> empty(manager());
    // Only the shape is set and value() is not called, so this kernel describes 25 coefficients
    // and holds none.
    empty.width = 5;
    empty.height = 5;
    // Keeping the one coefficient under a 5 x 5 shape would let readers run past it; the
    // kernel is left empty.
    EXPECT_FALSE(a = empty);
    EXPECT_EQ(a.width, 0u);
    EXPECT_EQ(a.height, 0u);
    EXPECT_EQ(a.data(), nullptr);
}

TEST_F(KernelTest, AShapeThatNoLongerMatchesItsCoefficientsHasNone)
{
    ZELK_Kernel<double> k(manager());
    ASSERT_TRUE(make_unit(k));
    k.width = 5;
    k.height = 5;
    EXPECT_EQ(k.data(), nullptr) << "25 coefficients asked of 1";
    // Copying it copies nothing: the target is left empty.
    ZELK_Kernel<double> copy(manager());
    ASSERT_TRUE(make_unit(copy));
    EXPECT_FALSE(copy = k);
    EXPECT_EQ(copy.width, 0u);
    EXPECT_EQ(copy.anchor_x, 0u);
    EXPECT_EQ(copy.data(), nullptr);
    // The same number in another shape is still the copy that was given; back to 1 x 1 too.
    k.width = 1;
    // 1 x 1 matches the one coefficient held again, so data() returns it: the 5 x 5 shape only hid
    // the copy and did not free it.
    k.height = 1;
    ASSERT_NE(k.data(), nullptr);
    EXPECT_EQ(k.data()[0], 1.0);
}

TEST_F(KernelTest, FailedAssignmentLeavesAnEmptyKernel)
{
    ZELK_Kernel<unsigned int> a(manager());
    a.width = 2;
    a.height = 1;
    a.anchor_x = 1;
    const unsigned int v[] = {7, 8};
    ASSERT_TRUE(a.value(v));
    ZELK_Kernel<unsigned int> b(manager());
    ledger_.restart();
    // Armed only after a holds its coefficients, so the failure falls on the copy that b = a
    // makes.
    ledger_.fail_at(1);
    EXPECT_FALSE(b = a);
    EXPECT_EQ(b.width, 0u);
    EXPECT_EQ(b.height, 0u);
    // The source has anchor_x 1, so 0 here shows that the failed copy did not leave the source's
    // anchor in b.
    EXPECT_EQ(b.anchor_x, 0u);
    EXPECT_EQ(b.data(), nullptr);
}

TEST_F(KernelTest, FailedAllocationLeavesNoCoefficients)
{
    ZELK_Kernel<unsigned int> k(manager());
    k.width = 2;
    k.height = 1;
    const unsigned int v[] = {7, 8};
    ASSERT_TRUE(k.value(v));
    ledger_.restart();
    ledger_.fail_at(1);
    // Same shape and same values as the call that succeeded, so the null data() below comes from
    // the failed allocation and not from a size mismatch. The old coefficients are gone too.
    EXPECT_FALSE(k.value(v));
    EXPECT_EQ(k.data(), nullptr);
    EXPECT_EQ(manager_->status().code(), zelk::ZELK_Status::ERROR_MEMORY);
}

TEST_F(KernelTest, CreatedInManagerMemoryForEveryCoefficientType)
{
    // The manager may hold allocations of its own at this point, so the count after the three
    // destroy() calls is compared with this one and not with 0.
    const std::size_t before = ledger_.live_count();
    auto* d = ZELK_Kernel<double>::create(manager());
    auto* u = ZELK_Kernel<unsigned int>::create(manager());
    auto* q = ZELK_Kernel<zelk::ZELK_FixedRealImpl<int, 12>>::create(manager());
    ASSERT_NE(d, nullptr);
    ASSERT_NE(u, nullptr);
    ASSERT_NE(q, nullptr);
    q->width = 2;
    q->height = 1;
    const zelk::ZELK_FixedRealImpl<int, 12> raw[] = {
        zelk::ZELK_FixedRealImpl<int, 12>::from_raw(455),
        zelk::ZELK_FixedRealImpl<int, 12>::from_raw(-4096)};
    ASSERT_TRUE(q->value(raw));
    // Comparing raw integers, one of them negative, shows that the coefficients are copied without
    // conversion or rounding.
    EXPECT_EQ(q->data()[0].raw(), 455);
    EXPECT_EQ(q->data()[1].raw(), -4096);
    EXPECT_TRUE(d->destroy());
    EXPECT_TRUE(u->destroy());
    EXPECT_TRUE(q->destroy());
    EXPECT_EQ(ledger_.live_count(), before) << "a kernel or its coefficients left behind";
    ledger_.restart();
    ledger_.fail_at(1);
    // With its allocation refused, create() must return null; TearDown then checks that nothing
    // was left allocated on the way.
    EXPECT_EQ(ZELK_Kernel<double>::create(manager()), nullptr);
}

}  // namespace
