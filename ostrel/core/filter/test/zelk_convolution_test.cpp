// Convolution through the pipeline, against a direct sum over the kernel with clamped (edge
// repeating) coordinates, converted to the sample as the member table says: truncate(s + 0.5)
// after the bounds for integer samples in double, (S + 2048) >> 12 for Q12 sums of raw
// coefficients truncated toward zero, bounds alone for floating samples.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "zelk_convolution.h"
#include "zelk_header.h"
#include "zelk_kernel.h"
#include "zelk_samplenoise.h"
#include "zelk_status.h"
#include "zelk_testcase.h"
#include "zelk_testimage.h"

namespace {

using zelk::ZELK_DataType;
using zelk::ZELK_Status;
using zelk_test::TestImage;

// A test kernel as plain data, turned into a ZELK_Kernel once a manager is at hand. For output
// pixel (x, y) the value at row r and column q weighs input pixel (x + q - anchor_x, y + r -
// anchor_y); the kernel is not mirrored.
struct KernelShape {
    std::uint32_t width;
    std::uint32_t height;
    std::uint32_t anchor_x;
    std::uint32_t anchor_y;
    std::vector<double> values;  // width x height, row-major; empty: no coefficients
};

// The front end over a kernel built from shape (null kernel when shape is null).
zelk_test::BuildStage convolution(const KernelShape* shape, bool absolute, bool fixed)
{
    // The stage captures only the pointer, so the KernelShape must live until the pipeline has
    // called it. The ZELK_Kernel below is a local that is destroyed when engine() has returned, so
    // whatever the resulting engine needs must have been taken from it by then.
    return [shape, absolute, fixed](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) {
        if (shape == nullptr)
            return zelk::ZELK_Convolution(m).engine(in, nullptr, absolute, fixed);
        zelk::ZELK_Kernel<double> kernel(m);
        kernel.width = shape->width;
        kernel.height = shape->height;
        kernel.anchor_x = shape->anchor_x;
        kernel.anchor_y = shape->anchor_y;
        // Without values the kernel keeps its width and height but a count of 0, so data() answers
        // null. The refusal cases rely on this to present a shaped kernel that has no
        // coefficients.
        if (!shape->values.empty())
            kernel.value(shape->values.data());
        return zelk::ZELK_Convolution(m).engine(in, &kernel, absolute, fixed);
    };
}

// Copies the samples' memory as it stands, so multi-byte samples are in the machine's own byte
// order; samples_of() is the inverse.
template <class T> std::vector<unsigned char> bytes_of(const std::vector<T>& samples)
{
    std::vector<unsigned char> bytes(samples.size() * sizeof(T));
    std::memcpy(bytes.data(), samples.data(), bytes.size());
    return bytes;
}

template <class T> std::vector<T> samples_of(const std::vector<unsigned char>& bytes)
{
    // Trailing bytes that do not fill a sample are dropped by the division: 7 bytes read as float
    // give one sample. The size check in first_difference() then shows a count that is too small.
    std::vector<T> samples(bytes.size() / sizeof(T));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(T));
    return samples;
}

template <class T> const ZELK_DataType* data_type_of()
{
    // Every type that is not floating is declared unsigned, so the templates built on this are for
    // unsigned and floating samples only.
    return std::is_floating_point_v<T> ? ZELK_DataType::floating : ZELK_DataType::u_integer;
}

template <class T>
TestImage image_of(const std::vector<T>& samples, std::uint32_t width, std::uint32_t height,
                   std::uint16_t channels)
{
    // Lines follow each other without padding, width x channels x sizeof(T) bytes each, and the
    // depth comes from the type: 16 for unsigned short, 32 for float.
    TestImage image{width, height, channels, static_cast<std::uint16_t>(8 * sizeof(T)),
                    bytes_of(samples)};
    image.data_type = data_type_of<T>();
    return image;
}

