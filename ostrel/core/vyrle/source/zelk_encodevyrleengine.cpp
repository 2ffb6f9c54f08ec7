#include "zelk_encodevyrleengine.h"

#include <cstring>
#include <new>
#include <utility>

#include "zelk_bytecount.h"
#include "zelk_dstbuffer.h"
#include "zelk_header.h"
#include "zelk_manager.h"
#include "zelk_openingchecks.h"
#include "zelk_report.h"
#include "zelk_srcbuffer.h"
#include "zelk_vyrlerun.h"

namespace zelk {

ZELK_EncodeVYRLEEngine::DataOutStream::DataOutStream(ZELK_DstBuffer* dst, std::uint32_t block_bytes)
    : dst_(dst), block_bytes_(block_bytes)
{
}

ZELK_EncodeVYRLEEngine::DataOutStream::~DataOutStream()
{
    commit();
}

bool ZELK_EncodeVYRLEEngine::DataOutStream::write(std::uint32_t word)
{
    if (block_ == nullptr) {
        block_ = dst_->get();
        if (block_ == nullptr)
            return false;
        fill_ = 0;
    }
    std::memcpy(block_ + fill_, &word, sizeof(word));
    fill_ += 4;
    if (fill_ < block_bytes_)
        return true;
    block_ = nullptr;
    fill_ = 0;
    return dst_->release(block_bytes_);
}

bool ZELK_EncodeVYRLEEngine::DataOutStream::commit()
{
    if (block_ == nullptr)
        return true;
    block_ = nullptr;
    return dst_->release(std::exchange(fill_, 0));
}

bool ZELK_EncodeVYRLEEngine::initiate(const ZELK_Header* header, ZELK_SrcBuffer* src,
                                      ZELK_DstBuffer* dst)
{
    static constexpr ZELK_ReportSite unsupported{"ZELK_EncodeVYRLEEngine::initiate()",
                                                 "zelk_encodevyrleengine", 78};
    if (!check_version(manager(),
                       {"ZELK_EncodeVYRLEEngine::initiate()", "zelk_encodevyrleengine", 69}))
        return false;
    if (!ZELK_ProcessEngine::initiate(header, src, dst))
        return false;
    std::uint32_t largest = 0;
    if (header->bits_per_sample != 1 || header->channels != 1 ||
        !ZELK_EncodeType::is_raw(header->encode_type()) ||
        header->data_type() != ZELK_DataType::u_integer || header->width >= 0x80000000u ||
        !vyrle_line_bytes_checked(header->width, largest)) {
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED, unsupported);
        return false;
    }
    if (!output_header().encode_type(ZELK_EncodeType_vy_rle::instance()) ||
        !read_raw(*header, Block::Line, unsupported))
        return false;
    // At least the largest line, in whole records.
    std::uint64_t block = dst->block_bytes();
    block = block < largest ? largest : (block + 7) & ~std::uint64_t{7};
    if (!fits_32(block) || !dst->block_bytes(static_cast<std::uint32_t>(block)))
        return false;
    void* storage = manager()->allocate(sizeof(DataOutStream));
    if (storage == nullptr)
        return false;
    stream_ = ::new (storage) DataOutStream(dst, static_cast<std::uint32_t>(block));
    encoder_ = create_vyrle_encoder(manager(), stream_, header->width);
    return encoder_ != nullptr && encoder_->status() == VYRLE::ok;
}

bool ZELK_EncodeVYRLEEngine::terminate()
{
    destroy_vyrle(manager(), encoder_);
    encoder_ = nullptr;
    if (stream_ != nullptr) {
        stream_->~DataOutStream();
        manager()->deallocate(stream_);
        stream_ = nullptr;
    }
    return ZELK_ProcessEngine::terminate();
}

bool ZELK_EncodeVYRLEEngine::execute()
{
    const unsigned char* line = input_buffer()->get(nullptr);
    if (line == nullptr) {
        stream_->commit();
        return false;
    }
    if (!encoder_->encode(line)) {
        report(manager(), ZELK_Status::ERROR_DATA,
               {"ZELK_EncodeVYRLEEngine::execute()", "zelk_encodevyrleengine", 40});
        return false;
    }
    return input_buffer()->release();
}

}  // namespace zelk
