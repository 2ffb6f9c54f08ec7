#include "zelk_noisereductionfilterneighborscoreengine.h"

#include "zelk_checkinput.h"
#include "zelk_dstbuffer.h"
#include "zelk_header.h"
#include "zelk_report.h"
#include "zelk_ringbuffer.h"
#include "zelk_vector.h"
#include "zelk_version.h"

namespace zelk {

bool ZELK_NoiseReductionFilterNeighborsCoreEngine::initiate(const ZELK_Header* header,
                                                            ZELK_SrcBuffer* src,
                                                            ZELK_DstBuffer* dst, unsigned int T)
{
    const char* method = "ZELK_NoiseReductionFilterNeighborsCoreEngine::initiate()";
    const char* file = "zelk_noisereductionfilterneighborscoreengine";
    if (!is_compatible_version(INTERFACE_VERSION)) {
        report(manager(), ZELK_Status::ERROR_VERSION, {method, file, 91});
        return false;
    }
    if (!ZELK_ProcessEngine::initiate(header, src, dst))
        return false;
    if (!check_8bit_raw_input(header)) {
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED, {method, file, 100});
        return false;
    }
    width_ = header->width;
    height_ = header->height;
    threshold_ = T;
    window_ = ZELK_KernelAttr(3, 3, 1, 1);
    ZELK_Vector<unsigned int> black(manager());
    if (!black.push_back(0))
        return false;
    ring_ =
        ZELK_RingBufferConstantFill::create(manager(), input_buffer(), header, &window_, &black);
    return ring_ != nullptr && dst->block_bytes(width_);
}

bool ZELK_NoiseReductionFilterNeighborsCoreEngine::execute()
{
    if (++lines_done_ > height_ || !ring_->next_line())
        return false;
    ZELK_DstBuffer* dst = dst_buffer();
    unsigned char* out = dst->get();
    if (out == nullptr)
        return false;
    rows_ = ring_->rows();
    for (std::uint32_t x = 0; x < width_; ++x)
        decide(out, x);
    return dst->release(width_);
}

bool ZELK_NoiseReductionFilterNeighborsCoreEngine::terminate()
{
    if (ring_ != nullptr)
        ring_->destroy();
    ring_ = nullptr;
    return ZELK_ProcessEngine::terminate();
}

}  // namespace zelk