// The reference: every output sample summed directly from clamped image coordinates.
template <class T>
std::vector<T> reference(const std::vector<T>& in, std::uint32_t width, std::uint32_t height,
                         std::uint16_t channels, const KernelShape& k, bool absolute, bool fixed)
{
    // For a floating type the lowest finite value is -max(); numeric_limits::min() would be the
    // smallest positive normal number and would clamp every negative sum.
    const double lo = std::is_floating_point_v<T> ? -double(std::numeric_limits<T>::max()) : 0.0;
    const double hi = double(std::numeric_limits<T>::max());
    const auto at = [&](std::int64_t x, std::int64_t y, std::uint32_t c) {
        x = std::clamp<std::int64_t>(x, 0, width - 1);
        y = std::clamp<std::int64_t>(y, 0, height - 1);
        return in[(std::size_t(y) * width + std::size_t(x)) * channels + c];
    };
    std::vector<T> out;
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            for (std::uint32_t c = 0; c < channels; ++c) {
                double s = 0.0;
                long long S = 0;
                // Rows outside, columns inside, starting from 0.0: the order in which
                // convolve_row() adds. Floating results are compared bit by bit, and a double sum
                // can change its last bits when its terms are added in another order.
                for (std::uint32_t r = 0; r < k.height; ++r) {
                    for (std::uint32_t q = 0; q < k.width; ++q) {
                        // Made signed and 64 bits wide before the anchor is subtracted: x = 0, q =
                        // 0 with anchor 2 must give -2, which at() clamps to 0. In unsigned 32-bit
                        // arithmetic it would wrap and be clamped to the right edge instead.
                        const T v = at(std::int64_t{x} + q - k.anchor_x,
                                       std::int64_t{y} + r - k.anchor_y, c);
                        const double coefficient = k.values[r * k.width + q];
                        // Truncation is toward zero for both signs: 1/9 x 4096 = 455.1 becomes
                        // 455, and -0.3 x 4096 = -1228.8 becomes -1228, where rounding down would
                        // give -1229.
                        if (fixed)
                            S += (long long)v * (long long)std::trunc(coefficient * 4096.0);
                        else
                            s += double(v) * coefficient;
                    }
                }
                // Only s is read here, and it stays 0.0 when fixed is set, so a caller must pass
                // fixed = false for floating samples; sweep() does so through use_fixed. A NaN sum
                // fails both comparisons and is stored as a NaN.
                if (std::is_floating_point_v<T>) {
                    out.push_back(s < lo ? T(lo) : s > hi ? T(hi) : T(s));
                    continue;
                }
                if (fixed) {
                    if (absolute)
                        S = S < 0 ? -S : S;
                    // Bounds come before rounding, so the shift sees only sums from 0 to hi x
                    // 4096. The largest, 255 x 4096 for 8 bits, still rounds to 255, and a
                    // negative S never reaches the shift.
                    const double v = double(S) / 4096.0;
                    out.push_back(v < lo ? T(lo) : v > hi ? T(hi) : T((S + 2048) >> 12));
                    continue;
                }
                if (absolute)
                    s = std::fabs(s);
                // A sum of -0.2 stops at the lower bound and gives 0, 2.5 gives 3, and 255.3 stops
                // at 255 before the 0.5 is added. Sums must not be NaN here; the finite kernels of
                // test_kernels() ensure that for integer samples, and the infinite kernel is
                // tested against bytes written out by hand.
                out.push_back(s < lo ? T(lo) : s > hi ? T(hi) : T(std::trunc(s + 0.5)));
            }
        }
    }
    return out;
}

template <class T> bool same_sample(T a, T b)
{
    // Floating samples are compared by their bits, which is stricter than == for zeros, since 0.0
    // and -0.0 differ, and looser for NaN, since two NaNs with the same bits match.
    if constexpr (std::is_floating_point_v<T>)
        return std::memcmp(&a, &b, sizeof(T)) == 0;
    else
        return a == b;
}

