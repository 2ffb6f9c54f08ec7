/*
 * Filters labelled runs line by line. initiate opens a line reader on the source and sets the
 * output block size, execute passes one line through out_ to the destination buffer, and terminate
 * destroys the reader. execute uses line_ without a null test, so initiate must have succeeded
 * first.
 */
#include "zelk_binarizethresholdvyrlenengine.h"

#include "zelk_header.h"
#include "zelk_openingchecks.h"
#include "zelk_report.h"
#include "zelk_vyrlerun.h"

namespace zelk {

ZELK_BinarizeThresholdVYRLENEngine::ZELK_BinarizeThresholdVYRLENEngine(ZELK_Manager* manager)
    : ZELK_BinarizeThresholdVYRLENCommonEngine(manager), out_(manager)
{
}

bool ZELK_BinarizeThresholdVYRLENEngine::initiate(const ZELK_Header* header, ZELK_SrcBuffer* src,
                                                  ZELK_DstBuffer* dst, std::uint32_t threshold)
{
    static constexpr const char* method = "ZELK_BinarizeThresholdVYRLENEngine::initiate()";
    static constexpr const char* file = "zelk_binarizethresholdvyrlenengine";
    if (!check_version(manager(), {method, file, 83}))
        return false;
    if (!ZELK_BinarizeThresholdVYRLENCommonEngine::initiate(header, src, dst, threshold))
        return false;
    std::uint32_t block = 0;
    if (header->encode_type() != ZELK_EncodeType_vy_rlen::instance() ||
        !vyrle_line_bytes_checked(header->width, block)) {
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED, {method, file, 92});
        return false;
    }
    if (!output_header().encode_type(ZELK_EncodeType_vy_rle::instance()))
        return false;
    height_ = header->height;
    line_ = create_vyrlen_line(manager(), src, header);
    return line_ != nullptr && dst->block_bytes(block);
}

bool ZELK_BinarizeThresholdVYRLENEngine::terminate()
{
    // The result is kept rather than returned, so the base teardown runs even if destroy fails;
    // clearing line_ makes a repeated call skip the reader.
    const bool line_ended = line_ == nullptr || line_->destroy();
    line_ = nullptr;
    const bool ended = ZELK_BinarizeThresholdVYRLENCommonEngine::terminate();
    return line_ended && ended;
}

bool ZELK_BinarizeThresholdVYRLENEngine::execute()
{
    // Counts before testing: with height 2, calls 1 and 2 handle lines and call 3 returns false.
    if (++lines_done_ > height_)
        return false;
    const std::uint32_t limit = threshold();
    return rewrite_vyrlen_line(*line_, out_, dst_buffer(),
                               [this, limit](const ZELK_VYRLENRun<unsigned int>& run) {
                                   // A dropped run counts as success, so only a failed add_run
                                   // gives false. With limit 3, label 3 is dropped and label 4 is
                                   // added.
                                   return run.label <= limit || out_.add_run(run.start, run.end);
                               });
}

}  // namespace zelk
