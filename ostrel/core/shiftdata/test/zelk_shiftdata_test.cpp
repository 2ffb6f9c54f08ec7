// Bit shifts through the pipeline: every pair of integer sample types and every shift against
// an exact reference (wrapped for NL, saturated for WL), the choice between the two engines,
// hand-worked values, the refusals with their reports and an allocation-failure sweep.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "zelk_expectrefusal.h"
#include "zelk_expectreport.h"
#include "zelk_header.h"
#include "zelk_sampletest.h"
#include "zelk_shiftdata.h"
#include "zelk_shiftdatabuild.h"
#include "zelk_shiftdatanl.h"
#include "zelk_shiftdatawl.h"
#include "zelk_shiftdatawlengine.h"
#include "zelk_status.h"
#include "zelk_testengines.h"

namespace {

using zelk::ZELK_DataType;
using zelk::ZELK_Status;
using zelk_test::TestImage;

// x x 2^k exactly, or x / 2^-k rounded to nearest with halves away from zero.
std::int64_t exact_shift(std::int64_t x, int k)
{
    // Multiplied, not shifted, so a negative x needs no special case. A 32-bit sample with k up to
    // 31 stays below 2^63 in magnitude, so the product cannot overflow.
    if (k >= 0)
        return x * (std::int64_t{1} << k);
    const std::int64_t d = std::int64_t{1} << -k;
    // Rounds the magnitude and puts the sign back afterwards, which is what sends halves away from
    // zero on both sides. For x = -3 and k = -1, d is 2 and (6 + 2) / 4 = 2, giving -2; for x = -5
    // and k = -2, (10 + 4) / 8 = 1, giving -1.
    const std::int64_t q = ((x < 0 ? -x : x) * 2 + d) / (2 * d);
    return x < 0 ? -q : q;
}

template <class Dst> Dst wrapped(std::int64_t v)
{
    // The low 32 bits are taken as unsigned, then the cast drops what Dst cannot hold: 400 becomes
    // 144 as unsigned char, and 200 becomes -56 as a signed 8-bit value.
    return static_cast<Dst>(static_cast<std::uint64_t>(v) & 0xFFFFFFFFu);
}

template <class Dst> Dst saturated(std::int64_t v)
{
    // Both bounds are widened to 64 bits, so a negative v compares correctly with an unsigned
    // range and 4294967295 is still representable. For short, 65536 gives 32767.
    const std::int64_t lo = std::numeric_limits<Dst>::min();
    const std::int64_t hi = std::numeric_limits<Dst>::max();
    return static_cast<Dst>(v < lo ? lo : v > hi ? hi : v);
}

// Expected output computed without either engine: the exact 64-bit result comes first and is
// fitted into Dst only at the end, so rounding happens once and before any wrapping or clamping.
// The order of the samples is kept.
template <class Src, class Dst>
std::vector<Dst> reference(const std::vector<Src>& in, int k, bool limit)
{
    std::vector<Dst> out;
    for (Src x : in) {
        const std::int64_t v = exact_shift(x, k);
        out.push_back(limit ? saturated<Dst>(v) : wrapped<Dst>(v));
    }
    return out;
}

// Src appears in no parameter, so callers must name it; it serves only the failure message, while
// Dst is deduced from want. The message has the size 7 x 3 x 2 written into it, so use this helper
// with images of that size.
template <class Src, class Dst>
void expect_samples(const zelk_test::PipelineResult& r, const std::vector<Dst>& want, int k,
                    const char* what)
{
    const auto got = zelk_test::samples_of<Dst>(r.bytes);
    const long at = zelk_test::first_difference(got, want);
    EXPECT_EQ(r.status, ZELK_Status::SUCCESS) << what << " " << r.function << " " << r.line;
    // An index of -1 means no difference. The unary plus prints char samples as numbers, and the
    // range tests keep the message from reading past the end when one of the two vectors is
    // shorter.
    EXPECT_EQ(at, -1) << what << " " << zelk_test::type_name<Src>() << " -> "
                      << zelk_test::type_name<Dst>() << " shift " << k << ", 7 x 3 x 2, sample "
                      << at << ": got " << +(at >= 0 && at < long(got.size()) ? got[at] : 0)
                      << " want " << +(at >= 0 && at < long(want.size()) ? want[at] : 0);
    EXPECT_EQ(r.leaked, 0u);
}

template <class T> class ShiftData : public ::testing::Test {
};
using ShiftSources =
    ::testing::Types<unsigned char, char, unsigned short, short, unsigned int, int>;
TYPED_TEST_SUITE(ShiftData, ShiftSources);

// Runs each source type against the destination types of the library's own list, so a type added
// to that list is covered here too. Shifts stop at 31 either way because 32 and -32 are refused,
// as RefusalsReportTheirSite checks.
TYPED_TEST(ShiftData, EveryDestinationAndShiftMatchesTheExactResult)
{
    using Src = TypeParam;
    // 42 samples fill the 7 x 3 x 2 image exactly; the two must change together.
    const std::vector<Src> in = zelk_test::test_samples<Src>(42, 5);
    const TestImage image = zelk_test::sample_image(7, 3, 2, in);
    zelk_test::for_each_type<zelk::ZELK_ShiftSampleTypes>([&](auto tag) {
        using Dst = typename decltype(tag)::type;
        const ZELK_DataType* type = zelk_test::data_type_of<Dst>();
        const std::uint16_t bits = zelk_test::bits_of<Dst>();
        for (int k = -31; k <= 31; ++k) {
            const auto shift = static_cast<std::int16_t>(k);
            for (bool limit : {false, true}) {
                const auto r = zelk_test::run_pipeline(image, [&](auto* m, auto* input) {
                    return zelk::ZELK_ShiftData(m).engine(input, type, bits, shift, limit);
                });
                // With limit set the expected value is the saturated one whichever engine the
                // front end picked, so a need_limit that answers no too often shows up here as
                // wrapped samples.
                expect_samples<Src>(r, reference<Src, Dst>(in, k, limit), k,
                                    limit ? "WL front end" : "NL front end");
            }
            // The saturating engine itself, also where the front end would not need it.
            const auto r = zelk_test::run_pipeline(image, [&](auto* m, auto* input) {
                // need_limit is called only for the mode; its answer is dropped on purpose so that
                // the saturating engine also runs on pairs and shifts where nothing can leave the
                // range.
                std::uint16_t mode = 0;
                zelk::ZELK_ShiftDataWL::need_limit(*input->header(), type, bits, shift, mode);
                return zelk::build_shift_engine<zelk::ZELK_ShiftDataWLEngine>(m, input, type, bits,
                                                                              shift, mode);
            });
            expect_samples<Src>(r, reference<Src, Dst>(in, k, true), k, "WL engine");
        }
    });
}

// The largest shift for which no limit is needed, by pair (rows Src, columns Dst, both in the
// order unsigned char, char, unsigned short, short, unsigned int, int); "always" is -99.
constexpr int ALWAYS = -99;
// Each entry is the headroom need_limit computes. Unsigned char to unsigned short gives 8, as 255
// x 256 = 65280 fits; unsigned char to char gives -2, as 255 / 2 rounds to 128 but 255 / 4 to 64.
// Signed to unsigned needs the limit at any shift, and -99 lies below each shift tested, so the
// comparison is then true throughout.
constexpr int largest_without_limit[6][6] = {
    {-1, -2, 8, 7, 24, 23},       {ALWAYS, -1, ALWAYS, 8, ALWAYS, 24},
    {-9, -10, -1, -2, 16, 15},    {ALWAYS, -9, ALWAYS, -1, ALWAYS, 16},
    {-25, -26, -17, -18, -1, -2}, {ALWAYS, -25, ALWAYS, -17, ALWAYS, -1},
};

TEST(ShiftDataWL, NeedLimitFollowsTheHeadroomOfEachPair)
{
    // The headers made in the loop are given this manager, so it and its ledger are declared first
    // and outlive them.
    zelk_test::AllocationLedger ledger;
    zelk_test::BlockManager manager(ledger);
    const ZELK_DataType* types[] = {ZELK_DataType::u_integer, ZELK_DataType::s_integer};
    const std::uint16_t widths[] = {8, 16, 32};
    // An index packs width and sign: s / 2 picks the width and s % 2 the type, so 3 is signed 16
    // bits. This must stay in step with the row and column order of largest_without_limit.
    for (int s = 0; s < 6; ++s) {
        zelk::ZELK_Header header(&manager);
        zelk_test::set_header(header, 4, 4, 1, widths[s / 2]);
        header.data_type(types[s % 2]);
        for (int d = 0; d < 6; ++d) {
            for (int k = -31; k <= 31; ++k) {
                // Starts outside the valid modes 0 to 2, so a path through need_limit that left it
                // unset would fail the check below.
                std::uint16_t mode = 9;
                const bool need = zelk::ZELK_ShiftDataWL::need_limit(
                    header, types[d % 2], widths[d / 2], static_cast<std::int16_t>(k), mode);
                EXPECT_EQ(need, k > largest_without_limit[s][d])
                    << "pair " << s << " -> " << d << " shift " << k;
                // An even index is unsigned. An unsigned source gives 0 whatever the destination,
                // and the shift has no influence on the mode.
                EXPECT_EQ(mode, s % 2 == 0 ? 0 : d % 2 == 0 ? 1 : 2) << s << " -> " << d;
            }
        }
    }
}

// One sample and its expected result. Both are held in 64 bits so that 4294967295 and -2147483648
// fit the same table.
struct Worked {
    const ZELK_DataType* src_type;
    std::uint16_t src_bits;
    const ZELK_DataType* dst_type;
    std::uint16_t dst_bits;
    int shift;
    bool limit;
    std::int64_t in;
    std::int64_t out;
};

template <class T> std::vector<unsigned char> one_sample(std::int64_t v)
{
    return zelk_test::bytes_of(std::vector<T>{static_cast<T>(v)});
}

// Turns a table value into the bytes of a single sample, for the input and for the expected output
// alike. Any width other than 8 or 16 is written as 32 bits, so cases must use 8, 16 or 32.
std::vector<unsigned char> encode(const ZELK_DataType* type, std::uint16_t bits, std::int64_t v)
{
    const bool u = type == ZELK_DataType::u_integer;
    switch (bits) {
    case 8:
        return u ? one_sample<unsigned char>(v) : one_sample<char>(v);
    case 16:
        return u ? one_sample<unsigned short>(v) : one_sample<short>(v);
    default:
        return u ? one_sample<unsigned int>(v) : one_sample<int>(v);
    }
}

TEST(ShiftData, HandWorkedValues)
{
    const auto* u = ZELK_DataType::u_integer;
    const auto* s = ZELK_DataType::s_integer;
    // The rows sit on the edges. 200 x 2 = 400 wraps to 144 or saturates to 255; -6 / 4 = -1.5
    // goes to -2; 65535 / 2^8 rounds to 256 and is cut to 255; 32767 / 2^8 rounds to 128 and fits
    // unsigned 8 bits uncut; -1 x 2^31 is exactly the 32-bit minimum.
    const Worked cases[] = {
        {u, 8, s, 8, 0, false, 200, -56},
        {u, 8, s, 8, 0, true, 200, 127},
        {u, 8, u, 8, 1, false, 200, 144},
        {u, 8, u, 8, 1, true, 200, 255},
        {u, 8, u, 8, -1, false, 255, 128},
        {u, 8, u, 8, -1, false, 1, 1},
        {s, 8, s, 8, -1, false, -1, -1},
        {s, 8, s, 8, -1, false, -3, -2},
        {s, 8, s, 8, -1, false, -4, -2},
        {s, 8, s, 8, -2, false, -6, -2},
        {s, 8, s, 8, -2, false, -5, -1},
        {u, 16, u, 8, -8, true, 65535, 255},
        {u, 16, u, 8, -9, true, 65535, 128},
        {s, 16, u, 8, -8, true, -32768, 0},
        {s, 16, u, 8, -8, true, -1, 0},
        {s, 16, u, 8, -8, true, 32767, 128},
        {s, 32, s, 16, 4, true, 4096, 32767},
        {s, 32, s, 16, 4, true, -4096, -32768},
        {s, 32, s, 16, 4, true, 100, 1600},
        {s, 32, s, 32, 31, true, -1, -2147483648LL},
        {u, 32, u, 32, -31, false, 4294967295LL, 2},
        {s, 32, s, 32, -31, false, -2147483648LL, -1},
    };
    for (const Worked& c : cases) {
        // A 1 x 1 x 1 image, so the bytes of the result are the one converted sample.
        TestImage image{1, 1, 1, c.src_bits, encode(c.src_type, c.src_bits, c.in)};
        image.data_type = c.src_type;
        const auto r = zelk_test::run_pipeline(image, [&](auto* m, auto* input) {
            return zelk::ZELK_ShiftData(m).engine(input, c.dst_type, c.dst_bits,
                                                  static_cast<std::int16_t>(c.shift), c.limit);
        });
        EXPECT_EQ(r.status, ZELK_Status::SUCCESS);
        EXPECT_EQ(r.bytes, encode(c.dst_type, c.dst_bits, c.out))
            << c.in << " shift " << c.shift << (c.limit ? " WL" : " NL") << " into " << c.dst_bits
            << " bits";
    }
}

TEST(ShiftData, NothingToDoGivesTheImageItself)
{
    TestImage image = zelk_test::sample_image<short>(2, 2, 1, {1, 2, 3, 4});
    for (bool limit : {false, true}) {
        const auto r = zelk_test::run_pipeline(image, [&](auto* m, auto* input) {
            return zelk::ZELK_ShiftData(m).engine(input, ZELK_DataType::s_integer, 16, 0, limit);
        });
        // Equal bytes alone would also come from an engine that copies, so the identity of the
        // engine is checked as well.
        EXPECT_TRUE(r.same_engine);
        EXPECT_EQ(r.bytes, image.bytes);
    }
}

// The site stays the last member: the rows list its code, function, file and line without inner
// braces, and these fill it in that order.
struct Refusal {
    const char* what;
    const ZELK_DataType* src_type;
    std::uint16_t src_bits;
    bool palette;
    const ZELK_DataType* dst_type;
    std::uint16_t dst_bits;
    int shift;
    bool limit;
    zelk_test::ExpectedReport site;
};

TEST(ShiftData, RefusalsReportTheirSite)
{
    const auto* u = ZELK_DataType::u_integer;
    const auto* s = ZELK_DataType::s_integer;
    const auto* f = ZELK_DataType::floating;
    const char* nl = "ZELK_ShiftDataNLEngine::initiate()";
    const char* wl = "ZELK_ShiftDataWLEngine::initiate()";
    const auto arg = ZELK_Status::ERROR_ARGUMENT;
    const auto uns = ZELK_Status::ERROR_UNSUPPORTED;
    // A row that expects the WL site needs a pair and shift for which need_limit answers yes,
    // otherwise the NL engine reports instead. Hence the shift of 30 for the float destination:
    // the headroom from 8 to 32 bits is 23, and a shift of 1 would not reach the WL engine.
    const Refusal cases[] = {
        {"shift 32 NL", u, 8, false, u, 16, 32, false, arg, nl, "zelk_shiftdatanlengine", 206},
        {"shift -32 NL", u, 8, false, u, 8, -32, false, arg, nl, "zelk_shiftdatanlengine", 206},
        {"shift 32 WL", u, 8, false, u, 16, 32, true, arg, wl, "zelk_shiftdatawlengine", 411},
        // no limit is needed for a shift of -32, so the NL engine refuses it
        {"shift -32 WL", u, 16, false, u, 8, -32, true, arg, nl, "zelk_shiftdatanlengine", 206},
        {"float dst NL", u, 8, false, f, 32, 1, false, uns, nl, "zelk_shiftdatanlengine", 199},
        {"float dst WL", u, 8, false, f, 32, 30, true, uns, wl, "zelk_shiftdatawlengine", 404},
        {"64 bits NL", s, 16, false, s, 64, 1, false, uns, nl, "zelk_shiftdatanlengine", 192},
        {"64 bits WL", s, 16, false, u, 64, 1, true, uns, wl, "zelk_shiftdatawlengine", 397},
        {"float src NL", f, 32, false, s, 32, 1, false, uns, nl, "zelk_shiftdatanlengine", 184},
        {"float src WL", f, 32, false, u, 32, 1, true, uns, wl, "zelk_shiftdatawlengine", 389},
        {"4-bit src NL", u, 4, false, u, 8, 1, false, uns, nl, "zelk_shiftdatanlengine", 184},
        {"palette NL", u, 8, true, u, 16, 1, false, uns, nl, "zelk_shiftdatanlengine", 184},
        {"palette WL", u, 8, true, u, 8, 1, true, uns, wl, "zelk_shiftdatawlengine", 389},
    };
    for (const Refusal& c : cases) {
        // 4 x 2 samples of n bits take 8n / 8 = n bytes, so the bit count is also the byte count,
        // for the 4-bit case too.
        TestImage image{4, 2, 1, c.src_bits, std::vector<unsigned char>(c.src_bits, 3)};
        image.data_type = c.src_type;
        const auto r = zelk_test::run_pipeline(image, [&](auto* m, zelk::ZELK_Engine* input) {
            // The palette is attached before the front end sees the image, so the refusal comes
            // from the engine's own check of its source.
            if (c.palette)
                zelk_test::give_palette(input);
            return zelk::ZELK_ShiftData(m).engine(input, c.dst_type, c.dst_bits,
                                                  static_cast<std::int16_t>(c.shift), c.limit);
        });
        zelk_test::expect_refused(r, c.site, c.what);
    }
}

// A null image is reported by the front end itself, because the header is needed before an engine
// can be chosen; the site is therefore engine() and not initiate().
TEST(ShiftData, NullImageIsRefusedByEachFrontEnd)
{
    zelk_test::expect_null_refused(
        [](auto* m) {
            return zelk::ZELK_ShiftData(m).engine(nullptr, ZELK_DataType::u_integer, 8, 1, false);
        },
        "ZELK_ShiftDataNL::engine()", "zelk_shiftdatanl", 53);
    zelk_test::expect_null_refused(
        [](auto* m) {
            return zelk::ZELK_ShiftData(m).engine(nullptr, ZELK_DataType::u_integer, 8, 1, true);
        },
        "ZELK_ShiftDataWL::engine()", "zelk_shiftdatawl", 54);
}

// Signed 16 to 8 bits has headroom -9, so a shift of -3 takes the path through the saturating
// engine. The 30 samples fill the 5 x 3 x 2 image.
TEST(ShiftData, AllocationFailuresLeaveNothingBehind)
{
    const std::vector<short> in = zelk_test::test_samples<short>(30, 9);
    const TestImage image = zelk_test::sample_image(5, 3, 2, in);
    // The count of refused runs must be above zero; otherwise the sweep could pass without one
    // allocation having failed.
    EXPECT_GT(zelk_test::expect_clean_allocation_failures(
                  image,
                  [](auto* m, auto* input) {
                      return zelk::ZELK_ShiftData(m).engine(input, ZELK_DataType::s_integer, 8, -3,
                                                            true);
                  },
                  zelk_test::bytes_of(reference<short, char>(in, -3, true))),
              0u);
}

}  // namespace