template <class T>
std::string first_difference(const std::vector<T>& got, const std::vector<T>& want,
                             std::uint32_t width, std::uint16_t channels)
{
    // Sizes are settled first, because the loop below indexes want by the length of got.
    if (got.size() != want.size())
        return "got " + std::to_string(got.size()) + " samples, want " +
               std::to_string(want.size());
    // The index is turned back into a position: with width 4 and 3 channels, i = 20 is pixel 6, so
    // x 2, y 1, c 2. The empty string means equal, so a test compares the result with "" and a
    // failure prints the place.
    for (std::size_t i = 0; i < got.size(); ++i) {
        if (!same_sample(got[i], want[i])) {
            const std::size_t pixel = i / channels;
            return "sample (x " + std::to_string(pixel % width) + ", y " +
                   std::to_string(pixel / width) + ", c " + std::to_string(i % channels) +
                   "): " + std::to_string(double(got[i])) + " instead of " +
                   std::to_string(double(want[i]));
        }
    }
    return "";
}

// Samples over the whole range for integers; for floating samples moderate values with a few
// huge ones, so that sums also leave the finite range.
template <class T> std::vector<T> test_samples(std::size_t count, std::uint32_t seed)
{
    if constexpr (std::is_floating_point_v<T>) {
        std::vector<T> v;
        const auto raw = zelk_test::noise<unsigned short>(count, seed);
        for (std::size_t i = 0; i < count; ++i) {
            // Raw 0 becomes -512 and raw 65535 becomes 511.984375. Every result is a multiple of
            // 1/64 with at most 16 significant bits, so float holds it exactly as double does.
            const double x = (double(raw[i]) - 32768.0) / 64.0;
            v.push_back(raw[i] % 17 == 0 ? T(x) * std::numeric_limits<T>::max() / T(512) : T(x));
        }
        return v;
    } else {
        return zelk_test::noise<T>(count, seed);
    }
}

// Kernels from 1 x 1 to 9 x 9 with anchors in the corners and in between; coefficients of both
// signs, some not representable in Q12.
std::vector<KernelShape> test_kernels()
{
    // Each entry is width, height, anchor x, anchor y, and an anchor must lie inside its shape or
    // the engine refuses the kernel. The 9 x 9 entry has 81 taps, more than ESTIMATE_TAPS (64) and
    // wider than CHUNK_TAPS (8), so it does not fit the estimated or the chunked row.
    const std::uint32_t shapes[][4] = {{1, 1, 0, 0}, {3, 1, 1, 0}, {1, 3, 0, 2}, {3, 3, 1, 1},
                                       {2, 2, 1, 0}, {5, 5, 2, 2}, {5, 5, 0, 0}, {5, 5, 4, 4},
                                       {7, 4, 6, 1}, {9, 9, 4, 4}};
    std::vector<KernelShape> kernels;
    // Seeds count up with the entries, so inserting a shape in the middle changes the coefficients
    // of all shapes after it.
    std::uint32_t seed = 11;
    for (const auto& s : shapes) {
        KernelShape k{s[0], s[1], s[2], s[3], {}};
        const auto raw = zelk_test::noise<unsigned short>(std::size_t{s[0]} * s[1], seed++);
        // Dividing by the number of cells keeps the sums of large kernels comparable with those of
        // small ones. For 3 x 3, v = 0 gives about -0.263 and v = 65535 about 0.546, so results
        // fall below, inside and above the sample range.
        for (unsigned short v : raw)
            k.values.push_back((double(v) - 24000.0) / (9000.0 * s[0] * s[1]) + 0.1 / 3);
        kernels.push_back(k);
    }
    return kernels;
}

