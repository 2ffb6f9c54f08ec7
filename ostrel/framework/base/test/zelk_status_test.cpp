// Status records, the first-report rule and the interface-version test.
#include <gtest/gtest.h>

#include <string>

#include "zelk_firsterrorhandler.h"
#include "zelk_status.h"
#include "zelk_version.h"

namespace {

using zelk::ZELK_FirstErrorHandler;
using zelk::ZELK_Status;

// Names left unset read back as empty strings, not as null, so the checks can compare them as
// text.
TEST(ZelkStatus, NewRecordIsSuccessWithEmptyNames)
{
    ZELK_Status status(nullptr);
    EXPECT_EQ(status.code(), ZELK_Status::SUCCESS);
    EXPECT_EQ(status.raw_code(), 0);
    EXPECT_STREQ(status.function(), "");
    EXPECT_STREQ(status.file(), "");
    EXPECT_EQ(status.line(), 0);
}

// The expected words are written out as literals, so a changed constant fails here even when the
// code that uses it changes with it. Each error below ERROR itself is bit 31 plus one category bit
// from 16 to 26: ERROR_DATA is 0x80000000 | 1 << 22, which is 0x80400000.
TEST(ZelkStatus, ConstantsAreTheDocumentedWords)
{
    EXPECT_EQ(ZELK_Status::WARNING, 0x40000000u);
    EXPECT_EQ(ZELK_Status::ERROR, 0x80000000u);
    EXPECT_EQ(ZELK_Status::ERROR_MEMORY, 0x80010000u);
    EXPECT_EQ(ZELK_Status::ERROR_OUTPUT, 0x80020000u);
    EXPECT_EQ(ZELK_Status::ERROR_VERSION, 0x80040000u);
    EXPECT_EQ(ZELK_Status::ERROR_ILLEGAL_OPERATION, 0x80080000u);
    EXPECT_EQ(ZELK_Status::ERROR_RESERVED_20, 0x80100000u);
    EXPECT_EQ(ZELK_Status::ERROR_RESERVED_21, 0x80200000u);
    EXPECT_EQ(ZELK_Status::ERROR_DATA, 0x80400000u);
    EXPECT_EQ(ZELK_Status::ERROR_ARGUMENT, 0x80800000u);
    EXPECT_EQ(ZELK_Status::ERROR_UNSUPPORTED, 0x81000000u);
    EXPECT_EQ(ZELK_Status::ERROR_RESERVED_25, 0x82000000u);
    EXPECT_EQ(ZELK_Status::ERROR_RESERVED_26, 0x84000000u);
    // Each warning constant is the warning bit with the category bit of its error counterpart.
    const std::uint32_t warnings[] = {
        ZELK_Status::WARNING_MEMORY,      ZELK_Status::WARNING_OUTPUT,
        ZELK_Status::WARNING_VERSION,     ZELK_Status::WARNING_ILLEGAL_OPERATION,
        ZELK_Status::WARNING_RESERVED_20, ZELK_Status::WARNING_RESERVED_21,
        ZELK_Status::WARNING_DATA,        ZELK_Status::WARNING_ARGUMENT,
        ZELK_Status::WARNING_UNSUPPORTED, ZELK_Status::WARNING_RESERVED_25,
        ZELK_Status::WARNING_RESERVED_26};
    // Runs in the same order as the array above, so a new warning needs its bit at the same index.
    // WARNING_DATA stands at index 6, whose bit is 22, which gives 0x40400000.
    const std::uint32_t categories[] = {16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26};
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(warnings[i], 0x40000000u | (1u << categories[i])) << "warning " << i;
}

// The low sixteen bits are detail that raw_code() keeps and code() masks off, so 0x80800001
// compares equal to ERROR_ARGUMENT through code().
TEST(ZelkStatus, CodeClearsTheLowSixteenBits)
{
    EXPECT_EQ(ZELK_Status(nullptr, 0x80800001u, "f()", "", 1).code(), 0x80800000u);
    EXPECT_NE(ZELK_Status(nullptr, 0x40000000u, "f()", "", 1).code(), ZELK_Status::SUCCESS);
    // With only low bits set nothing survives the mask, so the record reads as a success although
    // its raw word is not 0.
    EXPECT_EQ(ZELK_Status(nullptr, 0x0000FFFFu, "f()", "", 1).code(), ZELK_Status::SUCCESS);
    // raw_code() is signed, so a word with bit 31 set comes back negative and the expected value
    // needs the same cast.
    EXPECT_EQ(ZELK_Status(nullptr, 0x80800001u, "f()", "", 1).raw_code(),
              static_cast<std::int32_t>(0x80800001u));
}

// A path as a reporter passes it, and the name the record is expected to keep.
struct PathCase {
    const char* path;
    const char* file;
};

class ZelkStatusPath : public testing::TestWithParam<PathCase> {};

TEST_P(ZelkStatusPath, KeepsTheBaseName)
{
    // Only the path is shortened; the function name and the line have to come through unchanged.
    ZELK_Status status(nullptr, ZELK_Status::ERROR, "ZELK_X::y()", GetParam().path, 7);
    EXPECT_STREQ(status.file(), GetParam().file) << "path " << GetParam().path;
    EXPECT_STREQ(status.function(), "ZELK_X::y()");
    EXPECT_EQ(status.line(), 7);
}

// Both slashes separate, and the last one of either kind decides: in a\b/c\d.cpp the cut falls
// after the second backslash. A path that ends in a separator leaves an empty name, and one
// without a separator is kept whole.
INSTANTIATE_TEST_SUITE_P(Paths, ZelkStatusPath,
                         testing::Values(PathCase{"a/b/c/zelk_header.cpp", "zelk_header.cpp"},
                                         PathCase{"a\\b/c\\d.cpp", "d.cpp"},
                                         PathCase{"a\\b/c/d.cpp", "d.cpp"}, PathCase{"x/y\\", ""},
                                         PathCase{"dir/", ""},
                                         PathCase{"c:\\src\\zelk_vector.cpp", "zelk_vector.cpp"},
                                         PathCase{"zelk_map", "zelk_map"}, PathCase{"", ""}));

// The directory has to go before the cut to 255. The path here is 304 characters long; cutting it
// first would keep "dir/" and 251 letters, so the name would come out as 251 letters instead of
// 255.
TEST(ZelkStatus, LongNamesAreCutTo255Characters)
{
    const std::string function(300, 'f');
    const std::string path = "dir/" + std::string(300, 'p');
    ZELK_Status status(nullptr, ZELK_Status::ERROR, function.c_str(), path.c_str(), 1);
    EXPECT_EQ(std::string(status.function()), function.substr(0, 255));
    EXPECT_EQ(std::string(status.file()), std::string(255, 'p'));
}

TEST(ZelkStatus, CopyTakesEverythingAndCopyOntoItselfChangesNothing)
{
    ZELK_Status from(nullptr, ZELK_Status::ERROR_DATA, "ZELK_A::b()", "p/zelk_a", 12);
    ZELK_Status to(nullptr);
    to.copy(from);
    EXPECT_EQ(to.code(), ZELK_Status::ERROR_DATA);
    EXPECT_STREQ(to.function(), "ZELK_A::b()");
    EXPECT_STREQ(to.file(), "zelk_a");
    EXPECT_EQ(to.line(), 12);
    // Source and destination are the same record here, so a copy that cleared its target before
    // reading would lose the names.
    to.copy(to);
    EXPECT_EQ(to.code(), ZELK_Status::ERROR_DATA);
    EXPECT_STREQ(to.function(), "ZELK_A::b()");
    EXPECT_STREQ(to.file(), "zelk_a");
    EXPECT_EQ(to.line(), 12);
}

// One report offered to a handler.
struct Offer {
    std::uint32_t code;
    const char* function;
    int line;
};

// Two reports made in order to a fresh handler, with the expected survivor; name becomes part of
// the test's name.
struct RuleCase {
    const char* name;
    Offer first;
    Offer second;
    // Which offer the handler keeps: 0 none, 1 the first, 2 the second.
    int kept;
};

class ZelkFirstErrorRule : public testing::TestWithParam<RuleCase> {};

TEST_P(ZelkFirstErrorRule, KeepsTheRightReport)
{
    const RuleCase& c = GetParam();
    ZELK_FirstErrorHandler handler(nullptr);
    // The two paths differ in their base name, so the file kept also tells which report won.
    handler.report(c.first.code, c.first.function, "dir/first", c.first.line);
    handler.report(c.second.code, c.second.function, "dir/second", c.second.line);
    const ZELK_Status& status = handler.status();
    // When both reports are dropped the record must look like a new one.
    if (c.kept == 0) {
        EXPECT_EQ(status.code(), ZELK_Status::SUCCESS);
        EXPECT_STREQ(status.function(), "");
        EXPECT_EQ(status.line(), 0);
        return;
    }
    const Offer& kept = c.kept == 1 ? c.first : c.second;
    // The raw word is compared, so the low bits of the kept report are checked as well.
    EXPECT_EQ(status.raw_code(), static_cast<std::int32_t>(kept.code));
    EXPECT_STREQ(status.function(), kept.function);
    EXPECT_STREQ(status.file(), c.kept == 1 ? "first" : "second");
    EXPECT_EQ(status.line(), kept.line);
}

constexpr std::uint32_t W = ZELK_Status::WARNING;
constexpr std::uint32_t WA = ZELK_Status::WARNING_ARGUMENT;
constexpr std::uint32_t E = ZELK_Status::ERROR_ARGUMENT;
constexpr std::uint32_t EM = ZELK_Status::ERROR_MEMORY;

// An error replaces a warning, nothing replaces an error, and of two warnings the first stays. A
// report with code 0 or without a function name leaves the handler free for the next. 0x00010000
// has neither severity bit but is not 0 under code(), so it holds its place like an error;
// 0x00000001 reads as SUCCESS under code(), so even a warning replaces it. GoogleTest accepts only
// letters, digits and underscores in the names the last argument returns, and they must be unique.
INSTANTIATE_TEST_SUITE_P(
    Rules, ZelkFirstErrorRule,
    testing::Values(
        RuleCase{"CodeZeroIsDropped", {0, "A::a()", 1}, {0, "B::b()", 2}, 0},
        RuleCase{"EmptyFunctionIsDropped", {E, "", 1}, {E, "B::b()", 2}, 2},
        RuleCase{"NullFunctionIsDropped", {E, nullptr, 1}, {EM, "B::b()", 2}, 2},
        RuleCase{"WarningThenError", {W, "A::a()", 1}, {E, "B::b()", 2}, 2},
        RuleCase{"CategoryWarningThenError", {WA, "A::a()", 1}, {EM, "B::b()", 2}, 2},
        RuleCase{"ErrorThenWarning", {E, "A::a()", 1}, {W, "B::b()", 2}, 1},
        RuleCase{"ErrorThenError", {E, "A::a()", 1}, {EM, "B::b()", 2}, 1},
        RuleCase{"WarningThenWarning", {W, "A::a()", 1}, {WA, "B::b()", 2}, 1},
        RuleCase{"BareCategoryStaysBeforeError", {0x00010000u, "A::a()", 1}, {E, "B::b()", 2}, 1},
        RuleCase{"LowBitsOnlyGiveWayToAnything", {0x00000001u, "A::a()", 1}, {W, "B::b()", 2}, 2}),
    [](const testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

TEST(ZelkFirstErrorHandler, TwoArgumentReportHasNoFileAndLineZero)
{
    ZELK_FirstErrorHandler handler(nullptr);
    handler.report(ZELK_Status::ERROR_DATA, "ZELK_A::b()");
    EXPECT_EQ(handler.status().code(), ZELK_Status::ERROR_DATA);
    EXPECT_STREQ(handler.status().function(), "ZELK_A::b()");
    EXPECT_STREQ(handler.status().file(), "");
    EXPECT_EQ(handler.status().line(), 0);
}

// The second report is a warning because an error still held would have kept it out; finding it
// recorded shows that reset made the handler free again.
TEST(ZelkFirstErrorHandler, ResetClearsAndAWarningIsRecordedAgain)
{
    ZELK_FirstErrorHandler handler(nullptr);
    handler.report(ZELK_Status::ERROR_ARGUMENT, "ZELK_A::b()", "zelk_a", 3);
    EXPECT_TRUE(handler.reset());
    EXPECT_EQ(handler.status().code(), ZELK_Status::SUCCESS);
    EXPECT_STREQ(handler.status().function(), "");
    EXPECT_STREQ(handler.status().file(), "");
    EXPECT_EQ(handler.status().line(), 0);
    handler.report(ZELK_Status::WARNING, "ZELK_C::d()", "zelk_c", 4);
    EXPECT_EQ(handler.status().code(), ZELK_Status::WARNING);
    EXPECT_STREQ(handler.status().function(), "ZELK_C::d()");
    EXPECT_EQ(handler.status().line(), 4);
}

struct VersionCase {
    std::uint32_t version;
    bool compatible;
};

class ZelkVersion : public testing::TestWithParam<VersionCase> {};

TEST_P(ZelkVersion, IsCompatibleVersion)
{
    EXPECT_EQ(zelk::is_compatible_version(GetParam().version), GetParam().compatible)
        << std::hex << GetParam().version;
}

// The cases sit on both sides of each limit. 0x010400FF passes because its lower half, 0xFF, is at
// most 0x100, while 0x01040101 is one too high. 0x01050000 fails on its upper half alone, however
// small the lower one is.
INSTANTIATE_TEST_SUITE_P(
    Versions, ZelkVersion,
    testing::Values(VersionCase{0x01040100u, true}, VersionCase{0x01040000u, true},
                    VersionCase{0x010400FFu, true}, VersionCase{0x01040101u, false},
                    VersionCase{0x01030100u, false}, VersionCase{0x01050000u, false},
                    VersionCase{0x00000000u, false}));

// Ties the constant to the test: raising one without the other would make engines refuse their own
// interface version.
TEST(ZelkVersion, InterfaceVersionIsOnePointFourPointOne)
{
    EXPECT_EQ(zelk::INTERFACE_VERSION, 0x01040100u);
    EXPECT_TRUE(zelk::is_compatible_version(zelk::INTERFACE_VERSION));
}

}  // namespace
