// The plain codec classes on lines in memory: encode against the maximal runs of the pixels
// found by a plain loop, decode against the pixels set by hand, both ways at every width from
// 1 to 70 and every run position, the bits after the last pixel, stream failures and the
// not-ready state, the refused arguments and runs, and the word line.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "vyrledecoder.h"
#include "vyrleencoder.h"
#include "vyrleline.h"
#include "zelk_vyrlestreamsource.h"
#include "zelk_vyrletestmanager.h"

namespace zelk_vyrle_test {
namespace {

// Marks the end record. It cannot be mistaken for a run start, because the widest line the codecs
// accept is 0x7FFFFFFF pixels.
constexpr std::uint32_t END = 0xFFFFFFFFu;
using Words = std::vector<std::uint32_t>;
using Pixels = std::vector<bool>;

// Collects words; the n-th write (from 1) fails when asked.
class WordSink : public VYRLEEncoder::DataOutStream {
public:
    // The count goes up before the comparison, so a refused write counts too and only the n-th one
    // fails. Later writes succeed again, which means that an encoder staying silent after a
    // failure does so by its own state and not because of this sink.
    bool write(std::uint32_t word) override
    {
        if (++writes_ == fail_at_)
            return false;
        words.push_back(word);
        return true;
    }
    void fail_at(int n) { fail_at_ = n; }
    Words words;

private:
    int writes_ = 0;
    // 0 means no failure is wanted: the first write already compares as 1.
    int fail_at_ = 0;
};

// Hands out the given words, then fails.
class WordSource : public VYRLEDecoder::DataInStream {
public:
    explicit WordSource(Words words) : words_(std::move(words)) {}
    // At the end of the words it returns false, leaves the target untouched and does not advance,
    // so consumed() counts only words really handed out.
    bool read(std::uint32_t* word) override
    {
        if (next_ >= words_.size())
            return false;
        *word = words_[next_++];
        return true;
    }
    std::size_t consumed() const { return next_; }

private:
    Words words_;
    std::size_t next_ = 0;
};

// Packed line bytes, the first pixel in the most significant bit; filler goes into the bits
// after the last pixel.
std::vector<unsigned char> pack(const Pixels& pixels, bool filler = false)
{
    // Rounds up to whole bytes: 10 pixels take 2 bytes, which leaves 6 bits after the last pixel.
    std::vector<unsigned char> bytes((pixels.size() + 7) / 8, 0);
    // Runs over the bits of the bytes, not just over the pixels, so that the filler reaches the
    // tail. For 10 pixels with filler, the low six bits of the second byte become 0x3F.
    for (std::size_t x = 0; x < bytes.size() * 8; ++x) {
        const bool set = x < pixels.size() ? pixels[x] : filler;
        if (set)
            bytes[x / 8] |= static_cast<unsigned char>(0x80u >> (x % 8));
    }
    return bytes;
}

// The words of a line: its maximal runs, then the end record.
Words words_of(const Pixels& pixels)
{
    // An empty line gives the end record alone, and a full line of width 10 gives 0, 9 and the end
    // record.
    Words words;
    for (const auto& [s, e] : runs_of_pixels(pixels)) {
        words.push_back(s);
        words.push_back(e);
    }
    words.push_back(END);
    words.push_back(END);
    return words;
}

// Draws the line for failure messages, '#' for a set pixel.
std::string picture(const Pixels& pixels)
{
    std::string s;
    for (bool p : pixels)
        s += p ? '#' : '.';
    return s;
}

// Shows the marker word as "end", so a long line stays readable in a failure message.
std::string words_text(const Words& words)
{
    std::ostringstream out;
    for (std::uint32_t w : words)
        out << (w == END ? std::string("end") : std::to_string(w)) << ' ';
    return out.str();
}

// Encodes and decodes one line and checks both against the reference.
void round_trip(const Pixels& pixels)
{
    const auto width = static_cast<std::uint32_t>(pixels.size());
    const std::string where = "width " + std::to_string(width) + " " + picture(pixels);
    // The expected words do not depend on the filler. The second pass therefore shows that set
    // bits after the last pixel neither lengthen the last run nor start a new one.
    for (bool filler : {false, true}) {
        WordSink sink;
        VYRLEEncoder encoder(&sink, width);
        const std::vector<unsigned char> bytes = pack(pixels, filler);
        // An ASSERT leaves only this function, so callers with large loops look at
        // HasFatalFailure() to stop.
        ASSERT_TRUE(encoder.encode(bytes.data())) << where;
        const Words want = words_of(pixels);
        ASSERT_EQ(sink.words, want) << where << " filler " << filler << ": got "
                                    << words_text(sink.words) << "want " << words_text(want);

        WordSource source(sink.words);
        VYRLEDecoder decoder(&source, width);
        // The output starts with a mixed pattern instead of zeros, so a bit that the decoder fails
        // to clear or to set shows up in the comparison.
        std::vector<unsigned char> line(bytes.size(), 0xA5);
        ASSERT_TRUE(decoder.decode(line.data())) << where;
        EXPECT_EQ(line, pack(pixels)) << where;  // the bits after the last pixel come out clear
        // The decoder has to take both words of the end record and nothing after them; otherwise a
        // following line would start at the wrong word.
        EXPECT_EQ(source.consumed(), want.size()) << where;
    }
}

// Goes through all start and end pairs: width 70 alone has 70 * 71 / 2 = 2485 lines, so runs begin
// and end at each bit position and cross each byte boundary.
TEST(VyrleCodec, EverySingleRunAtEveryWidth)
{
    for (std::uint32_t width = 1; width <= 70; ++width)
        for (std::uint32_t s = 0; s < width; ++s)
            for (std::uint32_t e = s; e < width; ++e) {
                Pixels pixels(width, false);
                for (std::uint32_t x = s; x <= e; ++x)
                    pixels[x] = true;
                round_trip(pixels);
                // Stops at the first broken line; without this the remaining combinations would
                // repeat the same failure.
                if (HasFatalFailure())
                    return;
            }
}

TEST(VyrleCodec, TwoRunsWithEveryGapAndEmptyAndFullLines)
{
    for (std::uint32_t width = 1; width <= 70; ++width) {
        round_trip(Pixels(width, false));
        round_trip(Pixels(width, true));
        // Set everywhere but columns a .. b: runs touching both edges around every gap.
        for (std::uint32_t a = 0; a < width; ++a)
            for (std::uint32_t b = a; b < width && b < a + 9; ++b) {
                Pixels pixels(width, true);
                for (std::uint32_t x = a; x <= b; ++x)
                    pixels[x] = false;
                round_trip(pixels);
                if (HasFatalFailure())
                    return;
            }
    }
}

TEST(VyrleCodec, RandomLinesOfEveryDensity)
{
    std::mt19937 random(1234);
    for (std::uint32_t width = 1; width <= 70; ++width)
        for (int density : {5, 30, 50, 70, 95}) {
            for (int k = 0; k < 8; ++k) {
                Pixels pixels(width);
                // density is the percentage of set pixels: at 5 mostly single pixels far apart, at
                // 95 long runs with small holes.
                for (std::uint32_t x = 0; x < width; ++x)
                    pixels[x] = static_cast<int>(random() % 100) < density;
                round_trip(pixels);
                if (HasFatalFailure())
                    return;
            }
        }
    // Long lines: many groups, runs across group boundaries.
    for (std::uint32_t width : {257u, 1000u, 4099u}) {
        Pixels pixels(width);
        // Stretches of 37 set pixels alternate with 37 mostly clear ones. As 37 is no multiple of
        // 8, the edges drift through all bit positions, and the extra pixels put short runs into
        // the gaps.
        for (std::uint32_t x = 0; x < width; ++x)
            pixels[x] = (x / 37) % 2 == 0 || random() % 9 == 0;
        round_trip(pixels);
    }
}

TEST(VyrleCodec, WorkedLines)
{
    struct Case {
        std::uint32_t width;
        std::vector<unsigned char> bytes;
        Words words;
    };
    // 0xE4 0xC0 is 1110 0100 1100 0000, so pixels 0 to 2, 5, 8 and 9 are set and the runs are (0,
    // 2), (5, 5), (8, 9) with inclusive ends. The cases of width 33 and 40 have a run across pixel
    // 32. In the last case 0x7F sets only bits after the single pixel, so the line is empty.
    const Case cases[] = {
        {10, {0xE4, 0xC0}, {0, 2, 5, 5, 8, 9, END, END}},
        {10, {0xFF, 0xFF}, {0, 9, END, END}},
        {64, std::vector<unsigned char>(8, 0xFF), {0, 63, END, END}},
        {64, std::vector<unsigned char>(8, 0x00), {END, END}},
        {33, {0xFF, 0xFF, 0xFF, 0xFF, 0x80}, {0, 32, END, END}},
        {40, {0x00, 0x00, 0x00, 0x01, 0x80}, {31, 32, END, END}},
        {1, {0x80}, {0, 0, END, END}},
        {1, {0x7F}, {END, END}},
    };
    for (const Case& c : cases) {
        WordSink sink;
        VYRLEEncoder encoder(&sink, c.width);
        ASSERT_TRUE(encoder.encode(c.bytes.data())) << c.width;
        EXPECT_EQ(sink.words, c.words) << "width " << c.width << ": " << words_text(sink.words);
    }
}

TEST(VyrleCodec, LineBytesFollowTheWidth)
{
    WordSink sink;
    WordSource source({});
    // The last width is the largest accepted one and needs 0x10000000 bytes. Only the size is
    // asked for, so no line of that length is allocated.
    for (std::uint32_t width : {1u, 7u, 8u, 9u, 0x7FFFFFFFu}) {
        EXPECT_EQ(VYRLEEncoder(&sink, width).line_bytes(), (std::uint64_t{width} + 7) / 8);
        EXPECT_EQ(VYRLEDecoder(&source, width).line_bytes(), (std::uint64_t{width} + 7) / 8);
    }
}

TEST(VyrleCodec, BadArguments)
{
    WordSink sink;
    WordSource source({});
    const unsigned char line[2] = {0xFF, 0xFF};
    unsigned char out[2] = {0, 0};
    // Zero, the first width above the limit, and the largest 32-bit value.
    for (std::uint32_t width : {0u, 0x80000000u, 0xFFFFFFFFu}) {
        VYRLEEncoder encoder(&sink, width);
        EXPECT_EQ(encoder.status(), VYRLE::bad_argument) << width;
        // The constructor has already recorded bad_argument. A call on such an object is refused
        // as not_ready and replaces that status, so the cause has to be read before the first
        // call.
        EXPECT_FALSE(encoder.encode(line)) << width;
        EXPECT_EQ(encoder.status(), VYRLE::not_ready) << width;
        VYRLEDecoder decoder(&source, width);
        EXPECT_EQ(decoder.status(), VYRLE::bad_argument) << width;
        EXPECT_FALSE(decoder.decode(out)) << width;
        EXPECT_EQ(decoder.status(), VYRLE::not_ready) << width;
    }
    EXPECT_EQ(VYRLEEncoder(nullptr, 10).status(), VYRLE::bad_argument);
    EXPECT_EQ(VYRLEDecoder(nullptr, 10).status(), VYRLE::bad_argument);
    // The limit itself is still accepted.
    EXPECT_EQ(VYRLEEncoder(&sink, 0x7FFFFFFFu).status(), VYRLE::ok);

    VYRLEEncoder encoder(&sink, 10);
    // Here the codec is usable and only the line is null, so the status names the argument and not
    // the state, and the sink receives nothing.
    EXPECT_FALSE(encoder.encode(nullptr));
    EXPECT_EQ(encoder.status(), VYRLE::bad_argument);
    EXPECT_TRUE(sink.words.empty());
    VYRLEDecoder decoder(&source, 10);
    EXPECT_FALSE(decoder.decode(nullptr));
    EXPECT_EQ(decoder.status(), VYRLE::bad_argument);
}

TEST(VyrleCodec, RefusedCodecsStayRefusedAfterReset)
{
    // Without a stream, or with width 0, nothing is read or written, reset or not.
    WordSink sink;
    // A complete line, so a decoder that did read would find valid data and not fail merely for
    // lack of words.
    WordSource source({0, 3, 0xFFFFFFFFu, 0xFFFFFFFFu});
    const unsigned char line[2] = {0xFF, 0xFF};
    unsigned char out[2] = {0, 0};
    VYRLEEncoder no_stream(nullptr, 10);
    EXPECT_FALSE(no_stream.write_run(1, 2));
    // reset() does not make up for a missing stream: the next call fails again, and this time the
    // status is bad_argument rather than not_ready.
    no_stream.reset();
    EXPECT_FALSE(no_stream.write_run(1, 2));
    EXPECT_EQ(no_stream.status(), VYRLE::bad_argument);
    // Reset once more so that encode() is tried from the fresh state and not from the one the
    // failed write_run() left.
    no_stream.reset();
    EXPECT_FALSE(no_stream.encode(line));
    EXPECT_EQ(no_stream.status(), VYRLE::bad_argument);
    VYRLEEncoder no_width(&sink, 0);
    no_width.reset();
    EXPECT_FALSE(no_width.encode(line));
    EXPECT_FALSE(no_width.write_run(1, 2));
    EXPECT_EQ(no_width.status(), VYRLE::bad_argument);
    EXPECT_TRUE(sink.words.empty());
    VYRLEDecoder no_source(nullptr, 10);
    VYRLEDecoder too_wide(&source, 0x80000000u);
    for (VYRLEDecoder* decoder : {&no_source, &too_wide}) {
        decoder->reset();
        EXPECT_FALSE(decoder->decode(out));
        EXPECT_EQ(decoder->status(), VYRLE::bad_argument);
    }
    // Decoding the run (0, 3) would have made this byte 0xF0.
    EXPECT_EQ(out[0], 0);
}

TEST(VyrleCodec, StreamFailureUntilReset)
{
    const unsigned char line[2] = {0xE4, 0xC0};  // three runs: six words and the end record
    // The line takes eight words, so the failure falls on each of them once, including both words
    // of the end record.
    for (int fail = 1; fail <= 8; ++fail) {
        WordSink sink;
        sink.fail_at(fail);
        VYRLEEncoder encoder(&sink, 10);
        EXPECT_FALSE(encoder.encode(line)) << fail;
        EXPECT_EQ(encoder.status(), VYRLE::stream_error) << fail;
        // The first call after the failure changes the status from stream_error to not_ready, so
        // the reason is visible only until then.
        EXPECT_FALSE(encoder.encode(line)) << fail;
        EXPECT_EQ(encoder.status(), VYRLE::not_ready) << fail;
        // Taken before the third call. The sink would accept words again by now, so an unchanged
        // count shows that the encoder itself holds back.
        const std::size_t written = sink.words.size();
        EXPECT_FALSE(encoder.encode(line)) << fail;
        EXPECT_EQ(sink.words.size(), written) << "not ready writes nothing, " << fail;
        encoder.reset();
        EXPECT_EQ(encoder.status(), VYRLE::ok);
        // Drops the words of the broken attempt. The sink's write count goes on from where it was
        // and is already past the failing write, so the next line goes through.
        sink.words.clear();
        EXPECT_TRUE(encoder.encode(line)) << fail;
        EXPECT_EQ(sink.words, (Words{0, 2, 5, 5, 8, 9, END, END})) << fail;
    }
}

TEST(VyrleCodec, DecoderRefusesRunsOutsideTheLine)
{
    struct Case {
        Words words;
        std::int32_t status;
    };
    // The last column is 9. An end of 10 is refused here, although the run buffer accepts an end
    // equal to the width. In {0, END, ...} the start word is 0, so this is a run with a huge end
    // and not an end record. {0, 2} holds a valid run, but the words stop before the end record,
    // which is a stream error.
    const Case cases[] = {
        {{3, 10, END, END}, VYRLE::run_out_of_range},
        {{0, 1, 3, 10, END, END}, VYRLE::run_out_of_range},
        {{10, 10, END, END}, VYRLE::run_out_of_range},
        {{7, 5, END, END}, VYRLE::run_out_of_range},
        {{0, END, END, END}, VYRLE::run_out_of_range},
        {{0, 2}, VYRLE::stream_error},
        {{0}, VYRLE::stream_error},
        {{}, VYRLE::stream_error},
    };
    for (const Case& c : cases) {
        WordSource source(c.words);
        VYRLEDecoder decoder(&source, 10);
        // Guard bytes around the line show that nothing is written outside it.
        std::vector<unsigned char> memory(6, 0x5A);
        // The line takes the two bytes in the middle, with two guard bytes before and two after
        // it.
        EXPECT_FALSE(decoder.decode(memory.data() + 2)) << words_text(c.words);
        EXPECT_EQ(decoder.status(), c.status) << words_text(c.words);
        EXPECT_EQ(memory[0], 0x5A);
        EXPECT_EQ(memory[1], 0x5A);
        EXPECT_EQ(memory[4], 0x5A);
        EXPECT_EQ(memory[5], 0x5A);
        // The low six bits of the second byte lie past pixel 9. The initial 0x5A would leave 0x1A
        // in them, so the check also shows that the line is cleared before a refusal, even with no
        // words at all.
        EXPECT_EQ(memory[3] & 0x3F, 0) << "bits after the width stay clear";
        unsigned char line[2];
        EXPECT_FALSE(decoder.decode(line));
        EXPECT_EQ(decoder.status(), VYRLE::not_ready);
        // Only reset() makes the decoder usable again; the refused run does not rule out later
        // lines.
        decoder.reset();
        EXPECT_EQ(decoder.status(), VYRLE::ok);
    }
}

TEST(VyrleCodec, DecoderTakesTheUnionOfUnorderedRuns)
{
    // Runs out of order and overlapping still give every pixel of each run.
    WordSource source({12, 12, 0, 9, 3, 5, 14, 19, END, END});
    VYRLEDecoder decoder(&source, 20);
    unsigned char line[3];
    ASSERT_TRUE(decoder.decode(line));
    Pixels want(20, false);
    for (std::uint32_t x :
         {0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 12u, 14u, 15u, 16u, 17u, 18u, 19u})
        want[x] = true;
    EXPECT_EQ(std::vector<unsigned char>(line, line + 3), pack(want));
}

TEST(VyrleCodec, DecoderReadsLinesOneAfterAnother)
{
    // Three lines: an empty one, one with its first and last pixel set, and the run (2, 7) closed
    // by an end record whose second word is 5.
    WordSource source({END, END, 0, 0, 9, 9, END, END, 2, 7, END, 5});
    VYRLEDecoder decoder(&source, 10);
    // Starts all set, so the empty first line has to clear both bytes.
    unsigned char line[2] = {0xFF, 0xFF};
    ASSERT_TRUE(decoder.decode(line));
    EXPECT_EQ(line[0], 0x00);
    EXPECT_EQ(line[1], 0x00);
    ASSERT_TRUE(decoder.decode(line));
    EXPECT_EQ(line[0], 0x80);
    EXPECT_EQ(line[1], 0x40);
    ASSERT_TRUE(decoder.decode(line));  // an end record is told by its start word alone
    EXPECT_EQ(line[0], 0x3F);
    EXPECT_EQ(line[1], 0x00);
    // The words are used up, so asking for a fourth line is a stream error and not an empty line.
    EXPECT_FALSE(decoder.decode(line));
    EXPECT_EQ(decoder.status(), VYRLE::stream_error);
}

TEST(VyrleCodec, WordLineTakesTheEncodedLine)
{
    // Exactly the eight words that the line below needs: three runs and the end record.
    std::uint32_t memory[8];
    VYRLELine line(memory, 8);
    EXPECT_EQ(line.status(), VYRLE::ok);
    // The word line serves as the encoder's output stream, so encoding fills the memory directly.
    VYRLEEncoder encoder(&line, 10);
    const unsigned char bytes[2] = {0xE4, 0xC0};
    ASSERT_TRUE(encoder.encode(bytes));
    EXPECT_EQ(Words(line.words(), line.words() + line.size()), (Words{0, 2, 5, 5, 8, 9, END, END}));
    EXPECT_EQ(line.bytes(), 32u);

    // Full: a further word is refused and nothing is written past the memory.
    EXPECT_FALSE(line.write(1));
    EXPECT_EQ(line.status(), VYRLE::stream_error);
    // The encoder is still ready and tries to write; the refusal of the full line reaches the
    // caller as the encoder's own stream_error.
    EXPECT_FALSE(encoder.encode(bytes));
    EXPECT_EQ(encoder.status(), VYRLE::stream_error);

    std::uint32_t other_memory[4];
    VYRLELine small(other_memory, 4);
    // Eight words do not fit into four. The assignment is refused as a whole and leaves the target
    // empty rather than cut short.
    EXPECT_FALSE(small.assign(line));
    EXPECT_EQ(small.status(), VYRLE::bad_argument);
    EXPECT_EQ(small.size(), 0u);
    small.reset();
    EXPECT_EQ(small.status(), VYRLE::ok);

    std::uint32_t big_memory[10];
    VYRLELine big(big_memory, 10);
    // The word 77 must be gone after assign(), which replaces the contents and does not append.
    // The earlier overflow of the source line does not prevent copying the words it holds.
    ASSERT_TRUE(big.write(77));
    ASSERT_TRUE(big.assign(line));
    EXPECT_EQ(Words(big.words(), big.words() + big.size()), (Words{0, 2, 5, 5, 8, 9, END, END}));
    // reset() drops the words and the error but keeps the memory, so the capacity is still 8.
    line.reset();
    EXPECT_EQ(line.size(), 0u);
    EXPECT_EQ(line.status(), VYRLE::ok);
    EXPECT_EQ(line.capacity(), 8u);
    // An empty line fits even into the small one that refused the eight words.
    ASSERT_TRUE(small.assign(line));
    EXPECT_EQ(small.size(), 0u);

    // Without memory the stated size of 5 counts for nothing: the capacity is 0 and the first
    // write is refused.
    VYRLELine none(nullptr, 5);
    EXPECT_EQ(none.capacity(), 0u);
    EXPECT_FALSE(none.write(0));
}

TEST(VyrleCodec, CodecObjectsInManagerMemory)
{
    // Declared outside the inner scope, so the count at the end is taken after the manager is
    // gone.
    zelk_test::AllocationLedger ledger;
    {
        Manager manager(ledger);
        WordSink sink;
        WordSource source({1, 3, END, END});
        VYRLEEncoder* encoder = zelk::create_vyrle_encoder(&manager, &sink, 8);
        VYRLEDecoder* decoder = zelk::create_vyrle_decoder(&manager, &source, 8);
        ASSERT_NE(encoder, nullptr);
        ASSERT_NE(decoder, nullptr);
        // 0x70 is 0111 0000: pixels 1 to 3 are set, which is the run (1, 3).
        const unsigned char in = 0x70;
        EXPECT_TRUE(encoder->encode(&in));
        EXPECT_EQ(sink.words, (Words{1, 3, END, END}));
        unsigned char out = 0;
        EXPECT_TRUE(decoder->decode(&out));
        EXPECT_EQ(out, 0x70);
        zelk::destroy_vyrle(&manager, encoder);
        zelk::destroy_vyrle(&manager, decoder);
        // Destroying a null codec is allowed and does nothing harmful to the manager used below.
        zelk::destroy_vyrle(&manager, nullptr);

        // Fails the very next allocation, whatever number were made before. The creation must then
        // return nullptr.
        ledger.fail_at(ledger.allocation_count() + 1);
        EXPECT_EQ(zelk::create_vyrle_encoder(&manager, &sink, 8), nullptr);
        zelk::ZELK_Status status(&manager);
        manager.finish(status);
    }
    EXPECT_EQ(ledger.live_count(), 0u);
}

// The word-wise encoder against the byte-by-byte one it replaced: the same words, result and
// status for random lines of widths 1 to 70 and some longer ones, at odd offsets in memory,
// with noise, long runs, single pixels and set bits after the width, also when the stream fails
// at any write.
TEST(VyrleCodec, WordWiseEncoderWritesWhatTheBytewiseOneWrites)
{
    std::mt19937 random(5);
    // Pattern 1 gives 0x00 for four of eight values, 0xFF for three and a random byte for the
    // last, so runs of many bytes meet ragged edges. Patterns 2 and 3 change a single bit in about
    // a quarter of the bytes, one setting it and the other clearing it.
    const auto byte = [&](int pattern) -> unsigned char {
        const unsigned r = random();
        switch (pattern) {
        case 0:
            return static_cast<unsigned char>(r);
        case 1:  // long runs
            return (r & 7) < 4 ? 0x00 : (r & 7) < 7 ? 0xFF : static_cast<unsigned char>(r >> 8);
        case 2:  // isolated pixels
            return (r & 3) == 0 ? static_cast<unsigned char>(0x80u >> ((r >> 4) & 7)) : 0x00;
        default:  // isolated gaps
            return (r & 3) == 0 ? static_cast<unsigned char>(~(0x80u >> ((r >> 4) & 7))) : 0xFF;
        }
    };
    // Goes by 1 up to width 70 and then by 23, from 93 to exactly 300.
    for (std::uint32_t width = 1; width <= 300; width += width < 70 ? 1 : 23)
        for (int pattern = 0; pattern < 4; ++pattern)
            for (std::size_t offset = 0; offset < 4; ++offset) {
                // Four random bytes follow the line. If the encoder let bits past the width into
                // its result, they would differ from the reference.
                std::vector<unsigned char> memory(offset + (width + 7) / 8 + 4);
                for (unsigned char& b : memory)
                    b = byte(pattern);
                const unsigned char* line = memory.data() + offset;
                const std::string where = "width " + std::to_string(width) + ", pattern " +
                                          std::to_string(pattern) + ", offset " +
                                          std::to_string(offset);
                WordSink want_sink;
                VYRLEEncoder reference(&want_sink, width);
                ASSERT_TRUE(reference.encode_bytewise(line)) << where;
                WordSink got_sink;
                VYRLEEncoder encoder(&got_sink, width);
                ASSERT_TRUE(encoder.encode(line)) << where;
                ASSERT_EQ(got_sink.words, want_sink.words) << where;
                // A stream that fails at the n-th write stops both at the same word.
                const int n = 1 + static_cast<int>(random() % want_sink.words.size());
                WordSink failing_want;
                failing_want.fail_at(n);
                VYRLEEncoder failing_reference(&failing_want, width);
                // Each encoder gets its own sink, since a shared one would count the writes of
                // both together.
                WordSink failing_got;
                failing_got.fail_at(n);
                VYRLEEncoder failing(&failing_got, width);
                EXPECT_EQ(failing.encode(line), failing_reference.encode_bytewise(line)) << where;
                EXPECT_EQ(failing.status(), failing_reference.status()) << where;
                EXPECT_EQ(failing_got.words, failing_want.words) << where;
            }
}

}  // namespace
}  // namespace zelk_vyrle_test
