// ZELK_ColorSpaceConverter: builds the stages of a colour-space plan (ZELK_CsUtility, filled by
// ZELK_CsUtilityMaker) with the general operators and returns the last stage's engine:
//   0  ZELK_Lut with the plan's table         5  header rewritten to the target, then ZELK_Not
//   1  ZELK_ColorMatrix with the plan's matrix 6  ZELK_ColorSpaceConverterPtoP
//   2  ZELK_DLutTetrahedron, 33-node grid     7  header rewritten to the target
//   3  matrix to via, then table to target    8  point-to-point to via, then ZELK_ColorSpace
//   4  table to via, then matrix to target    9  ZELK_ColorSpace to via, then point-to-point
// A matrix stage works in Q12 fixed point on 8-bit samples and in double on 16-bit ones; a
// ycbcr input gets the pre-offsets (0, -c, -c) and a ycbcr target the post-offsets (0, c, c),
// c = 2^(bits - 1), so that the chroma channels are centred on 0 for the matrix. The tables are
// copied by the stages, so the plan may die when engine returns. A failed first stage of a
// two-stage kind is handed to the second as its (null) input, which reports it; any other kind
// value gives null without a report.
#pragma once

#include "zelk_enginecreator.h"
#include "zelk_utility.h"

namespace zelk {

class ZELK_ColorType;
class ZELK_CsUtility;
class ZELK_Engine;

class ZELK_ColorSpaceConverter : public ZELK_EngineCreator, public ZELK_Utility {
public:
    using ZELK_Utility::ZELK_Utility;

    virtual ZELK_Engine* engine(ZELK_Engine* input, const ZELK_ColorType* target,
                                const ZELK_CsUtility& plan);

private:
    ZELK_Engine* table_stage(ZELK_Engine* input, const ZELK_ColorType* target,
                             const ZELK_CsUtility& plan);
    ZELK_Engine* matrix_stage(ZELK_Engine* input, const ZELK_ColorType* target,
                              const ZELK_CsUtility& plan);
    ZELK_Engine* grid_stage(ZELK_Engine* input, const ZELK_ColorType* target,
                            const ZELK_CsUtility& plan);
    ZELK_Engine* rewrite_stage(ZELK_Engine* input, const ZELK_ColorType* target);
};

}  // namespace zelk
