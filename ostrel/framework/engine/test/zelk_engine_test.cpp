// The engine bases driven through small test engines: pipelines pulled from their sink, the
// line, plane and analyser steps, and every refusal with its report.
#include <vector>

#include "zelk_analyzeplaneengine.h"
#include "zelk_branch.h"
#include "zelk_enginecreator.h"
#include "zelk_enginetestsupport.h"
#include "zelk_memory.h"
#include "zelk_processplanetolineengine.h"

namespace zelk_engine_test {
namespace {

using zelk_test::set_header;
using zelk_test::TestAdd;
using zelk_test::TestGenerate;
using zelk_test::TestSink;

using ZelkEngine = EngineTest;

// Running the sink alone drives all four engines, since each asks the one before it for its input.
// The two adds leave every byte raised by 1 + 2 = 3, which is why both amounts go into the
// expected image.
TEST_F(ZelkEngine, APipelineIsPulledFromItsSinkAndEndsClean)
{
    ZELK_Header header(&manager());
    set_header(header, 13, 9, 3);
    std::vector<unsigned char> out;
    ZELK_Engine* gen = TestGenerate(&manager()).engine(header);
    ZELK_Engine* one = TestAdd(&manager()).engine(gen, 1);
    ZELK_Engine* two = TestAdd(&manager()).engine(one, 2);
    ZELK_Engine* sink = TestSink(&manager()).engine(two, &out);
    ASSERT_NE(sink, nullptr);
    EXPECT_EQ(registered(), 4u);
    ASSERT_TRUE(zelk_test::run_sinks({sink}));
    EXPECT_EQ(out, zelk_test::expected_image(header, {1, 2}));
    // Every writer ended with its last step; the sink waits for the end of the run.
    EXPECT_EQ(registered(), 1u);
    // finish() ends the engine that is still registered, here the sink, so the count falls from 1
    // to 0. The status object is passed in because the result has to land somewhere outside the
    // run that is being ended.
    ZELK_Status out_status(&manager());
    EXPECT_TRUE(manager().finish(out_status));
    EXPECT_EQ(registered(), 0u);
}

// Each execute() makes exactly one line while the output has room for one line per block, so ten
// lines take ten steps that return true.
TEST_F(ZelkEngine, ALineToLineEngineStepsOncePerLine)
{
    ZELK_Header header(&manager());
    set_header(header, 6, 10);
    ZELK_Engine* gen = TestGenerate(&manager()).engine(header);
    ZELK_Engine* add = TestAdd(&manager()).engine(gen, 5);
    ASSERT_NE(add, nullptr);
    // A reader makes the output ready; it reads nothing, so the engine is stepped by hand.
    ZELK_SrcBuffer* reader = add->src_buffer();
    for (int line = 0; line < 10; ++line)
        EXPECT_TRUE(add->execute()) << "line " << line;
    // The eleventh step finds all ten lines made. False means finished here, not failed, so the
    // status stays SUCCESS and the output holds 10 lines x 6 bytes = 60 bytes.
    EXPECT_FALSE(add->execute());
    EXPECT_EQ(output_of(add)->written(), 60u);
    EXPECT_EQ(manager().status().code(), ZELK_Status::SUCCESS);
    reader->destroy();
}

// A line-to-line engine needs raw lines of a known length, so initiate() turns down an input whose
// header names an encoding. The generator itself accepts that header, which puts the refusal in
// the add.
TEST_F(ZelkEngine, ALineToLineEngineRefusesEncodedInputWithLine52)
{
    ZELK_Header header(&manager());
    set_header(header, 6, 10);
    header.encode_type(ZELK_EncodeType_vy_rle::instance());
    ZELK_Engine* gen = TestGenerate(&manager()).engine(header, 0, 100);
    ASSERT_NE(gen, nullptr);
    EXPECT_EQ(TestAdd(&manager()).engine(gen, 1), nullptr);
    expect_report(manager().status(), ZELK_Status::ERROR_UNSUPPORTED,
                  "ZELK_ProcessLineToLineEngine::initiate()", "zelk_processlinetolineengine", 52);
    // The source the front end took on its input is gone again.
    EXPECT_EQ(output_of(gen)->source_count(), 0u);
    EXPECT_EQ(registered(), 1u);
}

// The first error sticks: later front ends give null without replacing its report, so the status
// still names where things first went wrong.
TEST_F(ZelkEngine, AFrontEndAfterAnErrorGivesNullWithoutAReportAndLeavesNothing)
{
    ZELK_Header header(&manager());
    set_header(header, 6, 10);
    ZELK_Engine* gen = TestGenerate(&manager()).engine(header);
    // The error is planted after the generator is built, because a generator asked for later would
    // be null and leave nothing to read from.
    manager().report(ZELK_Status::ERROR_DATA, "Test::earlier()", "test", 1);
    EXPECT_EQ(TestAdd(&manager()).engine(gen, 1), nullptr);
    expect_report(manager().status(), ZELK_Status::ERROR_DATA, "Test::earlier()", "test", 1);
    EXPECT_EQ(output_of(gen)->source_count(), 0u);
    EXPECT_EQ(registered(), 1u);
    // Buffers are refused during an error too, so a front end running in this state has no output
    // buffer to pass on.
    EXPECT_EQ(manager().create_buffer(), nullptr);
}

// Turns an image upside down, so that each output line needs an input line far from its own place
// and the engine must have the whole plane at hand.
class PlaneFlip : public ZELK_ProcessPlaneToLineEngine {
public:
    using ZELK_ProcessPlaneToLineEngine::ZELK_ProcessPlaneToLineEngine;
    // The base goes first: it checks the arguments and keeps the output header that process_line()
    // reads. The line length is the width in pixels used as bytes, so this engine fits only images
    // with one byte per pixel.
    bool initiate(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst) override
    {
        if (!ZELK_ProcessPlaneToLineEngine::initiate(header, src, dst))
            return false;
        line_ = header->width;
        return dst->block_bytes(line_);
    }
    // Output line i is input line height - 1 - i.
    bool process_line(const unsigned char* plane, unsigned char* dst_line) override
    {
        const std::uint32_t from = output_header().height - 1 - line_count();
        std::memcpy(dst_line, plane + from * line_, line_);
        return true;
    }
    // Bytes per line; 0 until initiate() has passed.
    std::uint32_t line_ = 0;
};

// Adds up the leading bytes of the plane into a counter of the caller's, which lets the test see
// the result although an analyser has no output.
class PlaneSum : public ZELK_AnalyzePlaneEngine {
public:
    PlaneSum(ZELK_Manager* manager, std::uint64_t* sum)
        : ZELK_AnalyzePlaneEngine(manager), sum_(sum)
    {
    }
    // Adds to the sum without clearing it first, so a second run over the plane would double the
    // result; this is how the test notices one.
    bool analyze(const unsigned char* plane) override
    {
        for (std::uint32_t i = 0; i < bytes; ++i)
            *sum_ += plane[i];
        return true;
    }
    // Borrowed from the caller: the counter must live as long as the engine can still run, and
    // must be set to 0 beforehand.
    std::uint64_t* sum_;
    // Not taken from the header. The test sets it between building and the first step; left at 0,
    // the sum stays unchanged.
    std::uint32_t bytes = 0;
};

// Builds engine T over input as a front end does; null when it fails.
template <class T, class... Args>
T* build(ZELK_Manager* manager, ZELK_Engine* input, bool with_output, Args&&... args)
{
    // Taken before the engine exists, so every way out below must hand the source and the buffer
    // to regist_engine(), which ends them when there is no engine to own them.
    ZELK_SrcBuffer* src = input->src_buffer();
    ZELK_DstBuffer* dst = with_output ? manager->create_buffer() : nullptr;
    T* engine = create<T>(manager, std::forward<Args>(args)...);
    if (engine == nullptr)
        return static_cast<T*>(ZELK_EngineCreator::regist_engine(nullptr, src, dst));
    bool ok = false;
    // An analyser's initiate() takes no output buffer. The branch not chosen is not instantiated,
    // so T needs only the form that fits its kind.
    if constexpr (std::is_base_of_v<ZELK_AnalyzeEngine, T>)
        ok = engine->initiate(input->header(), src);
    else
        ok = engine->initiate(input->header(), src, dst);
    // On failure the engine has been destroyed by the call. Clearing the pointer keeps a dead
    // engine out of regist_engine() and makes it take the path that ends the source and the
    // buffer.
    if (!ZELK_EngineCreator::initiate_or_destroy(engine, ok))
        engine = nullptr;
    return static_cast<T*>(ZELK_EngineCreator::regist_engine(engine, src, dst));
}

TEST_F(ZelkEngine, APlaneToLineEngineReadsThePlaneOnceAndMakesEveryLine)
{
    ZELK_Header header(&manager());
    set_header(header, 7, 6);
    std::vector<unsigned char> out;
    ZELK_Engine* gen = TestGenerate(&manager()).engine(header);
    PlaneFlip* flip = build<PlaneFlip>(&manager(), gen, true);
    ASSERT_NE(flip, nullptr);
    ZELK_Engine* sink = TestSink(&manager()).engine(flip, &out);
    ASSERT_TRUE(zelk_test::run_sinks({sink}));
    const std::vector<unsigned char> image = zelk_test::expected_image(header);
    ASSERT_EQ(out.size(), image.size());
    for (std::uint32_t y = 0; y < 6; ++y)
        for (std::uint32_t x = 0; x < 7; ++x)
            ASSERT_EQ(out[y * 7 + x], image[(5 - y) * 7 + x]) << "line " << y << ", pixel " << x;
    EXPECT_EQ(manager().status().code(), ZELK_Status::SUCCESS);
}

TEST_F(ZelkEngine, PlaneEnginesRefuseEncodedInput)
{
    ZELK_Header header(&manager());
    set_header(header, 7, 6);
    header.encode_type(ZELK_EncodeType_vy_rle::instance());
    ZELK_Engine* gen = TestGenerate(&manager()).engine(header, 0, 42);
    EXPECT_EQ(build<PlaneFlip>(&manager(), gen, true), nullptr);
    expect_report(manager().status(), ZELK_Status::ERROR_UNSUPPORTED,
                  "ZELK_ProcessPlaneToLineEngine::initiate()", "zelk_processplanetolineengine", 53);
    EXPECT_EQ(output_of(gen)->source_count(), 0u);
    // Without clearing the first report, the second build would be refused silently and its own
    // report would never appear.
    manager().reset();
    // An input gives one single source only, even when that one is gone again.
    gen = TestGenerate(&manager()).engine(header, 0, 42);
    std::uint64_t sum = 0;
    EXPECT_EQ(build<PlaneSum>(&manager(), gen, false, &sum), nullptr);
    expect_report(manager().status(), ZELK_Status::ERROR_UNSUPPORTED,
                  "ZELK_AnalyzePlaneEngine::initiate()", "zelk_analyzeplaneengine", 50);
    EXPECT_EQ(output_of(gen)->source_count(), 0u);
}

TEST_F(ZelkEngine, AnAnalysePlaneEngineRunsOnce)
{
    ZELK_Header header(&manager());
    set_header(header, 9, 4, 2);
    ZELK_Engine* gen = TestGenerate(&manager()).engine(header);
    std::uint64_t sum = 0;
    PlaneSum* analyser = build<PlaneSum>(&manager(), gen, false, &sum);
    ASSERT_NE(analyser, nullptr);
    // 9 pixels x 2 channels x 4 lines = 72 bytes, the whole plane at one byte per channel.
    analyser->bytes = 72;
    EXPECT_TRUE(analyser->execute());
    // An analyser has one step for the whole plane. Further calls return false without running
    // analyze() again: the run count stays at 1 and the sum does not grow.
    EXPECT_FALSE(analyser->execute());
    EXPECT_FALSE(analyser->execute());
    EXPECT_EQ(analyser->run_count(), 1u);
    std::uint64_t expected = 0;
    for (unsigned char v : zelk_test::expected_image(header))
        expected += v;
    EXPECT_EQ(sum, expected);
    EXPECT_EQ(manager().status().code(), ZELK_Status::SUCCESS);
}

// A sink ends the pipeline, so asking it for anything downstream is an illegal operation. The
// status is reset between the calls because only the first error is kept.
TEST_F(ZelkEngine, AnEngineWithoutOutputHasNoHeaderSourceOrBranch)
{
    ZELK_Header header(&manager());
    set_header(header, 4, 4);
    std::vector<unsigned char> out;
    ZELK_Engine* sink = TestSink(&manager()).engine(TestGenerate(&manager()).engine(header), &out);
    ASSERT_NE(sink, nullptr);
    EXPECT_EQ(sink->header(), nullptr);
    expect_report(manager().status(), ZELK_Status::ERROR_ILLEGAL_OPERATION,
                  "ZELK_NoOutputEngine::header()", "zelk_nooutputengine", 32);
    manager().reset();
    EXPECT_EQ(sink->src_buffer(), nullptr);
    expect_report(manager().status(), ZELK_Status::ERROR_ILLEGAL_OPERATION,
                  "ZELK_NoOutputEngine::src_buffer()", "zelk_nooutputengine", 43);
    manager().reset();
    // The branch front end passes the question on to the input engine, so the report names the
    // sink's base class and not ZELK_Branch.
    EXPECT_EQ(ZELK_Branch(&manager()).engine(sink, 2).size(), 0u);
    expect_report(manager().status(), ZELK_Status::ERROR_ILLEGAL_OPERATION,
                  "ZELK_NoOutputEngine::branch()", "zelk_nooutputengine", 55);
}

TEST_F(ZelkEngine, OutputInitiateRefusesNullsWithLine126AndIsSilentAfterAnError)
{
    ZELK_Header header(&manager());
    set_header(header, 4, 4);
    // Made by hand and never registered, so the test itself must destroy the engine and the buffer
    // at the end.
    auto* engine = create<zelk_test::TestGeneratorEngine>(&manager());
    ZELK_DstBuffer* dst = manager().create_buffer();
    EXPECT_FALSE(engine->initiate(nullptr, dst));
    expect_report(manager().status(), ZELK_Status::ERROR_ARGUMENT,
                  "ZELK_BufferOutputEngine::initiate()", "zelk_bufferoutputengine", 126);
    manager().reset();
    EXPECT_FALSE(engine->initiate(&header, nullptr));
    EXPECT_EQ(manager().status().line(), 126);
    manager().reset();
    manager().report(ZELK_Status::ERROR_DATA, "Test::earlier()", "test", 1);
    // Both arguments are good now, yet the earlier error alone makes initiate() fail. The line
    // stays 1, which shows that no second report was written.
    EXPECT_FALSE(engine->initiate(&header, dst));
    EXPECT_EQ(manager().status().line(), 1);
    engine->destroy();
    dst->destroy();
}

TEST_F(ZelkEngine, AGeneratorRefusesAnInvalidHeaderWithLine48)
{
    ZELK_Header header(&manager());
    // A width of 0 makes the header invalid. The refused generator is destroyed and does not stay
    // registered.
    set_header(header, 0, 4);
    EXPECT_EQ(TestGenerate(&manager()).engine(header), nullptr);
    expect_report(manager().status(), ZELK_Status::ERROR_ARGUMENT,
                  "ZELK_GenerateEngine::initiate()", "zelk_generateengine", 48);
    EXPECT_EQ(registered(), 0u);
}

TEST_F(ZelkEngine, InputInitiateRefusesNullsWithLine52AndInvalidHeadersWithLine58)
{
    ZELK_Header header(&manager());
    set_header(header, 4, 4);
    ZELK_Engine* gen = TestGenerate(&manager()).engine(header);
    ZELK_SrcBuffer* src = gen->src_buffer();
    auto* add = create<zelk_test::TestAddEngine>(&manager());
    ZELK_DstBuffer* dst = manager().create_buffer();
    // A null source is reported before the header is looked at for validity; the header passed
    // here is a good one.
    EXPECT_FALSE(add->initiate(&header, nullptr, dst));
    expect_report(manager().status(), ZELK_Status::ERROR_ARGUMENT,
                  "ZELK_BufferInputEngine::initiate()", "zelk_bufferinputengine", 52);
    manager().reset();
    ZELK_Header invalid(&manager());
    set_header(invalid, 4, 0);
    EXPECT_FALSE(add->initiate(&invalid, src, dst));
    expect_report(manager().status(), ZELK_Status::ERROR_ARGUMENT,
                  "ZELK_BufferInputEngine::initiate()", "zelk_bufferinputengine", 58);
    // The engine was never registered and is destroyed directly. The source and the buffer then go
    // through regist_engine() with no engine, which also takes the source off the generator's
    // output.
    add->destroy();
    EXPECT_EQ(ZELK_EngineCreator::regist_engine(nullptr, src, dst), nullptr);
    EXPECT_EQ(output_of(gen)->source_count(), 0u);
}

TEST_F(ZelkEngine, RegistEngineWithoutAnEngineDestroysEverySourceAndEmptiesTheVector)
{
    ZELK_Header header(&manager());
    set_header(header, 4, 4);
    ZELK_Engine* gen = TestGenerate(&manager()).engine(header);
    ZELK_Vector<ZELK_SrcBuffer*> srcs(&manager());
    // A null entry stands for a source that could not be made. It comes first, so the clean-up
    // must step over it and still reach the two real ones.
    ASSERT_TRUE(srcs.push_back(nullptr));
    // Both sources come from one call, because src_buffer() gives an output's single source only
    // once.
    ZELK_Vector<ZELK_SrcBuffer*> made =
        static_cast<ZELK_BufferOutputEngine*>(gen)->dst_buffer()->create_src_buffer(2u);
    ASSERT_EQ(made.size(), 2u);
    ASSERT_TRUE(srcs.push_back(made[0]));
    ASSERT_TRUE(srcs.push_back(made[1]));
    EXPECT_EQ(ZELK_EngineCreator::regist_engine(nullptr, srcs, manager().create_buffer()), nullptr);
    // The vector is emptied so that the caller is not left holding pointers to destroyed sources.
    // Cleaning up is not an error in itself and reports nothing.
    EXPECT_EQ(srcs.size(), 0u);
    EXPECT_EQ(output_of(gen)->source_count(), 0u);
    EXPECT_EQ(manager().status().code(), ZELK_Status::SUCCESS);
}

TEST_F(ZelkEngine, AnOutputHeaderWhoseBytesLeave32BitsGetsNoBuffer)
{
    // 16 bits x 4 channels x 2^27 pixels: 2^33 bits, which wraps to 0 in 32 bits; the line is
    // 2^30 bytes and 4 lines pass 32 bits.
    ZELK_Header header(&manager());
    // The line is 2^27 x 4 x 2 = 2^30 bytes, which still fits; four lines make 2^32, one more than
    // 32 bits can hold. A size computed in 32 bits would come out as 0.
    set_header(header, 0x08000000u, 4, 4, 16);
    EXPECT_EQ(TestGenerate(&manager()).engine(header, 16), nullptr);
    expect_report(manager().status(), ZELK_Status::ERROR_UNSUPPORTED,
                  "ZELK_BlockWorkflow::create_dst_buffer()", "zelk_blockworkflow", 42);
    EXPECT_EQ(registered(), 0u);
    manager().reset();
    // A line that alone passes 32 bits.
    set_header(header, 0xFFFFFFFFu, 1, 3, 16);
    // One line of 0xFFFFFFFF x 3 x 2 = 25,769,803,770 bytes, so the check has to catch the line
    // itself and not only its product with the height.
    EXPECT_EQ(TestGenerate(&manager()).engine(header, 16), nullptr);
    EXPECT_EQ(manager().status().line(), 42);
    EXPECT_EQ(registered(), 0u);
}

TEST_F(ZelkEngine, AGeneratorIntoAnEncodedBufferHasTheEncodedCapacity)
{
    ZELK_Header header(&manager());
    set_header(header, 3, 3);
    header.encode_type(ZELK_EncodeType_vy_rle::instance());
    ZELK_Engine* gen = TestGenerate(&manager()).engine(header, 0, 10);
    ASSERT_NE(gen, nullptr);
    // Raw, this image would need 3 x 3 = 9 bytes. Encoded output has no length that follows from
    // width and height, so the capacity is a fixed 2^30 bytes.
    EXPECT_EQ(output_of(gen)->capacity(), 0x40000000u);
}

}  // namespace
}  // namespace zelk_engine_test
