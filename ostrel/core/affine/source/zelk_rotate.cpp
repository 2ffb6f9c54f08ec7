/*
 * Decides whether a turn can be done exactly by ZELK_Rotate90 or needs resampling, and for the
 * latter builds the affine data that the derived class turns into an engine. The cropped variant
 * computes the fitted output size first, so that the window can go into the affine data as a cut.
 * When that is not possible it chains the full turn and a crop.
 */
#include "zelk_rotate.h"

#include <algorithm>
#include <cmath>

#include "zelk_affineengine.h"
#include "zelk_affinenn.h"
#include "zelk_angle.h"
#include "zelk_crop.h"
#include "zelk_engine.h"
#include "zelk_header.h"
#include "zelk_numeric.h"
#include "zelk_openingchecks.h"
#include "zelk_report.h"
#include "zelk_rotate90.h"

namespace zelk {

bool ZELK_Rotate::needs_affine(double angle, bool fit)
{
    const double a = ZELK_Angle<double, double>(angle).normalized().value();
    const auto near = [](double v, double target) {
        return std::fabs(v - target) <= DOUBLE_TOLERANCE;
    };
    // A reduced angle just below a whole turn is close to 360 and far from 0, so both ends are
    // tested. The remainder by 90 below needs the same pair of tests.
    if (near(a, 0.0) || near(a, 360.0))
        return false;
    // Without fit a quarter or half turn still takes the affine path: a reduced angle of 180
    // returns true here, but false with fit.
    if (fit) {
        const double rest = std::fmod(a, 90.0);
        if (near(rest, 0.0) || near(rest, 90.0))
            return false;
    }
    return true;
}

ZELK_Engine* ZELK_Rotate::engine(ZELK_Engine* input, double angle,
                                 const ZELK_Vector<unsigned int>* fill, bool fit, bool block)
{
    const char* method = "ZELK_Rotate::engine()";
    const ZELK_Header* header = input_header(manager(), input, {method, "zelk_rotate", 148});
    if (header == nullptr)
        return nullptr;
    if (!std::isfinite(angle)) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT, {method, "zelk_rotate", 153});
        return nullptr;
    }
    if (!needs_affine(angle, fit)) {
        // The reduced angle, so that a finite angle beyond the int range still turns by its
        // right angle.
        const double reduced = ZELK_Angle<double, double>(angle).normalized().value();
        return ZELK_Rotate90(manager()).engine(input, round_half_away(reduced));
    }
    ZELK_AffineData<unsigned int> data(manager());
    if (!build_data(*header, angle, fill, fit, block, data))
        return nullptr;
    // The data lives only until this call returns, so an override must copy what it needs and not
    // keep the pointer.
    return engine(input, &data);
}

bool ZELK_Rotate::build_data(const ZELK_Header& header, double angle,
                             const ZELK_Vector<unsigned int>* fill, bool fit, bool block,
                             ZELK_AffineData<unsigned int>& data)
{
    if (!data.has_storage())
        return false;
    // Pixel centres sit at whole coordinates, so a width of 5 has its centre at 2 and a width of 4
    // at 1.5. The conversion to double comes first to keep that half.
    const double cx = (static_cast<double>(header.width) - 1) / 2;
    const double cy = (static_cast<double>(header.height) - 1) / 2;
    // The order matters: the centre has to reach the origin before the rotation, and the shift
    // back has to follow it.
    if (!fit && !data.translate(-cx, -cy))
        return false;
    if (!data.rotate(angle))
        return false;
    if (!fit && !data.translate(cx, cy))
        return false;
    data.fit = fit;
    data.block = block;
    if (fill != nullptr) {
        // The assignment returns no status, so the sizes are compared to detect a fill that was
        // not copied in full.
        data.fill = *fill;
        if (data.fill.size() != fill->size())
            return false;
    }
    return true;
}

ZELK_Engine* ZELK_RotateNN::cut_engine(ZELK_Engine* input, double angle,
                                       const ZELK_Vector<unsigned int>* fill, std::uint32_t x,
                                       std::uint32_t y, std::uint32_t width, std::uint32_t height)
{
    const ZELK_Header* header = input != nullptr ? input->header() : nullptr;
    // A null input, a non-finite angle or an empty window skips this block and is left to the turn
    // and crop below.
    if (header != nullptr && std::isfinite(angle) && needs_affine(angle, true) && width != 0 &&
        height != 0) {
        ZELK_AffineData<unsigned int> data(manager());
        if (!build_data(*header, angle, fill, true, false, data))
            return nullptr;
        std::uint32_t out_width = 0;
        std::uint32_t out_height = 0;
        double min_x = 0;
        double min_y = 0;
        if (affine_fit_size(data, header->width, header->height, out_width, out_height, min_x,
                            min_y) &&
            x < out_width && y < out_height) {
            // The window is trimmed to the turned image: with out_width = 100, x = 90 and width =
            // 20 it keeps 10 columns. The test x < out_width stops the subtraction from wrapping,
            // and x + width, which could overflow, is never formed.
            data.cut = {x, y, std::min(width, out_width - x), std::min(height, out_height - y)};
            return engine(input, &data);
        }
    }
    ZELK_Engine* turned = ZELK_Rotate::engine(input, angle, fill, true, false);
    if (turned == nullptr)
        return nullptr;
    return ZELK_Crop(manager()).engine(turned, x, y, width, height);
}

ZELK_Engine* ZELK_RotateNN::engine(ZELK_Engine* input, const ZELK_AffineData<unsigned int>* data)
{
    return ZELK_AffineNN(manager()).engine(input, data);
}

ZELK_Engine* ZELK_RotateNN::engine(ZELK_Engine* input, const ZELK_AffineData<int>* data)
{
    return ZELK_AffineNN(manager()).engine(input, data);
}

}  // namespace zelk
