/*
 * Turns an image and a target colour type into an engine by refusing what the planner is not meant
 * to take, then choosing the planner's sample type from the depth. Each refusal returns null
 * before a planner exists. The finished plan goes to the stage builder while the planner is still
 * in scope, because the plan points at tables that die with it.
 */
#include "zelk_colorspace.h"

#include "zelk_colorspaceconverter.h"
#include "zelk_csutilitymaker.h"
#include "zelk_engine.h"
#include "zelk_header.h"
#include "zelk_openingchecks.h"
#include "zelk_report.h"

namespace zelk {

namespace {

using CT = ZELK_ColorType;

bool is_convertible(const ZELK_ColorType* type)
{
    return CT::is_gray(type) || CT::is_gray_reverse(type) || CT::is_lstar(type) ||
           CT::is_s_rgb(type) || CT::is_adobe_rgb(type) || CT::is_ycbcr(type) || CT::is_hsl(type) ||
           CT::is_icc_lab(type) || CT::is_itu_lab(type) || CT::is_xyz(type) || CT::is_cmy(type) ||
           CT::is_cmyk(type);
}

// Raw u_integer samples without palette, 8 or 16 bits, or 1 bit from one channel to one; the
// channel count must be the colour type's, since the stages size their tables by it.
bool is_supported(const ZELK_Header& header, const ZELK_ColorType* target)
{
    if (header.data_type() != ZELK_DataType::u_integer ||
        !ZELK_EncodeType::is_raw(header.encode_type()) || !header.palette.is_empty() ||
        header.channels != header.color_type()->channels())
        return false;
    if (header.bits_per_sample == 8 || header.bits_per_sample == 16)
        return true;
    // A 1-bit gray image may thus become lstar (one channel), but not s_rgb (three channels).
    return header.bits_per_sample == 1 && header.channels == 1 && target->channels() == 1;
}

template <class T>
ZELK_Engine* plan_and_build(ZELK_Manager* manager, ZELK_Engine* input, const ZELK_ColorType* target)
{
    const ZELK_Header* header = input->header();
    ZELK_CsUtilityMaker<T> maker(manager);
    if (!maker.make(header->color_type(), target, header->bits_per_sample))
        return nullptr;
    return ZELK_ColorSpaceConverter(manager).engine(input, target, maker.plan());
}

}  // namespace

ZELK_Engine* ZELK_ColorSpace::engine(ZELK_Engine* input, const ZELK_ColorType* target)
{
    const char* method = "ZELK_ColorSpace::engine()";
    const ZELK_Header* header =
        input_header(manager(), input, {method, "zelk_colorspace", 46}, target != nullptr);
    if (header == nullptr)
        return nullptr;
    // This test comes before the convertibility and layout tests, so an image already in the
    // target type comes back even where those would refuse it.
    if (target == header->color_type())
        return input;
    if (!is_convertible(header->color_type())) {
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED, {method, "zelk_colorspace", 64});
        return nullptr;
    }
    if (!is_convertible(target)) {
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED, {method, "zelk_colorspace", 73});
        return nullptr;
    }
    if (!is_supported(*header, target)) {
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED, {method, "zelk_colorspace", 98});
        return nullptr;
    }
    if (header->bits_per_sample == 16)
        return plan_and_build<unsigned short>(manager(), input, target);
    // Besides 8-bit images this branch takes the 1-bit ones, as is_supported lets only depths 1, 8
    // and 16 through.
    return plan_and_build<unsigned char>(manager(), input, target);
}

}  // namespace zelk
