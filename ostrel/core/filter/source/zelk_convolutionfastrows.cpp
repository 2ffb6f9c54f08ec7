#include "zelk_convolutionfastrows.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "zelk_cpufeatures.h"

#if defined(__i386__) || defined(__x86_64__)
#include <immintrin.h>
#define ZELK_CONVOLUTION_VECTOR 1
#endif

namespace zelk {

namespace convolution {

namespace {

// The taps that are not zero of a kernel the chunked AVX2 row takes. A zero coefficient (of
// either sign) times an unsigned sample is a zero that leaves every sum of the row as it is (the
// sums start at +0.0, and no product of a sample of at least 1 rounds to zero), so a kernel with
// zeros (a gain in the centre of a 3 x 3 box) runs only its other taps, and reads only the
// kernel rows that have them.
void plan_chunk_taps(const double* kernel, std::uint32_t kw, std::uint32_t kh,
                     std::uint32_t channels, ChunkTaps& taps)
{
    taps = ChunkTaps{};
    if (kw > CHUNK_TAPS || kh > CHUNK_TAPS || channels > CHUNK_CHANNELS)
        return;
    for (std::uint32_t r = 0; r < kh; ++r)
        for (std::uint32_t k = 0; k < kw; ++k) {
            const double c = kernel[std::size_t{r} * kw + k];
            if (c == 0.0)
                continue;
            taps.row[taps.count] = r;
            taps.offset[taps.count] = k * channels;
            taps.coefficient[taps.count] = c;
            taps.row_used[r] = true;
            ++taps.count;
        }
    taps.usable = true;
    taps.dense = taps.count == kw * kh;
}

// A kernel whose coefficients are whole numbers with magnitudes summing to at most 128: for
// 8-bit samples every partial sum of the double row is then a whole number of at most
// 255 x 128 = 32640 in magnitude, exact in double and in 16-bit lanes, so the sums agree, and
// the store of such a sum is the sum itself clamped to [0, 255] (|sum| first with the absolute
// flag). Zero coefficients add +0 or nothing to a whole sum and are left out. Integer sums are
// exact in any order, so the taps that share a coefficient are added first (a group's sum is at
// most 128 x 255) and multiplied once; groups in the order of their first tap.
void plan_integer_kernel(const double* kernel, std::uint32_t kw, std::uint32_t kh,
                         std::uint32_t channels, IntegerKernel& k)
{
    k.usable = false;
    k.count = 0;
    k.groups = 0;
    if (std::uint64_t{kw} * kh > INTEGER_KERNEL_CELLS)
        return;
    std::int16_t value[INTEGER_KERNEL_CELLS];
    double magnitude = 0.0;
    for (std::uint32_t t = 0; t < kw * kh; ++t) {
        const double v = kernel[t];
        if (!(std::fabs(v) <= 128.0) || v != std::trunc(v))
            return;  // NaN, infinite, too large or not whole
        magnitude += std::fabs(v);
        if (magnitude > 128.0)
            return;
        value[t] = static_cast<std::int16_t>(v);
    }
    k.groups =
        group_taps_by_value(value, kw * kh, kw, channels, k.coefficient, k.first, k.row, k.offset);
    k.count = k.first[k.groups];
    k.usable = true;
}

}  // namespace

void plan_rows(const double* kernel, std::uint32_t kernel_width, std::uint32_t kernel_height,
               std::uint32_t channels, RowPlan& plan)
{
    plan_chunk_taps(kernel, kernel_width, kernel_height, channels, plan.taps);
    plan_integer_kernel(kernel, kernel_width, kernel_height, channels, plan.integer);
    plan_estimate(kernel, kernel_width, kernel_height, channels, plan.estimate);
}

#if defined(ZELK_CONVOLUTION_VECTOR)

namespace {

// Four samples from p as 32-bit integers (SSE2).
template <class T> inline __m128i load4(const T* p)
{
    const __m128i zero = _mm_setzero_si128();
    if constexpr (sizeof(T) == 1) {
        std::int32_t v;
        std::memcpy(&v, p, 4);
        return _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(v), zero), zero);
    } else {
        return _mm_unpacklo_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), zero);
    }
}

