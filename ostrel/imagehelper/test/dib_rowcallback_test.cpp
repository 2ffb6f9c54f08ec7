// The row callback steps exactly row-count rows by the stride of its pair.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "cmemoryreadwritedibimage.h"
#include "dib_pipeline.h"

namespace {

// Calls the callback as a memory engine does (call number from 1, up by one after each call)
// until it refuses; the addresses of every chunk, the first one included.
std::vector<std::uintptr_t> walk(ostrel::DibRowWalk pair, unsigned char* first,
                                 std::uint32_t rowBytes)
{
    zelk::ZELK_WriteMemoryCallbackInfo info;
    info.call_number = 1;
    info.data = first;
    info.size = rowBytes;
    info.user = reinterpret_cast<std::uintptr_t>(&pair);
    std::vector<std::uintptr_t> chunks{reinterpret_cast<std::uintptr_t>(info.data)};
    for (int guard = 0; guard < 1000; ++guard) {
        const bool more = ostrel::dibRowCallback(&info);
        ++info.call_number;
        if (!more)
            break;
        EXPECT_EQ(info.size, rowBytes);
        chunks.push_back(reinterpret_cast<std::uintptr_t>(info.data));
    }
    return chunks;
}

TEST(DibRowCallback, ExactlyRowCountRowsOneStrideApart)
{
    std::vector<unsigned char> image(64);
    for (std::uint32_t rows : {1u, 2u, 3u, 7u}) {
        const auto chunks = walk({rows, 8}, image.data(), 5);
        ASSERT_EQ(chunks.size(), rows) << rows << " rows";
        for (std::uint32_t r = 0; r < rows; ++r)
            EXPECT_EQ(chunks[r], reinterpret_cast<std::uintptr_t>(image.data() + 8 * r))
                << "row " << r << " of " << rows;
    }
}

TEST(DibRowCallback, NoRowsRefusesAtOnce)
{
    std::vector<unsigned char> image(4);
    EXPECT_EQ(walk({0, 4}, image.data(), 4).size(), 1u);
}

TEST(DibRowCallback, ReadAndWriteRecordsShareTheCallback)
{
    ostrel::DibRowWalk pair{2, 12};
    const unsigned char rows[24] = {};
    zelk::ZELK_ReadMemoryCallbackInfo info;
    info.call_number = 1;
    info.data = const_cast<unsigned char*>(rows);
    info.user = reinterpret_cast<std::uintptr_t>(&pair);
    EXPECT_TRUE(ostrel::dibRowCallback(&info));
    EXPECT_EQ(info.data, rows + 12);
    info.call_number = 2;
    EXPECT_FALSE(ostrel::dibRowCallback(&info));
    EXPECT_EQ(info.data, rows + 12);
}

}  // namespace
