// The tone curve of the smooth lookup table, worked out once per channel:
//   smooth_tone_curve   relaxes the 256 values in place: a pass sets v[k] = (v[k-1] + v[k+1]) x
//                       0.5 for k = 1 .. 254 in ascending order (v[k-1] already new, v[k+1] still
//                       old) and notes the largest |old - new|; passes stop after one whose
//                       largest change is below 0.02, or after 100. v[0] and v[255] stay.
//   expand_tone_curve   4096 sub-steps, 16 per input value: entry 16k + i is v[k] + i x (v[k+1] -
//                       v[k]) x 0.0625 rounded half away from zero; the last 16 continue the
//                       slope of the last interval from v[255] and are clamped to 0 .. 255.
//   dither_index        the sub-step a sample s reads with the random number r (0 .. 32767):
//                       16 s plus an offset in -8 .. 7, r x (1 / 32767) x 15 - 8 + 16 s rounded
//                       half away from zero, negative indices read entry 0 and indices past
//                       the table (random numbers above 32767) the last entry, 4095.
// All in double precision in exactly that operation order.
#pragma once

#include <cstdint>

namespace zelk {

inline constexpr int SMOOTH_TONE_PASSES = 100;
inline constexpr std::uint32_t SMOOTH_TONE_STEPS = 4096;

// Answers the number of passes run (1 .. 100).
int smooth_tone_curve(double* values);
void expand_tone_curve(const double* values, unsigned char* steps);
std::uint32_t dither_index(int random, unsigned char sample);

}  // namespace zelk
