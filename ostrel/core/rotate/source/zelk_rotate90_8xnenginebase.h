// ZELK_Rotate90_8xNEngineBase: what the right-angle rotation of 8- and 16-bit images shares
// whatever its sample type: the checks and sizes of initiate, and the walk over strips and
// tiles of the step. The typed engine (zelk_rotate90_8xnengine_templ.h) brings the rotator.
//
// 90 and 270: the input is read in strips of tile lines (the last holds the remaining lines and
// must arrive as exactly their bytes); each strip is cut into tile x tile squares and a last
// rectangle of W mod tile columns, each rotated straight into its place in the output, which is
// one block holding the whole image: for 90 the first strip lands at the right end of the output
// lines and piece k at output line k x tile; for 270 the first strip at column 0 and piece k at
// output line W - (k + 1) x tile, the rectangle at line 0. 180: one input line per block, its
// pixels written in reverse order (channels keep their order) into output line H - 1 - y.
#pragma once

#include <cstdint>

#include "zelk_processengine.h"
#include "zelk_rotate90block.h"

namespace zelk {

class ZELK_Rotate90_8xNEngineBase : public ZELK_ProcessEngine {
public:
    using ZELK_ProcessEngine::ZELK_ProcessEngine;

    bool execute() override;

protected:
    // Version, header, tile and angle checks, output size and block sizes; sample_bytes is the
    // size of the sample type.
    bool initiate_rotation(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst,
                           int angle, std::uint32_t tile, std::uint32_t sample_bytes);
    int angle() const { return angle_; }
    // The rotator of the typed engine (90 or 270), or null.
    virtual void rotate_piece(const unsigned char* src, unsigned char* dst, std::uint32_t count,
                              std::uint32_t rows) = 0;

    std::uint32_t in_line_bytes() const { return in_line_bytes_; }
    std::uint32_t out_line_bytes() const { return out_line_bytes_; }
    std::uint32_t channels() const { return channels_; }

private:
    bool rotate_half_turn(unsigned char* out);
    bool rotate_quarter_turn(unsigned char* out);
    void rotate_strip(const unsigned char* window, std::uint32_t first_line, std::uint32_t rows,
                      unsigned char* out);

    int angle_ = 0;
    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
    std::uint16_t channels_ = 0;
    std::uint32_t tile_ = 0;
    std::uint32_t pixel_bytes_ = 0;
    std::uint32_t in_line_bytes_ = 0;
    std::uint32_t out_line_bytes_ = 0;
    std::uint32_t out_bytes_ = 0;
    bool done_ = false;
};

}  // namespace zelk
