/*
 * Maps each plan kind to one operator or to two nested ones, where the inner call builds the first
 * stage and its engine becomes the input of the outer call. Each stage reads depth and channel
 * count from the header of the engine it is given, so a second stage follows the first one's
 * output and not the original image. The stage helpers hand a missing input on to their operator
 * instead of reporting it themselves.
 */
#include "zelk_colorspaceconverter.h"

#include <cstdint>

#include "zelk_colormatrix.h"
#include "zelk_colorspace.h"
#include "zelk_colorspaceconverterptop.h"
#include "zelk_csutility.h"
#include "zelk_dluttetrahedron.h"
#include "zelk_engine.h"
#include "zelk_header.h"
#include "zelk_lut.h"
#include "zelk_lutdata.h"
#include "zelk_not.h"
#include "zelk_rewriteheader.h"

namespace zelk {

namespace {

// Nodes along each input channel. The size check and the operator both use it, so a grid planned
// with another count is dropped by fitting_grid.
constexpr std::uint32_t GRID_POINTS = 33;

std::uint16_t input_bits(ZELK_Engine* input)
{
    // Zero stands for a missing input or header, and table_stage tests for it.
    const ZELK_Header* header = input != nullptr ? input->header() : nullptr;
    return header != nullptr ? header->bits_per_sample : 0;
}

// The chroma offsets (0, sign x 2^(bits - 1), sign x 2^(bits - 1)).
bool chroma_offsets(ZELK_Vector<double>& offsets, std::uint16_t bits, double sign)
{
    if (!offsets.assign(3, 0.0))
        return false;
    // For 8 bits c is 128 and for 16 bits 32768. The range test keeps the shift defined, since 0
    // bits would shift by a negative count; depths outside it get zero offsets.
    const double c =
        bits >= 1 && bits <= 32 ? static_cast<double>(std::uint64_t{1} << (bits - 1)) : 0.0;
    offsets[1] = sign * c;
    offsets[2] = sign * c;
    return true;
}

// The plan's grid when it holds exactly 33^channels nodes of outputs samples of the input's
// depth; else null, which the tetrahedral table refuses as a missing table.
const void* fitting_grid(const ZELK_CsUtility& plan, ZELK_Engine* input, std::uint32_t outputs)
{
    const ZELK_Header* header = input != nullptr ? input->header() : nullptr;
    if (header == nullptr || plan.grid == nullptr || header->channels > 4)
        return nullptr;
    // Three 8-bit channels to three outputs need 3 x 1 x 33^3 = 107811 bytes, and 16-bit samples
    // need twice that. With at most four channels the product stays far inside 64 bits.
    std::uint64_t bytes = std::uint64_t{outputs} * ((header->bits_per_sample + 7u) / 8u);
    for (std::uint32_t i = 0; i < header->channels; ++i)
        bytes *= GRID_POINTS;
    return bytes == plan.grid_bytes ? plan.grid : nullptr;
}

}  // namespace

ZELK_Engine* ZELK_ColorSpaceConverter::engine(ZELK_Engine* input, const ZELK_ColorType* target,
                                              const ZELK_CsUtility& plan)
{
    switch (plan.kind) {
    case 0:
        return table_stage(input, target, plan);
    case 1:
        return matrix_stage(input, target, plan);
    case 2:
        return grid_stage(input, target, plan);
    case 3:
        // plan.via is the colour type between the two stages: here the matrix writes it and the
        // table reads it.
        return table_stage(matrix_stage(input, plan.via, plan), target, plan);
    case 4:
        return matrix_stage(table_stage(input, plan.via, plan), target, plan);
    case 5:
        // The rewrite comes first, so the inversion already runs on an image labelled with the
        // target type.
        return ZELK_Not(manager()).engine(rewrite_stage(input, target));
    case 6:
        return ZELK_ColorSpaceConverterPtoP(manager()).engine(input, target);
    case 7:
        return rewrite_stage(input, target);
    case 8:
        // The nested ZELK_ColorSpace call checks and plans the leg from via to target afresh, with
        // a planner of its own; this plan supplies only via.
        return ZELK_ColorSpace(manager()).engine(
            ZELK_ColorSpaceConverterPtoP(manager()).engine(input, plan.via), target);
    case 9:
        return ZELK_ColorSpaceConverterPtoP(manager()).engine(
            ZELK_ColorSpace(manager()).engine(input, plan.via), target);
    default:
        return nullptr;
    }
}

ZELK_Engine* ZELK_ColorSpaceConverter::table_stage(ZELK_Engine* input, const ZELK_ColorType* target,
                                                   const ZELK_CsUtility& plan)
{
    ZELK_Lut lut(manager());
    const std::uint16_t bits = input_bits(input);
    if (bits == 0 || target == nullptr)
        return lut.engine(input, nullptr, target);  // refused there
    ZELK_LutData table(manager());
    table.bits_per_sample = bits;
    // Taken from the target of this stage, so in kind 4 it is the channel count of via and not
    // that of the final target.
    table.channels = target->channels();
    // One entry for each possible sample value: 2 for 1 bit, 256 for 8 bits, 65536 for 16 bits.
    // Deeper samples give 0 instead of an oversized shift.
    table.entries = bits <= 16 ? 1u << bits : 0u;
    if (!table.value(plan.table, plan.table_bytes))
        return nullptr;  // reported: a table of another size, or no memory for the copy
    return lut.engine(input, &table, target);
}

ZELK_Engine* ZELK_ColorSpaceConverter::matrix_stage(ZELK_Engine* input,
                                                    const ZELK_ColorType* target,
                                                    const ZELK_CsUtility& plan)
{
    ZELK_ColorMatrix matrix(manager());
    const ZELK_Header* header = input != nullptr ? input->header() : nullptr;
    if (header == nullptr)
        return matrix.engine(input, &plan.matrix, nullptr, nullptr, target, false);  // refused
    const std::uint16_t bits = header->bits_per_sample;
    ZELK_Vector<double> pre(manager());
    ZELK_Vector<double> post(manager());
    // Each offset vector is filled and passed only when its side is ycbcr; otherwise it stays
    // empty and the matrix gets null in its place.
    const bool from_ycbcr = ZELK_ColorType::is_ycbcr(header->color_type());
    const bool to_ycbcr = ZELK_ColorType::is_ycbcr(target);
    if ((from_ycbcr && !chroma_offsets(pre, bits, -1.0)) ||
        (to_ycbcr && !chroma_offsets(post, bits, 1.0)))
        return nullptr;  // the vector has reported
    return matrix.engine(input, &plan.matrix, from_ycbcr ? &pre : nullptr,
                         to_ycbcr ? &post : nullptr, target, bits <= 8);
}

ZELK_Engine* ZELK_ColorSpaceConverter::grid_stage(ZELK_Engine* input, const ZELK_ColorType* target,
                                                  const ZELK_CsUtility& plan)
{
    const std::uint16_t outputs = target != nullptr ? target->channels() : 0;
    return ZELK_DLutTetrahedron(manager()).engine(input, input_bits(input), outputs, GRID_POINTS,
                                                  true, fitting_grid(plan, input, outputs), target);
}

ZELK_Engine* ZELK_ColorSpaceConverter::rewrite_stage(ZELK_Engine* input,
                                                     const ZELK_ColorType* target)
{
    ZELK_RewriteHeader rewrite(manager());
    const ZELK_Header* header = input != nullptr ? input->header() : nullptr;
    if (header == nullptr)
        return rewrite.engine(input, nullptr);  // refused there
    // The colour type is changed on a local copy, because the input's own header is read through a
    // const pointer.
    ZELK_Header copy(manager());
    if (!copy.copy(*header) || !copy.color_type(target))
        return nullptr;
    return rewrite.engine(input, &copy);
}

}  // namespace zelk
