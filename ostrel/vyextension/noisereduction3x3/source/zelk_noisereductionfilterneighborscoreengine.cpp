/*
 * Turns the line filter into one decide call per pixel. initiate stores the threshold and sets up
 * a 3 x 3 window with a border of 0, so that pixels outside the image count as unset.
 */
#include "zelk_noisereductionfilterneighborscoreengine.h"

#include "zelk_kernelattr.h"

namespace zelk {

bool ZELK_NoiseReductionFilterNeighborsCoreEngine::initiate(const ZELK_Header* header,
                                                            ZELK_SrcBuffer* src,
                                                            ZELK_DstBuffer* dst, unsigned int T)
{
    if (!open(header, src, dst, "ZELK_NoiseReductionFilterNeighborsCoreEngine::initiate()",
              "zelk_noisereductionfilterneighborscoreengine", 91, 100))
        return false;
    threshold_ = T;
    return start_constant_ring(header, dst, ZELK_KernelAttr(3, 3, 1, 1), 0);
}

void ZELK_NoiseReductionFilterNeighborsCoreEngine::filter_line(const unsigned char* const* rows,
                                                               unsigned char* out)
{
    // Stored before the loop, because decide receives only the output and x and fetches the rows
    // through the base class.
    rows_ = rows;
    for (std::uint32_t x = 0; x < width(); ++x)
        decide(out, x);
}

}  // namespace zelk
