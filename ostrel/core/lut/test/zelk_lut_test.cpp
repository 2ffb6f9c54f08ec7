// Lookup tables through pipelines: every input sample type with every table sample type, one
// shared table and one table per channel, against a reference lookup in the test; the output
// header; every refusal with its code and site; the table operand; an allocation-failure sweep.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "zelk_colortype.h"
#include "zelk_expectrefusal.h"
#include "zelk_expectreport.h"
#include "zelk_lut.h"
#include "zelk_lutdata.h"
#include "zelk_luts8xnbits.h"
#include "zelk_lutu8xnbits.h"
#include "zelk_pipelinetest.h"
#include "zelk_samplenoise.h"
#include "zelk_sampletypes.h"
#include "zelk_status.h"
#include "zelk_testengines.h"
#include "zelk_testimage.h"

namespace {

using namespace zelk;
using zelk_test::expect_report;
using Bytes = std::vector<unsigned char>;

using zelk_test::F32;
using zelk_test::F64;
using zelk_test::first_difference;
using zelk_test::S16;
using zelk_test::S32;
using zelk_test::S8;
using zelk_test::SampleType;
using zelk_test::U16;
using zelk_test::U32;
using zelk_test::U8;

const SampleType INPUTS[] = {U8, S8, U16, S16};
const SampleType OUTPUTS[] = {U8, S8, U16, S16, U32, S32, F32, F64};

// The table entry of every sample by hand: read the sample, shift a signed one by 2^(bits-1),
// copy that entry of the channel's table.
Bytes reference(const Bytes& in, const SampleType& input, std::uint16_t channels,
                const Bytes& table, std::uint16_t table_channels, const SampleType& output)
{
    const std::size_t in_bytes = input.bits / 8, out_bytes = output.bits / 8;
    const std::size_t entries = std::size_t{1} << input.bits;
    const std::size_t samples = in.size() / in_bytes;
    Bytes out(samples * out_bytes);
    for (std::size_t j = 0; j < samples; ++j) {
        std::int64_t index = 0;
        if (input.bits == 8)
            index = input.type == ZELK_DataType::u_integer ? in[j] : std::int8_t(in[j]) + 128;
        else {
            std::uint16_t u;
            std::memcpy(&u, &in[2 * j], 2);
            index = input.type == ZELK_DataType::u_integer ? u : std::int16_t(u) + 32768;
        }
        const std::size_t k = table_channels == 1 ? 0 : j % channels;
        std::memcpy(&out[j * out_bytes], &table[(k * entries + index) * out_bytes], out_bytes);
    }
    return out;
}

struct LutCase {
    SampleType input;
    SampleType output;
};

class LutTypes : public testing::TestWithParam<LutCase> {};

TEST_P(LutTypes, EverySampleReadsItsChannelsTable)
{
    const LutCase& c = GetParam();
    const std::uint32_t width = 9, height = 4;
    for (std::uint16_t channels : {1, 2, 3}) {
        for (std::uint16_t table_channels : {std::uint16_t{1}, channels}) {
            zelk_test::TestImage image{width, height, channels, c.input.bits, {}, c.input.type};
            image.bytes = zelk_test::noise_bytes(
                std::size_t{width} * height * channels * c.input.bits / 8, channels);
            const std::uint32_t entries = 1u << c.input.bits;
            const Bytes table = zelk_test::noise_bytes(
                std::size_t{entries} * table_channels * c.output.bits / 8, 77 + table_channels);
            const auto r = zelk_test::run_pipeline(image, [&](ZELK_Manager* m, ZELK_Engine* in) {
                // The table lives only while the front end runs: the engine keeps its own copy.
                ZELK_LutData lut(m);
                lut.bits_per_sample = c.output.bits;
                lut.channels = table_channels;
                lut.entries = entries;
                lut.data_type = c.output.type;
                EXPECT_TRUE(lut.value(table.data(), table.size()));
                ZELK_Engine* out = ZELK_Lut(m).engine(in, &lut, nullptr);
                if (out != nullptr) {
                    EXPECT_EQ(out->header()->bits_per_sample, c.output.bits);
                    EXPECT_EQ(out->header()->data_type(), c.output.type);
                    EXPECT_EQ(out->header()->channels, channels);
                    EXPECT_EQ(out->header()->color_type(), in->header()->color_type());
                }
                return out;
            });
            const std::string what = std::string(c.input.name) + " -> " + c.output.name + ", " +
                                     std::to_string(channels) + " channels, " +
                                     std::to_string(table_channels) + " tables";
            ASSERT_EQ(r.status, ZELK_Status::SUCCESS)
                << what << ": " << r.function << " " << r.line;
            EXPECT_EQ(r.leaked, 0u) << what;
            const Bytes want =
                reference(image.bytes, c.input, channels, table, table_channels, c.output);
            EXPECT_EQ(first_difference(r.bytes, want, c.output.bits / 8), "") << what;
        }
    }
}

// Byte tables that flip fixed bits of their index (the grey mirror, the identity) are applied
// as that XOR; the mirror with one entry changed, a table per channel and signed samples keep
// the lookup. Every case gives the reference's bytes: a table taken for an XOR that is not one
// shows at its changed entry (every value occurs in the image).
TEST(LutXorTables, GiveTheEntriesOfTheirTables)
{
    const std::uint32_t width = 37, height = 9;
    for (const SampleType& input : {U8, S8})
        for (const SampleType& output : {U8, S8})
            for (std::uint16_t channels : {1, 3})
                for (int form = 0; form < 4; ++form) {
                    zelk_test::TestImage image{width, height, channels, 8, {}, input.type};
                    image.bytes.resize(std::size_t{width} * height * channels);
                    for (std::size_t i = 0; i < image.bytes.size(); ++i)
                        image.bytes[i] = static_cast<unsigned char>(i * 5 + form);
                    // 0: the mirror, 1: the identity, 2: the mirror but entry 200, 3: 0x0F
                    // flipped, one table per channel.
                    const unsigned mask = form == 1 ? 0u : form == 3 ? 0x0Fu : 0xFFu;
                    const std::uint16_t table_channels = form == 3 ? channels : 1;
                    Bytes table(256u * table_channels);
                    for (std::size_t v = 0; v < table.size(); ++v)
                        table[v] = static_cast<unsigned char>((v % 256) ^ mask);
                    if (form == 2)
                        table[200] = 7;
                    const auto r =
                        zelk_test::run_pipeline(image, [&](ZELK_Manager* m, ZELK_Engine* in) {
                            ZELK_LutData lut(m);
                            lut.bits_per_sample = 8;
                            lut.channels = table_channels;
                            lut.entries = 256;
                            lut.data_type = output.type;
                            EXPECT_TRUE(lut.value(table.data(), table.size()));
                            return ZELK_Lut(m).engine(in, &lut, nullptr);
                        });
                    const std::string what = std::string(input.name) + " -> " + output.name + ", " +
                                             std::to_string(channels) + " channels, form " +
                                             std::to_string(form);
                    ASSERT_EQ(r.status, ZELK_Status::SUCCESS) << what;
                    EXPECT_EQ(r.leaked, 0u) << what;
                    EXPECT_EQ(first_difference(r.bytes,
                                               reference(image.bytes, input, channels, table,
                                                         table_channels, output),
                                               1),
                              "")
                        << what;
                }
}

std::vector<LutCase> lut_cases()
{
    std::vector<LutCase> cases;
    for (const SampleType& in : INPUTS)
        for (const SampleType& out : OUTPUTS)
            cases.push_back({in, out});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(SampleTypes, LutTypes, testing::ValuesIn(lut_cases()),
                         [](const testing::TestParamInfo<LutCase>& info) {
                             return std::string(info.param.input.name) + "_to_" +
                                    info.param.output.name;
                         });

class LutTest : public zelk_test::PipelineTest {
protected:
    ZELK_Engine* image(std::uint32_t width, std::uint32_t height, std::uint16_t channels,
                       const SampleType& sample)
    {
        ZELK_Header h(m());
        zelk_test::set_header(h, width, height, channels, sample.bits);
        h.data_type(sample.type);
        return zelk_test::TestGenerate(m()).engine(h);
    }
    // A table of the sample type with entries per channel, entry n of channel k = n + 3k (in
    // the low byte of each entry, other bytes 0).
    void fill(ZELK_LutData& lut, const SampleType& sample, std::uint16_t channels,
              std::uint32_t entries)
    {
        lut.bits_per_sample = sample.bits;
        lut.channels = channels;
        lut.entries = entries;
        lut.data_type = sample.type;
        const std::size_t bytes = sample.bits / 8;
        Bytes data(std::size_t{channels} * entries * bytes, 0);
        for (std::size_t k = 0; k < channels; ++k)
            for (std::size_t n = 0; n < entries; ++n)
                data[(k * entries + n) * bytes] = static_cast<unsigned char>(n + 3 * k);
        ASSERT_TRUE(lut.value(data.data(), data.size()));
    }
    Bytes run(ZELK_Engine* last)
    {
        Bytes out;
        EXPECT_TRUE(zelk_test::run_sinks({zelk_test::TestSink(m()).engine(last, &out)}));
        return out;
    }
};

TEST_F(LutTest, SignedSamplesIndexFromTheMostNegative)
{
    // -128, -1, 0, 1, 127 through a table whose entry n is n.
    zelk_test::TestImage image{
        5, 1, 1, 8, {0x80, 0xFF, 0x00, 0x01, 0x7F}, ZELK_DataType::s_integer};
    const auto r = zelk_test::run_pipeline(image, [this](ZELK_Manager* mm, ZELK_Engine* in) {
        ZELK_LutData lut(mm);
        fill(lut, U8, 1, 256);
        ZELK_Engine* out = ZELK_Lut(mm).engine(in, &lut, nullptr);
        EXPECT_EQ(out->header()->data_type(), ZELK_DataType::u_integer);
        return out;
    });
    EXPECT_EQ(r.status, ZELK_Status::SUCCESS);
    EXPECT_EQ(r.bytes, (Bytes{0, 127, 128, 129, 255}));
}

TEST_F(LutTest, OneTableServesEveryChannel)
{
    // Three channels through one table: entry n is n, so the image comes out unchanged.
    ZELK_LutData lut(m());
    fill(lut, U8, 1, 256);
    ZELK_Header h(m());
    zelk_test::set_header(h, 6, 3, 3, 8);
    const Bytes got =
        run(ZELK_Lut(m()).engine(zelk_test::TestGenerate(m()).engine(h), &lut, nullptr));
    EXPECT_EQ(status().code(), ZELK_Status::SUCCESS);
    EXPECT_EQ(got, zelk_test::expected_image(h));
}

TEST_F(LutTest, OutputColourType)
{
    ZELK_LutData one(m()), three(m());
    fill(one, U8, 1, 256);
    fill(three, U8, 3, 256);
    // A one-channel table sets the colour type without a check; a three-channel one needs a
    // colour type that accepts three channels.
    ZELK_Engine* a =
        ZELK_Lut(m()).engine(image(4, 2, 3, U8), &one, ZELK_ColorType_gray::instance());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->header()->color_type(), ZELK_ColorType_gray::instance());
    ZELK_Engine* b =
        ZELK_Lut(m()).engine(image(4, 2, 3, U8), &three, ZELK_ColorType_s_rgb::instance());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->header()->color_type(), ZELK_ColorType_s_rgb::instance());
    EXPECT_EQ(status().code(), ZELK_Status::SUCCESS);
}

