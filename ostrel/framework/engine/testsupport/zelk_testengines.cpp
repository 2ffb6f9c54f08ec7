/*
 * Builds and steps small pipelines whose output bytes can be predicted exactly. Each front end
 * takes the input engine's source buffer, creates a destination buffer where the engine writes,
 * initiates the engine and registers it with its buffers. The generator writes a
 * position-dependent pattern, the adder changes it line by line, and the sink appends what it
 * reads to the caller's vector. That vector can then be compared with the image computed
 * separately from the same header and addends.
 */
#include "zelk_testengines.h"

#include <algorithm>

#include "zelk_bytecount.h"
#include "zelk_dstbuffer.h"
#include "zelk_manager.h"
#include "zelk_memory.h"
#include "zelk_srcbuffer.h"

namespace zelk_test {

using namespace zelk;

namespace {

// Narrows the 64-bit line size to 32 bits, so a test header's line must stay below 4 GiB.
std::uint32_t line_of(const ZELK_Header& header)
{
    return static_cast<std::uint32_t>(
        line_bytes_64(header.bits_per_sample, header.channels, header.width));
}

}  // namespace

// Writes just these four fields; everything else in the header keeps the value it had.
void set_header(ZELK_Header& header, std::uint32_t width, std::uint32_t height,
                std::uint16_t channels, std::uint16_t bits)
{
    header.width = width;
    header.height = height;
    header.channels = channels;
    header.bits_per_sample = bits;
}

bool TestGeneratorEngine::initiate(const ZELK_Header* header, ZELK_DstBuffer* dst,
                                   std::uint32_t block, std::uint64_t total)
{
    if (!ZELK_GenerateEngine::initiate(header, dst))
        return false;
    block_ = block != 0 ? block : line_of(*header);
    total_ = total;
    return dst->block_bytes(block_);
}

bool TestGeneratorEngine::execute()
{
    // A total of 0 ends on the first step, before a block is requested.
    if (written_ >= total_)
        return false;
    unsigned char* block = dst_buffer()->get();
    if (block == nullptr)
        return false;
    // The minimum is taken in 64 bits and never exceeds block_, so the cast loses nothing. With a
    // total of 180 and blocks of 50, the steps write 50, 50, 50 and 30 bytes.
    const auto n = static_cast<std::uint32_t>(std::min<std::uint64_t>(block_, total_ - written_));
    // A local start: the block may alias the engine's own fields as far as the compiler knows.
    const std::uint64_t at = written_;
    // The pattern follows the position in the whole output, so the bytes are the same whatever the
    // block size.
    for (std::uint32_t i = 0; i < n; ++i)
        block[i] = pattern_byte(at + i);
    written_ = at + n;
    return dst_buffer()->release(n);
}

bool TestAddEngine::initiate(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst,
                             unsigned char k, std::uint32_t fail_line)
{
    if (!ZELK_ProcessLineToLineEngine::initiate(header, src, dst))
        return false;
    k_ = k;
    fail_line_ = fail_line;
    line_ = line_of(*header);
    return dst->block_bytes(line_);
}

bool TestAddEngine::process_line(const unsigned char* src_line, unsigned char* dst_line)
{
    const std::uint32_t line = line_;
    const unsigned char k = k_;
    // The failing line is written too: a failed line's bytes must never be committed.
    for (std::uint32_t i = 0; i < line; ++i)
        dst_line[i] = static_cast<unsigned char>(src_line[i] + k);
    // Lines count from 0 and the old count is compared: fail_line 2 passes two lines and fails the
    // third. The count moves on even then.
    return lines_made_++ != fail_line_;
}

bool TestSinkEngine::initiate(const ZELK_Header* header, ZELK_SrcBuffer* src,
                              std::vector<unsigned char>* out, std::uint32_t block)
{
    if (!ZELK_AnalyzeEngine::initiate(header, src))
        return false;
    // The vector is borrowed and must outlive the engine's last step.
    out_ = out;
    return src->block_bytes(block != 0 ? block : line_of(*header));
}

bool TestSinkEngine::execute()
{
    std::uint32_t count = 0;
    const unsigned char* data = input_buffer()->get(&count);
    if (data == nullptr)
        return false;
    // Copied before release, while the block is still held; count, not the block size, limits the
    // copy.
    out_->insert(out_->end(), data, data + count);
    return input_buffer()->release();
}

ZELK_Engine* TestGenerate::engine(const ZELK_Header& header, std::uint32_t block,
                                  std::uint64_t encoded_total)
{
    ZELK_DstBuffer* dst = manager()->create_buffer();
    // A raw header ignores encoded_total: 10 x 6 pixels with 3 channels of 8 bits give 30 * 6 =
    // 180 bytes.
    const std::uint64_t total =
        ZELK_EncodeType::is_raw(header.encode_type())
            ? line_bytes_64(header.bits_per_sample, header.channels, header.width) * header.height
            : encoded_total;
    auto* engine = create<TestGeneratorEngine>(manager());
    if (engine != nullptr &&
        !initiate_or_destroy(engine, engine->initiate(&header, dst, block, total)))
        engine = nullptr;
    // Reached with a null engine too, so dst is handed over on the failure path as well.
    return regist_engine(engine, static_cast<ZELK_SrcBuffer*>(nullptr), dst);
}

ZELK_Engine* TestAdd::engine(ZELK_Engine* input, unsigned char k, std::uint32_t fail_line)
{
    // A null input gives a null result, so a chain can be built without checking every stage. The
    // test precedes create_buffer, so nothing has been created yet.
    if (input == nullptr || input->header() == nullptr)
        return nullptr;
    ZELK_SrcBuffer* src = input->src_buffer();
    ZELK_DstBuffer* dst = manager()->create_buffer();
    auto* engine = create<TestAddEngine>(manager());
    if (engine != nullptr &&
        !initiate_or_destroy(engine, engine->initiate(input->header(), src, dst, k, fail_line)))
        engine = nullptr;
    return regist_engine(engine, src, dst);
}

ZELK_Engine* TestSink::engine(ZELK_Engine* input, std::vector<unsigned char>* out,
                              std::uint32_t block)
{
    if (input == nullptr || input->header() == nullptr)
        return nullptr;
    ZELK_SrcBuffer* src = input->src_buffer();
    auto* engine = create<TestSinkEngine>(manager());
    if (engine != nullptr &&
        !initiate_or_destroy(engine, engine->initiate(input->header(), src, out, block)))
        engine = nullptr;
    return regist_engine(engine, src, nullptr);
}

// Returns true once every sink has stopped, whether by reaching its end or by failing; callers
// check the manager's status to tell which. An empty list also gives true.
bool run_sinks(const std::vector<ZELK_Engine*>& sinks)
{
    if (std::find(sinks.begin(), sinks.end(), nullptr) != sinks.end())
        return false;
    std::vector<bool> running(sinks.size(), true);
    for (bool any = true; any;) {
        any = false;
        for (std::size_t i = 0; i < sinks.size(); ++i) {
            // A sink that has returned false is not stepped again, while the others continue. If
            // one stops on round 3 and another on round 5, rounds 4 and 5 step only the second.
            if (running[i])
                running[i] = sinks[i]->execute();
            any = any || running[i];
        }
    }
    return true;
}

std::vector<unsigned char> expected_image(const ZELK_Header& header,
                                          const std::vector<unsigned char>& adds)
{
    const std::uint64_t total =
        line_bytes_64(header.bits_per_sample, header.channels, header.width) * header.height;
    std::vector<unsigned char> image(static_cast<std::size_t>(total));
    // For i = 253 the pattern is (1771 + 1) mod 256 = 236, and adds of 1 and 3 make it 240.
    for (std::size_t i = 0; i < image.size(); ++i) {
        unsigned char v = pattern_byte(i);
        for (unsigned char k : adds)
            v = static_cast<unsigned char>(v + k);
        image[i] = v;
    }
    return image;
}

}  // namespace zelk_test