// The stored sums of one vector step, lane by lane with the scalar rule.
template <class T>
inline void store_sums(const double* sums, std::uint32_t count, bool absolute, T* out)
{
    for (std::uint32_t j = 0; j < count; ++j)
        out[j] = double_to_sample<T>(sums[j], absolute, T{0}, std::numeric_limits<T>::max());
}

template <class T>
std::uint32_t row_sse2(const unsigned char* const* rows, const double* kernel,
                       const RowShape& shape, T* out)
{
    const std::uint32_t kw = shape.kernel_width, channels = shape.channels;
    std::uint32_t i = 0;
    alignas(16) double sums[4];
    for (; i + 4 <= shape.samples; i += 4) {
        __m128d low = _mm_setzero_pd(), high = _mm_setzero_pd();
        const double* c = kernel;
        for (std::uint32_t r = 0; r < shape.kernel_height; ++r, c += kw) {
            const T* in = reinterpret_cast<const T*>(rows[r]) + i;
            for (std::uint32_t k = 0; k < kw; ++k) {
                const __m128i v = load4(in + std::size_t{k} * channels);
                const __m128d ck = _mm_set1_pd(c[k]);
                low = _mm_add_pd(low, _mm_mul_pd(_mm_cvtepi32_pd(v), ck));
                high =
                    _mm_add_pd(high, _mm_mul_pd(_mm_cvtepi32_pd(_mm_shuffle_epi32(v, 0x4E)), ck));
            }
        }
        _mm_store_pd(sums, low);
        _mm_store_pd(sums + 2, high);
        store_sums(sums, 4, shape.absolute, out + i);
    }
    return i;
}

// Four samples from p as doubles (AVX2 target: SSE4.1 widening).
template <class T> __attribute__((target("avx2"))) inline __m256d load4_pd(const T* p)
{
    if constexpr (sizeof(T) == 1) {
        std::int32_t v;
        std::memcpy(&v, p, 4);
        return _mm256_cvtepi32_pd(_mm_cvtepu8_epi32(_mm_cvtsi32_si128(v)));
    } else {
        return _mm256_cvtepi32_pd(
            _mm_cvtepu16_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))));
    }
}

// Four sums stored as the scalar rule does for unsigned samples: |s| with the absolute flag,
// then the bounds (a NaN takes the lower one, as the scalar store's integer indefinite gives 0),
// then truncate(s + 0.5); as 32-bit integers.
__attribute__((target("avx2"))) inline __m128i store_rule(__m256d s, bool absolute, double max)
{
    if (absolute)
        s = _mm256_andnot_pd(_mm256_set1_pd(-0.0), s);
    s = _mm256_max_pd(s, _mm256_setzero_pd());
    s = _mm256_min_pd(s, _mm256_set1_pd(max));
    return _mm256_cvttpd_epi32(_mm256_add_pd(s, _mm256_set1_pd(0.5)));
}

__attribute__((target("avx2"))) inline __m256d load4_pd(const double* p)
{
    return _mm256_loadu_pd(p);
}

struct Sums16 {
    __m256d s[4];
};

// The sums of 16 samples in four sums of four, so that four independent additions are in
// flight while each sum keeps its own order; line(r) is where kernel row r's samples start, as
// samples or as their doubles.
template <class Line>
__attribute__((target("avx2"))) inline Sums16 sixteen_sums(Line line, const double* kernel,
                                                           const RowShape& shape)
{
    const std::uint32_t kw = shape.kernel_width, channels = shape.channels;
    Sums16 sums{
        {_mm256_setzero_pd(), _mm256_setzero_pd(), _mm256_setzero_pd(), _mm256_setzero_pd()}};
    const double* c = kernel;
    for (std::uint32_t r = 0; r < shape.kernel_height; ++r, c += kw) {
        const auto* in = line(r);
        for (std::uint32_t k = 0; k < kw; ++k) {
            const auto* p = in + std::size_t{k} * channels;
            const __m256d ck = _mm256_set1_pd(c[k]);
            for (unsigned v = 0; v < 4; ++v)
                sums.s[v] = _mm256_add_pd(sums.s[v], _mm256_mul_pd(load4_pd(p + 4 * v), ck));
        }
    }
    return sums;
}

