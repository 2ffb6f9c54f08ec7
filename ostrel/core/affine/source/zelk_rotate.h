// ZELK_Rotate: rotation by any angle in degrees, clockwise, about the image centre
// ((W - 1) / 2, (H - 1) / 2), or with fit into the bounding box of the rotated image. Angles
// within 2^-52 of a whole turn, and with fit those within 2^-52 of a right angle, go to the exact
// ZELK_Rotate90; the others build an affine transform (translate the centre to the origin,
// rotate, translate back; with fit only the rotation, the engine moving the box to the origin)
// with the fill values (unsigned, one per channel, or none for 0) for the pixels whose source
// lies outside the input. ZELK_RotateNN samples it with ZELK_AffineNN.
#pragma once

#include <cstdint>

#include "zelk_affinedata.h"
#include "zelk_enginecreator.h"
#include "zelk_utility.h"
#include "zelk_vector.h"

namespace zelk {

class ZELK_Engine;
class ZELK_Header;

class ZELK_Rotate : public ZELK_EngineCreator, public ZELK_Utility {
public:
    explicit ZELK_Rotate(ZELK_Manager* manager) : ZELK_Utility(manager) {}

    ZELK_Engine* engine(ZELK_Engine* input, double angle, const ZELK_Vector<unsigned int>* fill,
                        bool fit, bool block);
    virtual ZELK_Engine* engine(ZELK_Engine* input, const ZELK_AffineData<unsigned int>* data) = 0;
    virtual ZELK_Engine* engine(ZELK_Engine* input, const ZELK_AffineData<int>* data) = 0;

    // False when the angle is a whole turn, or with fit a right angle, within 2^-52.
    static bool needs_affine(double angle, bool fit);

protected:
    // The transform of a turn of header's image by angle; false when memory fails.
    bool build_data(const ZELK_Header& header, double angle, const ZELK_Vector<unsigned int>* fill,
                    bool fit, bool block, ZELK_AffineData<unsigned int>& data);
};

class ZELK_RotateNN : public ZELK_Rotate {
public:
    using ZELK_Rotate::engine;
    using ZELK_Rotate::ZELK_Rotate;
    ZELK_Engine* engine(ZELK_Engine* input, const ZELK_AffineData<unsigned int>* data) override;
    ZELK_Engine* engine(ZELK_Engine* input, const ZELK_AffineData<int>* data) override;

    // The turn with fit followed by the crop of (x, y, width, height), as ZELK_Crop cuts it: a
    // window that starts inside the turned image is sampled straight into an image of its size
    // (same bytes, without the turned image's other pixels); otherwise the turn and then the
    // crop, whose refusal is the same.
    ZELK_Engine* cut_engine(ZELK_Engine* input, double angle, const ZELK_Vector<unsigned int>* fill,
                            std::uint32_t x, std::uint32_t y, std::uint32_t width,
                            std::uint32_t height);
};

}  // namespace zelk
