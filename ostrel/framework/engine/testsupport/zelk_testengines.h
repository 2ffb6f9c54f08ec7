// Test support: small engines and front ends over the framework's engine bases, for pipeline
// tests of the framework and of anything built on it.
//
//   TestGenerate(manager).engine(header, block)   writes pattern_byte(0), pattern_byte(1), ... up
//                                                 to line bytes x height (raw) or encoded_total
//                                                 bytes, in blocks of `block` bytes (0: one line)
//   TestAdd(manager).engine(input, k, fail_line)  line to line: every byte + k (mod 256); the
//                                                 line numbered fail_line fails (none: never)
//   TestSink(manager).engine(input, out, block)   appends every byte it reads to *out, reading
//                                                 with a count in blocks of `block` (0: a line)
//   run_sinks({sink, ...})                        steps the sinks in turn until each returns false
//
// The engines report nothing of their own; their steps fail only where the framework does (and
// at TestAdd's fail_line).
#pragma once

#include <cstdint>
#include <vector>

#include "zelk_analyzeengine.h"
#include "zelk_blockworkflow.h"
#include "zelk_countingmemorymanager.h"
#include "zelk_enginecreator.h"
#include "zelk_generateengine.h"
#include "zelk_header.h"
#include "zelk_processlinetolineengine.h"
#include "zelk_utility.h"

namespace zelk_test {

// The library's manager over counted memory.
using BlockManager = CountingManager<zelk::ZELK_BlockWorkflow>;

inline unsigned char pattern_byte(std::uint64_t i)
{
    return static_cast<unsigned char>((i * 7 + i / 253) & 0xFF);
}

// header becomes a raw u_integer image of width x height, channels, bits.
void set_header(zelk::ZELK_Header& header, std::uint32_t width, std::uint32_t height,
                std::uint16_t channels = 1, std::uint16_t bits = 8);

class TestGeneratorEngine : public zelk::ZELK_GenerateEngine {
public:
    using ZELK_GenerateEngine::initiate;
    using ZELK_GenerateEngine::ZELK_GenerateEngine;
    // total: the bytes to write.
    bool initiate(const zelk::ZELK_Header* header, zelk::ZELK_DstBuffer* dst, std::uint32_t block,
                  std::uint64_t total);
    bool execute() override;

private:
    std::uint64_t written_ = 0;
    std::uint64_t total_ = 0;
    std::uint32_t block_ = 0;
};

class TestAddEngine : public zelk::ZELK_ProcessLineToLineEngine {
public:
    using ZELK_ProcessLineToLineEngine::initiate;
    using ZELK_ProcessLineToLineEngine::ZELK_ProcessLineToLineEngine;
    bool initiate(const zelk::ZELK_Header* header, zelk::ZELK_SrcBuffer* src,
                  zelk::ZELK_DstBuffer* dst, unsigned char k,
                  std::uint32_t fail_line = NEVER_FAILS);
    bool process_line(const unsigned char* src_line, unsigned char* dst_line) override;

    static constexpr std::uint32_t NEVER_FAILS = 0xFFFFFFFFu;

private:
    unsigned char k_ = 0;
    std::uint32_t line_ = 0;
    std::uint32_t fail_line_ = NEVER_FAILS;
    std::uint32_t lines_made_ = 0;
};

class TestSinkEngine : public zelk::ZELK_AnalyzeEngine {
public:
    using ZELK_AnalyzeEngine::initiate;
    using ZELK_AnalyzeEngine::ZELK_AnalyzeEngine;
    bool initiate(const zelk::ZELK_Header* header, zelk::ZELK_SrcBuffer* src,
                  std::vector<unsigned char>* out, std::uint32_t block);
    bool execute() override;

private:
    std::vector<unsigned char>* out_ = nullptr;
};

class TestGenerate : public zelk::ZELK_EngineCreator, public zelk::ZELK_Utility {
public:
    explicit TestGenerate(zelk::ZELK_Manager* manager) : ZELK_Utility(manager) {}
    // encoded_total: the bytes written for an encoded header.
    zelk::ZELK_Engine* engine(const zelk::ZELK_Header& header, std::uint32_t block = 0,
                              std::uint64_t encoded_total = 0);
};

class TestAdd : public zelk::ZELK_EngineCreator, public zelk::ZELK_Utility {
public:
    explicit TestAdd(zelk::ZELK_Manager* manager) : ZELK_Utility(manager) {}
    zelk::ZELK_Engine* engine(zelk::ZELK_Engine* input, unsigned char k,
                              std::uint32_t fail_line = TestAddEngine::NEVER_FAILS);
};

class TestSink : public zelk::ZELK_EngineCreator, public zelk::ZELK_Utility {
public:
    explicit TestSink(zelk::ZELK_Manager* manager) : ZELK_Utility(manager) {}
    zelk::ZELK_Engine* engine(zelk::ZELK_Engine* input, std::vector<unsigned char>* out,
                              std::uint32_t block = 0);
};

// Steps every sink in turn, one step each, until each has returned false once (the manager's
// finish destroys them, as after an export's sink loop). False when a sink is null.
bool run_sinks(const std::vector<zelk::ZELK_Engine*>& sinks);

// The image a generator of header writes, after each of adds was added to every byte.
std::vector<unsigned char> expected_image(const zelk::ZELK_Header& header,
                                          const std::vector<unsigned char>& adds = {});

}  // namespace zelk_test
