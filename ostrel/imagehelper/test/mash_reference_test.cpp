// The library's decoder against the plain reference decoder of the test support: hand-written
// bit strings for every code list of the format, checked against hand-worked pixels with both
// decoders and cut at every byte, and random bit streams behind valid headers, where both must
// agree on success or failure and on every byte written before they stop.
#include <gtest/gtest.h>

#include <string>

#include "mash_bits.h"
#include "mash_decode_check.h"
#include "mash_encoder.h"
#include "mash_reference_decoder.h"
#include "ostrel.h"

namespace {

using ostrel_test::MASH_FILL;
using ostrel_test::MashBits;

struct HandCase {
    std::string name;
    MashBits stream;
    std::vector<uint8_t> want;  // MASH_FILL where nothing is written
    int32_t result = OSTREL_S_OK;
    size_t rowBytes = 0;
};

void PrintTo(const HandCase& c, std::ostream* os)
{
    *os << c.name;
}

// A raw block's 32 x planes bytes: pixels first, the rest zeros.
void raw(MashBits& s, const std::vector<uint8_t>& pixels, unsigned planes)
{
    for (unsigned i = 0; i < 32 * planes; ++i)
        s.byte(i < pixels.size() ? pixels[i] : 0);
}

// Positions 0 .. 32 that the hand-written position codes of sub-mode s name (see below).
std::vector<bool> namedPositions(unsigned s)
{
    std::vector<bool> set(33, false);
    auto every = [&](unsigned first, unsigned step, unsigned last) {
        for (unsigned j = first; j <= last; j += step)
            set[j] = true;
    };
    switch (s) {
    case 0:
        for (unsigned j : {0u, 5u, 6u, 31u})
            set[j] = true;
        break;
    case 1:
        for (unsigned j :
             {0u, 1u, 2u, 5u, 8u, 9u, 10u, 13u, 16u, 17u, 18u, 21u, 24u, 25u, 26u, 29u})
            set[j] = true;
        break;
    case 2:
        for (unsigned j : {5u, 7u, 10u, 11u, 12u, 15u, 17u, 18u, 19u, 21u, 22u, 23u, 30u, 31u, 32u})
            set[j] = true;
        break;
    case 4:
        every(0, 2, 30);
        break;
    case 5:
        every(1, 2, 31);
        break;
    case 6:
        every(0, 3, 30);
        break;
    case 7:
        every(1, 3, 31);
        break;
    case 8:
        every(2, 3, 29);
        break;
    case 9:
        every(0, 1, 31);
        break;
    default:
        break;
    }
    return set;
}

// The position codes that name namedPositions(s).
std::string positionCodes(unsigned s)
{
    if (s == 0) {
        std::string flags(32, '0');
        for (unsigned j : {0u, 5u, 6u, 31u})
            flags[j] = '1';
        return flags;
    }
    if (s == 1) {
        std::string pairs;
        for (int i = 0; i < 4; ++i)
            pairs += "000 001 01 1 ";  // (0 1), (2), (5), none
        return pairs;
    }
    if (s == 2)  // none, 5, 7, 10 11, 12, 15 17, 18 19, 21 22 23, none, none, 30 31 32
        return "1 011 0101 0100 0011 0010 0001 0000 1 1 0000";
    return "";
}

// Appends a left-predicted (type 2) block of width 32 under sub-mode s whose type and sub-mode
// index codes are given; every plane takes the Rice parameter 0 (its list's position 0) and
// codes the residual c + 1 at each named position. Returns the block's pixels: in plane c the
// running count of named positions times c + 1, plus, for sub-mode 2, the value c that position
// 32 of the plane before leaves at position 0.
std::vector<uint8_t> leftPredicted(MashBits& s, const std::string& typeCode,
                                   const std::string& subModeCode, unsigned subMode,
                                   unsigned planes)
{
    const std::vector<bool> set = namedPositions(subMode);
    s(typeCode)(subModeCode)(positionCodes(subMode));
    const char* const code[3] = {"001", "00001", "0000001"};  // v = 2, 4, 6: residual 1, 2, 3
    if (subMode != 3) {
        for (unsigned c = 0; c < planes; ++c) {
            s("1");
            for (unsigned j = 0; j < 33; ++j)
                if (set[j])
                    s(code[c]);
        }
    }
    std::vector<uint8_t> pixels(32 * planes);
    for (unsigned c = 0; c < planes; ++c) {
        unsigned level = subMode == 2 ? c : 0;
        for (unsigned j = 0; j < 32; ++j) {
            level += set[j] ? c + 1 : 0;
            pixels[j * planes + c] = static_cast<uint8_t>(level);
        }
    }
    return pixels;
}

void append(std::vector<uint8_t>& to, const std::vector<uint8_t>& bytes)
{
    to.insert(to.end(), bytes.begin(), bytes.end());
}

// The sub-mode index codes of a fresh list, position 0 first.
const char* const SUB_MODE_CODES[] = {"1",     "01",    "00111", "00110", "00101",
                                      "00100", "00011", "00010", "00001", "00000"};

void subModeCases(std::vector<HandCase>& cases)
{
    // Each sub-mode from a fresh list (position s holds s), type 2 (0011); then a raw row
    // (the type list is 2 0 1 3 4 5: 0001), which shows that the block read exactly its bits.
    for (unsigned planes : {1u, 3u}) {
        for (unsigned s = 0; s < 10; ++s) {
            HandCase c{"SubMode" + std::to_string(s) + "At" + std::to_string(8 * planes),
                       MashBits(32, 2, static_cast<uint16_t>(8 * planes)),
                       {}};
            c.want = leftPredicted(c.stream, "0011", SUB_MODE_CODES[s], s, planes);
            std::vector<uint8_t> row;
            for (unsigned i = 0; i < 32 * planes; ++i)
                row.push_back(static_cast<uint8_t>(7 * i + 3));
            c.stream("0001");
            raw(c.stream, row, planes);
            append(c.want, row);
            c.rowBytes = 32 * planes;
            cases.push_back(c);
        }
    }
    // The sub-mode list moves m(v) to the front: 8 (00001: list 6 0 1 2 3 4 5 7 8 9), then 6
    // (1: list 7 6 0 ..), then 7 (1: list 8 7 6 0 ..), then 8 (1), then 6 (list 6 8 7 0 ..:
    // 1), then 0 (list 7 6 8 0 1 ..: position 3, 00110), then 9 (list 0 7 6 8 1 2 3 4 5 9:
    // position 9, 00000). One row each, type 2 (0011, then 1).
    HandCase c{"SubModeListMovesTheMappedEntry", MashBits(32, 7, 8), {}};
    const std::vector<std::pair<const char*, unsigned>> order = {
        {"00001", 8}, {"1", 6}, {"1", 7}, {"1", 8}, {"1", 6}, {"00110", 0}, {"00000", 9}};
    for (size_t r = 0; r < order.size(); ++r)
        append(c.want,
               leftPredicted(c.stream, r == 0 ? "0011" : "1", order[r].first, order[r].second, 1));
    c.rowBytes = 32;
    cases.push_back(c);
}

void blockTypeCases(std::vector<HandCase>& cases)
{
    // Row 0 raw (fresh list: 0001) 200 100; the type list is then 4 0 1 2 3 5. Row 1 takes each
    // position of that list; predicted rows use sub-mode 9 (00000), k = 0 (1) and the residuals
    // 1 (v = 2: 001) and 255 (v = 1: 01) at positions 0 and 1.
    struct Row1 {
        const char* name;
        const char* code;
        std::vector<uint8_t> want;
    };
    const std::vector<Row1> rows = {
        {"Raw", "1", {7, 8}},
        {"Type0", "01", {201, 100}},    // 200 + 1; 100 + 201 - 200 + 255
        {"Type1", "0011", {101, 100}},  // (200 + 1) / 2 + 1; (100 + 101 + 1) / 2 + 255
        {"Type2", "0010", {1, 0}},      // 0 + 1; 1 + 255
        {"Copy", "0001", {200, 100}},
        {"Type5", "0000", {MASH_FILL, MASH_FILL}},
    };
    for (const Row1& row : rows) {
        HandCase c{std::string("BlockTypeList") + row.name, MashBits(2, 2, 8), {200, 100}};
        c.stream("0001");
        raw(c.stream, {200, 100}, 1);
        c.stream(row.code);
        const std::string name = row.name;
        if (name == "Raw")
            raw(c.stream, {7, 8}, 1);
        else if (name == "Copy")
            c.stream("1");
        else if (name != "Type5")
            c.stream("00000")("1")("001")("01").repeat("1", 30);
        append(c.want, row.want);
        c.result = name == "Type5" ? OSTREL_E_FAIL : OSTREL_S_OK;
        c.rowBytes = 2;
        cases.push_back(c);
    }
    // The fresh list's index codes, one stream each: 1 is type 0, 01 type 1, 0011 type 2, 0010
    // type 3 (a copy of the zero row, count 1), 0001 raw, 0000 the failing 5. A single-pixel
    // block with sub-mode 3 (fresh: 00110) is pure prediction from zeros: 0.
    const std::vector<std::pair<const char*, const char*>> fresh = {
        {"1", "00110"}, {"01", "00110"}, {"0011", "00110"}, {"0010", "1"}};
    for (size_t i = 0; i < fresh.size(); ++i) {
        HandCase c{"FreshBlockTypeCode" + std::to_string(i), MashBits(1, 2, 8), {0, 9}};
        c.stream(fresh[i].first)(fresh[i].second);
        // Row 1: raw, whose position now depends on the list: 4 is still at position 4 (0001).
        c.stream("0001");
        raw(c.stream, {9}, 1);
        c.rowBytes = 1;
        cases.push_back(c);
    }
}

void repeatCases(std::vector<HandCase>& cases)
{
    // Width 1: row 0 raw 42, row 1 a copy (list 4 0 1 2 3 5: 0001) with the count code; the
    // copies run to row n; row n + 1 reads a type again (list 3 4 0 ..: raw is 01) and is 17.
    const std::vector<std::pair<std::string, unsigned>> counts = {
        {"1", 1},          {"00 0000", 2},    {"00 1111", 17},
        {"01 000000", 18}, {"01 101010", 60}, {"01 111111", 81}};
    for (const auto& [code, n] : counts) {
        HandCase c{"RepeatCount" + std::to_string(n), MashBits(1, n + 2, 8), {}};
        c.stream("0001");
        raw(c.stream, {42}, 1);
        c.stream("0001")(code)("01");
        raw(c.stream, {17}, 1);
        c.want.assign(n + 1, 42);
        c.want.push_back(17);
        c.rowBytes = 1;
        cases.push_back(c);
    }
}

// A single left-predicted pixel whose residual is the Rice code `code` with parameter k: type 2
// (0011), sub-mode 9 (00000), the Rice list position `index` that holds k in a fresh list, the
// code at position 0 and the zero code (1 and k zeros) at the 31 others. A raw row follows.
HandCase riceCase(const std::string& name, unsigned k, const std::string& code, uint8_t residual)
{
    HandCase c{name, MashBits(1, 2, 8), {residual, 77}};
    const char* const riceIndex[7] = {"1", "01", "001", "00011", "00010", "00001", "00000"};
    c.stream("0011")("00000")(riceIndex[k])(code).repeat("1" + std::string(k, '0'), 31);
    c.stream("0001");  // type list 2 0 1 3 4 5
    raw(c.stream, {77}, 1);
    c.rowBytes = 1;
    return c;
}

void riceCases(std::vector<HandCase>& cases)
{
    struct Code {
        unsigned k;
        const char* bits;
        uint8_t residual;
    };
    const std::vector<Code> codes = {
        {0, "1", 0},                     // v 0
        {0, "01", 255},                  // v 1
        {0, "001", 1},                   // v 2
        {0, "000001", 253},              // v 5
        {0, "0000001", 3},               // v 6: q 6, the longest unescaped count
        {1, "1 1", 255},                 // v 1
        {1, "000001 1", 250},            // v 11
        {2, "1 11", 254},                // v 3
        {2, "0001 10", 7},               // v 14
        {3, "001 101", 245},             // v 21
        {4, "0000001 1111", 200},        // v 111
        {5, "01 00000", 16},             // v 32
        {5, "0000001 11111", 144},       // v 223
        {6, "0000001 111111", 160},      // v 447 mod 256 = 191
        {6, "00001 000000", 0},          // v 256 mod 256 = 0
        {6, "00001 000001", 255},        // v 257 mod 256 = 1
        {0, "0000000 1 11111111", 0},    // escape r 255: v 0
        {0, "0000000 0 00000000", 255},  // escape with the eighth bit 0, r 0: v 1
        {3, "0000000 1 01111110", 192},  // r 126: v 127
        {6, "0000000 1 11111110", 128},  // r 254: v 255
        {2, "0000000 0 00000001", 1},    // r 1: v 2
    };
    for (size_t i = 0; i < codes.size(); ++i)
        cases.push_back(riceCase("RiceK" + std::to_string(codes[i].k) + "Code" + std::to_string(i),
                                 codes[i].k, codes[i].bits, codes[i].residual));

    // Each plane has its own Rice list. 24 bits, width 1, type 2, sub-mode 9 in both rows.
    // Row 0: plane 0 takes position 3 (00011: k 3), plane 1 position 0 (1: k 0), plane 2
    // position 6 (00000: k 6). Row 1 (type and sub-mode 1, 1): plane 0 position 0 (now k 3),
    // plane 1 position 3 (its list is unchanged: k 3), plane 2 position 1 (list 6 0 1 ..: k 0).
    // Position 0 carries v = 2 (residual 1) in row 0 and v = 4 (residual 2) in row 1.
    HandCase c{"RiceListsPerPlane", MashBits(1, 2, 24), {1, 1, 1, 2, 2, 2}};
    c.stream("0011")("00000");
    c.stream("00011")("1 010").repeat("1 000", 31);
    c.stream("1")("001").repeat("1", 31);
    c.stream("00000")("1 000010").repeat("1 000000", 31);
    c.stream("1")("1");
    c.stream("1")("1 100").repeat("1 000", 31);
    c.stream("00011")("1 100").repeat("1 000", 31);
    c.stream("01")("00001").repeat("1", 31);
    c.rowBytes = 3;
    cases.push_back(c);
}

// A 24-bit pixel pair, type 2, sub-mode 9, k 0 in every plane; residuals at positions 0 and 1:
// plane 0 1 and 255, plane 1 2 and 1, plane 2 3 and 254.
MashBits referenceStream(uint16_t flags)
{
    MashBits s(2, 1, 24, flags);
    s("0011")("00000");
    s("1")("001")("01").repeat("1", 30);
    s("1")("00001")("001").repeat("1", 30);
    s("1")("0000001")("0001").repeat("1", 30);
    return s;
}

void referencePlaneCases(std::vector<HandCase>& cases)
{
    const std::vector<std::pair<uint16_t, std::vector<uint8_t>>> flagged = {
        {0x0000, {1, 2, 3, 0, 3, 1}},
        {0x1A00, {3, 2, 5, 3, 3, 4}},  // plane 1 added to 0 and 2: (1+2, 255+1), (3+2, 254+1)
        {0x0600, {1, 3, 4, 0, 3, 1}},  // plane 0 added to 1 and 2: (2+1, 1+255), (3+1, 254+255)
        {0x2C00, {4, 5, 3, 1, 4, 1}},  // plane 2 added to 0 and 1: (1+3, 255+254), (2+3, 1+254)
        {0x2E00, {4, 5, 3, 1, 4, 1}},  // the flag of the reference plane itself changes nothing
        {0x0100, {1, 2, 3, 0, 3, 1}},  // the flag of plane 3, which 24 bits do not have
        {0x3100, {1, 2, 3, 0, 3, 1}},  // reference plane 3, flagged only there
        {0xF000, {1, 2, 3, 0, 3, 1}},  // reference plane 15 without flags
        {0x3800, std::vector<uint8_t>(6, MASH_FILL)},  // plane 0 flagged, reference 3: refused
        {0xF200, std::vector<uint8_t>(6, MASH_FILL)},
        {0x4400, std::vector<uint8_t>(6, MASH_FILL)},
    };
    for (const auto& [flags, want] : flagged) {
        HandCase c{"ReferencePlaneFlags" + std::to_string(flags), referenceStream(flags), want};
        c.result = want[0] == MASH_FILL ? OSTREL_E_FAIL : OSTREL_S_OK;
        c.rowBytes = 6;
        cases.push_back(c);
    }
    // One plane: the flag word is not used.
    HandCase one{"ReferencePlaneAt8Bits", MashBits(1, 1, 8, 0xF800), {1}};
    one.stream("0011")("00000")("1")("001").repeat("1", 31);
    one.rowBytes = 1;
    cases.push_back(one);

    // Sub-mode 2 naming only position 32 (first triple none, last 011): plane 0's value (1)
    // lands at plane 1 position 0, plane 1's (2) at plane 2 position 0, plane 2's (3) is
    // dropped; the reference plane is added after that.
    for (const auto& [flags, want] : std::vector<std::pair<uint16_t, std::vector<uint8_t>>>{
             {0x0000, {0, 1, 2}}, {0x0600, {0, 1, 2}}, {0x1A00, {1, 1, 3}}, {0x2C00, {2, 3, 2}}}) {
        HandCase c{"Position32ThenReferencePlane" + std::to_string(flags),
                   MashBits(1, 1, 24, flags), want};
        c.stream("0011")("00111")("1").repeat("1", 9)("011");
        c.stream("1")("001")("1")("00001")("1")("0000001");
        c.rowBytes = 3;
        cases.push_back(c);
    }
}

void predictorCases(std::vector<HandCase>& cases)
{
    // Row 0 raw 255 255 0 254 2. Row 1 type 1 (0011), sub-mode 3 (00110): pure prediction from
    // a zero left: (255 + 0 + 1) / 2 = 128; (255 + 128 + 1) / 2 = 192; (0 + 192 + 1) / 2 = 96;
    // (254 + 96 + 1) / 2 = 175; (2 + 175 + 1) / 2 = 89. Row 2 type 1 and sub-mode 3 again (1, 1).
    const std::vector<uint8_t> above = {255, 255, 0, 254, 2};
    HandCase t1{"AverageOfAboveAndLeftUnwrapped", MashBits(5, 3, 8), above};
    t1.stream("0001");
    raw(t1.stream, above, 1);
    t1.stream("0011")("00110")("1")("1");
    append(t1.want, {128, 192, 96, 175, 89});
    // (128 + 0 + 1) / 2 = 64; (192 + 64 + 1) / 2 = 128; (96 + 128 + 1) / 2 = 112;
    // (175 + 112 + 1) / 2 = 144; (89 + 144 + 1) / 2 = 117.
    append(t1.want, {64, 128, 112, 144, 117});
    t1.rowBytes = 5;
    cases.push_back(t1);

    // A = 255, L = 255 gives 255, A = 0, L = 1 gives 1: row 0 raw 255 255 0 0, row 1 type 1
    // (0011), sub-mode 9 (00000), k 0: residual 127 at position 0 (escape r 253: v 254) and 129
    // at position 2 (escape r 252: v 253).
    //   x0 = (255 + 0 + 1) / 2 + 127 = 255; x1 = (255 + 255 + 1) / 2 = 255;
    //   x2 = (0 + 255 + 1) / 2 + 129 = 1; x3 = (0 + 1 + 1) / 2 = 1.
    HandCase edges{"AverageEdges", MashBits(4, 2, 8), {255, 255, 0, 0, 255, 255, 1, 1}};
    edges.stream("0001");
    raw(edges.stream, {255, 255, 0, 0}, 1);
    edges.stream("0011")("00000")("1")("0000000 1 11111101")("1")("0000000 1 11111100");
    edges.stream.repeat("1", 29);
    edges.rowBytes = 4;
    cases.push_back(edges);

    // The second block of a width-33 row takes L and UL from pixel 31 of both rows; type 0 wraps.
    HandCase t0{"AboveLeftMinusUpperLeftAcrossBlocks", MashBits(33, 2, 8), {}};
    std::vector<uint8_t> row0;
    for (unsigned x = 0; x < 32; ++x)
        row0.push_back(static_cast<uint8_t>(x * 37 + 5));
    t0.stream("0001");
    raw(t0.stream, row0, 1);
    t0.stream("1");  // raw again for pixel 32
    raw(t0.stream, {3}, 1);
    // Row 1: block 0 type 2 (list 4 0 1 2 3 5: 0010), sub-mode 9 (00000), k 0, residual 1 at
    // every position: 1 .. 32. Block 1 type 0 (list 2 4 0 1 3 5: 0011), sub-mode 3 (list
    // 9 0 1 2 3 ..: 00101): A + L - UL = 3 + 32 - row0[31] (mod 256).
    t0.stream("0010")("00000")("1").repeat("001", 32);
    t0.stream("0011")("00101");
    t0.want = row0;
    t0.want.push_back(3);
    for (unsigned x = 1; x <= 32; ++x)
        t0.want.push_back(static_cast<uint8_t>(x));
    t0.want.push_back(static_cast<uint8_t>(3 + 32 - row0[31]));
    t0.rowBytes = 33;
    cases.push_back(t0);
}

void rawCases(std::vector<HandCase>& cases)
{
    // A raw block reads 32 x p bytes unaligned (it starts 4 bits into the stream) and keeps the
    // first w x p; the row after it starts right after those bytes.
    for (unsigned planes : {1u, 3u}) {
        HandCase c{"RawBlockAt" + std::to_string(8 * planes),
                   MashBits(5, 2, static_cast<uint16_t>(8 * planes)),
                   {}};
        for (unsigned r = 0; r < 2; ++r) {
            c.stream(r == 0 ? "0001" : "1");
            std::vector<uint8_t> block;
            for (unsigned i = 0; i < 32 * planes; ++i)
                block.push_back(static_cast<uint8_t>(r * 101 + i * 3 + 1));
            raw(c.stream, block, planes);
            c.want.insert(c.want.end(), block.begin(), block.begin() + 5 * planes);
        }
        c.rowBytes = 5 * planes;
        cases.push_back(c);
    }
}

std::vector<HandCase> handCases()
{
    std::vector<HandCase> cases;
    blockTypeCases(cases);
    repeatCases(cases);
    rawCases(cases);
    subModeCases(cases);
    riceCases(cases);
    referencePlaneCases(cases);
    predictorCases(cases);
    return cases;
}

class MashHandStream : public ::testing::TestWithParam<HandCase> {};

TEST_P(MashHandStream, BothDecodersGiveTheHandWorkedPixels)
{
    const HandCase& c = GetParam();
    const std::vector<uint8_t> stream = c.stream.bytes();
    std::vector<uint8_t> reference(c.want.size(), MASH_FILL);
    const auto result = ostrel_test::mashReferenceDecode(
        stream.data(), static_cast<uint32_t>(stream.size()), reference.data(), reference.size());
    EXPECT_EQ(result.result, c.result) << "reference";
    EXPECT_EQ(ostrel_test::firstDifference(reference, c.want, c.rowBytes), "") << "reference";
    if (c.result == OSTREL_S_OK) {
        EXPECT_EQ(result.bitsRead, c.stream.bits()) << "the reference read other bits";
    }
    const auto library = ostrel_test::decodeGuarded(stream, c.want.size());
    EXPECT_EQ(library.result, c.result) << "library";
    EXPECT_TRUE(library.guardIntact);
    EXPECT_EQ(ostrel_test::firstDifference(library.out, c.want, c.rowBytes), "") << "library";
}

TEST_P(MashHandStream, BothDecodersAgreeAtEveryCut)
{
    const std::vector<uint8_t> stream = GetParam().stream.bytes();
    for (uint32_t cut = 0; cut <= stream.size(); ++cut) {
        const auto comparison = ostrel_test::mashCompareWithReference(stream, cut);
        EXPECT_EQ(comparison.difference, "") << "stream cut at byte " << cut;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryCodeList, MashHandStream, ::testing::ValuesIn(handCases()),
                         [](const auto& info) { return info.param.name; });

// Deterministic random numbers.
class Random {
public:
    explicit Random(uint32_t seed) : state_(seed * 2654435761u + 1) {}
    uint32_t next()
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    uint32_t below(uint32_t n) { return next() % n; }

private:
    uint32_t state_;
};

// Random bits behind a valid header, biased towards 1 so that the short codes (the front of
// every list, a Rice count ending at once) come up often and decoding gets far.
TEST(MashAgainstReference, RandomBitsBehindAValidHeader)
{
    Random random(7);
    unsigned succeeded = 0, failedLate = 0;
    for (int i = 0; i < 4000; ++i) {
        const uint32_t width = 1 + random.below(i % 4 == 0 ? 100 : 40);
        const uint32_t height = 1 + random.below(5);
        const uint16_t bits = random.below(2) ? 24 : 8;
        uint16_t flags = 0;
        if (random.below(2))
            flags = static_cast<uint16_t>((random.below(4) << 12) | (random.below(16) << 8));
        else if (random.below(4) == 0)
            flags = static_cast<uint16_t>(random.next());
        std::vector<uint8_t> stream = ostrel_test::mashHeader(width, height, bits, flags);
        const unsigned ones = 50 + random.below(46);  // per cent
        const size_t body = random.below(40 + width * height * 4);
        for (size_t b = 0; b < body; ++b) {
            uint8_t byte = 0;
            for (int k = 0; k < 8; ++k)
                byte = static_cast<uint8_t>(byte << 1 | (random.below(100) < ones ? 1 : 0));
            stream.push_back(byte);
        }
        const auto comparison = ostrel_test::mashCompareWithReference(stream);
        ASSERT_EQ(comparison.difference, "")
            << "stream " << i << ": " << width << " x " << height << " at " << bits
            << " bits, flags " << flags << ", " << stream.size() << " bytes";
        succeeded += comparison.result == OSTREL_S_OK;
        failedLate += comparison.failedBlockOffset >= width * (bits / 8u);
    }
    // The sweep must reach whole images and failures past the first row.
    EXPECT_GT(succeeded, 200u);
    EXPECT_GT(failedLate, 200u);
}

// The test encoder's own choices on pages and noise at every width from 1 to 100, with and
// without plane flags: both decoders give the image.
TEST(MashAgainstReference, EncoderStreamsAtEveryWidth)
{
    for (unsigned planes : {1u, 3u}) {
        for (uint32_t width = 1; width <= 100; ++width) {
            for (int kind = 0; kind < 3; ++kind) {
                const ostrel_test::MashImage image =
                    kind == 0 ? ostrel_test::mashNoise(width, 3, planes, width)
                              : ostrel_test::mashTestPage(width, 3 + width % 5, planes);
                ostrel_test::MashEncodeOptions options;
                if (kind == 2)
                    options.flags = static_cast<uint16_t>(planes == 3 ? 0x1A00 : 0xF800);
                const auto stream = ostrel_test::mashEncode(image, options);
                const auto comparison = ostrel_test::mashCompareWithReference(stream.bytes);
                ASSERT_EQ(comparison.difference, "") << width << " x " << image.height << " at "
                                                     << 8 * planes << " bits, kind " << kind;
                std::vector<uint8_t> out(image.pixels.size(), 0);
                ostrel_test::mashReferenceDecode(stream.bytes.data(),
                                                 static_cast<uint32_t>(stream.bytes.size()),
                                                 out.data(), out.size());
                ASSERT_EQ(ostrel_test::firstDifference(out, image.pixels, image.rowBytes()), "")
                    << "reference, " << width << " x " << image.height << " at " << 8 * planes
                    << " bits, kind " << kind;
            }
        }
    }
}

}  // namespace