// Runs 10 kernels x 4 sizes x 3 channel counts x 2 absolute settings, 240 pipelines for each
// sample type, each on fresh samples because seed moves on every time.
template <class T> void sweep(bool fixed)
{
    // The sizes matter for the vector rows as well as for the edges. A line of 13 pixels has 13,
    // 39 or 52 samples, so steps of sixteen leave a remainder or do not fit at all; 4 pixels of 4
    // channels make exactly one such step; 1 x 1 lies mostly or wholly outside the larger kernels.
    const std::uint32_t sizes[][2] = {{1, 1}, {2, 3}, {4, 4}, {13, 7}};
    const std::uint16_t channel_counts[] = {1, 3, 4};
    std::uint32_t seed = 100;
    for (const KernelShape& k : test_kernels()) {
        for (const auto& size : sizes) {
            for (std::uint16_t channels : channel_counts) {
                for (bool absolute : {false, true}) {
                    const auto in =
                        test_samples<T>(std::size_t{size[0]} * size[1] * channels, seed++);
                    const auto r = zelk_test::run_pipeline(image_of(in, size[0], size[1], channels),
                                                           convolution(&k, absolute, fixed));
                    const std::string where =
                        std::to_string(8 * sizeof(T)) + "-bit " +
                        (std::is_floating_point_v<T> ? "floating" : "unsigned") +
                        (fixed ? " Q12" : " double") + (absolute ? " absolute" : "") + ", image " +
                        std::to_string(size[0]) + " x " + std::to_string(size[1]) + " x " +
                        std::to_string(channels) + ", kernel " + std::to_string(k.width) + " x " +
                        std::to_string(k.height) + " at (" + std::to_string(k.anchor_x) + ", " +
                        std::to_string(k.anchor_y) + ")";
                    // Fatal, so the sweep stops at the first failed run instead of comparing the
                    // bytes of a pipeline that did not finish.
                    ASSERT_EQ(r.status, ZELK_Status::SUCCESS) << where << ": " << r.function;
                    EXPECT_EQ(r.width, size[0]) << where;
                    EXPECT_EQ(r.height, size[1]) << where;
                    // Floating samples are summed in double whatever the flag says, so the
                    // reference must drop it too.
                    const bool use_fixed = fixed && !std::is_floating_point_v<T>;
                    const auto want =
                        reference(in, size[0], size[1], channels, k, absolute, use_fixed);
                    EXPECT_EQ(first_difference(samples_of<T>(r.bytes), want, size[0], channels), "")
                        << where;
                    EXPECT_EQ(r.leaked, 0u) << where;
                }
            }
        }
    }
}

TEST(Convolution, EightBitDoubleMatchesTheDirectSum)
{
    sweep<unsigned char>(false);
}
TEST(Convolution, SixteenBitDoubleMatchesTheDirectSum)
{
    sweep<unsigned short>(false);
}
TEST(Convolution, EightBitFixedPointMatchesTheDirectSum)
{
    sweep<unsigned char>(true);
}
TEST(Convolution, SixteenBitFixedPointMatchesTheDirectSum)
{
    sweep<unsigned short>(true);
}
TEST(Convolution, FloatMatchesTheDirectSum)
{
    sweep<float>(false);
}
TEST(Convolution, DoubleMatchesTheDirectSum)
{
    sweep<double>(false);
}
// Fixed point asked on floating samples: they are summed in double.
TEST(Convolution, FloatingSamplesIgnoreTheFixedPointFlag)
{
    sweep<float>(true);
}

std::vector<unsigned char> run_bytes(const TestImage& image, const KernelShape& k, bool absolute,
                                     bool fixed)
{
    const auto r = zelk_test::run_pipeline(image, convolution(&k, absolute, fixed));
    // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function
    // returning void. After a failed run the bytes are still returned, and the caller compares
    // them as well.
    EXPECT_EQ(r.status, ZELK_Status::SUCCESS) << r.function << " line " << r.line;
    EXPECT_EQ(r.leaked, 0u);
    return r.bytes;
}

TEST(Convolution, IdentityKernelReproducesTheImage)
{
    const TestImage image{9, 5, 3, 8, zelk_test::noise_bytes(9 * 5 * 3, 4)};
    // In Q12 the coefficient 1.0 is raw 4096, and (4096 x v + 2048) >> 12 is v again; in double,
    // truncate(v + 0.5) is v for a whole number.
    const KernelShape one{1, 1, 0, 0, {1.0}};
    EXPECT_EQ(run_bytes(image, one, false, false), image.bytes);
    EXPECT_EQ(run_bytes(image, one, false, true), image.bytes);
}