TEST_F(LutTest, FloatingTablesGiveFloatingImages)
{
    for (const SampleType& s : {F32, F64}) {
        ZELK_LutData lut(m());
        fill(lut, s, 1, 256);
        ZELK_Engine* out = ZELK_Lut(m()).engine(image(4, 2, 1, U8), &lut, nullptr);
        ASSERT_NE(out, nullptr) << s.name;
        EXPECT_EQ(out->header()->bits_per_sample, s.bits);
        EXPECT_EQ(out->header()->data_type(), ZELK_DataType::floating);
    }
}

// ---- refusals -------------------------------------------------------------------------------

struct Refusal {
    const char* name;
    SampleType input;
    std::uint16_t channels;
    SampleType table;
    std::uint16_t table_channels;
    std::uint32_t entries;  // 0: no table at all
    const ZELK_ColorType* color;
    zelk_test::ExpectedReport site;
};

class LutRefused : public LutTest, public testing::WithParamInterface<Refusal> {};

TEST_P(LutRefused, WithItsReport)
{
    const Refusal& c = GetParam();
    ZELK_LutData lut(m());
    if (c.entries != 0)
        fill(lut, c.table, c.table_channels, c.entries);
    ZELK_Engine* in = image(5, 2, c.channels, c.input);
    EXPECT_EQ(ZELK_Lut(m()).engine(in, c.entries != 0 ? &lut : nullptr, c.color), nullptr);
    expect_report(status(), c.site);
}

