// Memory sources and sinks: images in one array and in chunks give the same bytes, the
// callback protocol (call numbers, when it is asked, what its answers do), the byte-array
// buffer's refusals, the masking of 1-bit lines, and every report with its code and site.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "zelk_branch.h"
#include "zelk_bytearraydstbuffer.h"
#include "zelk_expectreport.h"
#include "zelk_memory.h"
#include "zelk_pipelinetest.h"
#include "zelk_readbytearrayengine.h"
#include "zelk_readmemory.h"
#include "zelk_readmemoryengine.h"
#include "zelk_srcbuffer.h"
#include "zelk_testengines.h"
#include "zelk_writememory.h"
#include "zelk_writerawbytearray.h"

namespace {

using namespace zelk;
using zelk_test::BlockManager;
using zelk_test::expect_report;
using Bytes = std::vector<unsigned char>;

// Chunks of caller memory handed over one per callback call.
struct ChunkList {
    std::vector<std::pair<unsigned char*, std::uint32_t>> chunks;  // after the first
    // Equals chunks.size() once every chunk was handed out; the round trip compares the two to see
    // that none was left over.
    std::size_t next = 0;
    // Filled before the answer is chosen, so a refused call leaves its number here too.
    std::vector<std::int32_t> call_numbers;
    bool refuse_at_end = true;  // false: answer true with an empty chunk at the end
};

// user carries the address of a ChunkList as an integer, so the list has to outlive the engine's
// steps.
bool chunk_callback(ZELK_MemoryCallbackInfo* info)
{
    auto* list = reinterpret_cast<ChunkList*>(info->user);
    list->call_numbers.push_back(info->call_number);
    // Both endings are failures for a raw image still in progress, but they are reported at
    // different sites: a refusal says there is no chunk, a true answer with null and 0 hands over
    // an unusable one.
    if (list->next == list->chunks.size()) {
        if (list->refuse_at_end)
            return false;
        info->data = nullptr;
        info->size = 0;
        return true;
    }
    info->data = list->chunks[list->next].first;
    info->size = list->chunks[list->next].second;
    ++list->next;
    return true;
}

// Cuts memory into chunks of the given sizes (the last one takes the rest); the first chunk
// is returned, the others go into list.
std::pair<unsigned char*, std::uint32_t> cut(unsigned char* memory, std::size_t bytes,
                                             std::vector<std::uint32_t> sizes, ChunkList& list)
{
    // The sizes have to add up to no more than bytes, and at least one chunk must result, because
    // the first is split off below. 12 bytes cut by {4, 4} give three chunks of 4: one returned,
    // two in the list.
    std::vector<std::pair<unsigned char*, std::uint32_t>> all;
    std::uint32_t at = 0;
    for (std::uint32_t s : sizes) {
        all.emplace_back(memory + at, s);
        at += s;
    }
    // When the sizes cover the memory exactly, as {1} does for one byte, no empty rest chunk is
    // added; an empty one would count as a failing answer.
    if (at < bytes)
        all.emplace_back(memory + at, static_cast<std::uint32_t>(bytes - at));
    list.chunks.assign(all.begin() + 1, all.end());
    return all.front();
}

// A repeatable pattern. i * 31 alone would repeat every 256 bytes; the i / 7 term breaks that, so
// a block taken from the wrong multiple of 256 differs from the right one.
Bytes image_bytes(std::size_t n, std::uint32_t seed)
{
    Bytes out(n);
    for (std::size_t i = 0; i < n; ++i)
        out[i] = static_cast<unsigned char>((i * 31 + seed * 7 + i / 7) & 0xFF);
    return out;
}

class MemoryTest : public zelk_test::PipelineTest {
protected:
    // True only means that there was a sink to run: the loop ends on the first false step, whether
    // the image is complete or an error stopped it. Tests therefore look at the status afterwards.
    static bool run(ZELK_Engine* sink)
    {
        if (sink == nullptr)
            return false;
        while (sink->execute()) {
        }
        return true;
    }
};

// ---- byte array and chunks give the same bytes ----------------------------------------------

struct RoundTrip {
    std::uint32_t width, height;
    std::uint16_t channels, bits;
    std::vector<std::uint32_t> read_chunks, write_chunks;  // empty: one array, default callback
};

class MemoryRoundTrip : public MemoryTest, public testing::WithParamInterface<RoundTrip> {};

// Sends one pattern through a source and a sink, each built on one array or on chunks as the
// parameter says, and compares bytes, counters and the number of callback calls.
TEST_P(MemoryRoundTrip, SourceAndSinkVariantsGiveTheSameBytes)
{
    const RoundTrip& c = GetParam();
    ZELK_Header header(m());
    zelk_test::set_header(header, c.width, c.height, c.channels, c.bits);
    // Bits are rounded up to whole bytes: 10 pixels of 1 bit give 17 / 8 = 2, and 9 pixels of 3 x
    // 16 bits give 439 / 8 = 54.
    const std::uint32_t line = (c.bits * c.channels * c.width + 7) / 8;
    Bytes in = image_bytes(std::size_t{line} * c.height, c.width);
    // One byte more than the image. The sink is told in.size(), so this guard must still be 0xEE
    // at the end.
    Bytes out(in.size() + 1, 0xEE);
    ChunkList rl, wl;
    // 99 is no image size used here, so a counter that is left alone fails the checks below.
    std::uint32_t read_counter = 99, write_counter = 99;
    ZELK_Engine* source = nullptr;
    if (c.read_chunks.empty()) {
        source = ZELK_ReadMemory(m()).engine(&header, in.data(),
                                             static_cast<std::uint32_t>(in.size()), &read_counter);
    } else {
        // Only the first chunk is passed as data and size; the rest wait in rl until the callback
        // is asked.
        const auto first = cut(in.data(), in.size(), c.read_chunks, rl);
        source = ZELK_ReadMemory(m()).engine(&header, first.first, first.second, &read_counter,
                                             chunk_callback, reinterpret_cast<std::uintptr_t>(&rl));
    }
    ASSERT_NE(source, nullptr);
    ZELK_Engine* sink = nullptr;
    if (c.write_chunks.empty()) {
        sink = ZELK_WriteMemory(m()).engine(source, out.data(),
                                            static_cast<std::uint32_t>(in.size()), &write_counter);
    } else {
        const auto first = cut(out.data(), in.size(), c.write_chunks, wl);
        sink = ZELK_WriteMemory(m()).engine(source, first.first, first.second, &write_counter,
                                            chunk_callback, reinterpret_cast<std::uintptr_t>(&wl));
    }
    ASSERT_TRUE(run(sink));
    EXPECT_EQ(status().code(), ZELK_Status::SUCCESS)
        << status().function() << " " << status().line();
    // A 1-bit line that ends inside a byte has its last bits cleared by the sink.
    Bytes want = in;
    // Pixels in the last, partly used byte. For a width of 10 that is 2, and 0xFF << 6 cut to a
    // byte is 0xC0: the two high bits stay.
    const std::uint32_t tail = (c.channels * c.width) % 8;
    if (c.bits == 1 && tail != 0) {
        // The last byte of every line is masked, not just that of the image: with 2-byte lines
        // these are bytes 1, 3, 5 and 7.
        for (std::uint32_t y = 0; y < c.height; ++y)
            want[std::size_t{y} * line + line - 1] &=
                static_cast<unsigned char>(0xFF << (8 - tail));
    }
    want.push_back(0xEE);
    EXPECT_EQ(out, want) << c.width << " x " << c.height << ", " << c.channels << " x " << c.bits
                         << " bits";
    EXPECT_EQ(read_counter, in.size());
    EXPECT_EQ(write_counter, in.size());
    // Only the chunked variants call back, never after the last byte.
    EXPECT_EQ(rl.next, rl.chunks.size());
    // All chunks were used, and below, there were no more calls than chunks, so the engines did
    // not ask once too often.
    EXPECT_EQ(wl.next, wl.chunks.size());
    EXPECT_EQ(rl.call_numbers.size(), rl.chunks.size());
    EXPECT_EQ(wl.call_numbers.size(), wl.chunks.size());
}

// The 16 x 5 cases have 48-byte lines. Sizes of 48 put chunk borders on line borders, with the
// rest going into a last chunk; {7, 100, 1, 1, 60} and {13, 13, 200} put them inside lines, so one
// line is put together from several chunks and one chunk holds parts of several lines.
INSTANTIATE_TEST_SUITE_P(
    Variants, MemoryRoundTrip,
    testing::Values(RoundTrip{16, 5, 3, 8, {}, {}}, RoundTrip{16, 5, 3, 8, {48, 48, 48}, {}},
                    RoundTrip{16, 5, 3, 8, {}, {48, 48, 48, 48}},
                    RoundTrip{16, 5, 3, 8, {7, 100, 1, 1, 60}, {13, 13, 200}},
                    RoundTrip{10, 4, 1, 1, {}, {}}, RoundTrip{10, 4, 1, 1, {2, 2, 2}, {3, 3, 1}},
                    RoundTrip{9, 3, 3, 16, {}, {54, 54}}, RoundTrip{1, 1, 1, 8, {1}, {1}},
                    RoundTrip{5, 7, 1, 32, {3, 17}, {}}),
    [](const testing::TestParamInfo<RoundTrip>& info) {
        const RoundTrip& c = info.param;
        // The index keeps names apart, as googletest demands, when two cases share a shape and the
        // same variants. The first case becomes 16x5x3x8_readArray_writeArray_0.
        return std::to_string(c.width) + "x" + std::to_string(c.height) + "x" +
               std::to_string(c.channels) + "x" + std::to_string(c.bits) + "_read" +
               (c.read_chunks.empty() ? "Array" : "Chunks") + "_write" +
               (c.write_chunks.empty() ? "Array" : "Chunks") + "_" + std::to_string(info.index);
    });

// Three lines of 4 bytes in three chunks: the first is given at creation, so two calls remain,
// numbered 1 and 2.
TEST_F(MemoryTest, CallNumbersCountFromOne)
{
    ZELK_Header header(m());
    zelk_test::set_header(header, 4, 3);
    Bytes in = image_bytes(12, 1);
    ChunkList list;
    const auto first = cut(in.data(), in.size(), {4, 4}, list);
    ZELK_Engine* source =
        ZELK_ReadMemory(m()).engine(&header, first.first, first.second, nullptr, chunk_callback,
                                    reinterpret_cast<std::uintptr_t>(&list));
    std::vector<unsigned char> got;
    ASSERT_TRUE(zelk_test::run_sinks({zelk_test::TestSink(m()).engine(source, &got)}));
    EXPECT_EQ(got, in);
    EXPECT_EQ(list.call_numbers, (std::vector<std::int32_t>{1, 2}));
}

// Row chunks with a gap after each row: the callback steps one stride on.
struct RowWalk {
    // rows counts the first row as well, although that one goes to the engine directly and not
    // through the callback.
    std::uint32_t rows, stride;
};

// Relies on info still holding the previous chunk: data is moved on from there and size is left as
// it is, so all rows have the same length.
bool row_callback(ZELK_MemoryCallbackInfo* info)
{
    const auto* walk = reinterpret_cast<const RowWalk*>(info->user);
    // Call n asks for row n, counted from 0. With 5 rows, calls 1 to 4 are answered and a call 5
    // would be refused.
    if (static_cast<std::uint32_t>(info->call_number) >= walk->rows)
        return false;
    info->data = static_cast<unsigned char*>(info->data) + walk->stride;
    return true;
}

// A line that fits the caller's row is written straight into it by the engine before the sink
// (alone, or beside a second reader of the same output, when it is copied as before): the
// rows get the engine's bytes and the gaps between them stay as they were.
TEST_F(MemoryTest, RowChunksGetTheEnginesLinesAndKeepTheirGaps)
{
    for (const bool branched : {false, true}) {
        // A manager for each pass, so that the status checked at the end belongs to this pass
        // alone.
        BlockManager local(ledger);
        ZELK_Header header(&local);
        zelk_test::set_header(header, 7, 5, 3, 8);
        // 7 pixels of 3 channels fill 21 bytes, which leaves a gap of 3 after each row.
        const std::uint32_t line = 21, stride = 24;
        // The 3 added here is the same 3 that expected_image() gets below.
        ZELK_Engine* image =
            zelk_test::TestAdd(&local).engine(zelk_test::TestGenerate(&local).engine(header), 3);
        ZELK_Vector<ZELK_Engine*> outputs(&local);
        std::vector<unsigned char> other;
        ZELK_Engine* second = nullptr;
        if (branched) {
            // The first output goes to the sink under test, the second to a plain collecting sink,
            // so both readers can be compared with one expected image.
            outputs = ZELK_Branch(&local).engine(image, 2);
            ASSERT_EQ(outputs.size(), 2u);
            image = outputs[0];
            second = zelk_test::TestSink(&local).engine(outputs[1], &other);
        }
        Bytes out(std::size_t{stride} * 5, 0xEE);
        RowWalk walk{5, stride};
        // The chunk size is the line, not the stride, so the gap bytes are part of no chunk.
        ZELK_Engine* sink =
            ZELK_WriteMemory(&local).engine(image, out.data(), line, nullptr, row_callback,
                                            reinterpret_cast<std::uintptr_t>(&walk));
        ASSERT_NE(sink, nullptr);
        // A branched image has two sinks to bring to the end, so both go to run_sinks(); run()
        // steps just one.
        if (branched)
            ASSERT_TRUE(zelk_test::run_sinks({sink, second}));
        else
            ASSERT_TRUE(run(sink));
        EXPECT_EQ(local.status().code(), ZELK_Status::SUCCESS) << local.status().function();
        const Bytes want = zelk_test::expected_image(header, {3});
        for (std::uint32_t y = 0; y < 5; ++y) {
            const auto row = out.begin() + std::ptrdiff_t{y} * stride;
            EXPECT_EQ(Bytes(row, row + line), Bytes(want.begin() + std::ptrdiff_t{y} * line,
                                                    want.begin() + std::ptrdiff_t{y + 1} * line))
                << "row " << y << (branched ? ", branched" : "");
            // The gap still has its 0xEE fill; a write of a whole stride would show here.
            EXPECT_EQ(Bytes(row + line, row + stride), Bytes(stride - line, 0xEE))
                << "gap after row " << y;
        }
        if (branched)
            EXPECT_EQ(other, want);
    }
}

// With lending on, every line of a row chunk is handed on in place: the reader's window is the
// caller's row. With it off (or no flag), the line is a copy of the row in the buffer.
TEST_F(MemoryTest, LentLinesAreTheCallersRowsAndCopiedLinesAreNot)
{
    for (const bool lend : {false, true}) {
        BlockManager local(ledger);
        ZELK_Header header(&local);
        zelk_test::set_header(header, 6, 4);
        // The 2 bytes behind each 6-byte row carry the pattern too, so a reader that steps by 6
        // instead of 8 delivers wrong bytes from the second line on.
        Bytes rows = image_bytes(8 * 4, 9);
        RowWalk walk{4, 8};
        std::uint32_t counter = 0;
        ZELK_Engine* source =
            ZELK_ReadMemory(&local).engine(&header, rows.data(), 6, &counter, row_callback,
                                           reinterpret_cast<std::uintptr_t>(&walk));
        // engine() returns the base type, and lending is set on the chunk reader itself; a null
        // here would mean that another kind of source was built.
        auto* reader = dynamic_cast<ZELK_ReadMemoryEngine*>(source);
        ASSERT_NE(reader, nullptr);
        // Handed over by address, so it stays in scope for the whole read loop below.
        bool flag = lend;
        reader->lend_lines_while(&flag);
        // No sink is involved: the test is the reader, and has to release each line and destroy
        // the buffer itself.
        ZELK_SrcBuffer* src = source->src_buffer();
        ASSERT_NE(src, nullptr);
        for (std::uint32_t y = 0; y < 4; ++y) {
            std::uint32_t count = 0;
            const unsigned char* line = src->get(&count);
            ASSERT_NE(line, nullptr) << "line " << y;
            ASSERT_EQ(count, 6u);
            const unsigned char* row = rows.data() + 8 * y;
            // The address decides, not the bytes: it equals the row's when lending and differs
            // when the line was copied.
            EXPECT_EQ(line == row, lend) << "line " << y;
            EXPECT_EQ(Bytes(line, line + 6), Bytes(row, row + 6)) << "line " << y;
            ASSERT_TRUE(src->release());
        }
        // The fifth get() finds nothing because the image has its 4 lines. This is the normal end,
        // hence the SUCCESS below.
        std::uint32_t count = 0;
        EXPECT_EQ(src->get(&count), nullptr);
        src->destroy();
        // 4 lines of 6 bytes; the gaps are not counted.
        EXPECT_EQ(counter, 24u);
        EXPECT_EQ(local.status().code(), ZELK_Status::SUCCESS) << local.status().function();
    }
}

// Lending asks for a line's chunk before taking it; a callback with no chunk for a line still
// due is the data error of the copying source, an empty chunk its other one.
TEST_F(MemoryTest, LendingSourceReportsMissingAndEmptyChunksAsTheCopyingOneDoes)
{
    for (const bool empty : {false, true}) {
        BlockManager local(ledger);
        ZELK_Header header(&local);
        zelk_test::set_header(header, 4, 3);
        Bytes in = image_bytes(8, 2);  // two of the three lines
        ChunkList list;
        // Chooses the failing answer: true with an empty chunk, or a plain refusal.
        list.refuse_at_end = !empty;
        // The first line is handed over at creation and call 1 brings the second, so it is call 2,
        // for the third line, that gets the failing answer.
        const auto first = cut(in.data(), in.size(), {4}, list);
        ZELK_Engine* source =
            ZELK_ReadMemory(&local).engine(&header, first.first, first.second, nullptr,
                                           chunk_callback, reinterpret_cast<std::uintptr_t>(&list));
        bool flag = true;
        // The cast to a reference throws on another type of engine, so no null check is needed.
        dynamic_cast<ZELK_ReadMemoryEngine&>(*source).lend_lines_while(&flag);
        std::vector<unsigned char> got;
        // The result is left aside on purpose: the step is meant to fail, and the status tells
        // how.
        zelk_test::run_sinks({zelk_test::TestSink(&local).engine(source, &got)});
        expect_report(local.status(), ZELK_Status::ERROR_DATA, "ZELK_ReadMemoryEngine::execute()",
                      "zelk_readmemoryengine", empty ? 136 : 145);
        // The two lines before the failure were still delivered.
        EXPECT_EQ(got, in);
    }
}

// ---- the callback's answers -----------------------------------------------------------------

TEST_F(MemoryTest, SourceCallbackEndingARawImageEarlyIsADataError)
{
    ZELK_Header header(m());
    zelk_test::set_header(header, 4, 3);
    Bytes in = image_bytes(8, 2);  // two of the three lines
    ChunkList list;
    // 4 bytes at creation and 4 from call 1 make two lines; call 2 is refused while the third line
    // is due.
    const auto first = cut(in.data(), in.size(), {4}, list);
    ZELK_Engine* source =
        ZELK_ReadMemory(m()).engine(&header, first.first, first.second, nullptr, chunk_callback,
                                    reinterpret_cast<std::uintptr_t>(&list));
    std::vector<unsigned char> got;
    zelk_test::run_sinks({zelk_test::TestSink(m()).engine(source, &got)});
    expect_report(status(), ZELK_Status::ERROR_DATA, "ZELK_ReadMemoryEngine::execute()",
                  "zelk_readmemoryengine", 145);
    // The failure costs only the missing line: what came before it reached the sink.
    EXPECT_EQ(got, in);
}

TEST_F(MemoryTest, SourceCallbackGivingAnEmptyChunkIsADataError)
{
    ZELK_Header header(m());
    zelk_test::set_header(header, 4, 3);
    Bytes in = image_bytes(4, 3);
    // The list holds no chunks, so the first call, for the second line, already gets true with a
    // null chunk.
    ChunkList list;
    list.refuse_at_end = false;
    ZELK_Engine* source = ZELK_ReadMemory(m()).engine(
        &header, in.data(), 4, nullptr, chunk_callback, reinterpret_cast<std::uintptr_t>(&list));
    std::vector<unsigned char> got;
    zelk_test::run_sinks({zelk_test::TestSink(m()).engine(source, &got)});
    expect_report(status(), ZELK_Status::ERROR_DATA, "ZELK_ReadMemoryEngine::execute()",
                  "zelk_readmemoryengine", 136);
}

TEST_F(MemoryTest, EncodedSourceCommitsItsLastPartialBlock)
{
    ZELK_Header header(m());
    zelk_test::set_header(header, 100, 100);
    header.encode_type(ZELK_EncodeType_vy_rle::instance());
    Bytes in = image_bytes(5000, 4);  // one full block of 4096 and 904 bytes
    ChunkList list;
    // Chunks of 3000 and 2000 bytes: the first block of 4096 takes 3000 from one and 1096 from the
    // other, and 904 bytes are left for the second block.
    const auto first = cut(in.data(), in.size(), {3000}, list);
    ZELK_Engine* source =
        ZELK_ReadMemory(m()).engine(&header, first.first, first.second, nullptr, chunk_callback,
                                    reinterpret_cast<std::uintptr_t>(&list));
    std::vector<unsigned char> got;
    zelk_test::run_sinks({zelk_test::TestSink(m()).engine(source, &got, 4096)});
    // The refusal after 5000 bytes is the end of encoded data, not an error: their length does not
    // follow from width and height as that of a raw image does.
    EXPECT_EQ(status().code(), ZELK_Status::SUCCESS) << status().function();
    EXPECT_EQ(got, in);
}

TEST_F(MemoryTest, SinkCallbackRefusingIsAnOutputError)
{
    ZELK_Header header(m());
    zelk_test::set_header(header, 6, 3);
    ZELK_Engine* gen = zelk_test::TestGenerate(m()).engine(header);
    Bytes out(12, 0xEE);
    ChunkList list;
    // cut() puts the second 6 bytes into the list, and the clear below takes them out again. The
    // sink is left with one line's room, and the callback refuses on its first call.
    const auto first = cut(out.data(), out.size(), {6}, list);
    list.chunks.clear();  // room for two of the three lines
    ZELK_Engine* sink =
        ZELK_WriteMemory(m()).engine(gen, first.first, first.second, nullptr, chunk_callback,
                                     reinterpret_cast<std::uintptr_t>(&list));
    // run() is true in spite of the error; the status below carries the failure.
    ASSERT_TRUE(run(sink));
    expect_report(status(), ZELK_Status::ERROR_OUTPUT, "ZELK_WriteMemoryEngine::execute()",
                  "zelk_writememoryengine", 154);
    const Bytes want = zelk_test::expected_image(header);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 6), Bytes(want.begin(), want.begin() + 6));
    // The second half was never offered as a chunk, so it keeps its fill.
    EXPECT_EQ(Bytes(out.begin() + 6, out.end()), Bytes(6, 0xEE));
}

