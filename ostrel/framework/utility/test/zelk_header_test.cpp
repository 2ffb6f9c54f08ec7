// ZELK_Header and its palette: validity, setters, deep copies, equality, and the palette's data
// handling, in counted memory.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "zelk_header.h"
#include "zelk_standinworkflow.h"

namespace zelk_test {
namespace {

// Fixture for the header and palette tests. They reach the memory ledger and the manager's status
// through the base class, so one test can make a chosen allocation fail and then read what was
// reported.
class ZelkHeader : public ManagedTest<StandinManager> {
protected:
    // 1 x 1, 8 bits, 1 channel, the default types.
    void make_small(ZELK_Header& header)
    {
        // Sets the four numbers but not the types or the palette, so a test may choose those
        // before or after this call.
        header.width = 1;
        header.height = 1;
        header.bits_per_sample = 8;
        header.channels = 1;
    }
    // A palette of entries x channels 8-bit samples, sample i = i.
    static void fill_palette(ZELK_Header::ZELK_Palette& palette, std::uint32_t entries,
                             std::uint16_t channels)
    {
        // The three fields must be set before the data, because value() checks the length against
        // them: 8 bits x 3 channels x 256 entries must come with exactly 768 bytes.
        palette.bits_per_sample = 8;
        palette.channels = channels;
        palette.entries = entries;
        std::vector<unsigned char> data(entries * channels);
        // Sample values repeat after 255, as the cast keeps the low 8 bits.
        for (std::size_t i = 0; i < data.size(); ++i)
            data[i] = static_cast<unsigned char>(i);
        // A failed ASSERT leaves only this helper, not the test that called it; the test is still
        // marked as failed.
        ASSERT_TRUE(palette.value(data.data(), static_cast<std::uint32_t>(data.size())));
    }
    void expect_status(std::uint32_t code, const char* function, std::int32_t line)
    {
        // Function, file and line are compared with fixed values written in the tests, so a change
        // to what the header code reports with its status must be matched here.
        EXPECT_EQ(manager->status().code(), code);
        EXPECT_STREQ(manager->status().function(), function);
        EXPECT_STREQ(manager->status().file(), "zelk_header");
        EXPECT_EQ(manager->status().line(), line);
    }
};

TEST_F(ZelkHeader, NewHeaderHasTheDefaultsAndIsInvalid)
{
    ZELK_Header header(m());
    EXPECT_EQ(header.width, 0u);
    EXPECT_EQ(header.height, 0u);
    EXPECT_EQ(header.bits_per_sample, 0u);
    EXPECT_EQ(header.channels, 0u);
    EXPECT_EQ(header.data_type(), ZELK_DataType::u_integer);
    // Types are compared by address: instance() hands out one shared object for each type.
    EXPECT_EQ(header.encode_type(), ZELK_EncodeType_raw::instance());
    EXPECT_EQ(header.color_type(), ZELK_ColorType_none::instance());
    EXPECT_TRUE(header.palette.is_empty());
    // Zero width, height, bits and channels make a new header invalid; filling in these four is
    // enough, as the default types accept one 8-bit channel and an empty palette is no obstacle.
    EXPECT_FALSE(header.is_valid());
    make_small(header);
    EXPECT_TRUE(header.is_valid());
}

// One header without a palette and the expected verdict. The name also ends up in the test's own
// name, so it must be unique and hold only letters, digits or underscores.
struct ValidityCase {
    const char* name;
    std::uint16_t bits;
    std::uint16_t channels;
    const ZELK_DataType* data_type;
    const ZELK_ColorType* color_type;
    bool valid;
};

// Combines the fixture's manager and ledger with a table parameter.
class ZelkHeaderValidity : public ZelkHeader, public testing::WithParamInterface<ValidityCase> {};

TEST_P(ZelkHeaderValidity, WithoutPalette)
{
    const ValidityCase& c = GetParam();
    ZELK_Header header(m());
    // Width and height are valid in every case, so the verdict rests on bits, channels and the two
    // types alone.
    header.width = 5;
    header.height = 2;
    header.bits_per_sample = c.bits;
    header.channels = c.channels;
    header.data_type(c.data_type);
    header.color_type(c.color_type);
    EXPECT_EQ(header.is_valid(), c.valid) << c.name;
}

// Neighbouring cases differ in little, to show which rule decides. Three channels are refused for
// gray but accepted for s_rgb and none; 64 bits are refused for unsigned integers but accepted for
// floating; one bit is too few for a signed integer.
INSTANTIATE_TEST_SUITE_P(Headers, ZelkHeaderValidity,
                         testing::Values(ValidityCase{"gray3", 8, 3, ZELK_DataType::u_integer,
                                                      ZELK_ColorType_gray::instance(), false},
                                         ValidityCase{"srgb3", 8, 3, ZELK_DataType::u_integer,
                                                      ZELK_ColorType_s_rgb::instance(), true},
                                         ValidityCase{"none3", 8, 3, ZELK_DataType::u_integer,
                                                      ZELK_ColorType_none::instance(), true},
                                         ValidityCase{"none0", 8, 0, ZELK_DataType::u_integer,
                                                      ZELK_ColorType_none::instance(), false},
                                         ValidityCase{"u64", 64, 1, ZELK_DataType::u_integer,
                                                      ZELK_ColorType_gray::instance(), false},
                                         ValidityCase{"float64", 64, 1, ZELK_DataType::floating,
                                                      ZELK_ColorType_gray::instance(), true},
                                         ValidityCase{"s1", 1, 1, ZELK_DataType::s_integer,
                                                      ZELK_ColorType_gray::instance(), false},
                                         ValidityCase{"cmyk4", 16, 4, ZELK_DataType::u_integer,
                                                      ZELK_ColorType_cmyk::instance(), true}),
                         [](const testing::TestParamInfo<ValidityCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(ZelkHeader, ZeroWidthOrHeightIsInvalid)
{
    ZELK_Header header(m());
    make_small(header);
    header.width = 0;
    EXPECT_FALSE(header.is_valid());
    // The width is restored first, so the height is the only reason left for the second refusal.
    header.width = 1;
    header.height = 0;
    EXPECT_FALSE(header.is_valid());
}

TEST_F(ZelkHeader, PaletteValidityDependsOnBitsChannelsAndTypes)
{
    // Starts from a valid header with a palette and breaks one condition at a time. Each is put
    // right before the next is broken, so every refusal has a single cause; keep that order when
    // adding steps.
    ZELK_Header header(m());
    make_small(header);
    header.color_type(ZELK_ColorType_s_rgb::instance());
    fill_palette(header.palette, 256, 3);
    EXPECT_TRUE(header.is_valid());
    header.bits_per_sample = 4;  // 256 entries do not fit 4-bit samples
    EXPECT_FALSE(header.is_valid());
    header.bits_per_sample = 8;
    // A header with a palette has one channel per pixel, the index; the palette's own channel
    // count is separate and stays 3.
    header.channels = 2;
    EXPECT_FALSE(header.is_valid());
    header.channels = 1;
    header.data_type(ZELK_DataType::s_integer);
    EXPECT_FALSE(header.is_valid());
    header.data_type(ZELK_DataType::u_integer);
    header.color_type(ZELK_ColorType_gray::instance());  // does not accept 3 palette channels
    EXPECT_FALSE(header.is_valid());
    header.color_type(ZELK_ColorType_s_rgb::instance());
    header.bits_per_sample = 12;  // no palette for 12-bit samples
    EXPECT_FALSE(header.is_valid());
}

TEST_F(ZelkHeader, PaletteEntriesPerBits)
{
    // A sample of n bits can address 2^n entries, so that is the largest palette each depth may
    // have.
    const struct {
        std::uint16_t bits;
        std::uint32_t most;
    } limits[] = {{1, 2}, {2, 4}, {4, 16}, {8, 256}, {16, 65536}};
    for (const auto& limit : limits) {
        // Each limit is tried together with the first count beyond it, for example 16 and 17
        // entries for 4 bits.
        for (std::uint32_t entries : {limit.most, limit.most + 1}) {
            ZELK_Header header(m());
            make_small(header);
            header.bits_per_sample = limit.bits;
            // Filling succeeds even for one entry too many: the palette checks its data against
            // its own fields only, and the comparison with the sample depth is left to the header.
            fill_palette(header.palette, entries, 1);
            EXPECT_EQ(header.is_valid(), entries <= limit.most && entries <= 65536)
                << limit.bits << " bits, " << entries << " entries";
        }
    }
}

TEST_F(ZelkHeader, PaletteWithZeroEntriesButBitsIsNeitherEmptyNorValid)
{
    ZELK_Header header(m());
    make_small(header);
    // One field that is not zero ends the empty state, and the header, valid until now, turns
    // invalid along with its palette.
    header.palette.bits_per_sample = 8;
    EXPECT_FALSE(header.palette.is_empty());
    EXPECT_FALSE(header.palette.is_valid());
    EXPECT_FALSE(header.is_valid());
}

TEST_F(ZelkHeader, NullTypesAreReportedAndTheOldTypeKept)
{
    ZELK_Header header(m());
    // A type other than the default is set first, so that keeping the old type can be told apart
    // from falling back to the default.
    header.color_type(ZELK_ColorType_gray::instance());
    EXPECT_FALSE(header.color_type(nullptr));
    EXPECT_EQ(header.color_type(), ZELK_ColorType_gray::instance());
    expect_status(ZELK_Status::ERROR_ARGUMENT, "ZELK_Header::color_type()", 406);
    // Clears the status, so the next check can only pass on a report made by the next call.
    manager->reset();
    EXPECT_FALSE(header.data_type(nullptr));
    EXPECT_EQ(header.data_type(), ZELK_DataType::u_integer);
    expect_status(ZELK_Status::ERROR_ARGUMENT, "ZELK_Header::data_type()", 376);
    manager->reset();
    EXPECT_FALSE(header.encode_type(nullptr));
    EXPECT_EQ(header.encode_type(), ZELK_EncodeType_raw::instance());
    expect_status(ZELK_Status::ERROR_ARGUMENT, "ZELK_Header::encode_type()", 391);
}

TEST_F(ZelkHeader, PaletteValueRefusesMismatchedArguments)
{
    ZELK_Header::ZELK_Palette palette(m());
    // No data is the right amount for a palette whose fields are all zero, so this call succeeds
    // and reports nothing.
    EXPECT_TRUE(palette.value(nullptr, 0));  // empty palette, no data
    EXPECT_EQ(manager->status().code(), ZELK_Status::SUCCESS);
    palette.bits_per_sample = 8;
    palette.channels = 3;
    palette.entries = 2;
    // 2 entries x 3 channels x 8 bits are 6 bytes, the one length the palette accepts with these
    // fields.
    const unsigned char data[6] = {1, 2, 3, 4, 5, 6};
    struct Bad {
        const void* data;
        std::uint32_t length;
    };
    // Data without length, length without data, one byte short, one byte over. The last must be
    // refused from the length alone, as the array holds only 6 bytes.
    for (Bad bad : {Bad{data, 0}, Bad{nullptr, 6}, Bad{data, 5}, Bad{data, 7}}) {
        manager->reset();
        EXPECT_FALSE(palette.value(bad.data, bad.length)) << "length " << bad.length;
        expect_status(ZELK_Status::ERROR_ARGUMENT, "ZELK_Header::ZELK_Palette::value()", 181);
        EXPECT_EQ(palette.data(), nullptr);
    }
    ASSERT_TRUE(palette.value(data, 6));
    EXPECT_EQ(std::memcmp(palette.data(), data, 6), 0);
    // Comparing the address and not just the bytes shows that the refused call did not replace the
    // block.
    const unsigned char* kept = palette.data();
    EXPECT_FALSE(palette.value(data, 5));
    EXPECT_EQ(palette.data(), kept);  // the old data stays on a refused call
}

TEST_F(ZelkHeader, PaletteValueMayTakeItsOwnData)
{
    ZELK_Header::ZELK_Palette palette(m());
    fill_palette(palette, 4, 2);
    // The bytes are saved outside the palette, because the next call takes its input from the very
    // block it is about to replace. Freeing that block before copying from it would lose the data.
    std::vector<unsigned char> before(palette.data(), palette.data() + 8);
    ASSERT_TRUE(palette.value(palette.data(), 8));
    EXPECT_EQ(std::vector<unsigned char>(palette.data(), palette.data() + 8), before);
}

TEST_F(ZelkHeader, PaletteValueWithoutMemoryLeavesNoData)
{
    ZELK_Header::ZELK_Palette palette(m());
    fill_palette(palette, 4, 1);
    const unsigned char data[4] = {9, 9, 9, 9};
    // Allocations are numbered from the start of the count, so the present count plus one names
    // the next allocation.
    ledger.fail_at(ledger.allocation_count() + 1);
    EXPECT_FALSE(palette.value(data, 4));
    // Unlike a call refused for its arguments, one that runs out of memory does not keep the old
    // data: the palette ends up with none.
    EXPECT_EQ(palette.data(), nullptr);
    EXPECT_EQ(manager->status().code(), ZELK_Status::ERROR_MEMORY);
}

TEST_F(ZelkHeader, CopyIsDeepAndFreesOnce)
{
    // Blocks that are live before the headers exist are not theirs, so the checks below are made
    // relative to this count.
    const std::size_t live = ledger.live_count();
    {
        ZELK_Header source(m());
        make_small(source);
        source.color_type(ZELK_ColorType_s_rgb::instance());
        fill_palette(source.palette, 16, 3);
        ZELK_Header copy(m());
        ASSERT_TRUE(copy.copy(source));
        EXPECT_TRUE(copy == source);
        // Equal content at different addresses is what makes the copy deep; a shared block would
        // be freed twice when both headers go out of scope.
        EXPECT_NE(copy.palette.data(), source.palette.data());
        // Copying a header onto itself must succeed, and the live count below shows that it
        // neither loses nor adds a block.
        EXPECT_TRUE(copy.copy(copy));
        ZELK_Header* created = ZELK_Header::create(m(), source);
        ASSERT_NE(created, nullptr);
        EXPECT_TRUE(*created == source);
        // A header from create() lives in the manager's memory and is given back with destroy(),
        // which must return both the object and its palette data.
        EXPECT_TRUE(created->destroy());
        EXPECT_EQ(ledger.live_count(), live + 2);  // the two palettes' data
    }
    // The destructors of the two local headers have freed the palette data by now.
    EXPECT_EQ(ledger.live_count(), live);
}

TEST_F(ZelkHeader, FailedPaletteCopyCopiesNothingElse)
{
    ZELK_Header source(m());
    make_small(source);
    fill_palette(source.palette, 4, 1);
    ZELK_Header target(m());
    // Unlike fail_at, which picks a single allocation, this makes the next one and those after it
    // fail, so create() further down fails as well.
    ledger.fail_from(ledger.allocation_count() + 1);
    EXPECT_FALSE(target.copy(source));
    // The palette is copied before the header's own fields, so when its data cannot be allocated
    // the width and bits still have their initial zeros.
    EXPECT_EQ(target.width, 0u);
    EXPECT_EQ(target.bits_per_sample, 0u);
    EXPECT_EQ(target.palette.entries, 4u);  // the palette's own fields are taken first
    EXPECT_EQ(ZELK_Header::create(m(), source), nullptr);
    ledger.fail_at(0);
}

TEST_F(ZelkHeader, CreateWithoutMemoryGivesNull)
{
    ZELK_Header source(m());
    make_small(source);
    // The source has no palette, so the allocation that fails is the one for the header object
    // itself.
    ledger.fail_at(ledger.allocation_count() + 1);
    EXPECT_EQ(ZELK_Header::create(m(), source), nullptr);
    EXPECT_EQ(manager->status().code(), ZELK_Status::ERROR_MEMORY);
}

TEST_F(ZelkHeader, EqualityComparesFieldsTypesAndPaletteBytes)
{
    ZELK_Header a(m());
    ZELK_Header b(m());
    make_small(a);
    make_small(b);
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a == a);
    // Each difference is undone before the next is made, so every inequality has exactly one
    // cause.
    b.height = 2;
    EXPECT_TRUE(a != b);
    b.height = 1;
    b.color_type(ZELK_ColorType_gray::instance());
    EXPECT_TRUE(a != b);
    b.color_type(ZELK_ColorType_none::instance());
    fill_palette(a.palette, 4, 1);
    EXPECT_TRUE(a != b);  // one has a palette
    fill_palette(b.palette, 4, 1);
    EXPECT_TRUE(a == b);
    // fill_palette wrote 0, 1, 2, 3, so only the last byte differs and the comparison must reach
    // the end of the data.
    const unsigned char other[4] = {0, 1, 2, 7};
    ASSERT_TRUE(b.palette.value(other, 4));
    EXPECT_TRUE(a != b);  // only the data bytes differ
}

TEST_F(ZelkHeader, PaletteInequalityRules)
{
    ZELK_Header::ZELK_Palette a(m());
    ZELK_Header::ZELK_Palette b(m());
    // Both operators must cope with palettes that have no data at all, including one compared with
    // itself.
    EXPECT_FALSE(a != a);
    EXPECT_FALSE(a != b);
    a.bits_per_sample = b.bits_per_sample = 8;
    a.channels = b.channels = 1;
    a.entries = b.entries = 2;
    EXPECT_FALSE(a != b);  // same fields, neither has data
    const unsigned char data[2] = {4, 5};
    ASSERT_TRUE(b.value(data, 2));
    // Checked in both directions, so that missing data is handled on the left side as well as on
    // the right.
    EXPECT_TRUE(a != b);
    EXPECT_TRUE(b != a);
    ASSERT_TRUE(a.value(data, 2));
    EXPECT_FALSE(a != b);
    // Fields changed after the data was set claim more bytes than either holds: they differ
    // rather than compare memory beyond the data.
    a.entries = b.entries = 3;
    EXPECT_TRUE(a != b);
}

TEST_F(ZelkHeader, PaletteCopyRefusesDataThatDoesNotMatchItsFields)
{
    ZELK_Header::ZELK_Palette source(m());
    fill_palette(source, 4, 1);
    // The data is still 4 bytes long while the fields now describe 400; a copy that relied on the
    // fields would read past the block.
    source.entries = 400;  // now claims more bytes than it holds
    EXPECT_FALSE(source.is_valid());
    ZELK_Header::ZELK_Palette copy(m());
    EXPECT_FALSE(copy.copy(source));
    EXPECT_EQ(copy.data(), nullptr);
    // The status names value(), which shows that copy() passes the data through the same length
    // check as a direct call.
    expect_status(ZELK_Status::ERROR_ARGUMENT, "ZELK_Header::ZELK_Palette::value()", 181);
}

TEST_F(ZelkHeader, LineAndPlaneBytesAreRefusedBeyond32Bits)
{
    ZELK_Header header(m());
    header.bits_per_sample = 16;
    header.channels = 3;
    header.width = 7;
    header.height = 5;
    std::uint32_t line = 0;
    std::uint32_t plane = 0;
    // 16 x 3 x 7 = 336 bits make 42 bytes, and five such lines make 210.
    ASSERT_TRUE(header.line_bytes(line));
    EXPECT_EQ(line, 42u);
    ASSERT_TRUE(header.plane_bytes(plane));
    EXPECT_EQ(plane, 210u);
    header.width = 0x40000000u;  // 16 x 3 x 2^30 bits wraps in 32-bit arithmetic
    EXPECT_FALSE(header.line_bytes(line));
    // Here the line fits but the plane does not: 6 bytes x 2^24 is 0x06000000, and 0x100 such
    // lines need 0x600000000 bytes. The two limits are checked separately.
    header.width = 0x01000000u;
    header.height = 0x100u;
    ASSERT_TRUE(header.line_bytes(line));
    EXPECT_EQ(line, 0x06000000u);
    EXPECT_FALSE(header.plane_bytes(plane));
}

}  // namespace
}  // namespace zelk_test