const char* const COMMON = "ZELK_Lut8xNbitsEngine::initiate()";
const char* const COMMON_FILE = "zelk_lut8xnbitsengine_templ";
const SampleType UNKNOWN8{8, ZELK_DataType::unknown, "unknown8"};
const ZELK_ColorType* const GRAY = ZELK_ColorType_gray::instance();

INSTANTIATE_TEST_SUITE_P(
    Cases, LutRefused,
    testing::Values(Refusal{"u16_with_256_entries", U16, 1, U8, 1, 256, nullptr,
                            ZELK_Status::ERROR_ARGUMENT, COMMON, COMMON_FILE, 111},
                    Refusal{"s8_with_65536_entries", S8, 1, U8, 1, 65536, nullptr,
                            ZELK_Status::ERROR_ARGUMENT, COMMON, COMMON_FILE, 111},
                    Refusal{"two_tables_on_three_channels", U8, 3, U8, 2, 256, nullptr,
                            ZELK_Status::ERROR_ARGUMENT, COMMON, COMMON_FILE, 111},
                    Refusal{"no_table", U8, 1, U8, 1, 0, nullptr, ZELK_Status::ERROR_ARGUMENT,
                            COMMON, COMMON_FILE, 111},
                    Refusal{"gray_for_three_tables", U8, 3, U8, 3, 256, GRAY,
                            ZELK_Status::ERROR_ARGUMENT, COMMON, COMMON_FILE, 121},
                    Refusal{"u32_input", U32, 1, U8, 1, 256, nullptr,
                            ZELK_Status::ERROR_UNSUPPORTED, COMMON, COMMON_FILE, 94},
                    Refusal{"s32_input", S32, 1, U8, 1, 256, nullptr,
                            ZELK_Status::ERROR_UNSUPPORTED, COMMON, COMMON_FILE, 94},
                    Refusal{"unknown_type", UNKNOWN8, 1, U8, 1, 256, nullptr,
                            ZELK_Status::ERROR_UNSUPPORTED, "ZELK_LutS8xNbitsEngine::initiate()",
                            "zelk_luts8xnbitsengine_templ", 65}),
    [](const testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

TEST_F(LutTest, AnInputWithAPaletteIsRefused)
{
    ZELK_Header h(m());
    zelk_test::set_header(h, 4, 2, 1, 8);
    h.palette.bits_per_sample = 8;
    h.palette.channels = 3;
    h.palette.entries = 2;
    const Bytes colours(6, 1);
    ASSERT_TRUE(h.palette.value(colours.data(), 6));
    h.color_type(ZELK_ColorType_s_rgb::instance());
    ZELK_LutData lut(m());
    fill(lut, U8, 1, 256);
    EXPECT_EQ(ZELK_Lut(m()).engine(zelk_test::TestGenerate(m()).engine(h), &lut, nullptr), nullptr);
    expect_report(status(), ZELK_Status::ERROR_UNSUPPORTED, COMMON, COMMON_FILE, 94);
}

TEST_F(LutTest, NullInputs)
{
    struct Case {
        ZELK_Engine* (*call)(ZELK_Manager*);
        const char* function;
        const char* file;
        int line;
    };
    const Case cases[] = {
        {[](ZELK_Manager* mm) { return ZELK_Lut(mm).engine(nullptr, nullptr, nullptr); },
         "ZELK_Lut::engine()", "zelk_lut", 48},
        {[](ZELK_Manager* mm) { return ZELK_LutU8xNbits(mm).engine(nullptr, nullptr, nullptr); },
         "ZELK_LutU8xNbits::engine()", "zelk_lutu8xnbits", 54},
        {[](ZELK_Manager* mm) { return ZELK_LutS8xNbits(mm).engine(nullptr, nullptr, nullptr); },
         "ZELK_LutS8xNbits::engine()", "zelk_luts8xnbits", 52}};
    for (const Case& c : cases) {
        zelk_test::BlockManager local(ledger);
        EXPECT_EQ(c.call(&local), nullptr);
        expect_report(local.status(), ZELK_Status::ERROR_ARGUMENT, c.function, c.file, c.line);
    }
}

TEST_F(LutTest, TheUnsignedFrontEndCalledDirectlyRefusesSignedInput)
{
    ZELK_LutData lut(m());
    fill(lut, U8, 1, 256);
    EXPECT_EQ(ZELK_LutU8xNbits(m()).engine(image(4, 2, 1, S8), &lut, nullptr), nullptr);
    expect_report(status(), ZELK_Status::ERROR_UNSUPPORTED, "ZELK_LutU8xNbitsEngine::initiate()",
                  "zelk_lutu8xnbitsengine_templ", 59);
}

TEST_F(LutTest, TheSignedFrontEndCalledDirectlyRefusesUnsignedInput)
{
    ZELK_LutData lut(m());
    fill(lut, U8, 1, 65536);
    EXPECT_EQ(ZELK_LutS8xNbits(m()).engine(image(4, 2, 1, U16), &lut, nullptr), nullptr);
    expect_report(status(), ZELK_Status::ERROR_UNSUPPORTED, "ZELK_LutS8xNbitsEngine::initiate()",
                  "zelk_luts8xnbitsengine_templ", 65);
}

// ---- the table operand ----------------------------------------------------------------------

TEST_F(LutTest, TableDataMustHaveTheSizeOfItsFields)
{
    ZELK_LutData lut(m());
    EXPECT_TRUE(lut.is_valid()) << "the empty table";
    EXPECT_TRUE(lut.value(nullptr, 0)) << "no data for all-zero fields";
    EXPECT_EQ(lut.data(), nullptr);
    EXPECT_EQ(status().code(), ZELK_Status::SUCCESS);

    lut.bits_per_sample = 16;
    lut.channels = 2;
    lut.entries = 3;
    const Bytes twelve(12, 5);
    for (std::size_t bytes : {std::size_t{11}, std::size_t{13}, std::size_t{0}}) {
        zelk_test::BlockManager local(ledger);
        ZELK_LutData other(&local);
        other.bits_per_sample = 16;
        other.channels = 2;
        other.entries = 3;
        EXPECT_FALSE(other.value(bytes == 0 ? nullptr : twelve.data(), bytes)) << bytes;
        expect_report(local.status(), ZELK_Status::ERROR_ARGUMENT, "ZELK_LutData::value()",
                      "zelk_lutdata", 197);
    }
    {
        zelk_test::BlockManager local(ledger);
        ZELK_LutData other(&local);
        EXPECT_FALSE(other.value(twelve.data(), 0)) << "data without bytes";
        expect_report(local.status(), ZELK_Status::ERROR_ARGUMENT, "ZELK_LutData::value()",
                      "zelk_lutdata", 197);
    }
    ASSERT_TRUE(lut.value(twelve.data(), 12));
    EXPECT_TRUE(lut.is_valid());
    EXPECT_EQ(Bytes(lut.data(), lut.data() + 12), twelve);
    // Data handed back from the table itself is copied before the old data goes.
    ASSERT_TRUE(lut.value(lut.data(), 12));
    EXPECT_EQ(Bytes(lut.data(), lut.data() + 12), twelve);
    // Fields changed afterwards no longer describe the data held.
    lut.entries = 4;
    EXPECT_FALSE(lut.is_valid());
    lut.entries = 3;
    lut.data_type = ZELK_DataType::floating;  // 16 bits are not floating
    EXPECT_FALSE(lut.is_valid());
}

TEST_F(LutTest, TableSizeIsNotWrappedInThirtyTwoBits)
{
    // 8193 x 64 x 65536 bits are 2^35 + 2^22: in 32 bits they would pass for 2^19 bytes.
    ZELK_LutData lut(m());
    lut.bits_per_sample = 64;
    lut.channels = 8193;
    lut.entries = 65536;
    lut.data_type = ZELK_DataType::floating;
    const Bytes small(std::size_t{1} << 19, 0);
    EXPECT_FALSE(lut.value(small.data(), small.size()));
    expect_report(status(), ZELK_Status::ERROR_ARGUMENT, "ZELK_LutData::value()", "zelk_lutdata",
                  197);
    EXPECT_EQ(lut.data(), nullptr);
}

TEST_F(LutTest, ValidityOfTheFields)
{
    struct Case {
        std::uint16_t bits, channels;
        std::uint32_t entries;
        const ZELK_DataType* type;
        bool valid;
    };
    const Case cases[] = {{8, 1, 256, ZELK_DataType::u_integer, true},
                          {8, 1, 256, ZELK_DataType::s_integer, true},
                          {8, 1, 256, ZELK_DataType::floating, false},
                          {64, 1, 4, ZELK_DataType::floating, true},
                          {64, 1, 4, ZELK_DataType::u_integer, false},
                          {32, 2, 1, ZELK_DataType::floating, true},
                          {24, 1, 4, ZELK_DataType::u_integer, false},
                          {16, 1, 65536, ZELK_DataType::u_integer, true},
                          {16, 1, 65537, ZELK_DataType::u_integer, false}};
    for (const Case& c : cases) {
        ZELK_LutData lut(m());
        lut.bits_per_sample = c.bits;
        lut.channels = c.channels;
        lut.entries = c.entries;
        lut.data_type = c.type;
        const Bytes data(static_cast<std::size_t>(lut.data_bytes()), 1);
        ASSERT_TRUE(lut.value(data.data(), data.size()));
        EXPECT_EQ(lut.is_valid(), c.valid)
            << c.bits << " bits, " << c.entries << " entries, " << c.type->name();
    }
}

// ---- memory ---------------------------------------------------------------------------------

TEST(LutMemory, EveryFailingAllocationEndsTheRunCleanly)
{
    zelk_test::TestImage image{7, 5, 3, 16, zelk_test::noise_bytes(7 * 5 * 3 * 2, 4)};
    const Bytes table = zelk_test::noise_bytes(3 * 65536, 9);
    const auto stage = [&](ZELK_Manager* m, ZELK_Engine* in) {
        ZELK_LutData lut(m);
        lut.bits_per_sample = 8;
        lut.channels = 3;
        lut.entries = 65536;
        lut.value(table.data(), table.size());
        return ZELK_Lut(m).engine(in, &lut, ZELK_ColorType_s_rgb::instance());
    };
    const Bytes want = reference(image.bytes, U16, 3, table, 3, U8);
    EXPECT_GT(zelk_test::expect_clean_allocation_failures(image, stage, want), 3u);
}

}  // namespace
