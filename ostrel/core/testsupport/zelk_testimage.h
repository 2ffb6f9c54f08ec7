// Test support for operator pipelines: a source engine over given bytes and a runner that
// builds source -> operator(s) -> sink on a counted manager and collects what came out.
//
//   zelk_test::TestImage image{width, height, channels, bits, bytes};   // raw, u_integer
//   image.data_type = zelk::ZELK_DataType::s_integer;                   // when needed
//   auto result = zelk_test::run_pipeline(image, [](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) {
//       return zelk::ZELK_MirrorY(m).engine(in);
//   });
//   result.bytes, result.width, result.height, result.status (code), result.line,
//   result.function, result.same_engine (the operator returned its input)
//
// A pipeline that has a source of its own (a generator) is built by run_source:
//   auto result = zelk_test::run_source([](zelk::ZELK_Manager* m) { return ...engine(...); });
//
// An encoded image (encode_type not raw) is written as the byte stream in bytes, in blocks of
// encoded_block bytes (the last one shorter), so that readers meet blocks ending anywhere.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "zelk_colortype.h"
#include "zelk_countingmemorymanager.h"
#include "zelk_datatype.h"
#include "zelk_encodetype.h"
#include "zelk_engine.h"

namespace zelk_test {

struct TestImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint16_t channels = 1;
    std::uint16_t bits = 8;
    std::vector<unsigned char> bytes;  // height lines of (bits x channels x width + 7) / 8
    const zelk::ZELK_DataType* data_type = zelk::ZELK_DataType::u_integer;
    const zelk::ZELK_EncodeType* encode_type = zelk::ZELK_EncodeType_raw::instance();
    std::uint32_t encoded_block = 16;
    const zelk::ZELK_ColorType* color_type = nullptr;  // null: the header's default (none)
};

struct PipelineResult {
    std::vector<unsigned char> bytes;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint16_t channels = 0;  // of the operator's output header
    std::uint16_t bits = 0;
    const zelk::ZELK_DataType* data_type = nullptr;
    const zelk::ZELK_ColorType* color_type = nullptr;
    std::uint32_t status = 0;
    std::int32_t line = 0;
    std::string function;
    std::string file;
    bool built = false;        // the operator returned an engine
    bool same_engine = false;  // ... and it was its input
    std::size_t leaked = 0;    // allocations left after the manager was gone
};

using BuildStage = std::function<zelk::ZELK_Engine*(zelk::ZELK_Manager*, zelk::ZELK_Engine*)>;

using BuildSource = std::function<zelk::ZELK_Engine*(zelk::ZELK_Manager*)>;

// fail_at: refuse that allocation request (0: none).
PipelineResult run_pipeline(const TestImage& image, const BuildStage& stage,
                            std::size_t fail_at = 0);
// The same for a pipeline that build makes from nothing; same_engine is never set.
PipelineResult run_source(const BuildSource& build, std::size_t fail_at = 0);

// For a stage that ends in an engine without output (an analyser): source -> stage, then that
// engine stepped until it returns false; bytes and the output fields stay empty.
PipelineResult run_analysis(const TestImage& image, const BuildStage& stage,
                            std::size_t fail_at = 0);

// A source engine of image (which must outlive the run), for pipelines with several inputs.
zelk::ZELK_Engine* image_source(zelk::ZELK_Manager* manager, const TestImage& image);

// Gives header a grey palette of two 8-bit entries (0 and 255); false when that fails.
bool give_grey_palette(zelk::ZELK_Header& header);

// The image of in under a header with that palette; null when the header cannot be made.
zelk::ZELK_Engine* with_grey_palette(zelk::ZELK_Manager* manager, zelk::ZELK_Engine* in);

// The allocation-failure sweep: runs the pipeline with the first, second, ... allocation
// refused until a run completes, and expects every run to leave nothing behind, every refused
// one to end with ERROR_MEMORY and the completed one to give want. Answers the number of
// refused runs.
std::size_t expect_clean_allocation_failures(const TestImage& image, const BuildStage& stage,
                                             const std::vector<unsigned char>& want);

}  // namespace zelk_test
