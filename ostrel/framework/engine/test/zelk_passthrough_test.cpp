// Pass-through engines, header rewriting, the branch that fans one output out to several
// readers, and the input side of engines with several inputs.
#include <cstring>
#include <optional>
#include <vector>

#include "zelk_branch.h"
#include "zelk_dstbuffer.h"
#include "zelk_enginetestsupport.h"
#include "zelk_memory.h"
#include "zelk_multiinputprocessengine.h"
#include "zelk_nop.h"
#include "zelk_rewriteheader.h"

namespace zelk_engine_test {
namespace {

using zelk_test::set_header;
using zelk_test::TestGenerate;
using zelk_test::TestSink;

using ZelkPassThrough = EngineTest;

// The pass-through keeps the block size of its source instead of going back to lines. The 70 bytes
// do not divide by 30, so the last block is a short one of 10 bytes.
TEST_F(ZelkPassThrough, ANopPassesItsInputThroughInItsBlocks)
{
    ZELK_Header header(&manager());
    set_header(header, 10, 7);
    std::vector<unsigned char> out;
    ZELK_Engine* gen = TestGenerate(&manager()).engine(header, 30);
    // This front end takes a header and a source where others take an engine, so the caller takes
    // the source from the input itself.
    ZELK_Engine* nop = ZELK_Nop(&manager()).engine(&header, gen->src_buffer());
    ASSERT_NE(nop, nullptr);
    EXPECT_EQ(static_cast<ZELK_BufferOutputEngine*>(nop)->dst_buffer()->block_bytes(), 30u);
    ZELK_Engine* sink = TestSink(&manager()).engine(nop, &out);
    ASSERT_TRUE(zelk_test::run_sinks({sink}));
    EXPECT_EQ(out, zelk_test::expected_image(header));
    EXPECT_EQ(manager().status().code(), ZELK_Status::SUCCESS);
}

TEST_F(ZelkPassThrough, ABranchGivesEveryReaderTheWholeImage)
{
    ZELK_Header header(&manager());
    set_header(header, 12, 9, 2);
    std::vector<unsigned char> a, b, c;
    ZELK_Engine* gen = TestGenerate(&manager()).engine(header);
    ZELK_Vector<ZELK_Engine*> branches = ZELK_Branch(&manager()).engine(gen, 3);
    ASSERT_EQ(branches.size(), 3u);
    // Each branch has a source of its own on the one output, which lets the readers advance
    // independently.
    EXPECT_EQ(output_of(gen)->source_count(), 3u);
    ZELK_Engine* sa = TestSink(&manager()).engine(branches[0], &a);
    // This reader takes 5 bytes at a time from lines of 12 x 2 = 24 bytes, so its blocks cross
    // line ends and it moves at another pace than the other two.
    ZELK_Engine* sb = TestSink(&manager()).engine(branches[1], &b, 5);
    ZELK_Engine* sc = TestSink(&manager()).engine(branches[2], &c);
    ASSERT_TRUE(zelk_test::run_sinks({sa, sb, sc}));
    const std::vector<unsigned char> image = zelk_test::expected_image(header);
    EXPECT_EQ(a, image);
    EXPECT_EQ(b, image);
    EXPECT_EQ(c, image);
    EXPECT_EQ(manager().status().code(), ZELK_Status::SUCCESS);
}

// Both refusals come before a source is taken, so the generator still has none afterwards and its
// output remains free for a real reader.
TEST_F(ZelkPassThrough, ABranchOfNoneOrOfNothingIsRefusedWithLine60)
{
    ZELK_Header header(&manager());
    set_header(header, 4, 4);
    ZELK_Engine* gen = TestGenerate(&manager()).engine(header);
    EXPECT_EQ(ZELK_Branch(&manager()).engine(gen, 0).size(), 0u);
    expect_report(manager().status(), ZELK_Status::ERROR_ARGUMENT, "ZELK_Branch::engine()",
                  "zelk_branch", 60);
    manager().reset();
    EXPECT_EQ(ZELK_Branch(&manager()).engine(nullptr, 2).size(), 0u);
    EXPECT_EQ(manager().status().line(), 60);
    EXPECT_EQ(output_of(gen)->source_count(), 0u);
}

TEST_F(ZelkPassThrough, ABranchThatCannotBuildAllItsNopsLeavesNoSourceUnowned)
{
    // Every allocation of one branch call fails in turn. Whatever the branch could not finish,
    // each source left on the input belongs to a pass-through engine that was built.
    for (std::size_t n = 1;; ++n) {
        // Each round has its own ledger, declared outside the manager's block so that it outlives
        // the manager and can count what was left behind.
        zelk_test::AllocationLedger local;
        {
            BlockManager manager(local);
            ZELK_Header header(&manager);
            set_header(header, 4, 4);
            ZELK_Engine* gen = TestGenerate(&manager).engine(header);
            ASSERT_NE(gen, nullptr);
            // The ledger counts from its start, so the allocations already made for the manager
            // and the generator are added: n = 1 fails the first allocation of the branch call
            // itself.
            local.fail_at(local.allocation_count() + n);
            ZELK_Vector<ZELK_Engine*> branches = ZELK_Branch(&manager).engine(gen, 3);
            // Less one for the generator, which leaves the number of pass-through engines that
            // were registered.
            const std::size_t nops = manager.relation()->table().engine_count() - 1;
            // Nothing failed, so n lies past the last allocation of the call: every one of them
            // has been tried, and the sweep ends with a complete branch.
            if (local.failed_count() == 0) {
                EXPECT_EQ(branches.size(), 3u);
                break;
            }
            // The caller gets all branches or an empty vector. Engines built before the failure
            // stay registered and keep their sources: with two of them built, the generator must
            // show exactly two sources.
            EXPECT_EQ(branches.size(), 0u) << "allocation " << n;
            EXPECT_EQ(manager.status().code(), ZELK_Status::ERROR_MEMORY) << "allocation " << n;
            EXPECT_EQ(output_of(gen)->source_count(), nops) << "allocation " << n;
        }
        EXPECT_EQ(local.live_count(), 0u) << "allocation " << n;
        // Stops the sweep if no round ever gets through without a failed allocation.
        ASSERT_LT(n, 1000u);
    }
}

TEST_F(ZelkPassThrough, RewriteHeaderKeepsTheBytesUnderTheNewHeader)
{
    ZELK_Header header(&manager());
    set_header(header, 12, 5);
    ZELK_Header wide(&manager());
    // Both headers describe 60 bytes: 12 x 5 with one channel, and 4 x 3 x 5 with three. Only the
    // description changes.
    set_header(wide, 4, 5, 3);
    std::vector<unsigned char> out;
    ZELK_Engine* gen = TestGenerate(&manager()).engine(header, 7);
    ZELK_Engine* rewritten = ZELK_RewriteHeader(&manager()).engine(gen, &wide);
    ASSERT_NE(rewritten, nullptr);
    EXPECT_EQ(rewritten->header()->channels, 3);
    EXPECT_EQ(rewritten->header()->width, 4u);
    // Blocks follow the new header's line, 4 x 3 = 12 bytes, and not the generator's 7. A plain
    // pass-through would have kept the 7.
    EXPECT_EQ(static_cast<ZELK_BufferOutputEngine*>(rewritten)->dst_buffer()->block_bytes(), 12u);
    ZELK_Engine* sink = TestSink(&manager()).engine(rewritten, &out);
    ASSERT_TRUE(zelk_test::run_sinks({sink}));
    EXPECT_EQ(out, zelk_test::expected_image(header));
    EXPECT_EQ(manager().status().code(), ZELK_Status::SUCCESS);
}

TEST_F(ZelkPassThrough, RewriteHeaderOfNothingIsRefusedWithLine55)
{
    ZELK_Header header(&manager());
    set_header(header, 4, 4);
    EXPECT_EQ(ZELK_RewriteHeader(&manager()).engine(nullptr, &header), nullptr);
    expect_report(manager().status(), ZELK_Status::ERROR_ARGUMENT, "ZELK_RewriteHeader::engine()",
                  "zelk_rewriteheader", 55);
}

// Adds its inputs byte by byte, one line per step.
class SumEngine : public ZELK_MultiInputProcessEngine {
public:
    using ZELK_MultiInputProcessEngine::initiate;
    using ZELK_MultiInputProcessEngine::ZELK_MultiInputProcessEngine;
    // The base must pass before headers[0] is read, since it refuses an empty vector and null
    // entries. The first header alone sets the line length, one byte per pixel, so the inputs are
    // expected to have equal widths.
    bool initiate(const ZELK_Vector<const ZELK_Header*>& headers,
                  const ZELK_Vector<ZELK_SrcBuffer*>& srcs, ZELK_DstBuffer* dst) override
    {
        if (!ZELK_MultiInputProcessEngine::initiate(headers, srcs, dst))
            return false;
        line_ = headers[0]->width;
        return dst->block_bytes(line_);
    }
    // False stands both for the end and for a failure; the manager's status tells them apart.
    bool execute() override
    {
        if (lines_ == output_header().height)
            return false;
        unsigned char* out = dst_buffer()->get();
        if (out == nullptr)
            return false;
        // The inputs are added onto the block in place, so it has to start from zero.
        std::memset(out, 0, line_);
        for (std::uint32_t i = 0; i < input_count(); ++i) {
            const unsigned char* in = input_buffer(i)->get(nullptr);
            // Leaving here skips the output's release(), so a partly summed line is not committed.
            if (in == nullptr)
                return false;
            // Sums wrap at 256: 200 + 100 gives 44.
            for (std::uint32_t x = 0; x < line_; ++x)
                out[x] = static_cast<unsigned char>(out[x] + in[x]);
            // Releasing moves this input on by one block, so the next step reads its next line.
            // All inputs advance together, one line per step.
            input_buffer(i)->release();
        }
        ++lines_;
        return dst_buffer()->release(line_);
    }

private:
    std::uint32_t line_ = 0;
    // Lines finished so far; compared with the output height to find the end.
    std::uint32_t lines_ = 0;
};

class ZelkMultiInput : public EngineTest {
protected:
    // Two generators of header and their sources; the vectors are filled in order.
    void inputs(const ZELK_Header& header)
    {
        // Entry i of all three vectors belongs to the same generator. The headers are borrowed
        // from the generators, which must outlive their use.
        for (int i = 0; i < 2; ++i) {
            ZELK_Engine* gen = TestGenerate(&manager()).engine(header);
            ASSERT_NE(gen, nullptr);
            gens.push_back(gen);
            ASSERT_TRUE(headers.push_back(gen->header()));
            ASSERT_TRUE(srcs.push_back(gen->src_buffer()));
        }
    }
    SumEngine* build()
    {
        ZELK_DstBuffer* dst = manager().create_buffer();
        auto* sum = create<SumEngine>(&manager());
        // On failure the engine is already destroyed, and the null passed on makes regist_engine()
        // end the sources and empty srcs, which the fault tests check.
        if (!ZELK_EngineCreator::initiate_or_destroy(sum, sum->initiate(headers, srcs, dst)))
            sum = nullptr;
        return static_cast<SumEngine*>(ZELK_EngineCreator::regist_engine(sum, srcs, dst));
    }

