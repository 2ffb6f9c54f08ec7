/*
 * Builds the engine of the twelve-weight kernel. Caller weights go through the shared front end,
 * while the overload without weights checks the input and chooses the sample type itself, then
 * leaves the weights and their divisor 48 to the engine's three-argument initiate.
 */
#include "zelk_errordiffusiontype2.h"

#include "zelk_buildengine.h"
#include "zelk_errordiffusionfrontend.h"
#include "zelk_errordiffusiontype2engine.h"
#include "zelk_openingchecks.h"
#include "zelk_sampletypevisit.h"

namespace zelk {

ZELK_Engine* ZELK_ErrorDiffusionType2::engine(ZELK_Engine* input,
                                              const ZELK_Vector<unsigned char>* weights)
{
    return error_diffusion_engine<ZELK_ErrorDiffusionType2Engine, ZELK_ErrorDiffusionKernel2>(
        manager(), input, weights,
        {"ZELK_ErrorDiffusionType2::engine()", "zelk_errordiffusiontype2", 85, 91, 113});
}

// The defaults divide by their own sum, so the engine installs them itself.
ZELK_Engine* ZELK_ErrorDiffusionType2::engine(ZELK_Engine* input)
{
    const char* method = "ZELK_ErrorDiffusionType2::engine()";
    const char* file = "zelk_errordiffusiontype2";
    const ZELK_Header* header = input_header(manager(), input, {method, file, 45});
    if (header == nullptr)
        return nullptr;
    // An 8-bit header builds the engine for unsigned char and a 16-bit one for unsigned short; 1
    // or 32 bits end in the last callable, with ERROR_UNSUPPORTED at site 67.
    return visit_sample_type<ZELK_SampleTypeList<unsigned char, unsigned short>>(
        unsigned_sample_code(header->bits_per_sample),
        [&](auto sample) {
            using T = typename decltype(sample)::type;
            return build_engine<ZELK_ErrorDiffusionType2Engine<T>>(manager(), input);
        },
        [&]() -> ZELK_Engine* {
            report(manager(), ZELK_Status::ERROR_UNSUPPORTED, {method, file, 67});
            return nullptr;
        });
}

}  // namespace zelk
