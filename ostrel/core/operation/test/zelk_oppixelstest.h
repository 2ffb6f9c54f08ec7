// Test support for the pixel operators: images as bytes, and a runner that reads two or three of
// them from memory into a counted manager, builds the operator over them, drains the result
// into a sink and records the outcome.
//
//   auto r = run_oppixels(base, operand, [&](ZELK_Manager* m, ZELK_Engine* b, ZELK_Engine* o) {
//       return ZELK_Or(m).engine(b, o, 3, -2);
//   });
//   r.bytes, r.width, r.height, r.status, r.function, r.file, r.line, r.built, r.same_engine,
//   r.leaked
//
// Given caller memory (into), the result is drained by the memory sink into it instead, as the
// exports do (r.bytes stays empty).
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "zelk_countingmemorymanager.h"
#include "zelk_engine.h"
#include "zelk_firstdifference.h"
#include "zelk_header.h"
#include "zelk_readmemory.h"
#include "zelk_samplenoise.h"
#include "zelk_testengines.h"
#include "zelk_testimage.h"
#include "zelk_writememory.h"

namespace zelk_test {

struct OpImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint16_t channels = 1;
    std::uint16_t bits = 8;
    const zelk::ZELK_DataType* type = zelk::ZELK_DataType::u_integer;
    std::vector<unsigned char> bytes;  // lines of (bits x channels x width + 7) / 8 bytes
    const zelk::ZELK_EncodeType* encode = zelk::ZELK_EncodeType_raw::instance();
    bool palette = false;  // a one-entry grey palette
};

inline std::size_t line_of(const OpImage& image)
{
    return (std::size_t{image.bits} * image.channels * image.width + 7) / 8;
}

// A 1 x 1 one-channel image of the sample v.
template <class T> OpImage sample_image(T v, const zelk::ZELK_DataType* type)
{
    OpImage image{1, 1, 1, static_cast<std::uint16_t>(8 * sizeof(T)), type, {}};
    image.bytes.resize(sizeof(T));
    std::memcpy(image.bytes.data(), &v, sizeof(T));
    return image;
}

// A noisy 1-bit image.
inline OpImage bit_image(std::uint32_t w, std::uint32_t h, std::uint16_t channels,
                         std::uint32_t seed)
{
    OpImage image{w, h, channels, 1, zelk::ZELK_DataType::u_integer, {}};
    image.bytes = noise_bytes(line_of(image) * h, seed);
    return image;
}

using OpBuild =
    std::function<zelk::ZELK_Engine*(zelk::ZELK_Manager*, const std::vector<zelk::ZELK_Engine*>&)>;

// Caller memory for the memory sink; by_lines: the sink takes it a line at a time (through
// a chunk callback that has no further chunk) instead of as one array.
struct OpMemory {
    unsigned char* data = nullptr;
    std::uint32_t size = 0;
    bool by_lines = false;
};

inline bool no_further_chunk(zelk::ZELK_MemoryCallbackInfo*)
{
    return false;
}

// The images read from memory (in order), the operator built by build over their engines, the
// result drained. fail_at: refuse that allocation request (0: none).
inline PipelineResult run_oppixels_n(const std::vector<const OpImage*>& images,
                                     const OpBuild& build, std::size_t fail_at = 0,
                                     OpMemory into = {})
{
    PipelineResult result;
    AllocationLedger ledger;
    {
        BlockManager manager(ledger);
        ledger.restart();
        ledger.fail_at(fail_at);
        std::vector<zelk::ZELK_Engine*> sources;
        for (const OpImage* image : images) {
            zelk::ZELK_Header header(&manager);
            set_header(header, image->width, image->height, image->channels, image->bits);
            header.data_type(image->type);
            header.encode_type(image->encode);
            if (image->palette) {
                header.palette.bits_per_sample = 8;
                header.palette.channels = 1;
                header.palette.entries = 1;
                const unsigned char grey = 0x80;
                header.palette.value(&grey, 1);
            }
            sources.push_back(zelk::ZELK_ReadMemory(&manager).engine(
                &header, image->bytes.data(), static_cast<std::uint32_t>(image->bytes.size())));
        }
        zelk::ZELK_Engine* out = build(&manager, sources);
        result.built = out != nullptr;
        result.same_engine = out != nullptr && !sources.empty() && out == sources[0];
        if (out != nullptr) {
            result.width = out->header()->width;
            result.height = out->header()->height;
            zelk::ZELK_Engine* sink =
                into.data == nullptr ? TestSink(&manager).engine(out, &result.bytes)
                : into.by_lines
                    ? zelk::ZELK_WriteMemory(&manager).engine(out, into.data, into.size, nullptr,
                                                              no_further_chunk)
                    : zelk::ZELK_WriteMemory(&manager).engine(out, into.data, into.size);
            run_sinks({sink});
        }
        const zelk::ZELK_Status& status = manager.status();
        result.status = status.code();
        result.line = status.line();
        result.function = status.function() != nullptr ? status.function() : "";
        result.file = status.file() != nullptr ? status.file() : "";
        zelk::ZELK_Status scratch(&manager);
        manager.finish(scratch);
    }
    result.leaked = ledger.live_count();
    return result;
}

using OpBuild2 =
    std::function<zelk::ZELK_Engine*(zelk::ZELK_Manager*, zelk::ZELK_Engine*, zelk::ZELK_Engine*)>;

inline PipelineResult run_oppixels(const OpImage& base, const OpImage& operand,
                                   const OpBuild2& build, std::size_t fail_at = 0,
                                   OpMemory into = {})
{
    return run_oppixels_n(
        {&base, &operand},
        [&](zelk::ZELK_Manager* m, const std::vector<zelk::ZELK_Engine*>& in) {
            return build(m, in[0], in[1]);
        },
        fail_at, into);
}

}  // namespace zelk_test
