// The block buffer against a plain byte stream: one writer and several readers over a table of
// writer and reader block sizes, reader counts and speeds, window and copy reads, with and
// without a count (so short last blocks are delivered or end the data), and the direct path.
// Every reader must see exactly the bytes of the stream from its position, and the memory held
// must stay within the spread between the readers plus a few blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

#include "zelk_bufferoutputengine.h"
#include "zelk_buffertestsupport.h"
#include "zelk_testengines.h"

namespace zelk_buffer_test {
namespace {

enum class Read { Window, Copy };

struct ModelCase {
    std::uint32_t writer;   // writer block bytes
    std::uint32_t source;   // source block bytes
    std::uint32_t readers;  // 1: a single source, else a set of sources
    Read read;
    bool with_count;      // false: short last blocks end the data
    std::uint32_t total;  // stream bytes
};

std::ostream& operator<<(std::ostream& os, const ModelCase& c)
{
    return os << "writer " << c.writer << ", source " << c.source << ", readers " << c.readers
              << (c.read == Read::Window ? ", window" : ", copy")
              << (c.with_count ? " with count" : " without count") << ", total " << c.total;
}

class ZelkBlockModel : public testing::TestWithParam<ModelCase> {
protected:
    void TearDown() override { EXPECT_EQ(ledger.live_count(), 0u) << "memory left behind"; }
    zelk_test::AllocationLedger ledger;
};

struct Reader {
    ZELK_SrcBuffer* source = nullptr;
    std::uint64_t position = 0;  // bytes received
    bool done = false;
};

TEST_P(ZelkBlockModel, ReadersSeeTheWrittenStreamAndMemoryStaysBounded)
{
    const ModelCase c = GetParam();
    Manager manager(ledger);
    {
        ZELK_Header header(&manager);
        zelk_test::set_header(header, c.total, 1);
        ZELK_Engine* writer = zelk_test::TestGenerate(&manager).engine(header, c.writer);
        ASSERT_NE(writer, nullptr);
        auto* proxy = static_cast<ZELK_DstBufferProxy*>(
            static_cast<ZELK_BufferOutputEngine*>(writer)->dst_buffer());
        auto* buffer = static_cast<ZELK_STBlockDstBuffer*>(proxy->real());

        std::vector<Reader> readers(c.readers);
        if (c.readers == 1) {
            readers[0].source = writer->src_buffer();
        } else {
            ZELK_Vector<ZELK_SrcBuffer*> sources = proxy->create_src_buffer(c.readers);
            ASSERT_EQ(sources.size(), c.readers);
            for (std::uint32_t r = 0; r < c.readers; ++r)
                readers[r].source = sources[r];
        }
        ASSERT_TRUE(readers[0].source->block_bytes(c.source));

        const std::uint64_t expected_total =
            c.with_count ? c.total : std::uint64_t{c.total} / c.source * c.source;
        std::vector<unsigned char> copy(c.source);
        std::size_t peak_blocks = 0;
        for (bool any = true; any;) {
            any = false;
            for (std::uint32_t r = 0; r < c.readers; ++r) {
                Reader& reader = readers[r];
                // Reader r reads r + 1 blocks per round, so they spread apart.
                for (std::uint32_t step = 0; step <= r && !reader.done; ++step) {
                    std::uint32_t count = 0;
                    std::uint32_t* want = c.with_count ? &count : nullptr;
                    const unsigned char* data = nullptr;
                    if (c.read == Read::Window) {
                        data = reader.source->get(want);
                    } else if (reader.source->get(copy.data(), want)) {
                        data = copy.data();
                    }
                    if (data == nullptr) {
                        reader.done = true;
                        break;
                    }
                    const std::uint32_t n = c.with_count ? count : c.source;
                    ASSERT_GT(n, 0u);
                    ASSERT_LE(reader.position + n, expected_total) << c << ", reader " << r;
                    for (std::uint32_t i = 0; i < n; ++i)
                        ASSERT_EQ(data[i], zelk_test::pattern_byte(reader.position + i))
                            << c << ", reader " << r << ", byte " << reader.position + i;
                    reader.position += n;
                    peak_blocks = std::max(peak_blocks, buffer->held_blocks().size());
                    ASSERT_TRUE(reader.source->release());

                    std::uint64_t low = UINT64_MAX, high = 0;
                    for (const Reader& other : readers) {
                        low = std::min(low, other.position);
                        high = std::max(high, other.position);
                    }
                    // Spread between the readers, the block in reach of the fastest, the
                    // writer's overshoot, and the partly passed block at each end.
                    const std::uint32_t m = buffer->mem_block_bytes();
                    const std::uint64_t bound = (high - low + c.source + c.writer) / m + 3;
                    ASSERT_LE(buffer->held_blocks().size(), bound)
                        << c << ", reader " << r << " at " << reader.position;
                }
                any = any || !reader.done;
            }
        }
        for (std::uint32_t r = 0; r < c.readers; ++r)
            EXPECT_EQ(readers[r].position, expected_total) << c << ", reader " << r;
        EXPECT_GT(peak_blocks, 0u);
        EXPECT_EQ(manager.status().code(), ZELK_Status::SUCCESS)
            << manager.status().function() << " line " << manager.status().line();
        for (Reader& reader : readers)
            reader.source->destroy();
        ZELK_Status out(&manager);
        EXPECT_TRUE(manager.finish(out));
    }
}

std::vector<ModelCase> model_cases()
{
    std::vector<ModelCase> cases;
    const std::uint32_t sizes[][2] = {{64, 64},     {50, 64}, {64, 50}, {4096, 1024}, {1000, 4096},
                                      {3000, 2500}, {7, 3},   {1, 1},   {100, 1}};
    for (const auto& size : sizes) {
        for (std::uint32_t readers : {1u, 2u, 3u}) {
            for (Read read : {Read::Window, Read::Copy}) {
                for (bool with_count : {true, false}) {
                    // A stream that ends inside a block, and one that ends on a boundary.
                    const std::uint32_t blocks = size[0] == 1 && size[1] == 1 ? 300 : 7;
                    const std::uint32_t whole = std::max(size[0], size[1]) * blocks;
                    cases.push_back({size[0], size[1], readers, read, with_count, whole + 5});
                    cases.push_back({size[0], size[1], readers, read, with_count, whole});
                }
            }
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, ZelkBlockModel, testing::ValuesIn(model_cases()));

// A single reader that copies whole memory blocks gets the data written into its own memory:
// the buffer never allocates a memory block of its own.
TEST(ZelkBlockModelDirect, ASingleCopyingReaderOwnsEveryBlock)
{
    zelk_test::AllocationLedger ledger;
    {
        Manager manager(ledger);
        ZELK_Header header(&manager);
        zelk_test::set_header(header, 64 * 50, 1);
        ZELK_Engine* writer = zelk_test::TestGenerate(&manager).engine(header, 64);
        ASSERT_NE(writer, nullptr);
        auto* proxy = static_cast<ZELK_DstBufferProxy*>(
            static_cast<ZELK_BufferOutputEngine*>(writer)->dst_buffer());
        auto* buffer = static_cast<ZELK_STBlockDstBuffer*>(proxy->real());
        ZELK_SrcBuffer* source = writer->src_buffer();
        unsigned char mine[64];
        std::uint32_t count = 0;
        std::uint64_t position = 0;
        while (source->get(mine, &count)) {
            ASSERT_EQ(count, 64u);
            for (std::uint32_t i = 0; i < count; ++i)
                ASSERT_EQ(mine[i], zelk_test::pattern_byte(position + i));
            for (std::size_t i = 0; i < buffer->held_blocks().size(); ++i)
                ASSERT_FALSE(buffer->held_blocks()[i].owned()) << "block " << i;
            EXPECT_FALSE(buffer->cache_holds_block());
            position += count;
            ASSERT_TRUE(source->release());
        }
        EXPECT_EQ(position, 64u * 50);
        source->destroy();
        EXPECT_EQ(manager.status().code(), ZELK_Status::SUCCESS);
    }
    EXPECT_EQ(ledger.live_count(), 0u);
}

}  // namespace
}  // namespace zelk_buffer_test
