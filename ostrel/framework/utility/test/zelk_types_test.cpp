// The type singletons: names, ids, channel counts and what each accepts, from hand-written
// tables.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "zelk_colortype.h"
#include "zelk_datatype.h"
#include "zelk_encodetype.h"

namespace {

using namespace zelk;

struct ColorCase {
    const ZELK_ColorType* type;
    const char* name;
    int id;
    int channels;
    bool (*is)(const ZELK_ColorType*);
};

const std::vector<ColorCase>& color_cases()
{
    static const std::vector<ColorCase> cases = {
        {ZELK_ColorType_none::instance(), "none", 0, 0, nullptr},
        {ZELK_ColorType_gray::instance(), "gray", 100, 1, &ZELK_ColorType::is_gray},
        {ZELK_ColorType_gray_reverse::instance(), "gray_reverse", 102, 1,
         &ZELK_ColorType::is_gray_reverse},
        {ZELK_ColorType_lstar::instance(), "lstar", 110, 1, &ZELK_ColorType::is_lstar},
        {ZELK_ColorType_s_rgb::instance(), "s_rgb", 220, 3, &ZELK_ColorType::is_s_rgb},
        {ZELK_ColorType_adobe_rgb::instance(), "adobe_rgb", 240, 3, &ZELK_ColorType::is_adobe_rgb},
        {ZELK_ColorType_ycbcr::instance(), "ycbcr", 300, 3, &ZELK_ColorType::is_ycbcr},
        {ZELK_ColorType_hsl::instance(), "hsl", 400, 3, &ZELK_ColorType::is_hsl},
        {ZELK_ColorType_icc_lab::instance(), "icc_lab", 520, 3, &ZELK_ColorType::is_icc_lab},
        {ZELK_ColorType_itu_lab::instance(), "itu_lab", 540, 3, &ZELK_ColorType::is_itu_lab},
        {ZELK_ColorType_cmy::instance(), "cmy", 600, 3, &ZELK_ColorType::is_cmy},
        {ZELK_ColorType_xyz::instance(), "xyz", 1000, 3, &ZELK_ColorType::is_xyz},
        {ZELK_ColorType_cmyk::instance(), "cmyk", 2000, 4, &ZELK_ColorType::is_cmyk},
        {ZELK_ColorType_unknown::instance(), "unknown", -1, 0, nullptr},
    };
    return cases;
}

TEST(ZelkColorType, FourteenTypesWithTheirNamesIdsAndChannels)
{
    std::set<const ZELK_ColorType*> distinct;
    for (const ColorCase& c : color_cases()) {
        distinct.insert(c.type);
        EXPECT_STREQ(c.type->name(), c.name);
        EXPECT_EQ(c.type->id(), c.id) << c.name;
        EXPECT_EQ(c.type->channels(), c.channels) << c.name;
    }
    EXPECT_EQ(distinct.size(), 14u);
}

TEST(ZelkColorType, AcceptsItsOwnCountOrAnyButZero)
{
    for (const ColorCase& c : color_cases()) {
        for (int n = 0; n <= 70000; n += (n < 10 ? 1 : 9999)) {
            const bool expected = c.channels == 0 ? n != 0 : n == c.channels;
            EXPECT_EQ(c.type->accepts(static_cast<std::uint16_t>(n)), expected)
                << c.name << " with " << n << " channels";
        }
    }
}

TEST(ZelkColorType, EachTestIsTrueOnlyForItsSingleton)
{
    for (const ColorCase& test : color_cases()) {
        if (test.is == nullptr)
            continue;
        for (const ColorCase& c : color_cases())
            EXPECT_EQ(test.is(c.type), c.type == test.type) << test.name << " on " << c.name;
        EXPECT_FALSE(test.is(nullptr)) << test.name;
    }
}

TEST(ZelkDataType, FourTypesAcceptTheirBits)
{
    struct DataCase {
        const ZELK_DataType* type;
        const char* name;
        int id;
        std::set<int> bits;  // empty: any count but 0
    };
    const DataCase cases[] = {
        {ZELK_DataType::u_integer, "u_integer", 0, {1, 2, 4, 8, 16, 32}},
        {ZELK_DataType::s_integer, "s_integer", 1, {8, 16, 32}},
        {ZELK_DataType::floating, "floating", 2, {32, 64}},
        {ZELK_DataType::unknown, "unknown", -1, {}},
    };
    for (const DataCase& c : cases) {
        EXPECT_STREQ(c.type->name(), c.name);
        EXPECT_EQ(c.type->id(), c.id) << c.name;
        for (int bits = 0; bits <= 65535; bits += (bits < 130 ? 1 : 997)) {
            const bool expected = c.bits.empty() ? bits != 0 : c.bits.count(bits) == 1;
            EXPECT_EQ(c.type->accepts(static_cast<std::uint16_t>(bits)), expected)
                << c.name << " with " << bits << " bits";
        }
    }
}

TEST(ZelkEncodeType, TwentySevenNamedTypes)
{
    struct EncodeCase {
        const ZELK_EncodeType* type;
        const char* name;
        int id;
    };
    const EncodeCase cases[] = {
        {ZELK_EncodeType_raw::instance(), "raw", 0},
        {ZELK_EncodeType_mh::instance(), "mh", 100},
        {ZELK_EncodeType_mr::instance(), "mr", 120},
        {ZELK_EncodeType_mmr::instance(), "mmr", 140},
        {ZELK_EncodeType_pack_bits::instance(), "pack_bits", 200},
        {ZELK_EncodeType_byte_encode::instance(), "byte_encode", 220},
        {ZELK_EncodeType_win_rle8::instance(), "win_rle8", 300},
        {ZELK_EncodeType_win_rle4::instance(), "win_rle4", 310},
        {ZELK_EncodeType_vy_rle::instance(), "vy_rle", 320},
        {ZELK_EncodeType_vy_rle_be::instance(), "vy_rle_be", 322},
        {ZELK_EncodeType_vy_rlc::instance(), "vy_rlc", 330},
        {ZELK_EncodeType_vy_rlc_be::instance(), "vy_rlc_be", 332},
        {ZELK_EncodeType_vy_rlen::instance(), "vy_rlen", 340},
        {ZELK_EncodeType_vy_rlen_be::instance(), "vy_rlen_be", 342},
        {ZELK_EncodeType_lzw::instance(), "lzw", 400},
        {ZELK_EncodeType_flate::instance(), "flate", 420},
        {ZELK_EncodeType_jbig::instance(), "jbig", 1000},
        {ZELK_EncodeType_jbig2::instance(), "jbig2", 1020},
        {ZELK_EncodeType_jbigcolor::instance(), "jbigcolor", 1040},
        {ZELK_EncodeType_jpeg::instance(), "jpeg", 2000},
        {ZELK_EncodeType_jpeg2000::instance(), "jpeg2000", 2020},
        {ZELK_EncodeType_vy_mrcs::instance(), "vy_mrcs", 8000},
        {ZELK_EncodeType_vy_mrct::instance(), "vy_mrct", 8020},
        {ZELK_EncodeType_ascii85::instance(), "ascii85", 10000},
        {ZELK_EncodeType_asciihex::instance(), "asciihex", 10020},
        {ZELK_EncodeType_base64::instance(), "base64", 10040},
        {ZELK_EncodeType_unknown::instance(), "unknown", -1},
    };
    std::set<const ZELK_EncodeType*> distinct;
    for (const EncodeCase& c : cases) {
        distinct.insert(c.type);
        EXPECT_STREQ(c.type->name(), c.name);
        EXPECT_EQ(c.type->id(), c.id) << c.name;
        EXPECT_EQ(ZELK_EncodeType::is_raw(c.type), std::string(c.name) == "raw") << c.name;
    }
    EXPECT_EQ(distinct.size(), 27u);
    EXPECT_FALSE(ZELK_EncodeType::is_raw(nullptr));
}

}  // namespace
