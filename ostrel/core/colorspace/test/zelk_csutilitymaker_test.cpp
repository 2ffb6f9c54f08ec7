// The colour-space planner: the kind, the intermediate type, the matrix and the tables it
// prepares for every shortcut pair, written out by hand here; the integer grids at their node
// samples; the generic tables and grids against the point converters at the node positions;
// plans that cannot be made.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "zelk_colorspacetest.h"
#include "zelk_csfromxyz.h"
#include "zelk_csintconverters.h"
#include "zelk_cspointconverterfactory.h"
#include "zelk_cstoxyz.h"
#include "zelk_csutilitymaker.h"
#include "zelk_numeric.h"
#include "zelk_pipelinetest.h"

namespace {

using namespace zelk;
using namespace cs_test;

// One row is a source, a target and a bit depth, followed by everything the plan must hold for
// them. The types are stored as accessor functions, so no instance is fetched while the static
// table is being built; check() calls them when the test runs.
struct Shortcut {
    const CT* (*source)();
    const CT* (*target)();
    int bits;
    int kind;
    const CT* (*via)();          // null: none
    std::vector<double> matrix;  // row-major, empty: none
    // Zero in rows without a matrix. The column count isn't stored: check() derives it as
    // matrix.size() / rows, and divides only when the matrix is non-empty.
    std::uint32_t rows;
    // Counts the ramps laid end to end in one table: 3 when each of three channels is inverted, 1
    // when only a gray value is.
    std::uint32_t inversion_channels;  // 0: no table
};

// Depth matters as well as the pair: gray to rev is kind 5 without a table at 1 bit, but kind 0
// with a one-channel table at 8 bits. Where a matrix and an inversion combine, the kind tells
// which end is reversed: 3 for a rev target, 4 for a rev source, both via gray. Pairs with hsl are
// kind 6 directly with srgb, 8 when hsl is the source and 9 when it is the target, the last two
// via srgb.
const Shortcut SHORTCUTS[] = {
    {srgb, gray, 8, 1, nullptr, LUMA, 1, 0},
    {srgb, rev, 8, 3, gray, LUMA, 1, 1},
    {srgb, ycbcr, 16, 1, nullptr, TO_YCBCR, 3, 0},
    {srgb, cmy, 8, 0, nullptr, {}, 0, 3},
    {srgb, hsl, 8, 6, nullptr, {}, 0, 0},
    {gray, srgb, 8, 1, nullptr, SPREAD, 3, 0},
    {gray, ycbcr, 16, 1, nullptr, PICK, 3, 0},
    {gray, rev, 1, 5, nullptr, {}, 0, 0},
    {gray, rev, 8, 0, nullptr, {}, 0, 1},
    {gray, lstar, 1, 7, nullptr, {}, 0, 0},
    {lstar, rev, 1, 5, nullptr, {}, 0, 0},
    {lstar, gray, 1, 7, nullptr, {}, 0, 0},
    {rev, srgb, 8, 4, gray, SPREAD, 3, 1},
    {rev, ycbcr, 16, 4, gray, PICK, 3, 1},
    {rev, gray, 1, 5, nullptr, {}, 0, 0},
    {rev, gray, 16, 0, nullptr, {}, 0, 1},
    {rev, lstar, 1, 5, nullptr, {}, 0, 0},
    {ycbcr, srgb, 8, 1, nullptr, FROM_YCBCR, 3, 0},
    {ycbcr, gray, 8, 1, nullptr, PICK, 1, 0},
    {ycbcr, rev, 16, 3, gray, PICK, 1, 1},
    {cmy, srgb, 16, 0, nullptr, {}, 0, 3},
    {cmy, hsl, 8, 9, srgb, {}, 0, 0},
    {cmyk, hsl, 8, 9, srgb, {}, 0, 0},
    {hsl, srgb, 16, 6, nullptr, {}, 0, 0},
    {hsl, gray, 8, 8, srgb, {}, 0, 0},
    {hsl, cmyk, 16, 8, srgb, {}, 0, 0},
    {adobe, hsl, 8, 9, srgb, {}, 0, 0},
    {icc, hsl, 8, 9, srgb, {}, 0, 0},
    {itu, hsl, 16, 9, srgb, {}, 0, 0},
    {xyz, hsl, 8, 9, srgb, {}, 0, 0},
};

class Planner : public zelk_test::PipelineTest {
protected:
    // T must be the sample type that fits s.bits, because the table is read back as T and its byte
    // size is computed from sizeof(T). A failed ASSERT leaves only this function, so the caller's
    // loop still goes on to the next row.
    template <class T> void check(const Shortcut& s)
    {
        ZELK_CsUtilityMaker<T> maker(m());
        const std::string where = std::string(s.source()->name()) + " -> " + s.target()->name() +
                                  " " + std::to_string(s.bits) + "-bit";
        ASSERT_TRUE(maker.make(s.source(), s.target(), s.bits)) << where;
        const ZELK_CsUtility& plan = maker.plan();
        EXPECT_EQ(plan.kind, s.kind) << where;
        // Compares pointers, not names: the plan must refer to the very instance that the accessor
        // returns.
        EXPECT_EQ(plan.via, s.via != nullptr ? s.via() : nullptr) << where;
        if (s.matrix.empty()) {
            EXPECT_FALSE(plan.matrix.has_storage()) << where;
        } else {
            // The shape is asserted first because the loop below indexes data() by the expected
            // size. Its elements are then compared exactly, with no tolerance for rounding.
            ASSERT_EQ(plan.matrix.rows(), s.rows) << where;
            ASSERT_EQ(plan.matrix.columns(), s.matrix.size() / s.rows) << where;
            for (std::size_t i = 0; i < s.matrix.size(); ++i)
                EXPECT_EQ(plan.matrix.data()[i], s.matrix[i]) << where << " element " << i;
        }
        EXPECT_EQ(plan.grid, nullptr) << where;
        if (s.inversion_channels == 0) {
            EXPECT_EQ(plan.table, nullptr) << where;
            return;
        }
        // 256 entries at 8 bits, 65536 at 16. With three channels that makes 256 * 3 * 1 = 768
        // bytes or 65536 * 3 * 2 = 393216 bytes.
        const std::uint32_t entries = 1u << s.bits;
        ASSERT_EQ(plan.table_entries, entries) << where;
        ASSERT_EQ(plan.table_bytes, entries * s.inversion_channels * sizeof(T)) << where;
        const T* table = static_cast<const T*>(plan.table);
        // Channels are stored one after another, not interleaved. At 8 bits, sample 10 of channel
        // 2 sits at 2 * 256 + 10 = 522 and must be 255 - 10 = 245.
        for (std::uint32_t c = 0; c < s.inversion_channels; ++c)
            for (std::uint32_t i = 0; i < entries; ++i)
                ASSERT_EQ(table[c * entries + i], std::numeric_limits<T>::max() - i)
                    << where << " channel " << c << " entry " << i;
    }
};

TEST_F(Planner, ShortcutsGetTheirKindViaMatrixAndTable)
{
    for (const Shortcut& s : SHORTCUTS) {
        // The 1-bit rows take the unsigned char branch too; none of them expects a table, so the
        // sample type doesn't affect what is checked.
        if (s.bits == 16)
            check<unsigned short>(s);
        else
            check<unsigned char>(s);
    }
    EXPECT_EQ(status().code(), ZELK_Status::SUCCESS);
}

TEST_F(Planner, SameTypesNeedNoPlan)
{
    ZELK_CsUtilityMaker<unsigned char> maker(m());
    EXPECT_TRUE(maker.make(srgb(), srgb(), 8));
    // Kind 2 is also the kind of a grid plan, so only the null grid tells the two cases apart.
    EXPECT_EQ(maker.plan().kind, 2);
    EXPECT_EQ(maker.plan().grid, nullptr);
}

template <class T> std::vector<T> node_samples()
{
    // 0, 8, 16, ..., 128 at 16, ..., 255 (8-bit); 0, 2048, ..., 32768, ..., 65535 (16-bit).
    std::vector<T> axis;
    const double max = std::numeric_limits<T>::max();
    // Adding 0.5 before the truncating cast rounds to nearest: at 8 bits, k = 16 gives 127.5 + 0.5
    // = 128 and k = 32 gives 255.5, cut to 255. Since max is a double, k * max can't overflow an
    // int.
    for (int k = 0; k <= 32; ++k)
        axis.push_back(static_cast<T>(static_cast<int>(k * max / 32 + 0.5)));
    return axis;
}

template <class T> class IntegerGrid : public zelk_test::PipelineTest {
};
using SampleTypes = ::testing::Types<unsigned char, unsigned short>;
TYPED_TEST_SUITE(IntegerGrid, SampleTypes);

TYPED_TEST(IntegerGrid, CmykGridsHoldTheIntegerConverterAtTheNodeSamples)
{
    using T = TypeParam;
    const auto axis = node_samples<T>();
    // Pins the axis to literal values first, since every expected grid value below is computed
    // from it.
    EXPECT_EQ(axis[16], sizeof(T) == 1 ? 128 : 32768);
    EXPECT_EQ(axis[1], sizeof(T) == 1 ? 8 : 2048);
    EXPECT_EQ(axis[32], std::numeric_limits<T>::max());
    const int bits = 8 * sizeof(T);
    {
        ZELK_CsUtilityMaker<T> maker(this->m());
        ASSERT_TRUE(maker.make(srgb(), cmyk(), bits));
        const ZELK_CsUtility& plan = maker.plan();
        EXPECT_EQ(plan.kind, 2);
        ASSERT_EQ(plan.grid_nodes, 33u * 33 * 33);
        ASSERT_EQ(plan.grid_bytes, 33u * 33 * 33 * 4 * sizeof(T));
        const T* grid = static_cast<const T*>(plan.grid);
        Rgb2cmykINT<T> ref(this->m());
        // The step of 7 shares no factor with 33, so the sparse walk still reaches all 33
        // positions on each axis.
        for (std::uint32_t n = 0; n < plan.grid_nodes; n += 7) {
            // The first channel varies slowest. Node 1190 splits into 1, 3 and 2, as 1190 = 1 *
            // 1089 + 3 * 33 + 2, which at 8 bits means the samples 8, 24 and 16.
            const T in[3] = {axis[n / (33 * 33)], axis[n / 33 % 33], axis[n % 33]};
            T want[4];
            ref.convert(in, want);
            for (int j = 0; j < 4; ++j)
                ASSERT_EQ(grid[n * 4 + j], want[j]) << "node " << n;
        }
    }
    // The opposite direction has four inputs and so 33^4 = 1185921 nodes; the wider step of 101
    // keeps this to 11742 comparisons, and again shares no factor with 33.
    ZELK_CsUtilityMaker<T> maker(this->m());
    ASSERT_TRUE(maker.make(cmyk(), srgb(), bits));
    const ZELK_CsUtility& plan = maker.plan();
    EXPECT_EQ(plan.kind, 2);
    ASSERT_EQ(plan.grid_nodes, 33u * 33 * 33 * 33);
    const T* grid = static_cast<const T*>(plan.grid);
    Cmyk2rgbINT<T> ref(this->m());
    for (std::uint32_t n = 0; n < plan.grid_nodes; n += 101) {
        const T in[4] = {axis[n / (33 * 33 * 33)], axis[n / (33 * 33) % 33], axis[n / 33 % 33],
                         axis[n % 33]};
        T want[3];
        ref.convert(in, want);
        for (int j = 0; j < 3; ++j)
            ASSERT_EQ(grid[n * 3 + j], want[j]) << "node " << n;
    }
}

// The generic plans: tables and grids through the hub, against the converters of the factory.
template <class T> class GenericPlan : public zelk_test::PipelineTest {
};
TYPED_TEST_SUITE(GenericPlan, SampleTypes);

TYPED_TEST(GenericPlan, OneChannelPairsGetATableThroughTheHub)
{
    using T = TypeParam;
    const int bits = 8 * sizeof(T);
    const double max = std::numeric_limits<T>::max();
    const std::pair<const CT*, const CT*> pairs[] = {
        {gray(), lstar()}, {lstar(), gray()}, {rev(), lstar()}, {lstar(), rev()}};
    ZELK_CsPointConverterFactory<T> factory(this->m());
    for (const auto& [source, target] : pairs) {
        ZELK_CsUtilityMaker<T> maker(this->m());
        ASSERT_TRUE(maker.make(source, target, bits));
        const ZELK_CsUtility& plan = maker.plan();
        EXPECT_EQ(plan.kind, 0);
        ASSERT_EQ(plan.table_entries, 1u << bits);
        const T* table = static_cast<const T*>(plan.table);
        auto* to = factory.create_to_xyz(source);
        auto* from = factory.create_from_xyz(target);
        double v = 0;
        // The input is built up by repeated addition, which can differ from i / max in its last
        // bits. As the entries are compared exactly, changing how v is formed could move a
        // borderline value to the neighbouring sample.
        for (std::uint32_t i = 0; i < plan.table_entries; ++i, v += 1 / max) {
            double x[3], out;
            to->convert(&v, x);
            from->convert(x, &out);
            ASSERT_EQ(table[i], saturate_cast<T>(out * max))
                << source->name() << " -> " << target->name() << " entry " << i;
        }
        to->destroy();
        from->destroy();
        // Sample 0 is black, or white on the reversed side.
        const bool flips = CT::is_gray_reverse(source) != CT::is_gray_reverse(target);
        EXPECT_EQ(table[0], flips ? T(max) : T(0));
    }
}

TYPED_TEST(GenericPlan, OtherPairsGetAGridThroughTheHub)
{
    using T = TypeParam;
    const int bits = 8 * sizeof(T);
    const double max = std::numeric_limits<T>::max();
    // The list mixes one, three and four input channels and puts xyz at either end, so each branch
    // of the reference path below is taken.
    const std::pair<const CT*, const CT*> pairs[] = {
        {srgb(), adobe()}, {adobe(), srgb()}, {srgb(), xyz()},   {xyz(), icc()},   {gray(), hsl()},
        {lstar(), cmyk()}, {itu(), gray()},   {cmyk(), lstar()}, {ycbcr(), cmyk()}};
    ZELK_CsPointConverterFactory<T> factory(this->m());
    for (const auto& [source, target] : pairs) {
        const std::string where = std::string(source->name()) + " -> " + target->name();
        ZELK_CsUtilityMaker<T> maker(this->m());
        ASSERT_TRUE(maker.make(source, target, bits)) << where;
        const ZELK_CsUtility& plan = maker.plan();
        EXPECT_EQ(plan.kind, 2) << where;
        const std::uint32_t inputs = source->channels();
        const std::uint32_t outputs = target->channels();
        std::uint32_t nodes = 1;
        for (std::uint32_t i = 0; i < inputs; ++i)
            nodes *= 33;
        ASSERT_EQ(plan.grid_nodes, nodes) << where;
        ASSERT_EQ(plan.grid_bytes, nodes * outputs * sizeof(T)) << where;
        // XYZ is itself the hub, so that side has no converter and its values are copied unchanged
        // below.
        auto* to = CT::is_xyz(source) ? nullptr : factory.create_to_xyz(source);
        auto* from = CT::is_xyz(target) ? nullptr : factory.create_from_xyz(target);
        const T* grid = static_cast<const T*>(plan.grid);
        // A one-channel source has just 33 nodes, of which this visits 0, 13 and 26.
        for (std::uint32_t n = 0; n < nodes; n += 13) {
            double in[4];
            std::uint32_t r = n;
            // Peels off base-33 digits starting from the last channel, which varies fastest. With
            // three inputs, node 1300 gives 13, then 6, then 1, so in becomes 1/32, 6/32, 13/32.
            for (std::uint32_t i = inputs; i-- > 0; r /= 33)
                in[i] = (r % 33) / 32.0;
            double mid[3], out[4];
            if (to != nullptr)
                to->convert(in, mid);
            else
                std::memcpy(mid, in, sizeof mid);
            if (from != nullptr)
                from->convert(mid, out);
            else
                std::memcpy(out, mid, sizeof mid);
            for (std::uint32_t j = 0; j < outputs; ++j)
                ASSERT_EQ(grid[n * outputs + j], saturate_cast<T>(out[j] * max))
                    << where << " node " << n << " channel " << j;
        }
        if (to != nullptr)
            to->destroy();
        if (from != nullptr)
            from->destroy();
    }
    // sRGB white and black land on Adobe RGB white and black.
    ZELK_CsUtilityMaker<T> maker(this->m());
    ASSERT_TRUE(maker.make(srgb(), adobe(), bits));
    const T* grid = static_cast<const T*>(maker.plan().grid);
    // Black must be exact. White, at the last node, may be off by max / 1000: that is 0.255 at 8
    // bits, so only 255 passes, while 16 bits accepts 65470 and up.
    for (int j = 0; j < 3; ++j) {
        EXPECT_EQ(grid[j], 0);
        EXPECT_NEAR(grid[(33 * 33 * 33 - 1) * 3 + j], max, max / 1000);
    }
}

TEST_F(Planner, UnknownTypesAndMemoryFailuresMakeNoPlan)
{
    ZELK_CsUtilityMaker<unsigned char> none(m());
    EXPECT_FALSE(none.make(ZELK_ColorType_unknown::instance(), srgb(), 8));
    // Has to come before the loop, whose forced failures leave an error in the same status.
    EXPECT_EQ(status().code(), ZELK_Status::SUCCESS);  // no report: nothing ran out
    for (std::size_t n = 1; n <= 3; ++n) {
        ZELK_CsUtilityMaker<unsigned char> maker(m());
        // Set after the maker is constructed, so n counts from the first allocation that follows.
        // The expectation holds only while make() needs at least three allocations for this pair;
        // with fewer, n = 3 would not be reached and the plan would succeed.
        ledger.fail_at(ledger.allocation_count() + n);
        EXPECT_FALSE(maker.make(srgb(), adobe(), 8)) << "allocation " << n;
    }
    ledger.fail_at(0);
    EXPECT_EQ(status().code(), ZELK_Status::ERROR_MEMORY);
}

}  // namespace
