/*
 * Does the opening steps that label threshold engines share, in order: version check, base
 * initiate, format test, then the threshold and the output depth. A step that fails returns false
 * before threshold_ is changed.
 */
#include "zelk_binarizethresholdvyrlencommonengine.h"

#include "zelk_header.h"
#include "zelk_openingchecks.h"
#include "zelk_report.h"

namespace zelk {

bool ZELK_BinarizeThresholdVYRLENCommonEngine::initiate(const ZELK_Header* header,
                                                        ZELK_SrcBuffer* src, ZELK_DstBuffer* dst,
                                                        std::uint32_t threshold)
{
    static constexpr const char* method = "ZELK_BinarizeThresholdVYRLENCommonEngine::initiate()";
    static constexpr const char* file = "zelk_binarizethresholdvyrlencommonengine";
    if (!check_version(manager(), {method, file, 45}))
        return false;
    if (!ZELK_ProcessEngine::initiate(header, src, dst))
        return false;
    if (header->bits_per_sample != 32 || header->channels != 1 ||
        header->data_type() != ZELK_DataType::u_integer || !header->palette.is_empty()) {
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED, {method, file, 54});
        return false;
    }
    threshold_ = threshold;
    // Only the depth is set here; the derived engine sets the output encoding after this method
    // has succeeded.
    output_header().bits_per_sample = 1;
    return true;
}

}  // namespace zelk
