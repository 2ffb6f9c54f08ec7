#include "zelk_vyrlebufferbase.h"

#include "zelk_manager.h"
#include "zelk_memory.h"
#include "zelk_report.h"
#include "zelk_status.h"

namespace zelk {

bool ZELK_VYRLEBufferBase::terminate()
{
    set_block_memory(nullptr);
    return release_source();
}

bool ZELK_VYRLEBufferBase::initiate(ZELK_SrcBuffer* src, const ZELK_Header* header)
{
    if (src == nullptr || header == nullptr) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT,
               {"ZELK_VYRLEBufferBase::initiate()", "zelk_vyrlebufferbase", 49});
        return false;
    }
    if (header->data_type() != ZELK_DataType::u_integer || header->channels != 1 ||
        header->bits_per_sample != 1 ||
        header->encode_type() != ZELK_EncodeType_vy_rle::instance()) {
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED,
               {"ZELK_VYRLEBufferBase::initiate()", "zelk_vyrlebufferbase", 63});
        return false;
    }
    src_ = src;
    width_ = header->width;
    height_ = header->height;
    holder_ = create_initiated<SrcBufHolder>(manager(), src);
    return holder_ != nullptr;
}

void ZELK_VYRLEBufferBase::set_block_memory(unsigned char* memory)
{
    if (block_ != nullptr) {
        manager()->deallocate(block_);
    }
    block_ = memory;
}

bool ZELK_VYRLEBufferBase::release_source()
{
    if (holder_ == nullptr) {
        return true;
    }
    SrcBufHolder* holder = holder_;
    holder_ = nullptr;
    return holder->destroy();
}

}  // namespace zelk
