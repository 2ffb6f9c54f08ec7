// ZELK_DLut: the interface of the direct (multi-dimensional) lookup-table front ends. A table
// maps every pixel of N input channels to M output channels through G^N grid nodes of M
// values each; the front end decides how a pixel between nodes is interpolated.
#pragma once

#include <cstdint>

namespace zelk {

class ZELK_ColorType;
class ZELK_Engine;

class ZELK_DLut {
public:
    virtual ~ZELK_DLut() = default;

    // table_bits: 8 or 16 (unsigned entries); outputs M: 1..16; grid_points G: 2..65 per axis;
    // first_slowest: node order with the first input channel varying slowest (else fastest);
    // table: G^N x M entries; color_type: of the output, or null for the input's.
    virtual ZELK_Engine* engine(ZELK_Engine* input, std::uint16_t table_bits, std::uint16_t outputs,
                                std::uint32_t grid_points, bool first_slowest, const void* table,
                                const ZELK_ColorType* color_type) = 0;

protected:
    ZELK_DLut() = default;
    ZELK_DLut(const ZELK_DLut&) = default;
    ZELK_DLut& operator=(const ZELK_DLut&) = default;
};

}  // namespace zelk
