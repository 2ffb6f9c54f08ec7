/*
 * Builds the speck filter for an input engine. A depth other than 1 bit gets the filter engine
 * alone, while a 1-bit input gets a chain of widening, filtering and thresholding. T is passed on
 * untested, as the filter engine's initiate checks its range.
 */
#include "zelk_noisereductionfilter8neighbors.h"

#include "zelk_buildengine.h"
#include "zelk_convert1to8xnbits.h"
#include "zelk_convertgrayto1bit.h"
#include "zelk_header.h"
#include "zelk_noisereductionfilter8neighborsengine.h"
#include "zelk_openingchecks.h"
#include "zelk_report.h"

namespace zelk {

ZELK_Engine* ZELK_NoiseReductionFilter8Neighbors::engine(const ZELK_Engine* input, unsigned int T)
{
    const char* method = "ZELK_NoiseReductionFilter8Neighbors::engine()";
    const char* file = "zelk_noisereductionfilter8neighbors";
    // Taking a source changes the input engine's output side, not the input as an image.
    auto* in = const_cast<ZELK_Engine*>(input);
    const ZELK_Header* header = input_header(manager(), in, {method, file, 50});
    if (header == nullptr)
        return nullptr;
    if (header->bits_per_sample != 1)
        return build_engine<ZELK_NoiseReductionFilter8NeighborsEngine>(manager(), in, T);
    // The filter reads one byte per pixel, so the two bit values are widened to 0 and 255 first.
    ZELK_Engine* grey =
        ZELK_Convert1To8xNBits(manager()).engine(in, ZELK_DataType::u_integer, 8, 0, 255);
    if (grey == nullptr) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT, {method, file, 60});
        return nullptr;
    }
    ZELK_Engine* filtered =
        build_engine<ZELK_NoiseReductionFilter8NeighborsEngine>(manager(), grey, T);
    if (filtered == nullptr)
        return nullptr;
    // The filter writes either 0 or the pixel's own value, so only 0 and 255 arrive here and 127
    // separates them.
    return ZELK_ConvertGrayTo1bit(manager()).engine(filtered, 127, false);
}

}  // namespace zelk
