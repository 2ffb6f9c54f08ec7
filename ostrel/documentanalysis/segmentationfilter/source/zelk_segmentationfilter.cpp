/*
 * Turns one scanned page into a list of region records while handing the page itself on. engine()
 * checks its arguments and the page, splits the input into two branches, runs the whole analysis
 * on the first and returns the second. labelled_outlines() builds the chain up to the labels and
 * fills the list of boxes; measure_objects() needs that list complete, because it sizes its work
 * by it. Boxes are relative to the cropped inner page until measure_objects() adds the margins
 * back. A stage that could not be built ends the analysis with a null engine.
 */
#include "zelk_segmentationfilter.h"

#include "zelk_binarizethresholdvyrlen.h"
#include "zelk_bynarizebyextractobjectedge.h"
#include "zelk_calculatedeskewinfo.h"
#include "zelk_colortype.h"
#include "zelk_convert1to8xnbits.h"
#include "zelk_crop.h"
#include "zelk_datatype.h"
#include "zelk_decodevyrle.h"
#include "zelk_encodetype.h"
#include "zelk_encodevyrle.h"
#include "zelk_engine.h"
#include "zelk_extractlabelvyrlen.h"
#include "zelk_header.h"
#include "zelk_labelingvyrlenwithinfo.h"
#include "zelk_manager.h"
#include "zelk_openingchecks.h"
#include "zelk_report.h"
#include "zelk_rewriteheader.h"
#include "zelk_segmentationacceptance.h"
#include "zelk_segmentationfilteroption.h"

