/*
 * Sends every sample of an 8-bit line through a 4096-entry table for its channel, at an index
 * shifted by a random offset. initiate has to succeed first: it refuses headers and tables that do
 * not fit, stores the sizes, seeds the generator and lets build_table fill table_. execute then
 * turns one input line into one output line per call, and terminate gives up the table storage.
 * The caller's table is read during initiate only.
 */
#include "zelk_smoothlutengine.h"

#include "platform_random.h"
#include "zelk_bytecount.h"
#include "zelk_dstbuffer.h"
#include "zelk_header.h"
#include "zelk_lutdata.h"
#include "zelk_openingchecks.h"
#include "zelk_report.h"
#include "zelk_smoothlutcurve.h"
#include "zelk_srcbuffer.h"

namespace zelk {

bool ZELK_SmoothLUTEngine::initiate(const ZELK_Header* header, ZELK_SrcBuffer* src,
                                    ZELK_DstBuffer* dst, const ZELK_LutData* table)
{
    const char* method = "ZELK_SmoothLUTEngine::initiate()";
    const char* file = "zelk_smoothlutengine";
    if (!check_version(manager(), {method, file, 92}))
        return false;
    if (!ZELK_ProcessEngine::initiate(header, src, dst))
        return false;
    std::uint32_t line = 0;
    if (!ZELK_EncodeType::is_raw(header->encode_type()) || !header->line_bytes(line) ||
        header->data_type() != ZELK_DataType::u_integer || header->bits_per_sample != 8 ||
        !header->palette.is_empty()) {
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED, {method, file, 101});
        return false;
    }
    // A missing table, or one whose data does not match its fields, is refused with the
    // mismatches: the curve reads channels x 256 entries of it.
    if (table == nullptr || table->data() == nullptr || !table->is_valid() ||
        table->bits_per_sample != header->bits_per_sample || table->channels != header->channels ||
        table->data_type != header->data_type() ||
        std::uint64_t{header->channels} * 256 != std::uint64_t{table->channels} * table->entries) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT, {method, file, 111});
        return false;
    }
    width_ = header->width;
    height_ = header->height;
    channels_ = header->channels;
    // Seeding comes after the refusals, so a refused call leaves the generator's sequence alone.
    platform::srand(static_cast<unsigned int>(platform::time(nullptr)));
    if (!build_table(*table))
        return false;
    // Both buffers are told the line size before either result is tested.
    const bool src_set = input_buffer()->block_bytes(line);
    const bool dst_set = dst->block_bytes(line);
    return src_set && dst_set;
}

bool ZELK_SmoothLUTEngine::build_table(const ZELK_LutData& table)
{
    // Without the storage of either table the containers have reported, and nothing is filled.
    ZELK_Vector<double> values(manager());
    if (!values.resize(std::size_t{channels_} * 256, 0.0) ||
        !table_.resize(std::size_t{channels_} * SMOOTH_TONE_STEPS, 0))
        return false;
    const unsigned char* entries = table.data();
    for (std::size_t c = 0; c < channels_; ++c) {
        // Each channel relaxes its own 256 doubles, so no averaging crosses from one channel's
        // table into the next.
        double* v = values.data() + c * 256;
        for (std::size_t k = 0; k < 256; ++k)
            v[k] = entries[c * 256 + k];
        smooth_tone_curve(v);
        expand_tone_curve(v, table_.data() + c * SMOOTH_TONE_STEPS);
    }
    return true;
}

bool ZELK_SmoothLUTEngine::execute()
{
    // The count goes up before the test: with height 5, calls 1 to 5 process a line and the sixth
    // answers false.
    if (++lines_done_ > height_)
        return false;
    ZELK_SrcBuffer* src = input_buffer();
    ZELK_DstBuffer* dst = dst_buffer();
    const unsigned char* in = src->get(nullptr);
    if (in == nullptr)
        return false;
    unsigned char* out = dst->get();
    if (out == nullptr) {
        // The input line is already held here, so it has to be given back before the failure is
        // answered.
        src->release();
        return false;
    }
    const std::uint32_t bytes = dst->block_bytes();
    const std::uint32_t channels = channels_;
    const unsigned char* table = table_.data();
    for (std::uint32_t c = 0; c < channels; ++c) {
        const unsigned char* steps = table + std::size_t{c} * SMOOTH_TONE_STEPS;
        // p is 64 bits wide so that adding channels near the top of the 32-bit range cannot wrap
        // and keep the loop running.
        for (std::uint64_t p = c; p < bytes; p += channels)
            out[p] = steps[dither_index(platform::rand(), in[p])];
    }
    const bool released = src->release();
    const bool committed = dst->release(bytes);
    return released && committed;
}

bool ZELK_SmoothLUTEngine::terminate()
{
    // The expanded tables go back to the manager now; the vector itself ends with the engine.
    table_ = ZELK_Vector<unsigned char>(manager());
    return ZELK_ProcessEngine::terminate();
}

}  // namespace zelk
