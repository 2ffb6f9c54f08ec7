#include "zelk_shrinkfilterengine.h"

#include "zelk_checkinput.h"
#include "zelk_dstbuffer.h"
#include "zelk_header.h"
#include "zelk_report.h"
#include "zelk_ringbuffer.h"
#include "zelk_vector.h"
#include "zelk_version.h"

namespace zelk {

namespace {

// True when a pixel of the window starting at ring column x differs from the target.
bool window_has_other(const unsigned char* const* rows, const ZELK_KernelAttr& window,
                      std::uint32_t x, unsigned char target)
{
    for (std::uint32_t r = 0; r < window.height; ++r) {
        const unsigned char* p = rows[r] + x;
        for (std::uint32_t i = 0; i < window.width; ++i) {
            if (p[i] != target)
                return true;
        }
    }
    return false;
}

}  // namespace

void shrink_row(const unsigned char* const* rows, const ZELK_KernelAttr& window,
                std::uint32_t count, unsigned char target, unsigned char fill, unsigned char* out)
{
    const unsigned char* centre = rows[window.anchor_y] + window.anchor_x;
    for (std::uint32_t x = 0; x < count; ++x) {
        const unsigned char v = centre[x];
        out[x] = v == target && window_has_other(rows, window, x, target) ? fill : v;
    }
}

bool ZELK_ShrinkFilterEngine::initiate(const ZELK_Header* header, ZELK_SrcBuffer* src,
                                       ZELK_DstBuffer* dst, const ZELK_KernelAttr* window,
                                       unsigned char target, unsigned char fill)
{
    const char* method = "ZELK_ShrinkFilterEngine::initiate()";
    const char* file = "zelk_shrinkfilterengine";
    if (!is_compatible_version(INTERFACE_VERSION)) {
        report(manager(), ZELK_Status::ERROR_VERSION, {method, file, 109});
        return false;
    }
    if (!ZELK_ProcessEngine::initiate(header, src, dst))
        return false;
    if (!check_8bit_raw_input(header)) {
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED, {method, file, 118});
        return false;
    }
    if (window == nullptr || !window->is_valid()) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT, {method, file, 124});
        return false;
    }
    if (window->width == 1 || window->height == 1) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT, {method, file, 127});
        return false;
    }
    window_ = *window;
    target_ = target;
    fill_ = fill;
    height_ = header->height;
    ZELK_Vector<unsigned int> outside(manager());
    if (!outside.push_back(fill))
        return false;
    ring_ =
        ZELK_RingBufferConstantFill::create(manager(), input_buffer(), header, &window_, &outside);
    return ring_ != nullptr && dst->block_bytes(header->width);
}

bool ZELK_ShrinkFilterEngine::execute()
{
    if (++lines_done_ > height_ || !ring_->next_line())
        return false;
    ZELK_DstBuffer* dst = dst_buffer();
    unsigned char* out = dst->get();
    if (out == nullptr)
        return false;
    const std::uint32_t count = dst->block_bytes();
    shrink_row(ring_->rows(), window_, count, target_, fill_, out);
    return dst->release(count);
}

bool ZELK_ShrinkFilterEngine::terminate()
{
    if (ring_ != nullptr)
        ring_->destroy();
    ring_ = nullptr;
    return ZELK_ProcessEngine::terminate();
}

}  // namespace zelk
