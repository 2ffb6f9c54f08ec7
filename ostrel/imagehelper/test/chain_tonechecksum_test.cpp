// Every byte of the chain's tone tables: a 32-bit FNV-1a checksum of the three blocks a stage
// may read (768 bytes), for every set, table type and resolution class. The checksums were
// worked out once from the curves' hexadecimal rows as the chain's description gives them
// (identity, curves A to D), not from the tables in the code, so a changed byte of any curve
// fails here even where the hand-read entries of the other tone test do not look.
#include <gtest/gtest.h>

#include <cstdint>

#include "chain_tables.h"

namespace {

using namespace ostrel;

std::uint32_t fnv1a(const unsigned char* data, std::size_t bytes)
{
    std::uint32_t h = 0x811C9DC5u;
    for (std::size_t i = 0; i < bytes; ++i)
        h = (h ^ data[i]) * 0x01000193u;
    return h;
}

struct ToneChecksum {
    std::int32_t set;
    std::uint32_t type;
    std::uint32_t checksum;
};

// Identity three times; curve A three times; curve B three times; curve C (first set) or D
// (second set) and the identity twice.
const ToneChecksum kChecksums[] = {
    {0, 0, 0x6217CEC5u}, {0, 1, 0xEE1C14C6u}, {0, 4, 0xCBF9E18Bu}, {0, 5, 0x9A9D4A71u},
    {1, 0, 0x6217CEC5u}, {1, 1, 0xEE1C14C6u}, {1, 4, 0xCBF9E18Bu}, {1, 5, 0xBF626117u},
};

TEST(ChainToneTables, EveryBlockOfEverySetTypeAndClassMatchesItsCurves)
{
    for (const ToneChecksum& c : kChecksums) {
        for (std::uint32_t cls = 0; cls < CHAIN_CLASSES; ++cls) {
            CImageProcessor wrapper;
            wrapper.tableType = c.type;
            wrapper.resolutionClass = cls;
            const unsigned char* table = toneTableFor(wrapper, c.set);
            ASSERT_NE(table, nullptr);
            EXPECT_EQ(fnv1a(table, TONE_BLOCKS * TONE_BLOCK), c.checksum)
                << "set " << c.set << ", type " << c.type << ", class " << cls;
        }
    }
}

}  // namespace
