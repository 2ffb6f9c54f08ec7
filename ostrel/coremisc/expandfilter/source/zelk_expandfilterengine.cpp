#include "zelk_expandfilterengine.h"

#include <cstring>

#include "zelk_checkinput.h"
#include "zelk_dstbuffer.h"
#include "zelk_header.h"
#include "zelk_report.h"
#include "zelk_ringbuffer.h"
#include "zelk_version.h"

namespace zelk {

namespace {

// True when ring column c holds the target in any of the height rows (bottom row first).
bool column_has(const unsigned char* const* rows, std::uint32_t height, std::uint32_t c,
                unsigned char target)
{
    for (std::uint32_t r = height; r-- > 0;) {
        if (rows[r][c] == target)
            return true;
    }
    return false;
}

// The rightmost column of the window starting at ring column x that holds the target, or -1.
std::int64_t rightmost_target(const unsigned char* const* rows, const ZELK_KernelAttr& window,
                              std::uint32_t x, unsigned char target)
{
    for (std::uint32_t i = window.width; i-- > 0;) {
        if (column_has(rows, window.height, x + i, target))
            return i;
    }
    return -1;
}

}  // namespace

void expand_row(const unsigned char* const* rows, const ZELK_KernelAttr& window,
                std::uint32_t width, unsigned char target, unsigned char fill, unsigned char* out)
{
    const unsigned char* centre = rows[window.anchor_y] + window.anchor_x;
    // Below this position the pixels a found target decides (at most window width of them)
    // all lie inside the line.
    const std::int64_t limit =
        std::int64_t{width} + window.anchor_x - 2 * std::int64_t{window.width} + 1;
    std::uint32_t x = 0;
    while (x < limit) {
        const std::int64_t i = rightmost_target(rows, window, x, target);
        if (i < 0) {
            out[x] = centre[x];
            ++x;
            continue;
        }
        const auto decided = static_cast<std::uint32_t>(i + 1);
        std::memset(out + x, fill, decided);
        x += decided;
    }
    for (; x < width; ++x)
        out[x] = rightmost_target(rows, window, x, target) >= 0 ? fill : centre[x];
}

bool ZELK_ExpandFilterEngine::initiate(const ZELK_Header* header, ZELK_SrcBuffer* src,
                                       ZELK_DstBuffer* dst, const ZELK_KernelAttr* window,
                                       unsigned char target, unsigned char fill)
{
    const char* method = "ZELK_ExpandFilterEngine::initiate()";
    const char* file = "zelk_expandfilterengine";
    if (!is_compatible_version(INTERFACE_VERSION)) {
        report(manager(), ZELK_Status::ERROR_VERSION, {method, file, 146});
        return false;
    }
    if (!ZELK_ProcessEngine::initiate(header, src, dst))
        return false;
    if (!check_8bit_raw_input(header)) {
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED, {method, file, 155});
        return false;
    }
    if (window == nullptr || !window->is_valid()) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT, {method, file, 161});
        return false;
    }
    if (window->width == 1 || window->height == 1) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT, {method, file, 164});
        return false;
    }
    window_ = *window;
    target_ = target;
    fill_ = fill;
    width_ = header->width;
    height_ = header->height;
    ring_ = ZELK_RingBufferOutlineCopy::create(manager(), input_buffer(), header, &window_);
    return ring_ != nullptr && dst->block_bytes(width_);
}

bool ZELK_ExpandFilterEngine::execute()
{
    if (++lines_done_ > height_ || !ring_->next_line())
        return false;
    unsigned char* out = dst_buffer()->get();
    if (out == nullptr)
        return false;
    expand_row(ring_->rows(), window_, width_, target_, fill_, out);
    return dst_buffer()->release(width_);
}

bool ZELK_ExpandFilterEngine::terminate()
{
    if (ring_ != nullptr)
        ring_->destroy();
    ring_ = nullptr;
    return ZELK_ProcessEngine::terminate();
}

}  // namespace zelk