TEST_F(MemoryTest, SinkCallbackGivingANullChunkIsAnOutputError)
{
    ZELK_Header header(m());
    zelk_test::set_header(header, 6, 3);
    ZELK_Engine* gen = zelk_test::TestGenerate(m()).engine(header);
    // Room for one line of 6 bytes; the second line makes the sink ask, and the answer is true
    // with a null chunk.
    Bytes out(6);
    ChunkList list;
    list.refuse_at_end = false;
    ZELK_Engine* sink = ZELK_WriteMemory(m()).engine(gen, out.data(), 6, nullptr, chunk_callback,
                                                     reinterpret_cast<std::uintptr_t>(&list));
    ASSERT_TRUE(run(sink));
    expect_report(status(), ZELK_Status::ERROR_OUTPUT, "ZELK_WriteMemoryEngine::execute()",
                  "zelk_writememoryengine", 146);
}

// ---- short arrays ---------------------------------------------------------------------------

TEST_F(MemoryTest, StrictShortSourceArrayIsADataError)
{
    ZELK_Header header(m());
    zelk_test::set_header(header, 8, 4);
    // Lines are 8 bytes: 24 is three whole lines, 20 is two lines and half of a third.
    for (std::uint32_t size : {24u, 20u}) {
        BlockManager local(ledger);
        Bytes in = image_bytes(size, 5);
        std::uint32_t counter = 0;
        ZELK_Engine* source = ZELK_ReadMemory(&local).engine(&header, in.data(), size, &counter);
        std::vector<unsigned char> got;
        zelk_test::run_sinks({zelk_test::TestSink(&local).engine(source, &got)});
        // One line short: the read at its position finds nothing; part of a line: too short.
        expect_report(local.status(), ZELK_Status::ERROR_DATA, "ZELK_ByteArrayDstBuffer::src_get()",
                      "zelk_bytearraydstbuffer", size == 24 ? 146 : 159);
        // Only whole lines count: for 20 bytes the counter stops at 16, and the 4 bytes of the
        // broken line are left out.
        EXPECT_EQ(counter, size == 24 ? 24u : 16u);
    }
}