// Four stored sums of 4 as 16 samples.
template <class T>
__attribute__((target("avx2"))) inline void store16(const Sums16& sums, bool absolute, T* out)
{
    const double max = std::numeric_limits<T>::max();
    const __m128i a = _mm_packus_epi32(store_rule(sums.s[0], absolute, max),
                                       store_rule(sums.s[1], absolute, max));
    const __m128i b = _mm_packus_epi32(store_rule(sums.s[2], absolute, max),
                                       store_rule(sums.s[3], absolute, max));
    if constexpr (sizeof(T) == 1) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(a, b));
    } else {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), a);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), b);
    }
}

// Kernels of up to 8 x 8 on up to 4 channels: each kernel row's samples are turned into doubles
// once per chunk of output samples (the doubles load4_pd gives), not once per kernel column.
constexpr std::uint32_t CHUNK = 256;
constexpr std::uint32_t CHUNK_SPAN = CHUNK + (CHUNK_TAPS - 1) * CHUNK_CHANNELS;

template <class T>
__attribute__((target("avx2"))) void widen_samples(const T* in, std::uint32_t count, double* to)
{
    std::uint32_t s = 0;
    for (; count - s >= 4; s += 4)
        _mm256_storeu_pd(to + s, load4_pd(in + s));
    for (; s < count; ++s)
        to[s] = static_cast<double>(in[s]);
}

// sixteen_sums over the taps that are not zero, from the chunk's doubles.
__attribute__((target("avx2"))) inline Sums16
sixteen_tap_sums(const double (*window)[CHUNK_SPAN], std::uint32_t j, const ChunkTaps& taps)
{
    Sums16 sums{
        {_mm256_setzero_pd(), _mm256_setzero_pd(), _mm256_setzero_pd(), _mm256_setzero_pd()}};
    for (std::uint32_t t = 0; t < taps.count; ++t) {
        const double* p = window[taps.row[t]] + j + taps.offset[t];
        const __m256d ck = _mm256_set1_pd(taps.coefficient[t]);
        for (unsigned v = 0; v < 4; ++v)
            sums.s[v] = _mm256_add_pd(sums.s[v], _mm256_mul_pd(_mm256_loadu_pd(p + 4 * v), ck));
    }
    return sums;
}

// Sixteen samples per step as row_avx2, from the chunk's doubles; reads only samples row_avx2
// reads. A kernel without zeros walks its rows and columns directly (the faster loop).
template <class T>
__attribute__((target("avx2"))) std::uint32_t
row_avx2_chunked(const unsigned char* const* rows, const double* kernel, const ChunkTaps& taps,
                 const RowShape& shape, T* out)
{
    const std::uint32_t kw = shape.kernel_width, channels = shape.channels;
    const bool dense = taps.dense;
    alignas(32) double window[CHUNK_TAPS][CHUNK_SPAN];
    const std::uint32_t whole = shape.samples / 16 * 16;
    std::uint32_t i = 0;
    while (i < whole) {
        const std::uint32_t n = whole - i < CHUNK ? whole - i : CHUNK;
        for (std::uint32_t r = 0; r < shape.kernel_height; ++r)
            if (taps.row_used[r])
                widen_samples(reinterpret_cast<const T*>(rows[r]) + i, n + (kw - 1) * channels,
                              window[r]);
        for (std::uint32_t j = 0; j < n; j += 16)
            store16(
                dense ? sixteen_sums([&](std::uint32_t r) { return window[r] + j; }, kernel, shape)
                      : sixteen_tap_sums(window, j, taps),
                shape.absolute, out + i + j);
        i += n;
    }
    return i;
}

// Sixteen samples per step.
template <class T>
__attribute__((target("avx2"))) std::uint32_t row_avx2(const unsigned char* const* rows,
                                                       const double* kernel, const RowPlan& plan,
                                                       const RowShape& shape, T* out)
{
    if (plan.taps.usable)
        return row_avx2_chunked(rows, kernel, plan.taps, shape, out);
    std::uint32_t i = 0;
    for (; i + 16 <= shape.samples; i += 16)
        store16(
            sixteen_sums([&](std::uint32_t r) { return reinterpret_cast<const T*>(rows[r]) + i; },
                         kernel, shape),
            shape.absolute, out + i);
    return i;
}

