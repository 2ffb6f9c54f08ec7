// ZELK_DLutTetrahedron: a direct lookup table with tetrahedral (simplex) interpolation. Each
// pixel of N input channels (1..16) finds its cell on a grid of G points per axis (2..65) and
// interpolates between N + 1 of the cell's nodes, chosen by sorting the pixel's fractional
// positions, largest first; the result has M channels (1..16). Input is u_integer, 8 bits
// (14-bit fixed-point weights, ZELK_DLutTetrahedronEngine<unsigned char, unsigned int>) or 16
// bits (double fractions, ZELK_DLutTetrahedronEngine<unsigned short, double>); the table's
// entries (8 or 16 bits) are brought to the input's depth (x 257, or / 257 truncated).
//
// Per-value cells and weights are computed once at initiate (2^bits entries), so a pixel costs
// N lookups, one short sort and (N + 1) x M multiply-adds. Details in zelk_dlutengine.h.
#pragma once

#include "zelk_dlut.h"
#include "zelk_enginecreator.h"
#include "zelk_utility.h"

namespace zelk {

class ZELK_DLutTetrahedron : public ZELK_DLut, public ZELK_EngineCreator, public ZELK_Utility {
public:
    using ZELK_Utility::ZELK_Utility;

    ZELK_Engine* engine(ZELK_Engine* input, std::uint16_t table_bits, std::uint16_t outputs,
                        std::uint32_t grid_points, bool first_slowest, const void* table,
                        const ZELK_ColorType* color_type) override;
};

}  // namespace zelk