TEST_F(MemoryTest, ShortEncodedSourceArrayEndsTheDataQuietly)
{
    ZELK_Header header(m());
    zelk_test::set_header(header, 100, 100);
    header.encode_type(ZELK_EncodeType_vy_rle::instance());
    Bytes in = image_bytes(5000, 6);
    // The same 5000 bytes as in the chunked test, now in one array: a first block of 4096 and a
    // short one of 904 must both arrive.
    ZELK_Engine* source = ZELK_ReadMemory(m()).engine(&header, in.data(), 5000);
    std::vector<unsigned char> got;
    zelk_test::run_sinks({zelk_test::TestSink(m()).engine(source, &got, 4096)});
    EXPECT_EQ(status().code(), ZELK_Status::SUCCESS);
    EXPECT_EQ(got, in);
}

TEST_F(MemoryTest, ShortSinkArrayWritesNothing)
{
    // Both widths take 2 bytes a line and so 8 for the image, against an array of 6. 16 pixels
    // fill their last byte and go as a whole image; 10 do not and go line by line.
    for (std::uint32_t width : {16u, 10u}) {  // without and with a last-byte mask
        BlockManager local(ledger);
        ZELK_Header header(&local);
        zelk_test::set_header(header, width, 4, 1, 1);
        ZELK_Engine* gen = zelk_test::TestGenerate(&local).engine(header);
        Bytes out(6, 0xEE);  // three of the four lines
        // Starts at 7 to show that it is reset even when nothing is copied.
        std::uint32_t counter = 7;
        ZELK_Engine* sink = ZELK_WriteRawByteArray(&local).engine(gen, out.data(), 6, &counter);
        ASSERT_TRUE(run(sink));
        if (width == 16) {
            // The site number is the literal written in the engine's report call, so it moves only
            // when that literal is changed, not when lines are added above it.
            expect_report(local.status(), ZELK_Status::ERROR_OUTPUT,
                          "ZELK_WriteRawByteArrayEngine::execute()", "zelk_writerawbytearrayengine",
                          146);
            // The size is checked before the source is asked, so not even the lines that would fit
            // are written.
            EXPECT_EQ(out, Bytes(6, 0xEE));
            EXPECT_EQ(counter, 0u);
        } else {
            // Line by line: three lines fit, the fourth is refused before anything is written.
            expect_report(local.status(), ZELK_Status::ERROR_OUTPUT,
                          "ZELK_WriteRawByteArrayEngine::execute()", "zelk_writerawbytearrayengine",
                          119);
            // Three lines of 2 bytes were taken; with 0 bytes left, the fourth does not fit.
            EXPECT_EQ(counter, 6u);
        }
    }
}

