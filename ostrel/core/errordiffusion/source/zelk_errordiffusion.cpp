/*
 * Chooses one of three kernel creators by type value, behind an input check that both overloads
 * run first. Because the check comes before the type is looked at, a 1-bit one-channel input comes
 * back as itself even for an unknown type value, and a missing header ends the call whatever the
 * type. The overloads differ in whether the caller's weights go along and in the line number a
 * report carries.
 */
#include "zelk_errordiffusion.h"

#include "zelk_engine.h"
#include "zelk_errordiffusiontype1.h"
#include "zelk_errordiffusiontype2.h"
#include "zelk_errordiffusiontype3.h"
#include "zelk_header.h"
#include "zelk_openingchecks.h"

namespace zelk {

namespace {

// Null when the input has no header (reported at line); the input itself when it is 1-bit
// grey already.
bool takes_input(ZELK_Manager* manager, ZELK_Engine* input, std::int32_t line, ZELK_Engine*& out)
{
    const ZELK_Header* header = input_header(
        manager, input, {"ZELK_ErrorDiffusion::engine()", "zelk_errordiffusion", line});
    // False with out null means there is no result; false with out set means the input itself is
    // the result, so callers return out either way.
    out = nullptr;
    if (header == nullptr)
        return false;
    if (header->bits_per_sample == 1 && header->channels == 1) {
        out = input;
        return false;
    }
    return true;
}

}  // namespace

ZELK_Engine* ZELK_ErrorDiffusion::engine(ZELK_Engine* input, int type,
                                         const ZELK_Vector<unsigned char>* weights)
{
    ZELK_Engine* out = nullptr;
    if (!takes_input(manager(), input, 90, out))
        return out;
    switch (type) {
    case 0:
        return ZELK_ErrorDiffusionType1(manager()).engine(input, weights);
    case 1:
        return ZELK_ErrorDiffusionType2(manager()).engine(input, weights);
    case 2:
        return ZELK_ErrorDiffusionType3(manager()).engine(input, weights);
    default:
        return nullptr;
    }
}

ZELK_Engine* ZELK_ErrorDiffusion::engine(ZELK_Engine* input, int type)
{
    ZELK_Engine* out = nullptr;
    if (!takes_input(manager(), input, 48, out))
        return out;
    switch (type) {
    case 0:
        return ZELK_ErrorDiffusionType1(manager()).engine(input);
    case 1:
        return ZELK_ErrorDiffusionType2(manager()).engine(input);
    case 2:
        return ZELK_ErrorDiffusionType3(manager()).engine(input);
    default:
        return nullptr;
    }
}

}  // namespace zelk