TEST(Convolution, HalvesRoundUp)
{
    // 0.5 is raw 2048 in Q12: S = 2048 x v, and (S + 2048) >> 12 = (v + 1) / 2.
    const TestImage image{4, 1, 1, 8, {1, 3, 5, 255}};
    const KernelShape half{1, 1, 0, 0, {0.5}};
    const std::vector<unsigned char> want = {1, 2, 3, 128};
    EXPECT_EQ(run_bytes(image, half, false, false), want);
    EXPECT_EQ(run_bytes(image, half, false, true), want);
}

TEST(Convolution, BoxOfNinthsKeepsAConstantImage)
{
    const KernelShape box{3, 3, 1, 1, std::vector<double>(9, 1.0 / 9.0)};
    // Nine raw values of 455 make 4095 instead of 4096, so a level loses level / 4096, at most
    // 0.07, which rounding makes good: 100 gives (409500 + 2048) >> 12 = 100.
    for (unsigned char level : {255, 100, 0}) {
        const TestImage image{6, 4, 1, 8, std::vector<unsigned char>(24, level)};
        // Q12: raw 455 each (truncated), so 255 gives (9 x 255 x 455 + 2048) >> 12 = 255.
        EXPECT_EQ(run_bytes(image, box, false, true), image.bytes) << int(level);
        // In double the nine products may add up to slightly more or less than the level. The
        // added 0.5 absorbs a small shortfall, and the upper bound catches an excess over 255.
        EXPECT_EQ(run_bytes(image, box, false, false), image.bytes) << int(level);
    }
}

TEST(Convolution, NegativeSumsGiveZeroOrTheirMagnitude)
{
    // One line: 10 20 200; kernel -1 0 2 around each pixel.
    const TestImage image{3, 1, 1, 8, {10, 20, 200}};
    // With the anchor at 1, the first value weighs the left neighbour and the last one the right
    // neighbour, and the edge pixels repeat outwards.
    const KernelShape k{3, 1, 1, 0, {2.0, 0.0, -1.0}};
    // Sums: 2 x 10 - 20 = 0, 2 x 10 - 200 = -180, 2 x 20 - 200 = -160.
    EXPECT_EQ(run_bytes(image, k, false, false), (std::vector<unsigned char>{0, 0, 0}));
    EXPECT_EQ(run_bytes(image, k, true, false), (std::vector<unsigned char>{0, 180, 160}));
    const KernelShape big{3, 1, 1, 0, {-3.0, 0.0, 0.0}};
    // In Q12: -30, -30, -60 in magnitude.
    EXPECT_EQ(run_bytes(image, big, true, true), (std::vector<unsigned char>{30, 30, 60}));
    // Magnitudes are taken before the bounds are applied: -2000 for the last pixel becomes 2000
    // and then 255. Bounds first would turn all three sums into 0.
    const KernelShape huge{1, 1, 0, 0, {-10.0}};
    EXPECT_EQ(run_bytes(image, huge, true, false), (std::vector<unsigned char>{100, 200, 255}));
}

TEST(Convolution, FloatSamplesAreNotRoundedNorMadeAbsolute)
{
    const std::vector<float> in = {1.25f, -2.5f, 3.0f};
    const TestImage image = image_of(in, 3, 1, 1);
    const KernelShape k{1, 1, 0, 0, {0.5}};
    // The absolute flag is set on purpose, and -1.25 must keep its sign. All inputs and products
    // are exact in binary, so plain equality is enough.
    const auto out = samples_of<float>(run_bytes(image, k, true, false));
    EXPECT_EQ(out, (std::vector<float>{0.625f, -1.25f, 1.5f}));
}