// A line of 10 pixels has 8 in its first byte and 2 in the high bits of its second, so 0xFF
// becomes 0xC0 there.
TEST_F(MemoryTest, OneBitLinesOfWidthTenAreMaskedWithC0)
{
    ZELK_Header header(m());
    zelk_test::set_header(header, 10, 6, 1, 1);
    Bytes in(12, 0xFF);
    ZELK_Engine* source = ZELK_ReadMemory(m()).engine(&header, in.data(), 12);
    // The fill differs from both expected values, so a byte that was not written is noticed.
    Bytes out(12, 0x11);
    ASSERT_TRUE(run(ZELK_WriteMemory(m()).engine(source, out.data(), 12)));
    for (std::size_t y = 0; y < 6; ++y) {
        EXPECT_EQ(out[2 * y], 0xFF) << "line " << y;
        EXPECT_EQ(out[2 * y + 1], 0xC0) << "line " << y;
    }
}

// A failed copy into the array fails the step; the counter says what arrived.
TEST_F(MemoryTest, FailedWholeImageCopyFailsTheSinkStep)
{
    ZELK_Header header(m());
    zelk_test::set_header(header, 4, 3);
    Bytes in = image_bytes(8, 7);  // the source ends after two of three lines
    ChunkList list;
    // The source can deliver 8 of the 12 bytes; its second call is refused.
    const auto first = cut(in.data(), in.size(), {4}, list);
    ZELK_Engine* source =
        ZELK_ReadMemory(m()).engine(&header, first.first, first.second, nullptr, chunk_callback,
                                    reinterpret_cast<std::uintptr_t>(&list));
    Bytes out(12, 0xEE);
    std::uint32_t counter = 99;
    ZELK_Engine* sink = ZELK_WriteRawByteArray(m()).engine(source, out.data(), 12, &counter);
    ASSERT_NE(sink, nullptr);
    // One step is made by hand, since run() would hide the return value that is tested here.
    EXPECT_FALSE(sink->execute());
    // The short block is still copied and counted: 8 is less than the block of 12, so the step
    // fails after the counter was set.
    EXPECT_EQ(counter, 8u);
    // The report is the source's own; the sink returns false without adding one.
    expect_report(status(), ZELK_Status::ERROR_DATA, "ZELK_ReadMemoryEngine::execute()",
                  "zelk_readmemoryengine", 145);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 8), in);
}

