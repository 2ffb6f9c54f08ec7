#include "zelk_noisereductionmxnengine.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "zelk_bytecount.h"
#include "zelk_checkinput.h"
#include "zelk_dstbuffer.h"
#include "zelk_header.h"
#include "zelk_memory.h"
#include "zelk_openingchecks.h"
#include "zelk_report.h"
#include "zelk_ringbuffer.h"
#include "zelk_shortruns.h"
#include "zelk_vector.h"

namespace zelk {

namespace {

constexpr const char* METHOD = "ZELK_NoiseReductionMxNEngine::initiate()";
constexpr const char* FILE_NAME = "zelk_noisereductionmxnengine";

}  // namespace

bool ZELK_NoiseReductionMxNEngine::initiate(const ZELK_Header* header, ZELK_SrcBuffer* src,
                                            ZELK_DstBuffer* dst, unsigned int M, unsigned int N)
{
    if (!check_version(manager(), {METHOD, FILE_NAME, 109}))
        return false;
    if (!ZELK_ProcessEngine::initiate(header, src, dst))
        return false;
    // A line too long for the runs it can hold (32 bytes per byte of the line) to fit in 32
    // bits is not taken.
    if (!check_8bit_raw_input(header) || !fits_32(std::uint64_t{header->width} * 32 + 8)) {
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED, {METHOD, FILE_NAME, 118});
        return false;
    }
    if (M == 0 || N == 0) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT, {METHOD, FILE_NAME, 124});
        return false;
    }
    // The window's sides in 64 bits: sizes that leave 32 bits are refused, not wrapped.
    const std::uint64_t columns = std::uint64_t{M} + 2;
    const std::uint64_t lines = std::uint64_t{N} + 2;
    window_ = ZELK_KernelAttr(fits_32(columns) ? static_cast<std::uint32_t>(columns) : 0,
                              fits_32(lines) ? static_cast<std::uint32_t>(lines) : 0, 0, 1);
    if (!window_.is_valid()) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT, {METHOD, FILE_NAME, 144});
        return false;
    }
    m_ = M;
    n_ = N;
    line_bytes_ = header->width;
    height_ = header->height;
    ZELK_Vector<unsigned int> white(manager());
    if (!white.push_back(0))
        return false;
    ring_ =
        ZELK_RingBufferConstantFill::create(manager(), input_buffer(), header, &window_, &white);
    return ring_ != nullptr && allocate_work() && dst->block_bytes(line_bytes_);
}

bool ZELK_NoiseReductionMxNEngine::allocate_work()
{
    or_line_ = new_array<unsigned char>(manager(), line_bytes_);
    if (or_line_ == nullptr)
        return false;
    // The line is short enough (initiate) for the work to be a 32-bit count.
    work_ = new_array<std::uint64_t>(
        manager(), static_cast<std::uint32_t>(short_runs::work_words(line_bytes_)));
    return work_ != nullptr;
}

void ZELK_NoiseReductionMxNEngine::or_line(const unsigned char* row)
{
    for (std::uint32_t i = 0; i < line_bytes_; ++i)
        or_line_[i] |= row[i];
}

void ZELK_NoiseReductionMxNEngine::update_or_line(std::uint32_t k)
{
    const unsigned char* const* rows = ring_->rows();
    const unsigned char* bottom = rows[k];
    std::uint32_t i = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time, the rule of the bytes below: where D is 0 the bottom line's byte,
    // elsewhere the OR of the window's lines; the bytes of a step selected by keep stay as they
    // are.
    const __m128i zero = _mm_setzero_si128();
    const auto step = [&](std::uint32_t at, __m128i keep) {
        __m128i v = zero;
        for (std::uint32_t j = 0; j <= k; ++j)
            v = _mm_or_si128(v, _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[j] + at)));
        auto* d = reinterpret_cast<__m128i*>(or_line_ + at);
        const __m128i old = _mm_loadu_si128(d);
        const __m128i empty = _mm_cmpeq_epi8(old, zero);
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + at));
        const __m128i next = _mm_or_si128(_mm_and_si128(empty, low), _mm_andnot_si128(empty, v));
        _mm_storeu_si128(d, _mm_or_si128(_mm_and_si128(keep, old), _mm_andnot_si128(keep, next)));
    };
    for (; line_bytes_ - i >= 16; i += 16)
        step(i, zero);
    if (i < line_bytes_ && line_bytes_ >= 16) {
        // The last bytes from a step that ends at the line's end, the bytes already updated kept.
        const std::uint32_t at = line_bytes_ - 16;
        const __m128i lane = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
        step(at, _mm_cmplt_epi8(lane, _mm_set1_epi8(static_cast<char>(i - at))));
        i = line_bytes_;
    }
#endif
    for (; i < line_bytes_; ++i) {
        if (or_line_[i] == 0) {
            or_line_[i] = bottom[i];
            continue;
        }
        unsigned char v = 0;
        for (std::uint32_t j = 0; j <= k; ++j)
            v |= rows[j][i];
        or_line_[i] = v;
    }
}

void ZELK_NoiseReductionMxNEngine::erase(std::uint32_t k)
{
    unsigned char* const* rows = ring_->rows();
    if (!short_runs::mark_free_short_runs(or_line_, rows[0], rows[k], line_bytes_, m_, work_))
        return;
    short_runs::clear_marked(rows + 1, k - 1, or_line_, line_bytes_, work_);
}

bool ZELK_NoiseReductionMxNEngine::execute()
{
    if (lines_done_ >= height_)
        return false;
    ZELK_DstBuffer* dst = dst_buffer();
    unsigned char* out = dst->get();
    if (out == nullptr || !ring_->next_line())
        return false;
    const unsigned char* const* rows = ring_->rows();
    const std::uint32_t t = lines_done_;
    if (t == 0) {
        // The windows whose upper inner lines lie above the image.
        std::memcpy(or_line_, rows[1], line_bytes_);
        for (std::uint32_t i = 2; i <= n_; ++i) {
            or_line(rows[i]);
            erase(i);
        }
    }
    // Near the bottom the window ends at the first line past the image.
    std::uint32_t k = n_ + 1;
    const std::int64_t last_full = std::int64_t{height_} - n_;
    if (std::int64_t{t} > last_full)
        k = static_cast<std::uint32_t>(std::int64_t{n_} + 1 - (std::int64_t{t} - last_full));
    update_or_line(k);
    erase(k);
    std::memcpy(out, rows[1], line_bytes_);
    ++lines_done_;
    return dst->release(line_bytes_);
}

bool ZELK_NoiseReductionMxNEngine::terminate()
{
    if (ring_ != nullptr)
        ring_->destroy();
    ring_ = nullptr;
    delete_array(manager(), work_);
    work_ = nullptr;
    delete_array(manager(), or_line_);
    or_line_ = nullptr;
    return ZELK_ProcessEngine::terminate();
}

}  // namespace zelk
