/*
 * Runs a filter that needs several input lines for each output line. The derived initiate calls
 * open and then one start call, which creates the ring over the input buffer. After that each
 * execute moves the ring on by one line, lets filter_line write the output and commits it. Since
 * execute uses ring_ without a test, a start call must have succeeded before.
 */
#include "zelk_windowfilterengine.h"

#include "zelk_checkinput.h"
#include "zelk_dstbuffer.h"
#include "zelk_header.h"
#include "zelk_openingchecks.h"
#include "zelk_report.h"
#include "zelk_ringbuffer.h"
#include "zelk_vector.h"

namespace zelk {

bool ZELK_WindowFilterEngine::open(const ZELK_Header* header, ZELK_SrcBuffer* src,
                                   ZELK_DstBuffer* dst, const char* method, const char* file,
                                   std::int32_t version_line, std::int32_t input_line)
{
    // The version test comes first, so an incompatible version is refused before the base initiate
    // runs.
    if (!check_version(manager(), {method, file, version_line}) ||
        !ZELK_ProcessEngine::initiate(header, src, dst))
        return false;
    if (!check_8bit_raw_input(header)) {
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED, {method, file, input_line});
        return false;
    }
    return true;
}

// Keeps the window as a member, so that the ring is given the address of window_ and not of the
// caller's argument.
void ZELK_WindowFilterEngine::keep_sizes(const ZELK_Header* header, const ZELK_KernelAttr& window)
{
    window_ = window;
    width_ = header->width;
    height_ = header->height;
}

bool ZELK_WindowFilterEngine::start_edge_ring(const ZELK_Header* header, ZELK_DstBuffer* dst,
                                              const ZELK_KernelAttr& window)
{
    // Must come before the ring is created and the block size is set, which use window_ and
    // width_.
    keep_sizes(header, window);
    ring_ = ZELK_RingBufferOutlineCopy::create(manager(), input_buffer(), header, &window_);
    return ring_ != nullptr && dst->block_bytes(width_);
}

bool ZELK_WindowFilterEngine::start_constant_ring(const ZELK_Header* header, ZELK_DstBuffer* dst,
                                                  const ZELK_KernelAttr& window,
                                                  unsigned int outside)
{
    keep_sizes(header, window);
    // Holds a single value, as the input has one channel.
    ZELK_Vector<unsigned int> constant(manager());
    if (!constant.push_back(outside))
        return false;
    ring_ =
        ZELK_RingBufferConstantFill::create(manager(), input_buffer(), header, &window_, &constant);
    return ring_ != nullptr && dst->block_bytes(width_);
}

bool ZELK_WindowFilterEngine::execute()
{
    // Counts before testing: with height_ 3 the calls see 1, 2 and 3, and the fourth stops without
    // asking the ring for a line.
    if (++lines_done_ > height_ || !ring_->next_line())
        return false;
    unsigned char* out = dst_buffer()->get();
    if (out == nullptr)
        return false;
    filter_line(ring_->rows(), out);
    // One byte per pixel, so the line is width_ bytes long.
    return dst_buffer()->release(width_);
}

bool ZELK_WindowFilterEngine::terminate()
{
    // The ring was created over the input buffer, so it goes before the teardown of the input
    // side. It is null when initiate failed before a start call created it.
    if (ring_ != nullptr)
        ring_->destroy();
    ring_ = nullptr;
    return ZELK_ProcessEngine::terminate();
}

}  // namespace zelk