// ---- refusals -------------------------------------------------------------------------------

TEST_F(MemoryTest, NullHeadersAndInputsAreArgumentErrors)
{
    Bytes memory(16);
    {
        // Each block has its own manager, so the status shows the report of the call just above it
        // and nothing from an earlier block.
        BlockManager local(ledger);
        EXPECT_EQ(ZELK_ReadMemory(&local).engine(nullptr, memory.data(), 16), nullptr);
        expect_report(local.status(), ZELK_Status::ERROR_ARGUMENT,
                      "ZELK_ByteArrayDstBuffer::initiate()", "zelk_bytearraydstbuffer", 268);
    }
    {
        BlockManager local(ledger);
        // The same null header with a callback takes the chunk reader, and is refused at another
        // site than in the array variant above.
        EXPECT_EQ(
            ZELK_ReadMemory(&local).engine(nullptr, memory.data(), 16, nullptr, chunk_callback, 0),
            nullptr);
        expect_report(local.status(), ZELK_Status::ERROR_ARGUMENT,
                      "ZELK_BufferOutputEngine::initiate()", "zelk_bufferoutputengine", 126);
    }
    {
        BlockManager local(ledger);
        EXPECT_EQ(ZELK_WriteMemory(&local).engine(nullptr, memory.data(), 16), nullptr);
        expect_report(local.status(), ZELK_Status::ERROR_ARGUMENT, "ZELK_WriteMemory::engine()",
                      "zelk_writememory", 51);
    }
    {
        BlockManager local(ledger);
        // Here the null is the input engine, which is refused by the header lookup before any sink
        // engine is created.
        EXPECT_EQ(ZELK_WriteRawByteArray(&local).engine(nullptr, memory.data(), 16), nullptr);
        expect_report(local.status(), ZELK_Status::ERROR_ARGUMENT,
                      "ZELK_WriteRawByteArray::engine()", "zelk_writerawbytearray", 68);
    }
}

