/*
 * Chooses a rotation engine from the header's sample depth and encoding, then builds it through
 * the creator class for that kind. A full turn skips the building and hands the input back. The
 * raw creators leave the test for a multiple of 90 to the engine's own initiation, while the
 * vy_rle creator makes it before building.
 */
#include "zelk_rotate90.h"

#include "zelk_angle.h"
#include "zelk_buildengine.h"
#include "zelk_header.h"
#include "zelk_openingchecks.h"
#include "zelk_report.h"
#include "zelk_rotate90_1engine.h"
#include "zelk_rotate90_8xnengine_templ.h"
#include "zelk_rotate90vyrleengine.h"
#include "zelk_sampletypevisit.h"

namespace zelk {

int normalize_right_angle(int angle)
{
    if (angle >= 360)
        return angle % 360;
    if (angle < 0) {
        // In 64 bits, so that the most negative int does not overflow.
        const std::int64_t a = angle;
        // The added multiple of 360 is the smallest that lifts a to 0 or more: -90 gives 270, -450
        // adds 720 and gives 270, and -360 gives 0, not 360.
        return static_cast<int>(a + 360 * (((-1 - a) / 360) + 1));
    }
    return angle;
}

ZELK_Engine* ZELK_Rotate90::engine(ZELK_Engine* input, int angle)
{
    const ZELK_Header* header =
        input_header(manager(), input, {"ZELK_Rotate90::engine()", "zelk_rotate90", 64});
    if (header == nullptr)
        return nullptr;
    // Depth is tested before encoding, so a deeper image that is not raw also goes this way and is
    // refused by the engine's initiate_rotation().
    if (header->bits_per_sample != 1)
        return ZELK_Rotate90_8xN(manager()).engine(input, angle, 200);
    if (ZELK_EncodeType::is_raw(header->encode_type()))
        return ZELK_Rotate90_1(manager()).engine(input, angle, 64);
    if (header->encode_type() == ZELK_EncodeType_vy_rle::instance())
        return ZELK_Rotate90VYRLE(manager()).engine(input, angle);
    return nullptr;
}

ZELK_Engine* ZELK_Rotate90_1::engine(ZELK_Engine* input, int angle, std::uint32_t strip)
{
    if (input_header(manager(), input, {"ZELK_Rotate90_1::engine()", "zelk_rotate90_1", 52}) ==
        nullptr)
        return nullptr;
    // The remainder is 0 for negative full turns too, so the angle needs no reduction first.
    if (angle % 360 == 0)
        return input;
    return build_engine<ZELK_Rotate90_1Engine>(manager(), input, angle, strip);
}

ZELK_Engine* ZELK_Rotate90_8xN::engine(ZELK_Engine* input, int angle, std::uint32_t tile)
{
    const ZELK_Header* header =
        input_header(manager(), input, {"ZELK_Rotate90_8xN::engine()", "zelk_rotate90_8xn", 52});
    if (header == nullptr)
        return nullptr;
    if (angle % 360 == 0)
        return input;
    // Samples move whole, whatever they hold: the unsigned type of their width.
    return visit_sample_type<ZELK_SampleTypeList<unsigned char, unsigned short>>(
        unsigned_sample_code(header->bits_per_sample),
        [&](auto sample) {
            using T = typename decltype(sample)::type;
            // Signed samples take this path as well, since T only fixes how many bytes move
            // together.
            return build_engine<ZELK_Rotate90_8xNEngine<T>>(manager(), input, angle, tile);
        },
        [&]() -> ZELK_Engine* {
            // Taken when the sample width matches neither type in the list.
            report(manager(), ZELK_Status::ERROR_UNSUPPORTED,
                   {"ZELK_Rotate90_8xN::engine()", "zelk_rotate90_8xn", 76});
            return nullptr;
        });
}

ZELK_Engine* ZELK_Rotate90VYRLE::engine(ZELK_Engine* input, int angle)
{
    const char* method = "ZELK_Rotate90VYRLE::engine()";
    if (input_header(manager(), input, {method, "zelk_rotate90vyrle", 61}) == nullptr)
        return nullptr;
    const int normalized = ZELK_Angle<int, double>(angle).normalized().value();
    // Tested on the reduced angle: 450 becomes 90 and passes, 45 is reported as an argument error.
    if (normalized % 90 != 0) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT, {method, "zelk_rotate90vyrle", 67});
        return nullptr;
    }
    if (normalized == 0)
        return input;
    return build_engine<ZELK_Rotate90VYRLEEngine>(manager(), input, angle);
}

}  // namespace zelk
