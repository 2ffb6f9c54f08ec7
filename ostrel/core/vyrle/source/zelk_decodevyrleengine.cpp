#include "zelk_decodevyrleengine.h"

#include <cstring>

#include "zelk_bytecount.h"
#include "zelk_dstbuffer.h"
#include "zelk_header.h"
#include "zelk_manager.h"
#include "zelk_memory.h"
#include "zelk_openingchecks.h"
#include "zelk_report.h"
#include "zelk_srcbuffer.h"
#include "zelk_vyrlerun.h"

namespace zelk {

bool ZELK_DecodeVYRLEEngine::DataInStream::terminate()
{
    if (block_ != nullptr)
        manager()->deallocate(block_);
    block_ = nullptr;
    return true;
}

bool ZELK_DecodeVYRLEEngine::DataInStream::initiate(ZELK_SrcBuffer* src)
{
    if (src == nullptr)
        return false;
    const std::uint64_t bytes = (std::uint64_t{src->block_bytes()} + 7) & ~std::uint64_t{7};
    if (bytes == 0 || !fits_32(bytes))
        return false;
    block_ = static_cast<unsigned char*>(manager()->allocate(static_cast<std::size_t>(bytes)));
    src_ = src;
    return block_ != nullptr;
}

bool ZELK_DecodeVYRLEEngine::DataInStream::read(std::uint32_t* word)
{
    if (position_ >= count_) {
        std::uint32_t count = 0;
        if (block_ == nullptr || !src_->get(block_, &count))
            return false;
        if (!src_->release() || count == 0 || count % ZELK_VYRLERun::RECORD_BYTES != 0) {
            count_ = 0;
            return false;
        }
        position_ = 0;
        count_ = count;
    }
    std::memcpy(word, block_ + position_, sizeof(*word));
    position_ += 4;
    return true;
}

bool ZELK_DecodeVYRLEEngine::initiate(const ZELK_Header* header, ZELK_SrcBuffer* src,
                                      ZELK_DstBuffer* dst)
{
    if (!check_version(manager(),
                       {"ZELK_DecodeVYRLEEngine::initiate()", "zelk_decodevyrleengine", 78}))
        return false;
    if (!ZELK_ProcessEngine::initiate(header, src, dst))
        return false;
    if (header->bits_per_sample != 1 || header->channels != 1 ||
        header->encode_type() != ZELK_EncodeType_vy_rle::instance() ||
        header->data_type() != ZELK_DataType::u_integer || header->width >= 0x80000000u) {
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED,
               {"ZELK_DecodeVYRLEEngine::initiate()", "zelk_decodevyrleengine", 87});
        return false;
    }
    stream_ = create_initiated<DataInStream>(manager(), src);
    if (stream_ == nullptr)
        return false;
    decoder_ = create_vyrle_decoder(manager(), stream_, header->width);
    if (decoder_ == nullptr || decoder_->status() != VYRLE::ok)
        return false;
    if (!output_header().encode_type(ZELK_EncodeType_raw::instance()))
        return false;
    height_ = header->height;
    line_bytes_ = output_line_bytes();
    return line_bytes_ != 0 && dst->block_bytes(line_bytes_);
}

bool ZELK_DecodeVYRLEEngine::terminate()
{
    destroy_vyrle(manager(), decoder_);
    decoder_ = nullptr;
    const bool stream_ended = stream_ == nullptr || stream_->destroy();
    stream_ = nullptr;
    const bool ended = ZELK_ProcessEngine::terminate();
    return stream_ended && ended;
}

bool ZELK_DecodeVYRLEEngine::execute()
{
    if (lines_ >= height_)
        return false;
    unsigned char* line = dst_buffer()->get();
    if (line == nullptr)
        return false;
    if (!decoder_->decode(line)) {
        report(manager(), ZELK_Status::ERROR_DATA,
               {"ZELK_DecodeVYRLEEngine::execute()", "zelk_decodevyrleengine", 47});
        return false;
    }
    ++lines_;
    return dst_buffer()->release(line_bytes_);
}

}  // namespace zelk