TEST_F(MemoryTest, MissingDataSizeOrCallbackAreArgumentErrors)
{
    ZELK_Header header(m());
    zelk_test::set_header(header, 4, 2);
    Bytes memory(8);
    struct Case {
        void* data;
        std::uint32_t size;
        ZELK_MemoryCallback callback;
    };
    // Each case has just one bad argument, so no case can pass because of another one's check.
    for (const Case& c : {Case{nullptr, 8, chunk_callback}, Case{memory.data(), 0, chunk_callback},
                          Case{memory.data(), 8, nullptr}}) {
        {
            BlockManager local(ledger);
            // A callback argument is passed even when it is null, which selects the chunk variant;
            // without the argument the call would be a valid one on a plain array.
            EXPECT_EQ(ZELK_ReadMemory(&local).engine(&header, c.data, c.size, nullptr, c.callback),
                      nullptr);
            expect_report(local.status(), ZELK_Status::ERROR_ARGUMENT,
                          "ZELK_ReadMemoryEngine::initiate()", "zelk_readmemoryengine", 63);
        }
        // The inner block has ended, so the sink's check starts with a fresh status and not with
        // the source's report.
        BlockManager local(ledger);
        ZELK_Engine* gen = zelk_test::TestGenerate(&local).engine(header);
        EXPECT_EQ(ZELK_WriteMemory(&local).engine(gen, c.data, c.size, nullptr, c.callback),
                  nullptr);
        expect_report(local.status(), ZELK_Status::ERROR_ARGUMENT,
                      "ZELK_WriteMemoryEngine::initiate()", "zelk_writememoryengine", 67);
    }
    {
        BlockManager local(ledger);
        ZELK_Engine* gen = zelk_test::TestGenerate(&local).engine(header);
        EXPECT_EQ(ZELK_WriteRawByteArray(&local).engine(gen, nullptr, 8), nullptr);
        expect_report(local.status(), ZELK_Status::ERROR_ARGUMENT,
                      "ZELK_WriteRawByteArrayEngine::initiate()", "zelk_writerawbytearrayengine",
                      70);
    }
    {
        BlockManager local(ledger);
        // A size of 0 without a callback ends at the same site as a null header: the byte-array
        // buffer checks them together.
        EXPECT_EQ(ZELK_ReadMemory(&local).engine(&header, memory.data(), 0), nullptr);
        expect_report(local.status(), ZELK_Status::ERROR_ARGUMENT,
                      "ZELK_ByteArrayDstBuffer::initiate()", "zelk_bytearraydstbuffer", 268);
    }
}

