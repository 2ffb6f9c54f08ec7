// Whole pipelines over counted memory: a run with the n-th allocation failing, for every n,
// fails cleanly with the memory report (or completes) and leaves nothing behind; and a long
// chain of pass-through engines holds the same few blocks whatever the image height.
#include <algorithm>
#include <vector>

#include "zelk_branch.h"
#include "zelk_enginetestsupport.h"
#include "zelk_nop.h"

namespace zelk_engine_test {
namespace {

using zelk_test::set_header;
using zelk_test::TestAdd;
using zelk_test::TestGenerate;
using zelk_test::TestSink;

bool is_prefix(const std::vector<unsigned char>& part, const std::vector<unsigned char>& whole)
{
    return part.size() <= whole.size() && std::equal(part.begin(), part.end(), whole.begin());
}

// generator -> +1 -> +3 -> branch of two -> a sink on each branch. With `from`, the n-th
// allocation and every later one fail (so the clean-up runs without memory too); without, only
// the n-th.
class ZelkAllocationSweep : public testing::TestWithParam<bool> {};

TEST_P(ZelkAllocationSweep, EveryFailingAllocationEndsTheRunCleanly)
{
    const bool from = GetParam();
    std::size_t runs = 0;
    for (std::size_t n = 1;; ++n, ++runs) {
        zelk_test::AllocationLedger ledger;
        if (from)
            ledger.fail_from(n);
        else
            ledger.fail_at(n);
        std::vector<unsigned char> a, b, expected;
        bool done = false;
        {
            BlockManager manager(ledger);
            ZELK_Header header(&manager);
            set_header(header, 10, 6, 3);
            expected = zelk_test::expected_image(header, {1, 3});
            ZELK_Engine* gen = TestGenerate(&manager).engine(header, 7);
            ZELK_Engine* one = TestAdd(&manager).engine(gen, 1);
            ZELK_Engine* two = TestAdd(&manager).engine(one, 3);
            ZELK_Vector<ZELK_Engine*> branches = ZELK_Branch(&manager).engine(two, 2);
            if (branches.size() == 2) {
                ZELK_Engine* sa = TestSink(&manager).engine(branches[0], &a, 11);
                ZELK_Engine* sb = TestSink(&manager).engine(branches[1], &b);
                if (sa != nullptr && sb != nullptr)
                    zelk_test::run_sinks({sa, sb});
            }
            const ZELK_Status& status = manager.status();
            if (ledger.failed_count() == 0) {
                EXPECT_EQ(status.code(), ZELK_Status::SUCCESS) << "run " << n;
                EXPECT_EQ(a, expected);
                EXPECT_EQ(b, expected);
                done = true;
            } else {
                EXPECT_EQ(status.code(), ZELK_Status::ERROR_MEMORY) << "allocation " << n;
                EXPECT_STREQ(status.function(), "ZELK_ManagerImpl::allocate()") << n;
                EXPECT_EQ(status.line(), 62) << "allocation " << n;
                EXPECT_TRUE(is_prefix(a, expected)) << "allocation " << n;
                EXPECT_TRUE(is_prefix(b, expected)) << "allocation " << n;
            }
            ZELK_Status out(&manager);
            EXPECT_EQ(manager.finish(out), done) << "allocation " << n;
        }
        ASSERT_EQ(ledger.live_count(), 0u) << "memory left behind with allocation " << n;
        if (done)
            break;
        ASSERT_LT(n, 5000u) << "the run never completes";
    }
    // The sweep went through every allocation of a real run.
    EXPECT_GT(runs, 30u);
}

INSTANTIATE_TEST_SUITE_P(OneOrEveryLater, ZelkAllocationSweep, testing::Bool());

struct ChainRun {
    std::size_t peak_during_run;  // bytes above what the built pipeline holds
    std::vector<unsigned char> out;
};

// generator -> four pass-through engines -> sink, over lines of 64 bytes.
ChainRun run_chain(std::uint32_t height)
{
    zelk_test::AllocationLedger ledger;
    ChainRun run;
    {
        BlockManager manager(ledger);
        ZELK_Header header(&manager);
        set_header(header, 64, height);
        ZELK_Engine* engine = TestGenerate(&manager).engine(header);
        for (int i = 0; i < 4; ++i)
            engine = ZELK_Nop(&manager).engine(&header, engine->src_buffer());
        ZELK_Engine* sink = TestSink(&manager).engine(engine, &run.out);
        EXPECT_NE(sink, nullptr);
        ledger.restart();
        const std::size_t built = ledger.live_bytes();
        zelk_test::run_sinks({sink});
        EXPECT_EQ(manager.status().code(), ZELK_Status::SUCCESS);
        run.peak_during_run = ledger.peak_bytes() - built;
    }
    EXPECT_EQ(ledger.live_count(), 0u);
    return run;
}

TEST(ZelkBoundedMemory, AChainOfPassThroughEnginesHoldsAFewBlocksWhateverTheHeight)
{
    const ChainRun small = run_chain(20);
    const ChainRun tall = run_chain(20000);
    ZELK_Header probe(nullptr);
    set_header(probe, 64, 20000);
    EXPECT_EQ(tall.out, zelk_test::expected_image(probe));
    EXPECT_EQ(tall.peak_during_run, small.peak_during_run);
    // Five buffers of 64-byte blocks: each holds at most its current block and one spare (the
    // pass-through readers lend their own blocks, so most hold none), plus its block list.
    EXPECT_LE(tall.peak_during_run, 5u * (2 * 64 + 128));
}

}  // namespace
}  // namespace zelk_engine_test
