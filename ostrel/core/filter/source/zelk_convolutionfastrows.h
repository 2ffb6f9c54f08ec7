// The convolution rows the engines run: the bytes of the scalar rows of zelk_convolutionrows.h,
// with the double sums of 8- and 16-bit unsigned samples formed in vectors.
//
//   convolve_row_sse2     two sums per vector (the i386 and x86-64 baseline)
//   convolve_row_avx2     four sums per vector, sixteen samples per step, where the processor
//                         has AVX2
//   convolve_row_estimate_avx2
//                         8-bit samples, sixteen per step in 32-bit integer lanes, each
//                         checked against a bound and, near a rounding step, left to the
//                         scalar row (zelk_convolutionestimaterow.cpp)
//   convolve_row_fast     the widest of them the processor allows (cpu_features), then the
//                         scalar row for the samples they leave
//
// Why the vectors give the scalar bytes: a vector holds the sums of neighbouring output
// samples, and each lane forms its sum exactly as the scalar row does: from 0.0, adding
// sample x coefficient for every kernel row and column in the same order, with the same IEEE
// multiplications and additions (no fused multiply-add: the build does not contract, and the
// vector code multiplies and adds separately). Samples convert to double exactly. The SSE2 row
// stores the sums lane by lane with the scalar row's own rule; the AVX2 row applies the same
// rule in vectors: |s| with the absolute flag, max(s, 0) (which also turns a NaN into 0, the
// scalar store's result for it), min(s, largest), truncate(s + 0.5); in range these are the
// scalar row's operations, and every clamped value is the scalar bound. The vector rows read only
// the window samples the scalar row reads. The double rows leave the samples of a last partial
// vector to the scalar row; the integer and estimated rows end a row with a step that overlaps
// the one before (an output sample depends on the window alone, so it is written twice with the
// same byte). Kernels of whole numbers whose magnitudes sum to at most 128 on 8-bit samples (edge
// and gradient kernels) run in 16-bit integer lanes: every partial sum of the scalar row is then a
// whole number of at most 32640 in magnitude, exact in double, so the integer sum is the double
// one and its store the sum clamped to [0, 255].
// Q12 kernels and floating samples run the scalar rows.
#pragma once

#include <cstdint>
#include <type_traits>

#include "zelk_convolutionrows.h"