TEST_F(MemoryTest, EncodedInputToTheRawArraySinkIsUnsupported)
{
    ZELK_Header header(m());
    zelk_test::set_header(header, 4, 2);
    header.encode_type(ZELK_EncodeType_vy_rle::instance());
    ZELK_Engine* gen = zelk_test::TestGenerate(m()).engine(header, 0, 8);
    Bytes out(8);
    // The array and its size are fine, so only the encoding can be the reason; the engine tests it
    // before data and size.
    EXPECT_EQ(ZELK_WriteRawByteArray(m()).engine(gen, out.data(), 8), nullptr);
    expect_report(status(), ZELK_Status::ERROR_UNSUPPORTED,
                  "ZELK_WriteRawByteArrayEngine::initiate()", "zelk_writerawbytearrayengine", 64);
}

TEST_F(MemoryTest, TheByteArrayBufferIsReadOnly)
{
    ZELK_Header header(m());
    zelk_test::set_header(header, 4, 2);
    Bytes memory = image_bytes(8, 8);
    ZELK_Engine* source = ZELK_ReadMemory(m()).engine(&header, memory.data(), 8);
    ASSERT_NE(source, nullptr);
    // Both casts are unchecked and rest on engine() building the byte-array reader when no
    // callback is given.
    auto* buffer = static_cast<ZELK_ByteArrayDstBuffer*>(
        static_cast<ZELK_ReadByteArrayEngine*>(source)->dst_buffer());
    EXPECT_FALSE(buffer->strict());
    // The writer's side is closed: the bytes are the caller's and already there, so neither get()
    // nor release() has anything to do.
    EXPECT_EQ(buffer->get(), nullptr);
    expect_report(status(), ZELK_Status::ERROR_ILLEGAL_OPERATION, "ZELK_ByteArrayDstBuffer::get()",
                  "zelk_bytearraydstbuffer", 84);
    // Clears the report, so that the next check cannot be met by this one.
    manager().reset();
    EXPECT_FALSE(buffer->release(4));
    expect_report(status(), ZELK_Status::ERROR_ILLEGAL_OPERATION,
                  "ZELK_ByteArrayDstBuffer::release()", "zelk_bytearraydstbuffer", 95);
    manager().reset();
    // This source is read through its buffer and has no step of its own, so execute() is refused
    // as well.
    EXPECT_FALSE(source->execute());
    expect_report(status(), ZELK_Status::ERROR_ILLEGAL_OPERATION,
                  "ZELK_ReadByteArrayEngine::execute()", "zelk_readbytearrayengine", 35);
    manager().reset();
    // Zero is wrong as a value and is an argument error; the 8 tried further down is a good value
    // that comes too late, which is an illegal operation.
    EXPECT_FALSE(buffer->src_block_bytes(0));
    expect_report(status(), ZELK_Status::ERROR_ARGUMENT,
                  "ZELK_ByteArrayDstBuffer::src_block_bytes()", "zelk_bytearraydstbuffer", 113);
    manager().reset();
    // A source sets the reader block size: the writer's can no longer change.
    ZELK_SrcBuffer* src = source->src_buffer();
    ASSERT_NE(src, nullptr);
    EXPECT_FALSE(buffer->block_bytes(4));
    expect_report(status(), ZELK_Status::ERROR_ILLEGAL_OPERATION,
                  "ZELK_ByteArrayDstBuffer::block_bytes()", "zelk_bytearraydstbuffer", 52);
    manager().reset();
    // Once something was read, neither can the reader's.
    std::uint32_t count = 0;
    // The block is the caller's array itself, not a copy, and 4 bytes long, one line.
    EXPECT_EQ(src->get(&count), memory.data());
    EXPECT_EQ(count, 4u);
    EXPECT_FALSE(buffer->src_block_bytes(8));
    expect_report(status(), ZELK_Status::ERROR_ILLEGAL_OPERATION,
                  "ZELK_ByteArrayDstBuffer::src_block_bytes()", "zelk_bytearraydstbuffer", 107);
    // No sink took this buffer, so the test gives the block back and then destroys it.
    EXPECT_TRUE(src->release());
    src->destroy();
}

TEST_F(MemoryTest, ByteArrayBufferRefusesAWriterBlockOfZero)
{
    // The buffer stands alone, without engine or source, so nothing has fixed its block size yet
    // and the zero itself is what gets refused. The test owns it and destroys it at the end.
    auto* buffer = create<ZELK_ByteArrayDstBuffer>(m());
    ASSERT_NE(buffer, nullptr);
    EXPECT_FALSE(buffer->block_bytes(0));
    expect_report(status(), ZELK_Status::ERROR_ARGUMENT, "ZELK_ByteArrayDstBuffer::block_bytes()",
                  "zelk_bytearraydstbuffer", 58);
    buffer->destroy();
}

}  // namespace
