// Tetrahedral lookup table through the pipeline: both engines against a reference that walks
// the cell's corners by coordinates, over input and output channel counts, grid sizes, table
// depths and both node orders; nodes, the top value, linear tables and a single cube; every
// refusal with its report, a table too large to exist, and an allocation-failure sweep.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "zelk_allocationsweep.h"
#include "zelk_dluttetrahedron.h"
#include "zelk_expectrefusal.h"
#include "zelk_samplebytes.h"
#include "zelk_samplenoise.h"
#include "zelk_status.h"
#include "zelk_testimage.h"

namespace {

using zelk::ZELK_Status;
using zelk_test::from_bytes;
using zelk_test::PipelineResult;
using zelk_test::TestImage;
using zelk_test::to_bytes;

// Describes one lookup table for both sides of a comparison: data() gives the bytes the engine
// reads, while entry() finds a value by node coordinates without using strides. The entries hold M
// values per node in the order first_slowest selects.
struct Grid {
    std::uint32_t n;  // input channels
    std::uint16_t m;  // output channels
    std::uint32_t g;  // points per axis
    bool first_slowest;
    std::uint16_t table_bits;
    std::vector<unsigned short> entries;  // table values (8-bit tables use the low byte)

    std::uint64_t nodes() const
    {
        std::uint64_t k = 1;
        for (std::uint32_t i = 0; i < n; ++i)
            k *= g;
        return k;
    }
    // The table as the engine is given it.
    std::vector<unsigned char> data() const
    {
        // 16-bit entries go out as the raw bytes of the samples, 8-bit ones as one byte per entry.
        if (table_bits == 16)
            return to_bytes(entries);
        std::vector<unsigned char> b;
        for (unsigned short e : entries)
            b.push_back(static_cast<unsigned char>(e));
        return b;
    }
    // Entry of output j at the node with the given coordinates, at the input's depth.
    unsigned entry(const std::vector<std::uint32_t>& at, std::uint32_t j, unsigned bits) const
    {
        std::uint64_t node = 0;
        for (std::uint32_t k = 0; k < n; ++k) {
            // Coordinates are folded in from the slowest channel to the fastest. With G = 3 and
            // coordinates (1, 2) the node is 1 x 3 + 2 = 5 when the first channel is slowest, and
            // 2 x 3 + 1 = 7 otherwise.
            const std::uint32_t i = first_slowest ? k : n - 1 - k;
            node = node * g + at[i];
        }
        const unsigned e = entries[node * m + j];
        // Mirrors the engine's depth conversion, including the truncation, so that exact
        // comparison is possible.
        if (table_bits == bits)
            return e;
        return bits == 16 ? e * 257u : e / 257u;
    }
};

// Fills a grid with reproducible noise; the same shape and seed give the same entries for either
// node order.
Grid noise_grid(std::uint32_t n, std::uint16_t m, std::uint32_t g, bool slowest,
                std::uint16_t table_bits, std::uint32_t seed)
{
    Grid grid{n, m, g, slowest, table_bits, {}};
    const auto e = zelk_test::noise<unsigned short>(grid.nodes() * m, seed);
    // An 8-bit table takes the high byte of the noise, which keeps its entries within 0..255.
    for (unsigned short x : e)
        grid.entries.push_back(table_bits == 8 ? static_cast<unsigned short>(x >> 8) : x);
    return grid;
}

// The interpolation of one pixel, corner by corner.
template <class T> std::vector<T> ref_pixel(const Grid& grid, const T* px, unsigned bits)
{
    const std::uint32_t max = (1u << bits) - 1;
    const double scale = static_cast<double>(grid.g - 1) / max;
    std::vector<std::uint32_t> at(grid.n);
    std::vector<double> w(grid.n);
    for (std::uint32_t i = 0; i < grid.n; ++i) {
        const double x = px[i] * scale;
        // The top value is placed in the last cell with fraction 1. Its plain floor could be G -
        // 1, and the step to the next corner would then leave the grid.
        at[i] = px[i] == max ? grid.g - 2 : static_cast<std::uint32_t>(std::floor(x));
        const double f = px[i] == max ? 1.0 : x - std::floor(x);
        // The fraction is not negative, so adding 0.5 and truncating rounds half away from zero,
        // as the 8-bit engine's weights do.
        w[i] = bits == 8 ? static_cast<double>(static_cast<int>(f * 16384 + 0.5)) : f;
    }
    std::vector<std::uint32_t> order(grid.n);
    std::iota(order.begin(), order.end(), 0u);
    // Ties keep channel order here, while the engine may order them differently. The results still
    // agree, because the corner between two equal weights has weight 0.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return w[a] > w[b]; });
    const double one = bits == 8 ? 16384 : 1;
    // The path starts at the cell's lowest corner and moves one step along one axis at a time,
    // largest fraction first, until it has N + 1 corners.
    std::vector<std::vector<std::uint32_t>> corners = {at};
    std::vector<double> cw = {one - w[order[0]]};
    for (std::uint32_t k = 0; k < grid.n; ++k) {
        auto next = corners.back();
        ++next[order[k]];
        corners.push_back(next);
        // The weights are successive differences and add up to one: fractions 0.75, 0.5 and 0.25
        // give 0.25 for each of the four corners.
        cw.push_back(k + 1 < grid.n ? w[order[k]] - w[order[k + 1]] : w[order[k]]);
    }
    std::vector<T> out;
    for (std::uint32_t j = 0; j < grid.m; ++j) {
        if (bits == 8) {
            // Half of 16384, so that the shift by 14 rounds to nearest. The weights are whole
            // numbers held in doubles and convert exactly.
            std::uint64_t acc = 8192;
            for (std::size_t k = 0; k < corners.size(); ++k)
                acc += grid.entry(corners[k], j, bits) * static_cast<std::uint64_t>(cw[k]);
            out.push_back(static_cast<T>(std::min<std::uint64_t>(max, acc >> 14)));
        } else {
            // Starts at 0.5 and adds corners in path order like the 16-bit engine, since the order
            // of double additions can change the last bit of the sum.
            double acc = 0.5;
            for (std::size_t k = 0; k < corners.size(); ++k)
                acc += grid.entry(corners[k], j, bits) * cw[k];
            out.push_back(static_cast<T>(std::min<double>(max, acc)));
        }
    }
    return out;
}

// Runs ref_pixel() over whole pixels of N samples and appends M results for each; a trailing
// partial pixel would be skipped.
template <class T>
std::vector<T> reference(const Grid& grid, const std::vector<T>& pixels, unsigned bits)
{
    std::vector<T> out;
    for (std::size_t p = 0; p + grid.n <= pixels.size(); p += grid.n) {
        const auto v = ref_pixel(grid, &pixels[p], bits);
        out.insert(out.end(), v.begin(), v.end());
    }
    return out;
}

// Wraps a grid as a pipeline stage. A null type leaves the output with the input's colour type.
zelk_test::BuildStage dlut(const Grid& grid, const zelk::ZELK_ColorType* type = nullptr)
{
    // The shared pointer is captured by value, so the table bytes outlive this function and copies
    // of the stage share one buffer.
    auto data = std::make_shared<std::vector<unsigned char>>(grid.data());
    return [=](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) {
        // The front end is a temporary that is gone once the engine is returned, so the engine has
        // to work without it.
        return zelk::ZELK_DLutTetrahedron(m).engine(in, grid.table_bits, grid.m, grid.g,
                                                    grid.first_slowest, data->data(), type);
    };
}

// Makes noise pixels, then forces the extremes: the first pixel becomes max in its N channels and
// the second, if there is one, 0.
template <class T>
std::vector<T> pixels_for(std::uint32_t count, std::uint32_t n, std::uint32_t seed)
{
    auto px = zelk_test::noise<T>(std::size_t{count} * n, seed);
    const T max = std::numeric_limits<T>::max();
    // Both ends of the range on some channels.
    for (std::uint32_t i = 0; i < n && i < px.size(); ++i) {
        px[i] = max;
        if (px.size() > n + i)
            px[n + i] = 0;
    }
    return px;
}

// Empty fixture that carries the sample type: unsigned char selects the fixed-point engine,
// unsigned short the double one.
template <class T> class DLutEngines : public ::testing::Test {
};
using SampleTypes = ::testing::Types<unsigned char, unsigned short>;
TYPED_TEST_SUITE(DLutEngines, SampleTypes);

// One table shape: input channels, output channels and grid points per axis.
struct Shape {
    std::uint32_t n;
    std::uint16_t m;
    std::uint32_t g;
};

// Compares the engine with the corner-by-corner reference for exact equality, over the shapes,
// both node orders and both table depths.
TYPED_TEST(DLutEngines, MatchReferenceOverShapesDepthsAndNodeOrders)
{
    using T = TypeParam;
    const unsigned bits = 8 * sizeof(T);
    // One to four channels take the sorting networks; 5, 6 and 16 take the insertion sort. The
    // list also reaches the limits of 65 grid points, 16 outputs and 16 inputs; the last needs G =
    // 2 to stay small, at 2^16 = 65536 nodes.
    const Shape shapes[] = {{1, 1, 2}, {1, 3, 17}, {2, 1, 9},  {3, 3, 33}, {3, 4, 5}, {4, 3, 7},
                            {5, 2, 4}, {6, 1, 3},  {3, 1, 65}, {2, 16, 3}, {16, 1, 2}};
    for (const Shape& s : shapes)
        for (bool slowest : {true, false})
            for (std::uint16_t table_bits : {8, 16}) {
                const Grid grid = noise_grid(s.n, s.m, s.g, slowest, table_bits, s.n * 31 + s.g);
                // Two lines, so that moving from one line to the next is covered as well.
                const std::uint32_t w = 23, h = 2;
                const auto px = pixels_for<T>(w * h, s.n, s.m + s.g);
                TestImage image{w, h, static_cast<std::uint16_t>(s.n),
                                static_cast<std::uint16_t>(bits), to_bytes(px)};
                const std::string where =
                    std::to_string(bits) + "-bit N " + std::to_string(s.n) + " M " +
                    std::to_string(s.m) + " G " + std::to_string(s.g) + " table " +
                    std::to_string(table_bits) + (slowest ? " first slowest" : " first fastest");
                const PipelineResult r = zelk_test::run_pipeline(image, dlut(grid));
                ASSERT_EQ(r.status, ZELK_Status::SUCCESS)
                    << where << ": " << r.function << " " << r.line;
                EXPECT_EQ(r.channels, s.m) << where;
                const auto want = reference<T>(grid, px, bits);
                const auto got = from_bytes<T>(r.bytes);
                ASSERT_EQ(got.size(), want.size()) << where;
                // The unary plus promotes unsigned char to int, so a mismatch prints as numbers
                // rather than characters.
                for (std::size_t i = 0; i < got.size(); ++i)
                    ASSERT_EQ(+got[i], +want[i]) << where << ", first difference at sample " << i;
                EXPECT_EQ(r.leaked, 0u) << where;
            }
}

// Checks results that can be known without the reference: a linear table must reproduce its linear
// function whichever tetrahedron a pixel falls in, and a pixel on a node must return that node's
// entries.
TYPED_TEST(DLutEngines, NodesTopValueAndLinearTables)
{
    using T = TypeParam;
    const unsigned bits = 8 * sizeof(T);
    const double max = (1u << bits) - 1;
    // G = 4 nodes stand at v = 0, max / 3, 2 max / 3 and max (whole samples at both depths).
    // A linear table: out = 0.2 R + 0.3 G + 0.5 B (first output) and B (second).
    Grid grid{3, 2, 4, true, 16, {}};
    // Red is the outer loop, matching first_slowest = true.
    for (std::uint32_t r = 0; r < 4; ++r)
        for (std::uint32_t g = 0; g < 4; ++g)
            for (std::uint32_t b = 0; b < 4; ++b) {
                // Node (1, 0, 0) gets 0.2 / 3 x 65535 = 4369, which becomes 17 at 8 bits.
                grid.entries.push_back(static_cast<unsigned short>(
                    std::lround((0.2 * r + 0.3 * g + 0.5 * b) / 3 * 65535)));
                grid.entries.push_back(static_cast<unsigned short>(std::lround(b / 3.0 * 65535)));
            }
    std::vector<T> px;
    // The four pixels take each channel through its four node positions; k = 0 gives (0, 3, 1), or
    // (0, 255, 85) in 8 bits.
    for (std::uint32_t k = 0; k < 4; ++k)  // nodes; the first pixel has max on G
        for (std::uint32_t c : {k, 3 - k, (k + 1) % 4})
            px.push_back(static_cast<T>(c * max / 3));
    const auto noise = zelk_test::noise<T>(3 * 40, 9);
    px.insert(px.end(), noise.begin(), noise.end());
    const std::uint32_t w = static_cast<std::uint32_t>(px.size() / 3);
    TestImage image{w, 1, 3, static_cast<std::uint16_t>(bits), to_bytes(px)};
    const auto r = zelk_test::run_pipeline(image, dlut(grid));
    ASSERT_EQ(r.status, ZELK_Status::SUCCESS);
    const auto got = from_bytes<T>(r.bytes);
    ASSERT_EQ(got.size(), 2u * w);
    for (std::uint32_t p = 0; p < w; ++p) {
        const double linear = 0.2 * px[3 * p] + 0.3 * px[3 * p + 1] + 0.5 * px[3 * p + 2];
        // One sample of tolerance is allowed because table entries and output are both whole
        // numbers, each with its own rounding.
        EXPECT_LE(std::fabs(got[2 * p] - linear), 1.0) << "pixel " << p;
        EXPECT_LE(std::fabs(got[2 * p + 1] - double(px[3 * p + 2])), 1.0) << "pixel " << p;
        if (p < 4) {  // exactly on a node: that node's entries, at the input's depth
            std::vector<std::uint32_t> at;
            for (int c = 0; c < 3; ++c)
                at.push_back(static_cast<std::uint32_t>(std::lround(px[3 * p + c] * 3 / max)));
            // Equality holds even if v x scale falls a hair below a whole number: the pixel then
            // lies in the lower cell with a weight of nearly one, and the result rounds to the
            // same entry.
            EXPECT_EQ(got[2 * p], grid.entry(at, 0, bits)) << "node " << p;
            EXPECT_EQ(got[2 * p + 1], grid.entry(at, 1, bits)) << "node " << p;
        }
    }
}

TEST(DLutTetrahedron, OneCubeIsTetrahedralInterpolation)
{
    // G = 2, N = 3: the cube's eight corners; pixel (128, 64, 192) in 8 bits.
    Grid grid{3, 1, 2, true, 8, {0, 10, 20, 30, 40, 50, 60, 255}};
    TestImage image{1, 1, 3, 8, {128, 64, 192}};
    const auto r = zelk_test::run_pipeline(image, dlut(grid));
    ASSERT_EQ(r.status, ZELK_Status::SUCCESS);
    // Weights x 16384 rounded: 128/255 -> 8224, 64/255 -> 4112, 192/255 -> 12336. Order B, R,
    // G: corners 000, 001, 101, 111 with weights 4048, 4112, 4112, 4112.
    const unsigned expect = (8192 + 0 * 4048 + 10 * 4112 + 50 * 4112 + 255 * 4112) >> 14;
    EXPECT_EQ(r.bytes, (std::vector<unsigned char>{static_cast<unsigned char>(expect)}));
}

// Samples at both ends of the range fall exactly on the two nodes of a G = 2 table, so the output
// shows the converted entries without any blending.
TEST(DLutTetrahedron, TablesOfTheOtherDepthAreScaled)
{
    // An 8-bit table on 16-bit input: 255 becomes 65535; a 16-bit one on 8-bit input: / 257.
    Grid up{1, 1, 2, true, 8, {3, 255}};
    const std::vector<unsigned short> ends = {0, 65535};
    TestImage wide{2, 1, 1, 16, to_bytes(ends)};
    EXPECT_EQ(from_bytes<unsigned short>(zelk_test::run_pipeline(wide, dlut(up)).bytes),
              (std::vector<unsigned short>{3 * 257, 65535}));
    // 65534 / 257 is just under 255 and must come out as 254, which tells truncation from
    // rounding.
    Grid down{1, 1, 2, true, 16, {514, 65534}};
    TestImage narrow{2, 1, 1, 8, {0, 255}};
    EXPECT_EQ(zelk_test::run_pipeline(narrow, dlut(down)).bytes,
              (std::vector<unsigned char>{2, 254}));
}

// Three s_rgb channels become one, so the output needs a type of its own; the same reduction
// without one is among the refusals below.
TEST(DLutTetrahedron, OutputTakesTheGivenColourType)
{
    Grid grid = noise_grid(3, 1, 3, true, 8, 4);
    TestImage image{2, 1, 3, 8, {1, 2, 3, 4, 5, 6}};
    image.color_type = zelk::ZELK_ColorType_s_rgb::instance();
    const auto r =
        zelk_test::run_pipeline(image, dlut(grid, zelk::ZELK_ColorType_gray::instance()));
    EXPECT_EQ(r.status, ZELK_Status::SUCCESS);
    EXPECT_EQ(r.color_type, zelk::ZELK_ColorType_gray::instance());
}

// One refused setup with the exact report expected from it; the name labels a failure.
struct Refusal {
    const char* name;
    TestImage image;
    Grid grid;
    const zelk::ZELK_ColorType* type;
    zelk_test::ExpectedReport site;
};

// Most cases change one property of a working setup, so that a single check answers. The 32-bit
// input is turned away by the front end, the others by the base engine's initiate().
TEST(DLutTetrahedron, RefusalsCarryTheirReports)
{
    const char* front = "ZELK_DLutTetrahedron::engine()";
    const char* base = "ZELK_DLutEngine::initiate()";
    const Grid ok = noise_grid(1, 1, 2, true, 8, 1);
    TestImage gray{2, 1, 1, 8, {1, 2}};
    TestImage deep{1, 1, 1, 32, {1, 2, 3, 4}};
    TestImage signed8 = gray;
    signed8.data_type = zelk::ZELK_DataType::s_integer;
    TestImage seventeen{1, 1, 17, 8, std::vector<unsigned char>(17, 1)};
    // The altered grids keep the two entries made for the original shape. That is enough, because
    // the argument checks come before the table is read.
    Grid outputs17 = ok;
    outputs17.m = 17;
    Grid g1 = ok;
    g1.g = 1;
    Grid g66 = ok;
    g66.g = 66;
    Grid bits12 = ok;
    bits12.table_bits = 12;
    Grid outputs0 = ok;
    outputs0.m = 0;
    TestImage rgb{1, 1, 3, 8, {1, 2, 3}};
    rgb.color_type = zelk::ZELK_ColorType_s_rgb::instance();
    // The table itself is acceptable; what fails is the output header, left with one channel under
    // s_rgb.
    const Grid rgb_to_one = noise_grid(3, 1, 2, true, 8, 2);
    const Refusal cases[] = {
        {"32-bit input", deep, ok, nullptr, ZELK_Status::ERROR_UNSUPPORTED, front,
         "zelk_dluttetrahedron", 83},
        {"signed input", signed8, ok, nullptr, ZELK_Status::ERROR_UNSUPPORTED, base,
         "zelk_dlutengine", 74},
        {"17 input channels", seventeen, ok, nullptr, ZELK_Status::ERROR_UNSUPPORTED, base,
         "zelk_dlutengine", 74},
        {"17 output channels", gray, outputs17, nullptr, ZELK_Status::ERROR_ARGUMENT, base,
         "zelk_dlutengine", 94},
        {"no output channel", gray, outputs0, nullptr, ZELK_Status::ERROR_ARGUMENT, base,
         "zelk_dlutengine", 94},
        {"G = 1", gray, g1, nullptr, ZELK_Status::ERROR_ARGUMENT, base, "zelk_dlutengine", 94},
        {"G = 66", gray, g66, nullptr, ZELK_Status::ERROR_ARGUMENT, base, "zelk_dlutengine", 94},
        {"12-bit table", gray, bits12, nullptr, ZELK_Status::ERROR_ARGUMENT, base,
         "zelk_dlutengine", 94},
        {"s_rgb keeps its type for 1 channel", rgb, rgb_to_one, nullptr,
         ZELK_Status::ERROR_ARGUMENT, base, "zelk_dlutengine", 108},
    };
    for (const Refusal& c : cases)
        zelk_test::expect_refused(zelk_test::run_pipeline(c.image, dlut(c.grid, c.type)), c.site,
                                  c.name);
}

// A null input is reported by the front end before an engine is created, a null table by the
// engine's argument check.
TEST(DLutTetrahedron, NullInputAndNullTable)
{
    TestImage gray{2, 1, 1, 8, {1, 2}};
    // The stage ignores the engine the pipeline offers and passes null in its place.
    const auto none = zelk_test::run_pipeline(gray, [](zelk::ZELK_Manager* m, zelk::ZELK_Engine*) {
        const unsigned char t[2] = {0, 255};
        return zelk::ZELK_DLutTetrahedron(m).engine(nullptr, 8, 1, 2, true, t, nullptr);
    });
    EXPECT_EQ(none.status, ZELK_Status::ERROR_ARGUMENT);
    EXPECT_EQ(none.file, "zelk_dluttetrahedron");
    EXPECT_EQ(none.line, 52);
    const auto no_table =
        zelk_test::run_pipeline(gray, [](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) {
            return zelk::ZELK_DLutTetrahedron(m).engine(in, 8, 1, 2, true, nullptr, nullptr);
        });
    EXPECT_EQ(no_table.status, ZELK_Status::ERROR_ARGUMENT);
    EXPECT_EQ(no_table.line, 94);
    EXPECT_EQ(no_table.leaked, 0u);
}

TEST(DLutTetrahedron, ATableBeyondThirtyTwoBitsIsRefusedNotWrapped)
{
    // 65^16 nodes: the count would wrap in 32 bits; the engine refuses before reading it.
    TestImage sixteen{1, 1, 16, 8, std::vector<unsigned char>(16, 7)};
    // Four bytes stand in for the whole table, so the refusal has to come before any entry is
    // copied.
    const unsigned char t[4] = {};
    const auto r =
        zelk_test::run_pipeline(sixteen, [&](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) {
            return zelk::ZELK_DLutTetrahedron(m).engine(in, 8, 16, 65, true, t, nullptr);
        });
    // The failure must appear as a memory error from the manager, with nothing left allocated.
    EXPECT_FALSE(r.built);
    EXPECT_EQ(r.status, ZELK_Status::ERROR_MEMORY);
    EXPECT_EQ(r.function, "ZELK_ManagerImpl::allocate()");
    EXPECT_EQ(r.leaked, 0u);
}

// Runs the allocation sweep at both depths, on the stack-ordered path and on the one that needs
// heap storage.
TEST(DLutTetrahedron, AllocationFailureSweep)
{
    for (std::uint16_t bits : {8, 16})
        for (std::uint32_t n : {3u, 5u}) {
            const Grid grid = noise_grid(n, 3, 3, true, 8, n);
            // Six pixels of n samples: 18 bytes for three 8-bit channels, 60 for five 16-bit ones.
            const auto px = zelk_test::noise_bytes(std::size_t{6} * n * bits / 8, n);
            TestImage image{6, 1, static_cast<std::uint16_t>(n), bits, px};
            // Requires a result above three, as the engine's table, cells and weights already make
            // three separate requests.
            EXPECT_GT(zelk_test::expect_allocation_sweep(image, dlut(grid)), 3u)
                << bits << "-bit, " << n << " channels";
        }
}

}  // namespace
