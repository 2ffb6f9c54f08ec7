// ZELK_AffineNNEngine: nearest-neighbour sampling for the affine walk (zelk_affineengine.h) of
// 1-bit single-channel images and 8- or 16-bit images of any channel count. Output pixel i of a
// segment shows source pixel (truncate(x + 0.5), truncate(y + 0.5)) of the position (x, y)
// advanced i times by the column step; in 16.16 fixed point the position starts as
// truncate((x + 0.5) x 65536 + 0.5) and the steps are the column steps x 65536 rounded half away
// from zero, added in unsigned 32-bit arithmetic, the pixel being the upper 16 bits. A source
// pixel is kept inside the image, so that rounding at the edge never reads past it. Pixels of
// whole bytes, where a segment stays on a source line for four pixels and more on average, are
// copied run by run, the line looked up once per run (zelk_affinewalk.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "zelk_affineengine.h"
#include "zelk_affinewalk.h"

namespace zelk {

class ZELK_AffineNNEngine : public ZELK_AffineEngine {
public:
    using ZELK_AffineEngine::ZELK_AffineEngine;

    using ZELK_AffineEngine::initiate;
    virtual bool initiate(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst,
                          const ZELK_AffineData<int>* data);
    virtual bool initiate(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst,
                          const ZELK_AffineData<unsigned int>* data);

protected:
    void sample(unsigned char* out, std::uint32_t at, double x, double y, std::uint32_t skip,
                std::uint32_t count) override;

private:
    template <class T>
    bool initiate_nn(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst,
                     const ZELK_AffineData<T>* data, std::int32_t version_line,
                     std::int32_t header_line);
    template <class Rows>
    void sample_rows(const Rows& rows, unsigned char* out, std::uint32_t at, double x, double y,
                     std::uint32_t skip, std::uint32_t count) const;
    // The segment's walk from (x, y) advanced skip steps, calling copy(output pixel, source x,
    // source y).
    template <class Copy>
    void walk(double x, double y, std::uint32_t skip, std::uint32_t at, std::uint32_t count,
              const Copy& copy) const;
    // The 16.16 walk of a segment from (x, y) advanced skip steps.
    FixedWalk fixed_walk(double x, double y, std::uint32_t skip) const;
    template <std::size_t BYTES, class Rows>
    void walk_bytes(const Rows& rows, unsigned char* out, std::uint32_t at, double x, double y,
                    std::uint32_t skip, std::uint32_t count) const;
};

}  // namespace zelk
