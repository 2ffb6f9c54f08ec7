// The compiled-in matrices of the colour-space plans (row-major; rows x columns).
#pragma once

namespace zelk::cs_matrices {

inline constexpr double LUMA_ROW[3] = {0.298992944, 0.587015974, 0.113991082};  // 1 x 3
inline constexpr double GREY_SPREAD[3] = {1, 1, 1};                             // 3 x 1
inline constexpr double LUMA_COLUMN[3] = {1, 0, 0};                             // 3 x 1
inline constexpr double LUMA_PICK[3] = {1, 0, 0};                               // 1 x 3
inline constexpr double SRGB_TO_YCBCR[9] = {0.298992944, 0.587015974,  0.113991082,
                                            -0.16873191, -0.331273123, 0.500005033,
                                            0.500005033, -0.418698983, -0.08130605};
inline constexpr double YCBCR_TO_SRGB[9] = {1, 0, 1.402, 1, -0.3441, -0.7141, 1, 1.772, 0};

}  // namespace zelk::cs_matrices
