/*
 * Decides for one pixel at a time whether it survives, using the three rows and the threshold kept
 * by the base class. The base initiate must succeed before T is checked here.
 */
#include "zelk_noisereductionfilter8neighborsengine.h"

#include "zelk_openingchecks.h"
#include "zelk_report.h"

namespace zelk {

bool ZELK_NoiseReductionFilter8NeighborsEngine::initiate(const ZELK_Header* header,
                                                         ZELK_SrcBuffer* src, ZELK_DstBuffer* dst,
                                                         unsigned int T)
{
    const char* method = "ZELK_NoiseReductionFilter8NeighborsEngine::initiate()";
    const char* file = "zelk_noisereductionfilter8neighborsengine";
    if (!check_version(manager(), {method, file, 70}) ||
        !ZELK_NoiseReductionFilterNeighborsCoreEngine::initiate(header, src, dst, T))
        return false;
    // A window has nine pixels, so a T of 10 could not be reached and would clear the whole image.
    if (T < 1 || T > 9) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT, {method, file, 79});
        return false;
    }
    return true;
}

void ZELK_NoiseReductionFilter8NeighborsEngine::decide(unsigned char* out, std::uint32_t x)
{
    const unsigned char* const* r = rows();
    // The rows carry one extra column on the left: pixel x sits at index x + 1 and its window
    // spans x to x + 2.
    const unsigned char centre = r[1][x + 1];
    out[x] = 0;
    if (centre == 0)
        return;
    const unsigned int wanted = threshold();
    unsigned int count = 0;
    for (std::uint32_t row = 0; row < 3; ++row) {
        for (std::uint32_t col = x; col < x + 3; ++col) {
            // The count rises only for non-zero pixels, because && skips the increment otherwise.
            if (r[row][col] != 0 && ++count >= wanted) {
                out[x] = centre;
                return;
            }
        }
    }
}

}  // namespace zelk