TEST(Convolution, CornerWindowReadsTheCornerPixel)
{
    // A 5 x 5 kernel with a single 1 at its top left reads pixel (x - 2, y - 2).
    std::vector<unsigned char> in(16);
    // Pixel (x, y) holds 10 + 4 x y + x, a different value for each, so an output sample tells
    // which pixel was read.
    for (unsigned char i = 0; i < 16; ++i)
        in[i] = static_cast<unsigned char>(10 + i);
    const TestImage image{4, 4, 1, 8, in};
    KernelShape k{5, 5, 2, 2, std::vector<double>(25, 0.0)};
    k.values[0] = 1.0;
    const auto out = run_bytes(image, k, false, false);
    ASSERT_EQ(out.size(), 16u);
    EXPECT_EQ(out[0], 10);          // (0, 0) reads (-2, -2): the corner
    EXPECT_EQ(out[1], 10);          // (1, 0) reads (-1, -2)
    EXPECT_EQ(out[2 * 4 + 3], 11);  // (3, 2) reads (1, 0)
    EXPECT_EQ(out[15], 15);         // (3, 3) reads (1, 1)
}

TEST(Convolution, NotANumberSumsStoreZeroInIntegerSamples)
{
    const TestImage image{2, 1, 1, 8, {0, 7}};
    const KernelShape k{1, 1, 0, 0, {std::numeric_limits<double>::infinity()}};
    // inf x 0 is NaN, inf x 7 is inf (clamped to 255).
    EXPECT_EQ(run_bytes(image, k, false, false), (std::vector<unsigned char>{0, 255}));
    // The magnitude of a NaN is still a NaN, so the flag changes neither pixel.
    EXPECT_EQ(run_bytes(image, k, true, false), (std::vector<unsigned char>{0, 255}));
}

TEST(Convolution, LargeFixedPointSumsClampInsteadOfWrapping)
{
    // 25 raw coefficients of 4096 x 8 on 65535: 6.7e9, past 32 bits.
    const std::vector<unsigned short> in(6 * 6, 65535);
    const TestImage image = image_of(in, 6, 6, 1);
    const KernelShape k{5, 5, 2, 2, std::vector<double>(25, 8.0)};
    // S is 25 x 32768 x 65535 = 53686272000, and S / 4096 = 13107000 lies far above 65535, so
    // every sample ends at the upper bound. The negated kernel below gives the same size of sum
    // with the other sign: 0 without the flag, 65535 with it.
    EXPECT_EQ(samples_of<unsigned short>(run_bytes(image, k, false, true)), in);
    const KernelShape negative{5, 5, 2, 2, std::vector<double>(25, -8.0)};
    EXPECT_EQ(samples_of<unsigned short>(run_bytes(image, negative, false, true)),
              std::vector<unsigned short>(36, 0));
    EXPECT_EQ(samples_of<unsigned short>(run_bytes(image, negative, true, true)), in);
}

TEST(Convolution, FixedPointTakesEveryCoefficientWithA32BitRawValue)
{
    // -524288 is -2^31 raw, 524287.9997 truncates to 2^31 - 1; the double engine takes 600000.
    const TestImage image = image_of(std::vector<unsigned char>{1, 1}, 2, 1, 1);
    // Both pixels read 1 twice, the second through the repeated edge, so the two extreme raw
    // values nearly cancel: S = -2147483648 + 2147483646 = -2, which is below 0 and stores 0.
    // Losing the sign or the top bit of either coefficient would show as a different byte.
    EXPECT_EQ(run_bytes(image, {2, 1, 0, 0, {-524288.0, 524287.9997}}, false, true),
              (std::vector<unsigned char>{0, 0}));
    EXPECT_EQ(run_bytes(image, {1, 1, 0, 0, {600000.0}}, false, false),
              (std::vector<unsigned char>{255, 255}));
}

// One setup that must be refused. With null_kernel set, the kernel member is ignored. The table
// gives the members of site, which are status, function, file and number, without braces of their
// own, so site has to stay the last member and its values in that order.
struct Refusal {
    const char* name;
    TestImage image;
    bool null_kernel;
    KernelShape kernel;
    bool fixed;
    zelk_test::ExpectedReport site;
};

