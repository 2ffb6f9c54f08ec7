// ZELK_CsUtility: the plan of one colour-space conversion, filled by ZELK_CsUtilityMaker and
// carried out by ZELK_ColorSpaceConverter. kind (0..9) says which stages to build:
//   0  lookup table (table)                 5  1-bit inversion: header rewritten, then NOT
//   1  colour matrix (matrix)               6  point-to-point engine (sRGB and HSL)
//   2  tetrahedral grid (grid)              7  1-bit copy: header rewritten
//   3  matrix to via, then table            8  point-to-point to via (s_rgb), then plan again
//   4  table to via, then matrix            9  plan to via (s_rgb), then point-to-point to hsl
// The one-dimensional table holds 2^bits entries per output channel, channel after channel;
// the grid 33^inputs nodes, the first input varying slowest, each node all output channels;
// entries are samples of the image's type (1 byte for 8-bit images, 2 for 16-bit). The
// matrix has a row per output and a column per input channel. Destroying the plan hands the
// tables back to the manager.
#pragma once

#include <cstdint>

#include "zelk_colortype.h"
#include "zelk_matrix.h"
#include "zelk_utility.h"

namespace zelk {

class ZELK_CsUtility : public ZELK_Utility {
public:
    explicit ZELK_CsUtility(ZELK_Manager* manager) : ZELK_Utility(manager), matrix(manager) {}
    ZELK_CsUtility(const ZELK_CsUtility&) = delete;
    ZELK_CsUtility& operator=(const ZELK_CsUtility&) = delete;
    ~ZELK_CsUtility() override;

    // Fresh storage for the table or the grid (the old one is handed back); null when the
    // memory cannot be given or the size leaves 32 bits.
    void* allocate_table(std::uint32_t entries, std::uint32_t channels, std::uint32_t sample_bytes);
    void* allocate_grid(std::uint64_t nodes, std::uint32_t channels, std::uint32_t sample_bytes);

    std::int32_t kind = 2;
    void* table = nullptr;
    std::uint32_t table_entries = 0;  // per channel
    std::uint32_t table_bytes = 0;
    void* grid = nullptr;
    std::uint32_t grid_nodes = 0;
    std::uint32_t grid_bytes = 0;
    ZELK_Matrix<double> matrix;
    const ZELK_ColorType* via = nullptr;

private:
    void* allocate(void*& slot, std::uint32_t& bytes_out, std::uint64_t bytes);
};

}  // namespace zelk
