/*
 * Chooses and builds the engines for a crop without touching pixels. A raw image is chained
 * through a line pass and then a column pass, while a vy_rle image goes to one engine that takes
 * the whole rectangle. The passes return their input when nothing is to be cut, so the result may
 * be the caller's own engine. The column pass further picks an engine by sample depth and by where
 * the left edge falls within a byte.
 */
#include "zelk_crop.h"

#include "zelk_buildengine.h"
#include "zelk_cropheightengine.h"
#include "zelk_cropvyrleengine.h"
#include "zelk_cropwidthengine.h"
#include "zelk_header.h"
#include "zelk_openingchecks.h"

namespace zelk {

namespace {

// Shared body of the three specific column creators. It checks for a missing input but not for a
// crop that cuts nothing, so calling one of them directly builds an engine even for the full
// width.
template <class Engine>
ZELK_Engine* width_engine(ZELK_Manager* manager, ZELK_Engine* input, std::uint32_t left,
                          std::uint32_t width, const char* method, const char* file)
{
    if (!input_given(manager, input, {method, file, 52}))
        return nullptr;
    return build_engine<Engine>(manager, input, left, width);
}

}  // namespace

ZELK_Engine* ZELK_Crop::engine(ZELK_Engine* input, std::uint32_t x, std::uint32_t y,
                               std::uint32_t width, std::uint32_t height)
{
    const ZELK_Header* header =
        input_header(manager(), input, {"ZELK_Crop::engine()", "zelk_crop", 50});
    if (header == nullptr)
        return nullptr;
    // This test has to precede the two passes, since ZELK_CropHeightEngine accepts raw encodings
    // only.
    if (header->encode_type() == ZELK_EncodeType_vy_rle::instance())
        return ZELK_CropVYRLE(manager()).engine(input, x, y, width, height);
    ZELK_Engine* lines = ZELK_CropHeight(manager()).engine(input, y, height);
    // `lines` is `input` itself when the line pass had nothing to cut; otherwise the column pass
    // works on the kept lines alone.
    return ZELK_CropWidth(manager()).engine(lines, x, width);
}

ZELK_Engine* ZELK_CropVYRLE::engine(ZELK_Engine* input, std::uint32_t x, std::uint32_t y,
                                    std::uint32_t width, std::uint32_t height)
{
    const ZELK_Header* header =
        input_header(manager(), input, {"ZELK_CropVYRLE::engine()", "zelk_cropvyrle", 65});
    if (header == nullptr)
        return nullptr;
    // On a 100 x 50 input, a request for 200 x 50 at the origin returns the input, while x = 1
    // builds an engine.
    if (x == 0 && y == 0 && width >= header->width && height >= header->height)
        return input;
    return build_engine<ZELK_CropVYRLEEngine>(manager(), input, x, y, width, height);
}

ZELK_Engine* ZELK_CropHeight::engine(ZELK_Engine* input, std::uint32_t top, std::uint32_t height)
{
    const ZELK_Header* header =
        input_header(manager(), input, {"ZELK_CropHeight::engine()", "zelk_cropheight", 52});
    if (header == nullptr)
        return nullptr;
    // A height of 0 or a top below the image does not match here and goes on to the engine, whose
    // initiate refuses it.
    if (top == 0 && height >= header->height)
        return input;
    return build_engine<ZELK_CropHeightEngine>(manager(), input, top, height);
}

ZELK_Engine* ZELK_CropWidth::engine(ZELK_Engine* input, std::uint32_t left, std::uint32_t width)
{
    const ZELK_Header* header =
        input_header(manager(), input, {"ZELK_CropWidth::engine()", "zelk_cropwidth", 53});
    if (header == nullptr)
        return nullptr;
    if (left == 0 && width >= header->width)
        return input;
    if (header->bits_per_sample != 1)
        return ZELK_CropWidth8xNBits(manager()).engine(input, left, width);
    // Samples are 1 bit, so left times channels is the bit offset of the edge: left 4 with 2
    // channels is bit 8, a byte boundary, but with 3 channels it is bit 12 and needs the other
    // engine.
    if ((std::uint64_t{left} * header->channels) % 8 != 0)
        return ZELK_CropWidth1BitIS(manager()).engine(input, left, width);
    return ZELK_CropWidth1BitBS(manager()).engine(input, left, width);
}

// Overrides the dispatching engine() of ZELK_CropWidth, so the call made from there ends here and
// does not dispatch again.
ZELK_Engine* ZELK_CropWidth8xNBits::engine(ZELK_Engine* input, std::uint32_t left,
                                           std::uint32_t width)
{
    return width_engine<ZELK_CropWidth8xNBitsEngine>(
        manager(), input, left, width, "ZELK_CropWidth8xNBits::engine()", "zelk_cropwidth8xnbits");
}

ZELK_Engine* ZELK_CropWidth1BitBS::engine(ZELK_Engine* input, std::uint32_t left,
                                          std::uint32_t width)
{
    return width_engine<ZELK_CropWidth1BitBSEngine>(
        manager(), input, left, width, "ZELK_CropWidth1BitBS::engine()", "zelk_cropwidth1bitbs");
}

ZELK_Engine* ZELK_CropWidth1BitIS::engine(ZELK_Engine* input, std::uint32_t left,
                                          std::uint32_t width)
{
    return width_engine<ZELK_CropWidth1BitISEngine>(
        manager(), input, left, width, "ZELK_CropWidth1BitIS::engine()", "zelk_cropwidth1bitis");
}

}  // namespace zelk