// --- whole-number kernels on 8-bit samples -------------------------------------------------

// Eight (SSE2) or sixteen (AVX2) sums of whole-number taps in 16-bit lanes, stored clamped;
// at holds each tap's first sample of the line. After the whole steps, a row of at least one
// step takes one more that ends at the row's end.
inline __m128i integer_sums8(const unsigned char* const* at, const IntegerKernel& k,
                             std::uint32_t i)
{
    const __m128i zero = _mm_setzero_si128();
    __m128i sum = zero;
    for (std::uint32_t g = 0; g < k.groups; ++g) {
        __m128i group = zero;
        for (std::uint32_t t = k.first[g]; t < k.first[g + 1]; ++t)
            group = _mm_add_epi16(
                group, _mm_unpacklo_epi8(
                           _mm_loadl_epi64(reinterpret_cast<const __m128i*>(at[t] + i)), zero));
        sum = _mm_add_epi16(sum, _mm_mullo_epi16(group, _mm_set1_epi16(k.coefficient[g])));
    }
    return sum;
}

std::uint32_t integer_row_sse2(const unsigned char* const* rows, const IntegerKernel& k,
                               const RowShape& shape, unsigned char* out)
{
    if (shape.samples < 8)
        return 0;
    const unsigned char* at[INTEGER_TAPS];
    for (std::uint32_t t = 0; t < k.count; ++t)
        at[t] = rows[k.row[t]] + k.offset[t];
    const __m128i zero = _mm_setzero_si128();
    const auto step = [&](std::uint32_t i) {
        __m128i sum = integer_sums8(at, k, i);
        if (shape.absolute)
            sum = _mm_max_epi16(sum, _mm_sub_epi16(zero, sum));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(sum, sum));
    };
    std::uint32_t i = 0;
    for (; shape.samples - i >= 8; i += 8)
        step(i);
    if (i < shape.samples)
        step(shape.samples - 8);
    return shape.samples;
}

// V x 16 sums from sample i on, stored clamped (|sum| first with the absolute flag); the V
// vectors' additions are independent, so they overlap in the processor.
template <unsigned V>
__attribute__((target("avx2"))) inline void integer_step16(const unsigned char* const* at,
                                                           const IntegerKernel& k, std::uint32_t i,
                                                           bool absolute, unsigned char* out)
{
    __m256i sum[V];
    for (unsigned v = 0; v < V; ++v)
        sum[v] = _mm256_setzero_si256();
    for (std::uint32_t g = 0; g < k.groups; ++g) {
        __m256i group[V];
        for (unsigned v = 0; v < V; ++v)
            group[v] = _mm256_setzero_si256();
        for (std::uint32_t t = k.first[g]; t < k.first[g + 1]; ++t)
            for (unsigned v = 0; v < V; ++v)
                group[v] = _mm256_add_epi16(
                    group[v], _mm256_cvtepu8_epi16(_mm_loadu_si128(
                                  reinterpret_cast<const __m128i*>(at[t] + i + 16 * v))));
        const __m256i c = _mm256_set1_epi16(k.coefficient[g]);
        for (unsigned v = 0; v < V; ++v)
            sum[v] = _mm256_add_epi16(sum[v], _mm256_mullo_epi16(group[v], c));
    }
    for (unsigned v = 0; v < V; ++v) {
        if (absolute)
            sum[v] = _mm256_abs_epi16(sum[v]);
        _mm_storeu_si128(
            reinterpret_cast<__m128i*>(out + i + 16 * v),
            _mm_packus_epi16(_mm256_castsi256_si128(sum[v]), _mm256_extracti128_si256(sum[v], 1)));
    }
}