TestImage typed_image(const ZELK_DataType* type, std::uint16_t bits)
{
    // Lines are rounded up to whole bytes before being multiplied by the 3 rows: 1 bit x 4 pixels
    // takes 1 byte a line and 3 in all, 4 bits take 2 and 6, 32 bits take 16 and 48.
    TestImage image{4, 3, 1, bits, std::vector<unsigned char>((bits * 4u + 7) / 8 * 3, 0)};
    image.data_type = type;
    return image;
}

constexpr const char* FRONT = "ZELK_Convolution::engine()";
constexpr const char* ENGINE = "ZELK_Convolution8xNbitsEngine::initiate()";
constexpr const char* FRONT_FILE = "zelk_convolution";
constexpr const char* ENGINE_FILE = "zelk_convolution8xnbitsengine_templ";
constexpr std::uint32_t ARG = ZELK_Status::ERROR_ARGUMENT;
constexpr std::uint32_t UNS = ZELK_Status::ERROR_UNSUPPORTED;
// BOX and U8 are copied into REFUSALS when it is initialized, so both must stay defined above it;
// objects in one source file are initialized in the order of their definitions.
const KernelShape BOX{3, 3, 1, 1, std::vector<double>(9, 1.0)};
const TestImage U8 = typed_image(ZELK_DataType::u_integer, 8);

// The expected sites also fix which check answers first. Signed samples are turned away by the
// front end, with different numbers for double and Q12, while unsupported unsigned depths get as
// far as the engine's initiate(). Limits are tested at the first bad value: anchor 3 on columns 0
// to 2, and 524288, whose raw value 2^31 is one more than a 32-bit integer holds.
const Refusal REFUSALS[] = {
    {"anchor x at the width",
     U8,
     false,
     {3, 3, 3, 1, std::vector<double>(9, 1.0)},
     false,
     ARG,
     ENGINE,
     ENGINE_FILE,
     84},
    {"anchor y at the height Q12",
     U8,
     false,
     {3, 3, 1, 3, std::vector<double>(9, 1.0)},
     true,
     ARG,
     ENGINE,
     ENGINE_FILE,
     84},
    {"no coefficients", U8, false, {3, 3, 1, 1, {}}, false, ARG, ENGINE, ENGINE_FILE, 84},
    {"no coefficients Q12", U8, false, {3, 3, 1, 1, {}}, true, ARG, ENGINE, ENGINE_FILE, 84},
    {"no kernel", U8, true, {}, false, ARG, ENGINE, ENGINE_FILE, 84},
    {"no kernel Q12", U8, true, {}, true, ARG, ENGINE, ENGINE_FILE, 84},
    {"signed 8 bits", typed_image(ZELK_DataType::s_integer, 8), false, BOX, false, UNS, FRONT,
     FRONT_FILE, 123},
    {"signed 8 bits Q12", typed_image(ZELK_DataType::s_integer, 8), false, BOX, true, UNS, FRONT,
     FRONT_FILE, 91},
    {"unsigned 32 bits", typed_image(ZELK_DataType::u_integer, 32), false, BOX, false, UNS, ENGINE,
     ENGINE_FILE, 77},
    {"unsigned 1 bit Q12", typed_image(ZELK_DataType::u_integer, 1), false, BOX, true, UNS, ENGINE,
     ENGINE_FILE, 77},
    {"unsigned 4 bits", typed_image(ZELK_DataType::u_integer, 4), false, BOX, false, UNS, ENGINE,
     ENGINE_FILE, 77},
    // A coefficient whose Q12 raw value leaves 32 bits, before the data type is looked at.
    {"Q12 coefficient 524288",
     U8,
     false,
     {1, 1, 0, 0, {524288.0}},
     true,
     ARG,
     FRONT,
     FRONT_FILE,
     53},
    {"Q12 coefficient -600000",
     typed_image(ZELK_DataType::s_integer, 8),
     false,
     {3, 1, 1, 0, {1.0, -600000.0, 1.0}},
     true,
     ARG,
     FRONT,
     FRONT_FILE,
     53},
    {"Q12 coefficient NaN",
     U8,
     false,
     {1, 1, 0, 0, {std::nan("")}},
     true,
     ARG,
     FRONT,
     FRONT_FILE,
     53},
};

