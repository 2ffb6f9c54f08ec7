// The saturating vector rows of the pixel operators against the scalar row they stand in for:
// Add and Sub on unsigned char, char, unsigned short and short, every output byte equal, over
// rows of 1 to 70 samples, two long ones and rows of 4 MiB (the streaming stores), base, operand
// and output at odd offsets of their own buffers, in place and into another row, with noise, the
// extremes of each type in every pairing and ramps; hand-worked saturations; and a two-image sum
// through a pipeline whose allocations fail one after another.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "zelk_allocationsweep.h"
#include "zelk_cpufeatures.h"
#include "zelk_oppixels_templ.h"
#include "zelk_oppixelsrows.h"
#include "zelk_oppixelstest.h"
#include "zelk_sampletest.h"

namespace {

using namespace zelk;
using P = ZELK_PixelOperator;

// n samples of T at sample offset `offset` of their buffer: noise (content 0), the type's
// extremes in a pattern of period 4 shifted by `phase` (content 1, so base and operand meet
// in every pairing), or a ramp through the range (content 2).
template <class T>
std::vector<unsigned char> row_of(std::uint32_t n, int content, std::size_t offset, int phase,
                                  std::mt19937& random)
{
    const long long min = std::numeric_limits<T>::min(), max = std::numeric_limits<T>::max();
    std::uniform_int_distribution<long long> any(min, max);
    const long long extremes[4] = {min, max, min + 1, max - 1};
    std::vector<unsigned char> bytes((offset + n) * sizeof(T));
    for (std::uint32_t i = 0; i < n; ++i) {
        const long long v = content == 0   ? any(random)
                            : content == 1 ? extremes[(i / (phase + 1) + phase) % 4]
                                           : min + (i * 131 + phase * 7) % (max - min + 1);
        const auto s = static_cast<T>(v);
        std::memcpy(&bytes[(offset + i) * sizeof(T)], &s, sizeof(T));
    }
    return bytes;
}

using Row = std::uint32_t (*)(bool, ZELK_SampleCode, unsigned char*, const unsigned char*,
                              const unsigned char*, std::uint32_t);

template <class Op, class T> void compare_rows()
{
    constexpr bool subtract = P::is<Op, P::Sub>;
    std::mt19937 random(21);
    for (std::uint32_t k = 1; k <= 72; ++k) {
        const std::uint32_t n = k <= 70 ? k : k == 71 ? 517 : 1001;
        for (int content = 0; content < 3; ++content) {
            const std::size_t ob = 1 + n % 5, oo = 2 + n % 3;
            const auto base = row_of<T>(n, content, ob, 0, random);
            const auto operand = row_of<T>(n, content, oo, 1 + n % 3, random);
            const unsigned char* b = base.data() + ob * sizeof(T);
            const unsigned char* o = operand.data() + oo * sizeof(T);
            const std::size_t bytes = std::size_t{n} * sizeof(T);
            std::vector<unsigned char> want(bytes + 16 * sizeof(T), 0x5A);
            combine_row<Op, T>(want.data(), b, o, n);
            const std::string where = std::string(subtract ? "Sub " : "Add ") +
                                      zelk_test::type_name<T>() + ", " + std::to_string(n) +
                                      " samples, content " + std::to_string(content);

            std::vector<unsigned char> in_place(base);
            combine_row_fast<Op, T>(in_place.data() + ob * sizeof(T),
                                    in_place.data() + ob * sizeof(T), o, n);
            ASSERT_EQ(std::memcmp(in_place.data() + ob * sizeof(T), want.data(), bytes), 0)
                << "dispatched row in place, " << where;

            // The dispatched row leaves less than one SSE2 step whatever the processor has.
            const Row paths[] = {saturating_row_sse2, saturating_row_avx2, saturating_row_vector};
            const std::uint32_t step[] = {16 / sizeof(T), 32 / sizeof(T), 16 / sizeof(T)};
            const char* names[] = {"SSE2 row, ", "AVX2 row, ", "dispatched row, "};
            for (int p = 0; p < 3; ++p) {
                if (p == 1 && !cpu_features().avx2)
                    continue;
                // The output at an odd byte offset of its own buffer.
                std::vector<unsigned char> got(want.size() + 1, 0x5A);
                unsigned char* out = got.data() + 1;
                const std::uint32_t done = paths[p](subtract, sample_code<T>, out, b, o, n);
                EXPECT_EQ(done, n / step[p] * step[p]) << where;
                for (std::size_t i = std::size_t{done} * sizeof(T); i + 1 < got.size(); ++i)
                    ASSERT_EQ(out[i], 0x5A) << "written past what it reports, " << where;
                ASSERT_EQ(std::memcmp(out, want.data(), std::size_t{done} * sizeof(T)), 0)
                    << names[p] << where;
            }
        }
    }
}

// Rows of 4 MiB of output and more (a page summed in one run) take streaming stores where the
// output lies apart from the inputs: the scalar bytes, at output offsets aligned and not
// aligned for the type, nothing written past the row, and the same in place.
template <class Op, class T> void compare_long_rows()
{
    constexpr bool subtract = P::is<Op, P::Sub>;
    const std::uint32_t n = (std::uint32_t{4} << 20) / sizeof(T) + 37;
    const std::size_t bytes = std::size_t{n} * sizeof(T);
    const auto base = zelk_test::noise_bytes(bytes + 3, 31);
    const auto operand = zelk_test::noise_bytes(bytes + 5, 32);
    std::vector<unsigned char> want(bytes);
    combine_row<Op, T>(want.data(), base.data() + 3, operand.data() + 5, n);
    for (std::size_t offset : {std::size_t{2}, std::size_t{1}, std::size_t{32}}) {
        std::vector<unsigned char> got(bytes + offset + 1, 0x5A);
        unsigned char* out = got.data() + offset;
        const std::uint32_t done = saturating_row_vector(subtract, sample_code<T>, out,
                                                         base.data() + 3, operand.data() + 5, n);
        const std::string where = std::string(subtract ? "Sub " : "Add ") +
                                  zelk_test::type_name<T>() + ", output offset " +
                                  std::to_string(offset);
        // Less than one SSE2 step is left (where it ends depends on the output's alignment).
        ASSERT_LE(done, n) << where;
        EXPECT_LT(n - done, 16 / sizeof(T)) << where;
        ASSERT_EQ(std::memcmp(out, want.data(), std::size_t{done} * sizeof(T)), 0) << where;
        for (std::size_t i = std::size_t{done} * sizeof(T); i + offset < got.size(); ++i)
            ASSERT_EQ(out[i], 0x5A) << "written past what it reports, " << where;
    }
    std::vector<unsigned char> in_place(base.begin() + 3, base.end());
    combine_row_fast<Op, T>(in_place.data(), in_place.data(), operand.data() + 5, n);
    EXPECT_EQ(in_place, want) << "in place, " << zelk_test::type_name<T>();
}

TEST(OpPixelsRows, AddAndSubGiveTheScalarBytes)
{
    zelk_test::for_each_type<ZELK_SampleTypeList<unsigned char, char, unsigned short, short>>(
        [](auto t) {
            using T = typename decltype(t)::type;
            compare_rows<P::Add, T>();
            compare_rows<P::Sub, T>();
            compare_long_rows<P::Add, T>();
            compare_long_rows<P::Sub, T>();
        });
}

// Other tags and types have no vector row.
TEST(OpPixelsRows, OtherTypesHaveNoVectorRow)
{
    unsigned char out[64] = {};
    const unsigned char in[64] = {};
    EXPECT_EQ(saturating_row_vector(false, sample_code<int>, out, in, in, 16), 0u);
    EXPECT_EQ(saturating_row_sse2(true, sample_code<float>, out, in, in, 16), 0u);
    EXPECT_FALSE((has_saturating_row<P::Multiply, unsigned char>));
    EXPECT_FALSE((has_saturating_row<P::Add, unsigned int>));
}

// 200 + 100 gives 255, 5 - 7 gives 0; -100 + -100 gives -128, 100 - -100 gives 127; 60000 +
// 6000 gives 65535; -30000 - 3000 gives -32768, over a row long enough for every vector step.
template <class Op, class T> void expect_saturates(T b, T o, T want)
{
    std::vector<T> base(64, b), operand(64, o), out(64);
    combine_row_fast<Op, T>(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(base.data()),
                            reinterpret_cast<const unsigned char*>(operand.data()), 64);
    for (std::size_t i = 0; i < out.size(); ++i)
        ASSERT_EQ(out[i], want) << zelk_test::type_name<T>() << " " << +b << ", " << +o << ", "
                                << i;
}

TEST(OpPixelsRows, HandWorkedSaturations)
{
    expect_saturates<P::Add, unsigned char>(200, 100, 255);
    expect_saturates<P::Sub, unsigned char>(5, 7, 0);
    expect_saturates<P::Add, char>(-100, -100, -128);
    expect_saturates<P::Sub, char>(100, -100, 127);
    expect_saturates<P::Add, unsigned short>(60000, 6000, 65535);
    expect_saturates<P::Sub, short>(-30000, 3000, -32768);
    expect_saturates<P::Add, short>(1000, -3000, -2000);
}

// The sum of two images with the operand inside the base, through a pipeline: every allocation
// refused in turn fails cleanly, and the run that succeeds gives the bytes of the run without
// failures.
TEST(OpPixelsRows, AllocationFailuresLeaveNothingBehind)
{
    zelk_test::OpImage base{70, 5, 1, 8, ZELK_DataType::u_integer, {}};
    base.bytes = zelk_test::noise_bytes(70 * 5, 4);
    zelk_test::OpImage operand{40, 3, 1, 8, ZELK_DataType::u_integer, {}};
    operand.bytes = zelk_test::noise_bytes(40 * 3, 5);
    const auto build = [](ZELK_Manager* m, ZELK_Engine* b, ZELK_Engine* o) {
        return ZELK_OpPixelsUnMasked<P::Add>(m).engine(b, o, 20, 1);
    };
    const auto clean = zelk_test::run_oppixels(base, operand, build);
    ASSERT_EQ(clean.status, ZELK_Status::SUCCESS);
    for (std::uint32_t y = 0; y < 5; ++y)
        for (std::uint32_t x = 0; x < 70; ++x) {
            const unsigned b = base.bytes[y * 70 + x];
            const bool inside = y >= 1 && y < 4 && x >= 20 && x < 60;
            const unsigned o = inside ? operand.bytes[(y - 1) * 40 + x - 20] : 0;
            ASSERT_EQ(clean.bytes[y * 70 + x], b + o > 255 ? 255 : b + o) << x << ", " << y;
        }
    zelk_test::expect_clean_failures(
        [&](std::size_t n) { return zelk_test::run_oppixels(base, operand, build, n); },
        [&](const zelk_test::PipelineResult& got) { EXPECT_EQ(got.bytes, clean.bytes); }, 6, 400);
}

}  // namespace