namespace zelk {

namespace {

using Regions = ZELK_Vector<ZELK_CropAndRotate::Param>;

// Tests bits instead of comparing for equality, so a code that carries more than the ERROR bits
// still counts as an error.
bool holds_error(ZELK_Manager* manager)
{
    return (manager->status().code() & ZELK_Status::ERROR) != 0;
}

// Both limits are inclusive and both sides must meet them: with a minimum of 104 x 104, a box of
// 104 x 104 passes and one of 300 x 103 does not.
bool large_enough(const ZELK_LabelInfo& info, const ZELK_SegmentationFilterOption& option)
{
    return info.box_width() >= option.minimum_width && info.box_height() >= option.minimum_height;
}

// The outlines of the inner page, labelled; infos receives the label boxes (index = label).
ZELK_Engine* labelled_outlines(ZELK_Manager* manager, ZELK_Engine* page,
                               const ZELK_SegmentationFilterOption& option,
                               ZELK_Vector<ZELK_LabelInfo>* infos)
{
    const ZELK_Header* header = page->header();
    // The unsigned subtractions cannot wrap, because engine() has already turned away pages
    // smaller than the minimum size plus margins. At 75 dpi a page 110 wide leaves 110 - 3 - 3 =
    // 104 columns. From here on (0, 0) is the corner inside the margins.
    ZELK_Engine* inner =
        ZELK_Crop(manager).engine(page, option.left_margin, option.top_margin,
                                  header->width - option.left_margin - option.right_margin,
                                  header->height - option.top_margin - option.bottom_margin);
    if (inner == nullptr)
        return nullptr;
    ZELK_Engine* edges =
        ZELK_BynarizeByExtractObjectEdge(manager).engine(inner, option.edge_option);
    // Each stage is built only on an engine that exists, so a failure anywhere in the chain comes
    // out as null.
    ZELK_Engine* encoded = edges != nullptr ? ZELK_EncodeVYRLE(manager).engine(edges) : nullptr;
    return encoded != nullptr ? ZELK_LabelingVYRLENWithInfo(manager).engine(encoded, infos)
                              : nullptr;
}

// Label `label` of a branch of the labelled page as an 8-bit gray_reverse mask of its box:
// 255 on its runs, 0 elsewhere.
ZELK_Engine* object_mask(ZELK_Manager* manager, ZELK_Engine* labelled, unsigned int label,
                         unsigned int max_label, const ZELK_LabelInfo& box)
{
    ZELK_Vector<unsigned int> labels(manager);
    if (!labels.push_back(label))
        return nullptr;
    ZELK_Engine* e = ZELK_ExtractLabelVYRLEN(manager).engine(labelled, &labels, max_label, false);
    if (e != nullptr)
        e = ZELK_BinarizeThresholdVYRLEN(manager).engine(e, 0);
    if (e != nullptr)
        e = ZELK_DecodeVYRLE(manager).engine(e);
    // The box is in the coordinates of the labelled page, so the cut has to come after the stages
    // that still work on that whole page.
    if (e != nullptr)
        e = ZELK_Crop(manager).engine(e, box.x_min(), box.y_min(), box.box_width(),
                                      box.box_height());
    if (e != nullptr)
        e = ZELK_Convert1To8xNBits(manager).engine(e, ZELK_DataType::u_integer, 8, 0, 255);
    if (e == nullptr)
        return nullptr;
    // The header is copied from the converted engine and only its colour type is changed, so the
    // size and sample format stay as the stages above left them.
    ZELK_Header mask(manager);
    if (!mask.copy(*e->header()) || !mask.color_type(ZELK_ColorType_gray_reverse::instance()))
        return nullptr;
    return ZELK_RewriteHeader(manager).engine(e, &mask);
}

// The deskew measurement of a mask placed at box; false when no measuring engine was built.
bool measure(ZELK_Manager* manager, ZELK_Engine* mask, const ZELK_LabelInfo& box,
             const ZELK_CalculateDeskewInfoOption* option, ZELK_DeskewInfo* result, Rank* rank)
{
    // Order is x, y, width, height, still relative to the inner page; measure_objects() shifts the
    // result, not this region.
    const std::int32_t region[4] = {
        static_cast<std::int32_t>(box.x_min()), static_cast<std::int32_t>(box.y_min()),
        static_cast<std::int32_t>(box.box_width()), static_cast<std::int32_t>(box.box_height())};
    ZELK_Engine* engine =
        ZELK_CalculateDeskewInfo(manager).engine(mask, region, result, rank, option);
    if (engine == nullptr)
        return false;
    // The status is tested before each step, so no further step runs once the manager holds an
    // error. The engine is destroyed however the loop ended.
    while (!holds_error(manager) && engine->execute()) {
    }
    engine->destroy();
    return true;
}

// True when another label that passed the size test holds label's box.
bool nested(const ZELK_Vector<ZELK_LabelInfo>& infos, std::size_t label,
            const ZELK_SegmentationFilterOption& option)
{
    // Starts at 1 because entry 0 belongs to no object. The size test on the other label keeps a
    // small outline, which is itself dropped, from hiding this one.
    for (std::size_t other = 1; other < infos.size(); ++other)
        if (other != label && large_enough(infos[other], option) &&
            infos[other].contains(infos[label]))
            return true;
    return false;
}

// The objects of the labelled page: each label's mask measured, accepted and clipped into
// regions. False when a stage could not be built.
bool measure_objects(ZELK_Manager* manager, ZELK_Engine* labelled,
                     const ZELK_Vector<ZELK_LabelInfo>& infos,
                     const ZELK_SegmentationFilterOption& option, const ZELK_Header& page,
                     Regions* regions)
{
    // Needs a list that is not empty, which engine() checks; otherwise the subtraction would wrap.
    // A list with entry 0 alone gives n = 0: no branch is made, both loops are skipped and the
    // result is true with no region.
    const auto n = static_cast<std::uint32_t>(infos.size() - 1);
    // Each label gets a branch of its own, since every mask reads the labelled page separately.
    // Label k uses branches[k - 1].
    ZELK_Vector<ZELK_Engine*> branches =
        n > 0 ? labelled->branch(n) : ZELK_Vector<ZELK_Engine*>(manager);
    if (branches.size() < n)
        return false;
    for (std::uint32_t k = 0; k < n; ++k)
        if (!large_enough(infos[k + 1], option)) {
            // The null left behind marks the label as dropped, so the loop below never touches a
            // destroyed engine.
            branches[k]->destroy();
            branches[k] = nullptr;
        }
    // Takes the size of the full page, because the boxes given to add() are already back in page
    // coordinates.
    ZELK_SegmentationAcceptance accepted(manager, page.width, page.height, option.inflate_distance);
    for (std::uint32_t label = 1; label <= n; ++label) {
        const ZELK_LabelInfo& box = infos[label];
        // Nested labels keep their branch unread; the manager ends it.
        if (branches[label - 1] == nullptr || nested(infos, label, option))
            continue;
        ZELK_Engine* mask = object_mask(manager, branches[label - 1], label, n, box);
        ZELK_DeskewInfo result;
        Rank rank = Rank::unreliable;
        if (mask == nullptr || !measure(manager, mask, box, option.deskew_option, &result, &rank))
            return false;
        // Undoes the crop: with margins 3 and 4, a measurement at (20, 30) becomes (23, 34). This
        // must come before the clip and the box, which both work against the full page.
        result.x += static_cast<std::int32_t>(option.left_margin);
        result.y += static_cast<std::int32_t>(option.top_margin);
        ZELK_SegmentationRegion clipped;
        const bool kept = clip_segmentation_region(result, page.width, page.height, &clipped);
        const ZELK_CropAndRotate::Param record(clipped.x, clipped.y, clipped.width, clipped.height,
                                               clipped.top_offset, clipped.left_offset, nullptr,
                                               nullptr);
        // add() returns false for a failure and tells of a rejection through taken. A rejected
        // object is no failure, so taken is not read. An object whose clip left nothing is still
        // added, without a record, and so takes part in the nesting tests.
        bool taken = false;
        if (!accepted.add(rank, segmentation_box(result, page.width, page.height),
                          kept ? &record : nullptr, regions, &taken))
            return false;
    }
    return true;
}

}  // namespace

// Goes by sample format, channel count, encoding and palette; the colour type is not looked at.
bool ZELK_SegmentationFilter::accepts(const ZELK_Header& header)
{
    return header.bits_per_sample == 8 && (header.channels == 1 || header.channels == 3) &&
           header.data_type() == ZELK_DataType::u_integer &&
           ZELK_EncodeType::is_raw(header.encode_type()) && header.palette.is_empty();
}

// Returns null on failure, the input itself for a page too small to analyse, and otherwise a new
// branch. Records are appended, so earlier contents of regions stay, as do records added before a
// later object fails.
ZELK_Engine* ZELK_SegmentationFilter::engine(ZELK_Engine* input, Regions* regions,
                                             const ZELK_SegmentationFilterOption* option)
{
    // The result list and the option are needed as much as the input.
    const ZELK_Header* header = input_header(
        manager(), input, {"ZELK_SegmentationFilter::engine()", "zelk_segmentationfilter", 77},
        regions != nullptr && option != nullptr);
    if (header == nullptr)
        return nullptr;
    if (!accepts(*header)) {
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED,
               {"ZELK_SegmentationFilter::engine()", "zelk_segmentationfilter", 82});
        return nullptr;
    }
    // An option without its stage options (reported when it was built) cannot analyse.
    if (option->edge_option == nullptr || option->deskew_option == nullptr)
        return nullptr;
    // Summed in 64 bits, as three 32-bit values can exceed 32 bits. At 75 dpi the limits are 104 +
    // 3 + 3 = 110 columns and 104 + 4 + 3 = 111 lines; a page of exactly that size is analysed.
    const std::uint64_t least_width =
        std::uint64_t{option->minimum_width} + option->left_margin + option->right_margin;
    const std::uint64_t least_height =
        std::uint64_t{option->minimum_height} + option->top_margin + option->bottom_margin;
    if (header->width < least_width || header->height < least_height)
        return input;
    // The analysis consumes pages[0] before this call returns; pages[1] is kept for the caller to
    // read.
    ZELK_Vector<ZELK_Engine*> pages = input->branch(2);
    if (pages.size() != 2)
        return nullptr;
    ZELK_Vector<ZELK_LabelInfo> infos(manager());
    ZELK_Engine* labelled = labelled_outlines(manager(), pages[0], *option, &infos);
    if (labelled == nullptr || infos.empty() ||
        !measure_objects(manager(), labelled, infos, *option, *header, regions))
        return nullptr;
    return pages[1];
}

}  // namespace zelk
