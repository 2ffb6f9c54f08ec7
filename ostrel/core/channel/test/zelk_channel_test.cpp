// Channel reversal and merge through pipelines: generated images of every sample type and
// channel count the engines serve, compared with naive references, and every refusal with its
// code and site.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "zelk_expectrefusal.h"
#include "zelk_expectreport.h"
#include "zelk_mergechannel.h"
#include "zelk_mergechannel1bit.h"
#include "zelk_mergechannel8xnbits.h"
#include "zelk_pipelinetest.h"
#include "zelk_readmemory.h"
#include "zelk_reversechannel.h"
#include "zelk_reversechannel1bit.h"
#include "zelk_reversechannel8xnbits.h"
#include "zelk_sampletypes.h"
#include "zelk_testengines.h"

namespace {

using namespace zelk;
using zelk_test::BlockManager;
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

// Reads bit k of the row that starts at byte offset, counting from the most significant bit of its
// first byte. For k = 10 the byte is offset + 1 and the shift is 7 - 2 = 5, so the mask is 0x20.
bool bit(const Bytes& row, std::size_t offset, std::uint64_t k)
{
    return ((row[offset + k / 8] >> (7 - k % 8)) & 1) != 0;
}

// Only turns bits on and never clears one, so the buffer must start as zeros. The references below
// rely on this: a bit they do not set, padding at the end of a row included, is expected to be 0
// in the output.
void set_bit(Bytes& row, std::size_t offset, std::uint64_t k)
{
    row[offset + k / 8] = static_cast<unsigned char>(row[offset + k / 8] | (0x80 >> (k % 8)));
}

// Common ground of the reversal and merge tests: image() builds a source engine on the fixture's
// manager, the test puts the engine under test behind it, and run() drives the chain and collects
// the bytes. Building reads no result, so a test can check the returned engine and its header
// before any row is compared.
class ChannelTest : public zelk_test::PipelineTest {
protected:
    static void shape(ZELK_Header& h, std::uint32_t width, std::uint32_t height,
                      std::uint16_t channels, const SampleType& sample)
    {
        zelk_test::set_header(h, width, height, channels, sample.bits);
        // Set after set_header, so the header ends with the type of the sample whatever set_header
        // chose for that many bits.
        h.data_type(sample.type);
    }
    // A generated image of that shape, plus k on every byte when k is not 0.
    ZELK_Engine* image(std::uint32_t width, std::uint32_t height, std::uint16_t channels,
                       const SampleType& sample, unsigned char k = 0)
    {
        ZELK_Header h(m());
        shape(h, width, height, channels, sample);
        return image(h, k);
    }
    // A generated image of h, plus k on every byte when k is not 0.
    ZELK_Engine* image(const ZELK_Header& h, unsigned char k = 0)
    {
        ZELK_Engine* gen = zelk_test::TestGenerate(m()).engine(h);
        // With k = 0 the generator itself is the source and no adding engine stands in the chain.
        // A test that adds k must give the same k to its reference.
        return k == 0 ? gen : zelk_test::TestAdd(m()).engine(gen, k);
    }
    // Drives the chain that ends in last and returns what the sink collected. A failed run is
    // recorded but does not stop the test, and a true result does not mean a clean status: the
    // merge with a source that runs out passes here and still leaves an error. Callers therefore
    // check status() themselves.
    Bytes run(ZELK_Engine* last)
    {
        Bytes out;
        EXPECT_TRUE(zelk_test::run_sinks({zelk_test::TestSink(m()).engine(last, &out)}));
        return out;
    }
};

// ---- reversal -------------------------------------------------------------------------------

struct ReverseCase {
    // The sample decides which path a case takes: 1 bit is compared bit by bit, wider samples byte
    // by byte.
    SampleType sample;
    std::uint16_t channels;
    std::uint32_t width;
};

class ReverseChannel : public ChannelTest, public testing::WithParamInterface<ReverseCase> {};

// Reverses a generated image of four rows and compares it with a reference built sample by sample
// from the same generated bytes. Several rows are needed to show that each one starts at its own
// byte boundary.
TEST_P(ReverseChannel, EveryPixelHasItsChannelsReversed)
{
    const ReverseCase& c = GetParam();
    ZELK_Header h(m());
    shape(h, c.width, 4, c.channels, c.sample);
    ZELK_Engine* reversed = ZELK_ReverseChannel(m()).engine(image(h));
    // Fatal, because the next statement dereferences the engine.
    ASSERT_NE(reversed, nullptr);
    EXPECT_TRUE(*reversed->header() == h) << "the output header is the input header";
    const Bytes got = run(reversed);
    EXPECT_EQ(status().code(), ZELK_Status::SUCCESS) << status().function();

    const Bytes in = zelk_test::expected_image(h);
    // Bytes of a row, rounded up to a whole byte: 1 bit, 3 channels and width 9 give (27 + 7) / 8
    // = 4. The row is packed without further alignment, so row y starts at y * line.
    const std::size_t line = (std::size_t{c.sample.bits} * c.channels * c.width + 7) / 8;
    // Zeros matter for 1-bit rows: bits after the last pixel are not written below, so the engine
    // must deliver them as 0 even where the input has them set.
    Bytes want(in.size(), 0);
    for (std::size_t y = 0; y < 4; ++y) {
        const std::size_t at = y * line;
        if (c.sample.bits == 1) {
            for (std::uint64_t p = 0; p < c.width; ++p) {
                for (std::uint64_t k = 0; k < c.channels; ++k) {
                    // Output channel k takes input channel channels - 1 - k of the same pixel.
                    // With three channels, pixel 2 and k = 0, input bit 6 + 3 - 1 - 0 = 8 goes to
                    // output bit 6.
                    if (bit(in, at, p * c.channels + c.channels - 1 - k))
                        set_bit(want, at, p * c.channels + k);
                }
            }
            // The code after this counts whole bytes per sample, and 1 / 8 would give it a sample
            // size of 0.
            continue;
        }
        const std::size_t s = c.sample.bits / 8;
        for (std::size_t p = 0; p < c.width; ++p) {
            for (std::size_t k = 0; k < c.channels; ++k) {
                // Only the channel index is mirrored; the bytes inside a sample keep their order.
                // For 16 bits and three channels, bytes 4 and 5 of a pixel become its bytes 0 and
                // 1.
                for (std::size_t b = 0; b < s; ++b)
                    want[at + (p * c.channels + k) * s + b] =
                        in[at + (p * c.channels + c.channels - 1 - k) * s + b];
            }
        }
    }
    // The last argument is the size of the unit compared, in bytes. 1-bit rows are compared by
    // byte, since 1 / 8 would be 0.
    EXPECT_EQ(first_difference(got, want, c.sample.bits == 1 ? 1 : c.sample.bits / 8), "")
        << c.sample.name << ", " << c.channels << " channels, width " << c.width;
}

// Five samples, four channel counts and six widths make 120 cases. Widths 7, 8 and 9 lie around
// one group of eight pixels, and 17 and 33 leave one pixel after whole groups. One channel is left
// out because the engine then returns its input, which has its own test.
std::vector<ReverseCase> reverse_cases()
{
    const SampleType ONE_BIT{1, ZELK_DataType::u_integer, "1bit"};
    std::vector<ReverseCase> cases;
    for (const SampleType& s : {ONE_BIT, U8, S8, U16, S16}) {
        for (std::uint16_t channels : {2, 3, 4, 5}) {
            for (std::uint32_t width : {1u, 7u, 8u, 9u, 17u, 33u})
                cases.push_back({s, channels, width});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(SampleTypes, ReverseChannel, testing::ValuesIn(reverse_cases()),
                         [](const testing::TestParamInfo<ReverseCase>& info) {
                             // The test framework needs a distinct name for each case, so the name
                             // holds all three fields that vary, as in 1bit_3ch_w9.
                             return std::string(info.param.sample.name) + "_" +
                                    std::to_string(info.param.channels) + "ch_w" +
                                    std::to_string(info.param.width);
                         });

// Compares pointers, not pixels: with one channel there is nothing to reverse, and no engine may
// be added. The rule comes before any check of the sample, as F64 is accepted here but refused
// with three channels, and the 1-bit and whole-byte front ends both take samples of the other
// kind.
TEST_F(ChannelTest, ReversalOfOneChannelIsTheInputItself)
{
    for (const SampleType& s : {SampleType{1, ZELK_DataType::u_integer, "1"}, U8, U16, F64}) {
        ZELK_Engine* in = image(5, 2, 1, s);
        EXPECT_EQ(ZELK_ReverseChannel(m()).engine(in), in) << s.name;
        EXPECT_EQ(ZELK_ReverseChannel1bit(m()).engine(in), in) << s.name;
        EXPECT_EQ(ZELK_ReverseChannel8xNbits(m()).engine(in), in) << s.name;
    }
    EXPECT_EQ(status().code(), ZELK_Status::SUCCESS);
}

// Each refusal runs on a manager of its own, so a report left by one case cannot be taken for that
// of the next. The site in the report tells which layer refused: the front end, or the engine it
// handed the input to.
TEST_F(ChannelTest, ReversalRefusals)
{
    struct Case {
        // A plain function pointer, which lambdas without captures convert to; this lets one table
        // hold calls to three unrelated classes.
        ZELK_Engine* (*call)(ZELK_Manager*, ZELK_Engine*);
        const char* function;
        const char* file;
        // Part of the expected report, so an edit that moves the reporting statement in that
        // source must be followed here.
        int line;
    };
    const Case nulls[] = {
        {[](ZELK_Manager* mm, ZELK_Engine* e) { return ZELK_ReverseChannel(mm).engine(e); },
         "ZELK_ReverseChannel::engine()", "zelk_reversechannel", 40},
        {[](ZELK_Manager* mm, ZELK_Engine* e) { return ZELK_ReverseChannel1bit(mm).engine(e); },
         "ZELK_ReverseChannel1bit::engine()", "zelk_reversechannel1bit", 43},
        {[](ZELK_Manager* mm, ZELK_Engine* e) { return ZELK_ReverseChannel8xNbits(mm).engine(e); },
         "ZELK_ReverseChannel8xNbits::engine()", "zelk_reversechannel8xnbits", 45}};
    for (const Case& c : nulls) {
        BlockManager local(ledger);
        EXPECT_EQ(c.call(&local, nullptr), nullptr);
        expect_report(local.status(), ZELK_Status::ERROR_ARGUMENT, c.function, c.file, c.line);
    }
    {
        BlockManager local(ledger);
        ZELK_Header h(&local);
        // Four bits per sample fit neither the 1-bit nor the whole-byte path, so the general front
        // end refuses by itself.
        zelk_test::set_header(h, 4, 2, 3, 4);
        EXPECT_EQ(ZELK_ReverseChannel(&local).engine(zelk_test::TestGenerate(&local).engine(h)),
                  nullptr);
        expect_report(local.status(), ZELK_Status::ERROR_UNSUPPORTED,
                      "ZELK_ReverseChannel::engine()", "zelk_reversechannel", 61);
    }
    // Samples of 32 and 64 bits are whole bytes, so the front end passes them on, and the refusal
    // comes from initiate() of the whole-byte engine. The row template could move samples of these
    // sizes; the limit is the engine's.
    for (const SampleType& s : {U32, F64}) {
        BlockManager local(ledger);
        ZELK_Header h(&local);
        zelk_test::set_header(h, 4, 2, 3, s.bits);
        h.data_type(s.type);
        EXPECT_EQ(ZELK_ReverseChannel(&local).engine(zelk_test::TestGenerate(&local).engine(h)),
                  nullptr);
        expect_report(local.status(), ZELK_Status::ERROR_UNSUPPORTED,
                      "ZELK_ReverseChannel8xNbitsEngine::initiate()",
                      "zelk_reversechannel8xnbitsengine", 121);
    }
    {
        BlockManager local(ledger);
        ZELK_Header h(&local);
        zelk_test::set_header(h, 4, 2, 3, 1);
        // One bit per sample selects the 1-bit engine, and the data type is checked there, not in
        // the front end.
        h.data_type(ZELK_DataType::unknown);
        EXPECT_EQ(ZELK_ReverseChannel(&local).engine(zelk_test::TestGenerate(&local).engine(h)),
                  nullptr);
        expect_report(local.status(), ZELK_Status::ERROR_UNSUPPORTED,
                      "ZELK_ReverseChannel1bitEngine::initiate()", "zelk_reversechannel1bitengine",
                      138);
    }
}

// ---- merge ----------------------------------------------------------------------------------

struct MergeCase {
    SampleType sample;
    // Channels of each input, in input order; the number of entries is the number of inputs.
    std::vector<std::uint16_t> channels;
    std::uint32_t width;
};

class MergeChannel : public ChannelTest, public testing::WithParamInterface<MergeCase> {};

// Gives each input its own byte offset, merges them, and checks the header before running the
// chain. The reference then walks the output samples in order and fetches each from the plane it
// must come from.
TEST_P(MergeChannel, ChannelsOfEveryInputInInputOrder)
{
    const MergeCase& c = GetParam();
    const std::uint32_t height = 3;
    ZELK_Vector<ZELK_Engine*> inputs(m());
    std::vector<Bytes> planes;
    // Wider than the 16-bit channel counts it adds up, so the sum cannot wrap before it is
    // compared with the header.
    std::uint32_t total = 0;
    for (std::size_t k = 0; k < c.channels.size(); ++k) {
        ZELK_Header h(m());
        shape(h, c.width, height, c.channels[k], c.sample);
        // Offsets 1, 12, 23 and so on differ for each input, so planes merged in the wrong order
        // show up. Six inputs reach 56, which fits a byte.
        const auto add = static_cast<unsigned char>(11 * k + 1);
        ASSERT_TRUE(inputs.push_back(image(h, add)));
        // Must use the offset given to the source above, or the reference would differ from a
        // correct merge.
        planes.push_back(zelk_test::expected_image(h, {add}));
        total += c.channels[k];
    }
    ZELK_Engine* merged = ZELK_MergeChannel(m()).engine(inputs, ZELK_ColorType_none::instance());
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->header()->channels, total);
    // The merged image carries the colour type passed to the call.
    EXPECT_EQ(merged->header()->color_type(), ZELK_ColorType_none::instance());
    const Bytes got = run(merged);
    EXPECT_EQ(status().code(), ZELK_Status::SUCCESS) << status().function() << status().line();

    const std::size_t bits = c.sample.bits;
    // The output row is rounded up once, after all channels are joined: three 1-bit planes of
    // width 13 need (39 + 7) / 8 = 5 bytes, while each input row takes 2.
    const std::size_t out_line = (bits * total * c.width + 7) / 8;
    Bytes want(out_line * height, 0);
    for (std::size_t y = 0; y < height; ++y) {
        // Index of the next output sample in this row. It runs on across pixels and inputs and
        // restarts per row, because every row begins on a byte boundary.
        std::size_t channel = 0;
        for (std::size_t p = 0; p < c.width; ++p) {
            for (std::size_t k = 0; k < c.channels.size(); ++k) {
                const std::size_t in_line = (bits * c.channels[k] * c.width + 7) / 8;
                for (std::size_t ch = 0; ch < c.channels[k]; ++ch, ++channel) {
                    // Position of the sample within its own input row. For inputs of 1, 3 and 1
                    // channels, pixel 1 of the second input reads samples 3, 4 and 5, which land
                    // at output samples 6, 7 and 8.
                    const std::size_t from = p * c.channels[k] + ch;
                    if (bits == 1) {
                        if (bit(planes[k], y * in_line, from))
                            set_bit(want, y * out_line, channel);
                        continue;
                    }
                    // Samples are copied as bytes, so integer and floating-point types share one
                    // reference. The products with bits are divided last and exactly, since bits
                    // is a multiple of 8 here.
                    for (std::size_t b = 0; b < bits / 8; ++b)
                        want[y * out_line + channel * bits / 8 + b] =
                            planes[k][y * in_line + from * bits / 8 + b];
                }
            }
        }
    }
    EXPECT_EQ(first_difference(got, want, bits == 1 ? 1 : bits / 8), "")
        << c.sample.name << ", " << c.channels.size() << " inputs, width " << c.width;
}

// Eight whole-byte samples with seven shapes each, and 1-bit samples with five shapes at four
// widths: 56 + 20 = 76 cases. Shapes with several channels per input are left to whole-byte
// samples, because the 1-bit engine refuses them.
std::vector<MergeCase> merge_cases()
{
    std::vector<MergeCase> cases;
    const std::vector<std::vector<std::uint16_t>> planes = {
        {1, 1}, {1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1}};
    for (const SampleType& s : {U8, S8, U16, S16, U32, S32, F32, F64}) {
        for (const auto& shape : planes)
            cases.push_back({s, shape, 5});
        cases.push_back({s, {2, 1}, 4});
        cases.push_back({s, {1, 3, 1}, 3});
    }
    const SampleType ONE_BIT{1, ZELK_DataType::u_integer, "1bit"};
    for (const auto& shape : planes) {
        // Rows of less than a byte, exactly one byte, one byte and five bits, and three bytes, so
        // that both whole groups and remainders are met.
        for (std::uint32_t width : {3u, 8u, 13u, 24u})
            cases.push_back({ONE_BIT, shape, width});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(SampleTypes, MergeChannel, testing::ValuesIn(merge_cases()),
                         [](const testing::TestParamInfo<MergeCase>& info) {
                             std::string name = std::string(info.param.sample.name) + "_";
                             // The counts are joined without a separator, so 1, 3, 1 gives 131.
                             // This stays unambiguous only while each count has one digit.
                             for (auto ch : info.param.channels)
                                 name += std::to_string(ch);
                             return name + "_w" + std::to_string(info.param.width);
                         });

// Spells out the expected pixels instead of using the general reference: both first samples of the
// planes come before any second one. The casts bring the int sums back to a byte, as the braces
// accept no narrowing and the sources wrap in the same way.
TEST_F(ChannelTest, ThreeEightBitPlanesGiveRgb)
{
    ZELK_Vector<ZELK_Engine*> inputs(m());
    for (unsigned char k : {1, 2, 3})
        ASSERT_TRUE(inputs.push_back(image(2, 1, 1, U8, k)));
    const Bytes got = run(ZELK_MergeChannel(m()).engine(inputs, ZELK_ColorType_s_rgb::instance()));
    const unsigned char p0 = zelk_test::pattern_byte(0), p1 = zelk_test::pattern_byte(1);
    EXPECT_EQ(got, (Bytes{static_cast<unsigned char>(p0 + 1), static_cast<unsigned char>(p0 + 2),
                          static_cast<unsigned char>(p0 + 3), static_cast<unsigned char>(p1 + 1),
                          static_cast<unsigned char>(p1 + 2), static_cast<unsigned char>(p1 + 3)}));
}

// The colour type is not applied to a lone input: a two-channel image is given with gray and must
// come back as the same pointer, with no engine added.
TEST_F(ChannelTest, ASingleInputIsReturnedItself)
{
    ZELK_Vector<ZELK_Engine*> inputs(m());
    ZELK_Engine* in = image(3, 2, 2, U8);
    ASSERT_TRUE(inputs.push_back(in));
    EXPECT_EQ(ZELK_MergeChannel(m()).engine(inputs, ZELK_ColorType_gray::instance()), in);
}

// A merge refused: the call gives null, the report is the one expected, and every source the
// front end took on its inputs is given back (checked by the ledger at the end).
struct MergeRefusal {
    const char* name;
    // widths, channels and samples are parallel lists. The test loops over the length of widths,
    // so the other two must be at least as long.
    std::vector<std::uint32_t> widths;  // one per input
    std::vector<std::uint16_t> channels;
    std::vector<SampleType> samples;
    const ZELK_ColorType* color;
    // Filled by the last four values of each case without braces of their own: code, function,
    // file and position, in that order.
    zelk_test::ExpectedReport site;
};

class MergeRefused : public ChannelTest, public testing::WithParamInterface<MergeRefusal> {};

// Builds the inputs of the case, each two rows high, and expects the refusal when the merge is
// built, before any chain is run.
TEST_P(MergeRefused, WithItsReport)
{
    const MergeRefusal& c = GetParam();
    ZELK_Vector<ZELK_Engine*> inputs(m());
    for (std::size_t k = 0; k < c.widths.size(); ++k)
        ASSERT_TRUE(inputs.push_back(image(c.widths[k], 2, c.channels[k], c.samples[k])));
    EXPECT_EQ(ZELK_MergeChannel(m()).engine(inputs, c.color), nullptr);
    expect_report(status(), c.site);
}

const SampleType ONE{1, ZELK_DataType::u_integer, "1bit"};
// Eight bits with an unknown type: the inputs agree with each other, so the common checks pass and
// the choice of a sample type is what fails.
const SampleType UNKNOWN8{8, ZELK_DataType::unknown, "unknown8"};
const SampleType U2{2, ZELK_DataType::u_integer, "u2"};
const ZELK_ColorType* const NONE = ZELK_ColorType_none::instance();

// The cases follow the stages of the call. Inputs that differ in width, bits or data type share
// one site; the data type case differs only in its third input, so comparing the first two is not
// enough. A colour type that does not suit the channels and a total of 65535 + 1 = 65536, one more
// than 16 bits hold, share the next. The last three agree among themselves but have no path: an
// unknown type, two bits, and a 1-bit input of two channels.
INSTANTIATE_TEST_SUITE_P(Cases, MergeRefused,
                         testing::Values(MergeRefusal{"width",
                                                      {4, 5},
                                                      {1, 1},
                                                      {U8, U8},
                                                      NONE,
                                                      ZELK_Status::ERROR_ARGUMENT,
                                                      "ZELK_MergeChannelEngine::initiate()",
                                                      "zelk_mergechannelengine",
                                                      79},
                                         MergeRefusal{"bits",
                                                      {4, 4},
                                                      {1, 1},
                                                      {U8, U16},
                                                      NONE,
                                                      ZELK_Status::ERROR_ARGUMENT,
                                                      "ZELK_MergeChannelEngine::initiate()",
                                                      "zelk_mergechannelengine",
                                                      79},
                                         MergeRefusal{"datatype",
                                                      {4, 4, 4},
                                                      {1, 1, 1},
                                                      {S16, S16, U16},
                                                      NONE,
                                                      ZELK_Status::ERROR_ARGUMENT,
                                                      "ZELK_MergeChannelEngine::initiate()",
                                                      "zelk_mergechannelengine",
                                                      79},
                                         MergeRefusal{"colour",
                                                      {4, 4, 4},
                                                      {1, 1, 1},
                                                      {U8, U8, U8},
                                                      ZELK_ColorType_gray::instance(),
                                                      ZELK_Status::ERROR_ARGUMENT,
                                                      "ZELK_MergeChannelEngine::initiate()",
                                                      "zelk_mergechannelengine",
                                                      100},
                                         MergeRefusal{"channelfield",
                                                      {1, 1},
                                                      {65535, 1},
                                                      {U8, U8},
                                                      NONE,
                                                      ZELK_Status::ERROR_ARGUMENT,
                                                      "ZELK_MergeChannelEngine::initiate()",
                                                      "zelk_mergechannelengine",
                                                      100},
                                         MergeRefusal{"unknowntype",
                                                      {4, 4},
                                                      {1, 1},
                                                      {UNKNOWN8, UNKNOWN8},
                                                      NONE,
                                                      ZELK_Status::ERROR_UNSUPPORTED,
                                                      "ZELK_MergeChannel8xNbits::engine()",
                                                      "zelk_mergechannel8xnbits",
                                                      52},
                                         MergeRefusal{"twobits",
                                                      {4, 4},
                                                      {1, 1},
                                                      {U2, U2},
                                                      NONE,
                                                      ZELK_Status::ERROR_UNSUPPORTED,
                                                      "ZELK_MergeChannel8xNbitsEngine::initiate()",
                                                      "zelk_mergechannel8xnbitsengine_templ",
                                                      200},
                                         MergeRefusal{"onebitchannels",
                                                      {4, 4},
                                                      {2, 1},
                                                      {ONE, ONE},
                                                      NONE,
                                                      ZELK_Status::ERROR_UNSUPPORTED,
                                                      "ZELK_MergeChannel1bitEngine::initiate()",
                                                      "zelk_mergechannel1bitengine",
                                                      224}),
                         [](const testing::TestParamInfo<MergeRefusal>& info) {
                             return std::string(info.param.name);
                         });

// An empty list and a null first input are refused at one site in the general front end. A null
// further back gets past it and is refused by the front end chosen for the sample size.
TEST_F(ChannelTest, MergeOfNoInputsOrNullInputs)
{
    {
        BlockManager local(ledger);
        ZELK_Vector<ZELK_Engine*> none(&local);
        EXPECT_EQ(ZELK_MergeChannel(&local).engine(none, NONE), nullptr);
        expect_report(local.status(), ZELK_Status::ERROR_ARGUMENT, "ZELK_MergeChannel::engine()",
                      "zelk_mergechannel", 50);
    }
    {
        BlockManager local(ledger);
        ZELK_Vector<ZELK_Engine*> first_null(&local);
        ASSERT_TRUE(first_null.push_back(nullptr));
        EXPECT_EQ(ZELK_MergeChannel(&local).engine(first_null, NONE), nullptr);
        expect_report(local.status(), ZELK_Status::ERROR_ARGUMENT, "ZELK_MergeChannel::engine()",
                      "zelk_mergechannel", 50);
    }
    for (const SampleType& s : {ONE, U8}) {
        BlockManager local(ledger);
        ZELK_Header h(&local);
        zelk_test::set_header(h, 4, 2, 1, s.bits);
        ZELK_Vector<ZELK_Engine*> inputs(&local);
        ASSERT_TRUE(inputs.push_back(zelk_test::TestGenerate(&local).engine(h)));
        ASSERT_TRUE(inputs.push_back(zelk_test::TestGenerate(&local).engine(h)));
        // Placed third, after two usable inputs, so a check of the first input alone would miss
        // it. The site expected below depends on the bits of the inputs before it.
        ASSERT_TRUE(inputs.push_back(nullptr));
        EXPECT_EQ(ZELK_MergeChannel(&local).engine(inputs, NONE), nullptr);
        if (s.bits == 1)
            expect_report(local.status(), ZELK_Status::ERROR_ARGUMENT,
                          "ZELK_MergeChannel1bit::engine()", "zelk_mergechannel1bit", 52);
        else
            expect_report(local.status(), ZELK_Status::ERROR_ARGUMENT,
                          "ZELK_MergeChannel8xNbits::engine()", "zelk_mergechannel8xnbits", 52);
    }
}

// Callback that offers no further chunk: the source has only the chunk it was created with.
bool refuse_after_first(ZELK_MemoryCallbackInfo*)
{
    return false;
}

// Merges a full plane of three rows with a source holding one. The row for which both inputs have
// data must still come out, and the run then ends with the error in the status.
TEST_F(ChannelTest, AnInputThatRunsOutEndsTheMerge)
{
    ZELK_Header h(m());
    shape(h, 4, 3, 1, U8);
    // Parentheses give four bytes of value 9; braces would give the two bytes 4 and 9.
    Bytes short_image(4, 9);  // one line of three; the source then has no further chunk
    ZELK_Vector<ZELK_Engine*> inputs(m());
    ASSERT_TRUE(inputs.push_back(image(h)));
    ASSERT_TRUE(inputs.push_back(
        ZELK_ReadMemory(m()).engine(&h, short_image.data(), 4, nullptr, refuse_after_first)));
    const Bytes got = run(ZELK_MergeChannel(m()).engine(inputs, NONE));
    const Bytes plane = zelk_test::expected_image(h);
    // Only the first output row, 4 pixels of 2 channels; nothing of the second row may appear,
    // although the first input could supply it.
    EXPECT_EQ(got, (Bytes{plane[0], 9, plane[1], 9, plane[2], 9, plane[3], 9}));
    // The report names the reader that ran dry, not the merge, so the merge must leave the error
    // of its input as it is.
    expect_report(status(), ZELK_Status::ERROR_DATA, "ZELK_ReadMemoryEngine::execute()",
                  "zelk_readmemoryengine", 145);
}

}  // namespace
