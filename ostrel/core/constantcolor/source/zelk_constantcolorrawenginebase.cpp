/*
 * Holds one finished image line and writes it out once per output row. initiate_line checks the
 * header and the value count and allocates the line, the derived engine's initiate fills it,
 * execute copies it into one destination block per call, and terminate frees it. The line must be
 * filled before the first execute.
 */
#include "zelk_constantcolorrawenginebase.h"

#include <cstring>

#include "zelk_dstbuffer.h"
#include "zelk_header.h"
#include "zelk_memory.h"
#include "zelk_openingchecks.h"
#include "zelk_report.h"

namespace zelk {

bool ZELK_ConstantColorRawEngineBase::initiate_line(const ZELK_Header* header, ZELK_DstBuffer* dst,
                                                    bool has_values, std::size_t value_count)
{
    const char* method = "ZELK_ConstantColorRawEngine::initiate()";
    const char* file = "zelk_constantcolorrawengine_templ";
    if (!check_version(manager(), {method, file, 43}))
        return false;
    if (!ZELK_GenerateEngine::initiate(header, dst))
        return false;
    // A line that leaves 32 bits has no buffer either: refused like an encoded header.
    if (!ZELK_EncodeType::is_raw(header->encode_type()) || !header->line_bytes(line_bytes_)) {
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED, {method, file, 52});
        return false;
    }
    // Extra values are accepted; with fewer than channels, the fill would index past the end of
    // the vector.
    if (!has_values || value_count < header->channels) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT, {method, file, 59});
        return false;
    }
    line_ = new_array<unsigned char>(manager(), line_bytes_);
    return line_ != nullptr;
}

bool ZELK_ConstantColorRawEngineBase::terminate()
{
    delete_array(manager(), line_);
    line_ = nullptr;
    return ZELK_GenerateEngine::terminate();
}

bool ZELK_ConstantColorRawEngineBase::execute()
{
    if (written_ >= output_header().height)
        return false;
    // Without a block the call ends before written_ moves, so the row is not counted.
    unsigned char* block = dst_buffer()->get();
    if (block == nullptr)
        return false;
    std::memcpy(block, line_, line_bytes_);
    ++written_;
    return dst_buffer()->release(line_bytes_);
}

}  // namespace zelk
