/*
 * Copies a raw image into one caller array, whole or line by line. initiate() settles which
 * through mask_ and asks the source buffer for blocks of the matching size, so it has to run
 * before execute(), which picks the copy by the same mask. Either copy takes one block with get()
 * and gives it back with release().
 */
#include "zelk_writerawbytearrayengine.h"

#include "zelk_header.h"
#include "zelk_manager.h"
#include "zelk_memorysource.h"
#include "zelk_openingchecks.h"
#include "zelk_report.h"
#include "zelk_srcbuffer.h"

namespace zelk {

bool ZELK_WriteRawByteArrayEngine::initiate(const ZELK_Header* header, ZELK_SrcBuffer* src,
                                            void* data, std::uint32_t size, std::uint32_t* counter)
{
    if (!check_version(manager(), {"ZELK_WriteRawByteArrayEngine::initiate()",
                                   "zelk_writerawbytearrayengine", 55}))
        return false;
    if (!ZELK_AnalyzeEngine::initiate(header, src))
        return false;
    std::uint32_t image = 0;
    // An image beyond 32 bits is as unsupported as an encoded one.
    if (!ZELK_EncodeType::is_raw(header->encode_type()) || !header->line_bytes(line_) ||
        !header->plane_bytes(image)) {
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED,
               {"ZELK_WriteRawByteArrayEngine::initiate()", "zelk_writerawbytearrayengine", 64});
        return false;
    }
    if (data == nullptr || size == 0) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT,
               {"ZELK_WriteRawByteArrayEngine::initiate()", "zelk_writerawbytearrayengine", 70});
        return false;
    }
    current_ = static_cast<unsigned char*>(data);
    remaining_ = size;
    mask_ = last_byte_mask(*header);
    if (counter != nullptr)
        counter_ = counter;
    *counter_ = 0;
    // The shortfall is only noted here; the first copy_image() reports it before any byte is
    // pulled, while copy_line() checks the room left for itself.
    short_ = size < image;
    height_ = header->height;
    // Four 1-bit lines of 10 pixels make 8 bytes: the mask needs each line's end, so they come as
    // blocks of 2, not one of 8.
    return src->block_bytes(mask_ == 0xFF ? image : line_);
}

bool ZELK_WriteRawByteArrayEngine::copy_image()
{
    if (short_) {
        report(manager(), ZELK_Status::ERROR_OUTPUT,
               {"ZELK_WriteRawByteArrayEngine::execute()", "zelk_writerawbytearrayengine", 146});
        return false;
    }
    ZELK_SrcBuffer* src = input_buffer();
    // With a count the source also hands over a short image, so that the counter can say
    // how much of it arrived; a short image still fails the step.
    std::uint32_t count = 0;
    const bool copied = src->get(current_, &count);
    *counter_ = count;
    if (!copied || count < src->block_bytes())
        return false;
    return src->release();
}

bool ZELK_WriteRawByteArrayEngine::copy_line()
{
    if (remaining_ < line_) {
        report(manager(), ZELK_Status::ERROR_OUTPUT,
               {"ZELK_WriteRawByteArrayEngine::execute()", "zelk_writerawbytearrayengine", 119});
        return false;
    }
    ZELK_SrcBuffer* src = input_buffer();
    std::uint32_t count = 0;
    if (!src->get(current_, &count) || count == 0)
        return false;
    current_ += count;
    remaining_ -= count;
    *counter_ += count;
    // current_ already stands behind the line, so its last byte is at -1; a count of 0 was turned
    // away above.
    current_[-1] = static_cast<unsigned char>(current_[-1] & mask_);
    return src->release();
}

bool ZELK_WriteRawByteArrayEngine::execute()
{
    ++calls_;
    // A second call returns false without touching the source, which ends the caller's loop.
    if (mask_ == 0xFF)
        return calls_ == 1 && copy_image();
    return calls_ <= height_ && copy_line();
}

}  // namespace zelk
