#include "zelk_deskewslopes.h"

#include <cmath>

namespace zelk {

namespace {

constexpr int PAIRS[6][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}};

int pair_index(int i, int j)
{
    for (int p = 0; p < 6; ++p)
        if ((PAIRS[p][0] == i && PAIRS[p][1] == j) || (PAIRS[p][0] == j && PAIRS[p][1] == i))
            return p;
    return -1;
}

void set_flags(int flag[4], int left_out)
{
    for (int s = 0; s < 4; ++s)
        flag[s] = s == left_out ? DESKEW_SIDE_FITTED : DESKEW_SIDE_COUNTS;
}

// One or two disagreeing pairs: the consistent triple with the smallest sum of tangents wins
// (the lowest left-out side among equal sums). Answers the code.
int choose_triple(const bool disagree[6], const double value[6], int flag[4])
{
    int best = -1;
    double best_sum = 0.0;
    for (int out = 0; out < 4; ++out) {
        bool valid = true;
        double sum = 0.0;
        for (int i = 0; i < 4 && valid; ++i)
            for (int j = i + 1; j < 4 && valid; ++j) {
                if (i == out || j == out)
                    continue;
                const int p = pair_index(i, j);
                valid = !disagree[p];
                sum += value[p];
            }
        if (valid && (best < 0 || sum < best_sum)) {
            best = out;
            best_sum = sum;
        }
    }
    if (best < 0)
        return 4;
    set_flags(flag, best);
    return 1;
}

// Three disagreeing pairs: the side they share is left out; without one the flags stay.
void leave_out_common_side(const bool disagree[6], int flag[4])
{
    for (int side = 0; side < 4; ++side) {
        bool all = true;
        for (int other = 0; other < 4; ++other)
            if (other != side && !disagree[pair_index(side, other)])
                all = false;
        if (all)
            set_flags(flag, side);
    }
}

}  // namespace

int compare_deskew_slopes(const double slope[4], int flag[4], double tolerance)
{
    bool disagree[6] = {};
    double value[6] = {};
    int count = 0;
    for (int p = 0; p < 6; ++p) {
        const int i = PAIRS[p][0];
        const int j = PAIRS[p][1];
        if (flag[i] == DESKEW_SIDE_SINGULAR || flag[j] == DESKEW_SIDE_SINGULAR) {
            disagree[p] = true;
        } else {
            const double tangent = std::fabs((slope[i] - slope[j]) / (slope[i] * slope[j] + 1.0));
            // A NaN tangent compares false with everything: such a pair disagrees as well.
            disagree[p] = !(tangent <= tolerance);
            value[p] = tangent;
        }
        count += disagree[p] ? 1 : 0;
    }
    switch (count) {
    case 0:
        set_flags(flag, -1);
        return 0;
    case 1:
    case 2:
        return choose_triple(disagree, value, flag);
    case 3:
        leave_out_common_side(disagree, flag);
        return 1;
    case 4:
        return 3;
    case 5:
        return 2;
    default:
        return 4;
    }
}

}  // namespace zelk