namespace {

// An output line that leaves 32 bits is refused instead of wrapping into a short block.
TEST(ShiftData, OutputLinesBeyondThirtyTwoBitsAreRefused)
{
    // 0x50000000 samples of 4 bytes make 0x140000000 bytes, whose low 32 bits are 0x40000000 and
    // would pass for a valid length. The source line, at one byte per sample, still fits in 32
    // bits, so the destination is what gets refused. No sample bytes are supplied, as the run is
    // expected to end before any are needed.
    TestImage image{0x50000000u, 1, 1, 8, {}};
    const auto r = zelk_test::run_pipeline(image, [](auto* m, auto* input) {
        return zelk::ZELK_ShiftData(m).engine(input, ZELK_DataType::u_integer, 32, 1, false);
    });
    // Reported where the destination bits are refused.
    zelk_test::expect_refused(r, ZELK_Status::ERROR_UNSUPPORTED,
                              "ZELK_ShiftDataNLEngine::initiate()", "zelk_shiftdatanlengine", 192,
                              "4 x 0x50000000 bytes");
    // From unsigned 8 to 32 bits the headroom is 24, so only a shift above that, here 31, brings
    // the saturating engine to the same check.
    const auto wide = zelk_test::run_pipeline(image, [](auto* m, auto* input) {
        return zelk::ZELK_ShiftDataWL(m).engine(input, ZELK_DataType::u_integer, 32, 31);
    });
    zelk_test::expect_refused(wide, ZELK_Status::ERROR_UNSUPPORTED,
                              "ZELK_ShiftDataWLEngine::initiate()", "zelk_shiftdatawlengine", 397,
                              "4 x 0x50000000 bytes, WL");
}

}  // namespace