// Sixty-four samples per step while they last, then sixteen.
__attribute__((target("avx2"))) std::uint32_t integer_row_avx2(const unsigned char* const* rows,
                                                               const IntegerKernel& k,
                                                               const RowShape& shape,
                                                               unsigned char* out)
{
    if (shape.samples < 16)
        return 0;
    const unsigned char* at[INTEGER_TAPS];
    for (std::uint32_t t = 0; t < k.count; ++t)
        at[t] = rows[k.row[t]] + k.offset[t];
    std::uint32_t i = 0;
    for (; shape.samples - i >= 64; i += 64)
        integer_step16<4>(at, k, i, shape.absolute, out);
    for (; shape.samples - i >= 16; i += 16)
        integer_step16<1>(at, k, i, shape.absolute, out);
    if (i < shape.samples)
        integer_step16<1>(at, k, shape.samples - 16, shape.absolute, out);
    return shape.samples;
}

}  // namespace

template <class T>
std::uint32_t convolve_row_sse2(const unsigned char* const* rows, const double* kernel,
                                const RowShape& shape, T* out)
{
    return row_sse2(rows, kernel, shape, out);
}

template <class T>
std::uint32_t convolve_row_avx2(const unsigned char* const* rows, const double* kernel,
                                const RowPlan& plan, const RowShape& shape, T* out)
{
    return row_avx2(rows, kernel, plan, shape, out);
}

std::uint32_t convolve_row_integer_sse2(const unsigned char* const* rows, const RowPlan& plan,
                                        const RowShape& shape, unsigned char* out)
{
    return plan.integer.usable ? integer_row_sse2(rows, plan.integer, shape, out) : 0;
}

std::uint32_t convolve_row_integer_avx2(const unsigned char* const* rows, const RowPlan& plan,
                                        const RowShape& shape, unsigned char* out)
{
    return plan.integer.usable ? integer_row_avx2(rows, plan.integer, shape, out) : 0;
}

template <class T>
std::uint32_t convolve_row_vector(const unsigned char* const* rows, const double* kernel,
                                  const RowPlan& plan, const RowShape& shape, T* out)
{
    if constexpr (sizeof(T) == 1) {
        if (plan.integer.usable)
            return cpu_features().avx2 ? integer_row_avx2(rows, plan.integer, shape, out)
                                       : integer_row_sse2(rows, plan.integer, shape, out);
        if (const std::uint32_t done = convolve_row_estimate_avx2(rows, kernel, plan, shape, out))
            return done;
    }
    if (cpu_features().avx2)
        return row_avx2(rows, kernel, plan, shape, out);
    return row_sse2(rows, kernel, shape, out);
}

#else

std::uint32_t convolve_row_integer_sse2(const unsigned char* const*, const RowPlan&,
                                        const RowShape&, unsigned char*)
{
    return 0;
}

std::uint32_t convolve_row_integer_avx2(const unsigned char* const*, const RowPlan&,
                                        const RowShape&, unsigned char*)
{
    return 0;
}

template <class T>
std::uint32_t convolve_row_sse2(const unsigned char* const*, const double*, const RowShape&, T*)
{
    return 0;
}

template <class T>
std::uint32_t convolve_row_avx2(const unsigned char* const*, const double*, const RowPlan&,
                                const RowShape&, T*)
{
    return 0;
}

template <class T>
std::uint32_t convolve_row_vector(const unsigned char* const*, const double*, const RowPlan&,
                                  const RowShape&, T*)
{
    return 0;
}

#endif

#define ZELK_CONVOLUTION_ROWS(T)                                                                   \
    template std::uint32_t convolve_row_sse2<T>(const unsigned char* const*, const double*,        \
                                                const RowShape&, T*);                              \
    template std::uint32_t convolve_row_avx2<T>(const unsigned char* const*, const double*,        \
                                                const RowPlan&, const RowShape&, T*);              \
    template std::uint32_t convolve_row_vector<T>(const unsigned char* const*, const double*,      \
                                                  const RowPlan&, const RowShape&, T*);
ZELK_CONVOLUTION_ROWS(unsigned char)
ZELK_CONVOLUTION_ROWS(unsigned short)
#undef ZELK_CONVOLUTION_ROWS

}  // namespace convolution

}  // namespace zelk