    // The vectors live in manager memory and go before the manager does.
    void TearDown() override
    {
        headers_.reset();
        srcs_.reset();
        EngineTest::TearDown();
    }

    std::vector<ZELK_Engine*> gens;
    // Plain members would live until the fixture is destructed, which is after TearDown() has
    // ended the manager. The optionals let them end earlier.
    std::optional<ZELK_Vector<const ZELK_Header*>> headers_{std::in_place, &manager()};
    std::optional<ZELK_Vector<ZELK_SrcBuffer*>> srcs_{std::in_place, &manager()};
    // Bound to the contents of the optionals, so they must be declared after them and not be used
    // once TearDown() has reset them.
    ZELK_Vector<const ZELK_Header*>& headers = *headers_;
    ZELK_Vector<ZELK_SrcBuffer*>& srcs = *srcs_;
};

TEST_F(ZelkMultiInput, ReadsEveryInputAndCopiesTheirHeaders)
{
    ZELK_Header header(&manager());
    set_header(header, 6, 5);
    inputs(header);
    SumEngine* sum = build();
    ASSERT_NE(sum, nullptr);
    EXPECT_EQ(sum->input_count(), 2u);
    // The engine keeps its own copy of each header, hence a different address, but uses the very
    // sources it was given.
    EXPECT_NE(sum->input_header(0), gens[0]->header());
    EXPECT_EQ(sum->input_header(1)->width, 6u);
    EXPECT_EQ(sum->input_buffer(1), srcs[1]);
    std::vector<unsigned char> out;
    ZELK_Engine* sink = TestSink(&manager()).engine(sum, &out);
    ASSERT_TRUE(zelk_test::run_sinks({sink}));
    std::vector<unsigned char> image = zelk_test::expected_image(header);
    // Both inputs are the same image, so the sum is each byte doubled, wrapping at 256 as the
    // engine does.
    for (unsigned char& v : image)
        v = static_cast<unsigned char>(v * 2);
    EXPECT_EQ(out, image);
    EXPECT_EQ(manager().status().code(), ZELK_Status::SUCCESS);
    headers.clear();
    srcs.clear();
}

TEST_F(ZelkMultiInput, NoHeaderIsRefusedWithLine49)
{
    // inputs() is not called, so both vectors are empty. Their equal sizes do not help: having no
    // input at all is refused first, by the multi-input base.
    SumEngine* sum = build();
    EXPECT_EQ(sum, nullptr);
    expect_report(manager().status(), ZELK_Status::ERROR_ARGUMENT,
                  "ZELK_MultiInputProcessEngine::initiate()", "zelk_multiinputprocessengine", 49);
}

// One way to spoil good inputs, with the report line it must lead to. The lambdas capture nothing,
// so they convert to this plain function pointer.
struct InputFault {
    int line;
    void (*spoil)(ZELK_Vector<const ZELK_Header*>&, ZELK_Vector<ZELK_SrcBuffer*>&,
                  const ZELK_Header*);
};

class ZelkMultiInputFault : public ZelkMultiInput,
                            public testing::WithParamInterface<InputFault> {};

TEST_P(ZelkMultiInputFault, IsRefusedWithItsLineAndLeavesNothing)
{
    ZELK_Header header(&manager());
    set_header(header, 6, 5);
    ZELK_Header invalid(&manager());
    set_header(invalid, 6, 0);
    inputs(header);
    // Copied before the fault is applied, because the fault may drop a source and the failed build
    // empties srcs; this copy is then the only way to reach it.
    ZELK_Vector<ZELK_SrcBuffer*> all = srcs;
    GetParam().spoil(headers, srcs, &invalid);
    EXPECT_EQ(build(), nullptr);
    expect_report(manager().status(), ZELK_Status::ERROR_ARGUMENT,
                  "ZELK_NBuffersInputEngine::initiate()", "zelk_nbuffersinputengine",
                  GetParam().line);
    EXPECT_EQ(srcs.size(), 0u);
    // Sources the engine never got are the test's to end.
    for (std::size_t i = 0; i < all.size(); ++i) {
        // The generator's count tells whether its source still lives. It does only where the fault
        // took the source out of the vector; the others were ended by the build, and their
        // pointers must not be used.
        if (output_of(gens[i])->source_count() != 0)
            all[i]->destroy();
    }
    headers.clear();
}

// In order: two headers with one source, a null header, a null source, and a header of height 0.
// The header faults sit in the second entry, so checking only the first would miss them.
INSTANTIATE_TEST_SUITE_P(
    Faults, ZelkMultiInputFault,
    testing::Values(
        InputFault{55, [](auto&, auto& srcs, const ZELK_Header*) { srcs.pop_back(); }},
        InputFault{66, [](auto& headers, auto&, const ZELK_Header*) { headers[1] = nullptr; }},
        InputFault{83, [](auto&, auto& srcs, const ZELK_Header*) { srcs[0] = nullptr; }},
        InputFault{
            96, [](auto& headers, auto&, const ZELK_Header* invalid) { headers[1] = invalid; }}));

}  // namespace
}  // namespace zelk_engine_test