class ConvolutionRefusal : public testing::TestWithParam<Refusal> {};

TEST_P(ConvolutionRefusal, ReportsItsSite)
{
    const Refusal& c = GetParam();
    const auto r = zelk_test::run_pipeline(
        c.image, convolution(c.null_kernel ? nullptr : &c.kernel, false, c.fixed));
    zelk_test::expect_refused(r, c.site);
}

INSTANTIATE_TEST_SUITE_P(Cases, ConvolutionRefusal, testing::ValuesIn(REFUSALS),
                         zelk_test::CaseName());

TEST(Convolution, AKernelReshapedAfterItsValuesIsRefused)
{
    // 1 x 1 coefficients under a 5 x 5 shape: no coefficients, refused like a kernel without.
    for (bool fixed : {false, true}) {
        const auto r = zelk_test::run_pipeline(
            U8, [fixed](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) -> zelk::ZELK_Engine* {
                zelk::ZELK_Kernel<double> k(m);
                k.width = 1;
                k.height = 1;
                const double one = 1;
                if (!k.value(&one))
                    return nullptr;
                // The kernel recorded 1 coefficient and now claims 25, so data() gives null.
                // Anchor (2, 2) lies inside the new shape, so the anchor cannot be what causes the
                // refusal.
                k.width = 5;
                k.height = 5;
                k.anchor_x = 2;
                k.anchor_y = 2;
                return zelk::ZELK_Convolution(m).engine(in, &k, false, fixed);
            });
        SCOPED_TRACE(fixed ? "reshaped, Q12" : "reshaped");
        zelk_test::expect_refused(r, ARG, ENGINE, ENGINE_FILE, 84);
    }
}

TEST(Convolution, NullInputIsRefused)
{
    // The kernel is empty too, which initiate() would refuse. The report expected is the front
    // end's, so the missing input has to be noticed first.
    const auto r = zelk_test::run_pipeline(U8, [](zelk::ZELK_Manager* m, zelk::ZELK_Engine*) {
        zelk::ZELK_Kernel<double> kernel(m);
        return zelk::ZELK_Convolution(m).engine(nullptr, &kernel, false, false);
    });
    zelk_test::expect_refused(r, ARG, FRONT, FRONT_FILE, 53);
}

TEST(Convolution, PaletteImageIsRefused)
{
    TestImage image = typed_image(ZELK_DataType::u_integer, 8);
    // Image type, depth and kernel are ones the engine otherwise accepts, so the palette added
    // between the input and the convolution is the only thing left to refuse. The stage from
    // convolution() is called on the spot, with the wrapped engine as its input.
    const auto r = zelk_test::run_pipeline(image, [](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) {
        return convolution(&BOX, false, false)(m, zelk_test::with_grey_palette(m, in));
    });
    zelk_test::expect_refused(r, UNS, ENGINE, ENGINE_FILE, 77);
}

TEST(Convolution, EveryFailingAllocationEndsTheRunCleanly)
{
    const TestImage image{7, 5, 3, 8, zelk_test::noise_bytes(7 * 5 * 3, 9)};
    const KernelShape k{5, 3, 2, 1, std::vector<double>(15, 1.0 / 15.0)};
    for (const bool fixed : {false, true}) {
        // Each arithmetic needs its own expected bytes, taken from an undisturbed run: 1/15 is raw
        // 273 in Q12, and fifteen of them make 4095, not 4096.
        const auto want = run_bytes(image, k, false, fixed);
        // The count has a lower limit so that the check cannot pass after going through next to no
        // allocations.
        EXPECT_GT(
            zelk_test::expect_clean_allocation_failures(image, convolution(&k, false, fixed), want),
            7u);
    }
}

}  // namespace
