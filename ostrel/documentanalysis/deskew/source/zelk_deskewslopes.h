// The slope comparison of the deskew measurement: which sides of the object agree.
//
// Every pair of sides (0,1), (0,2), (0,3), (1,2), (1,3), (2,3) disagrees when one of its sides is
// singular (no line could be fitted) or when the tangent of the angle between the two lines,
// |(si - sj) / (si x sj + 1)|, is above the tolerance. The number of disagreeing pairs decides:
// none, all sides count (code 0); one or two, the consistent triple of sides with the smallest
// sum of tangents counts (code 1, or 4 when no triple is consistent); three, the side common to
// the three pairs is left out (code 1); four, five or six give codes 3, 2 and 4 (unreliable).
#pragma once

namespace zelk {

// Side flags: 1 counts, -1 left out (or fitted, before the comparison), -3 singular.
inline constexpr int DESKEW_SIDE_COUNTS = 1;
inline constexpr int DESKEW_SIDE_FITTED = -1;
inline constexpr int DESKEW_SIDE_SINGULAR = -3;

// Results of the comparison: all four sides agree, three do (one is left out); 2, 3 and 4 are
// the unreliable outcomes (no three sides agree).
inline constexpr int DESKEW_ALL_SIDES_AGREE = 0;
inline constexpr int DESKEW_THREE_SIDES_AGREE = 1;

// Compares the four slopes (flags as the fit left them) and rewrites the flags; answers the code.
int compare_deskew_slopes(const double slope[4], int flag[4], double tolerance);

}  // namespace zelk