namespace zelk {

namespace convolution {

// The taps of a kernel of up to 8 x 8 on up to 4 channels whose coefficients are not zero, in
// the kernel's order, for the AVX2 row that turns each chunk of samples into doubles once.
constexpr std::uint32_t CHUNK_TAPS = 8;
constexpr std::uint32_t CHUNK_CHANNELS = 4;

struct ChunkTaps {
    bool usable = false;  // the kernel and the channels fit the chunked row
    bool dense = false;   // no coefficient is zero: the row walks the kernel directly
    std::uint32_t count = 0;
    std::uint32_t row[CHUNK_TAPS * CHUNK_TAPS];
    std::uint32_t offset[CHUNK_TAPS * CHUNK_TAPS];  // the column's first sample in its row
    double coefficient[CHUNK_TAPS * CHUNK_TAPS];
    bool row_used[CHUNK_TAPS] = {};
};

// The taps of a kernel of whole numbers whose magnitudes sum to at most 128, for 8-bit samples
// in 16-bit integer lanes (zero coefficients left out), grouped by coefficient: the samples of a
// group are added first and multiplied once.
constexpr std::uint32_t INTEGER_TAPS = 128;
constexpr std::uint32_t INTEGER_KERNEL_CELLS = 256;

struct IntegerKernel {
    bool usable = false;
    std::uint32_t count = 0;
    std::uint32_t groups = 0;
    std::int16_t coefficient[INTEGER_TAPS];  // per group
    std::uint32_t first[INTEGER_TAPS + 1];   // group g holds taps first[g] to first[g + 1] - 1
    std::uint32_t row[INTEGER_TAPS];
    std::uint32_t offset[INTEGER_TAPS];  // the column's first sample in its padded row
};

// A double kernel of up to 64 taps for 8-bit samples, estimated in 32-bit integer lanes
// (zelk_convolutionestimaterow.cpp): coefficient c as round(c x 2^shift), the taps that share
// an integer coefficient summed first. margin bounds, in units of 2^-shift, how far the
// estimate can lie from the scalar row's double sum plus 0.5.
constexpr std::uint32_t ESTIMATE_TAPS = 64;

struct EstimateKernel {
    bool usable = false;
    std::uint32_t shift = 0;
    std::int32_t margin = 0;
    std::uint32_t groups = 0;
    std::int32_t coefficient[ESTIMATE_TAPS];  // per group
    std::uint32_t first[ESTIMATE_TAPS + 1];   // group g holds taps first[g] to first[g + 1] - 1
    std::uint32_t row[ESTIMATE_TAPS];
    std::uint32_t offset[ESTIMATE_TAPS];  // the column's first sample in its padded row
};

// Lays out the cells of a kernel (kw cells a row, value[t] its whole-number coefficient) for the
// integer lanes: the cells other than 0 grouped by value, groups in the order of their first
// cell, group g with coefficient[g] and the taps first[g] to first[g + 1] - 1 (each tap its
// kernel row and the first sample of its column in a row of channels samples a pixel). Integer
// sums are exact in any order, so a group's samples can be added first and multiplied once.
// The number of groups.
template <class C>
std::uint32_t group_taps_by_value(const C* value, std::uint32_t cells, std::uint32_t kw,
                                  std::uint32_t channels, C* coefficient, std::uint32_t* first,
                                  std::uint32_t* row, std::uint32_t* offset)
{
    std::uint32_t groups = 0;
    for (std::uint32_t t = 0; t < cells; ++t) {
        std::uint32_t g = 0;
        while (g < groups && coefficient[g] != value[t])
            ++g;
        if (value[t] != 0 && g == groups)
            coefficient[groups++] = value[t];
    }
    std::uint32_t next = 0;
    for (std::uint32_t g = 0; g < groups; ++g) {
        first[g] = next;
        for (std::uint32_t t = 0; t < cells; ++t)
            if (value[t] == coefficient[g]) {
                row[next] = t / kw;
                offset[next] = t % kw * channels;
                ++next;
            }
    }
    first[groups] = next;
    return groups;
}

// What the vector rows need to know of one kernel on rows of a given channel count, worked out
// once (the engine's initiate) instead of on every line.
struct RowPlan {
    ChunkTaps taps;
    IntegerKernel integer;
    EstimateKernel estimate;
};

void plan_estimate(const double* kernel, std::uint32_t kernel_width, std::uint32_t kernel_height,
                   std::uint32_t channels, EstimateKernel& estimate);

// The plan of the kernel (kernel_width x kernel_height coefficients in memory order).
void plan_rows(const double* kernel, std::uint32_t kernel_width, std::uint32_t kernel_height,
               std::uint32_t channels, RowPlan& plan);

// The leading output samples of the row, as many as whole vectors cover (all others are left
// untouched); the number written. 0 where the build has no such path. T is unsigned char or
// unsigned short; plan is the kernel's, for the shape's kernel size and channels.
template <class T>
std::uint32_t convolve_row_sse2(const unsigned char* const* rows, const double* kernel,
                                const RowShape& shape, T* out);
template <class T>
std::uint32_t convolve_row_avx2(const unsigned char* const* rows, const double* kernel,
                                const RowPlan& plan, const RowShape& shape, T* out);

// 8-bit samples under a kernel of whole numbers whose magnitudes sum to at most 128 (0 for any
// other kernel): the sums in 16-bit integer lanes, eight (SSE2) or sixteen (AVX2) per step. A row
// of at least one step is written whole (the number written is the row's samples): its last step
// overlaps the one before and writes the same bytes again. out must not overlap the rows.
std::uint32_t convolve_row_integer_sse2(const unsigned char* const* rows, const RowPlan& plan,
                                        const RowShape& shape, unsigned char* out);
std::uint32_t convolve_row_integer_avx2(const unsigned char* const* rows, const RowPlan& plan,
                                        const RowShape& shape, unsigned char* out);

// 8-bit samples without the absolute value under a kernel the estimate takes (0 for any other
// kernel or without AVX2): sixteen samples per step from the integer estimate; a sample whose
// estimate lies within the margin of a rounding step is formed by the scalar row. A row of at
// least sixteen samples is written whole, as the integer rows do.
std::uint32_t convolve_row_estimate_avx2(const unsigned char* const* rows, const double* kernel,
                                         const RowPlan& plan, const RowShape& shape,
                                         unsigned char* out);

// The vector path the processor allows for 8- and 16-bit unsigned samples (the integer rows
// first where the kernel allows them).
template <class T>
std::uint32_t convolve_row_vector(const unsigned char* const* rows, const double* kernel,
                                  const RowPlan& plan, const RowShape& shape, T* out);

template <class T>
inline constexpr bool has_vector_row =
    std::is_same_v<T, unsigned char> || std::is_same_v<T, unsigned short>;

// plan is read only for double kernels on 8- and 16-bit samples (it may be null otherwise).
template <class K, class T>
void convolve_row_fast(const unsigned char* const* rows, const K* kernel, const RowPlan* plan,
                       const RowShape& shape, T min, T max, T* out)
{
    std::uint32_t done = 0;
    if constexpr (std::is_same_v<K, double> && has_vector_row<T>)
        done = convolve_row_vector<T>(rows, kernel, *plan, shape, out);
    convolve_row<T>(rows, kernel, shape, min, max, out, done);
}

}  // namespace convolution

}  // namespace zelk
