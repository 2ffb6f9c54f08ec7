/*
 * Picks the tone curves, filter kernels and step values of the post-processing chain from
 * constants built at compile time. selectChainTables stores a class and a type in the wrapper, and
 * toneTableFor and kernelFor read them back later, so it has to run first or they answer from the
 * constructed defaults. The three step lookups take the wrapper but ignore it, and depend on the
 * index alone. The returned pointers refer to constants that live as long as the program, so
 * nothing has to be freed.
 */
#include "chain_tables.h"

#include <array>
#include <cstddef>

namespace ostrel {

namespace {

using Curve = std::array<unsigned char, TONE_BLOCK>;
using ToneTable = std::array<unsigned char, TONE_BLOCK * TONE_BLOCKS>;

// Nothing is checked here, so the letters must be lower case: 'c' gives 99 - 97 + 10 = 12, while
// 'C' would give a wrong value without an error.
constexpr unsigned char hexDigit(char c)
{
    return static_cast<unsigned char>(c <= '9' ? c - '0' : c - 'a' + 10);
}

// A curve written as 512 hexadecimal digits, entry 0 first.
template <std::size_t N> constexpr Curve hexCurve(const char (&text)[N])
{
    // N counts the terminating null of the literal, hence 2 x 256 + 1 = 513. A digit lost or added
    // in an edit stops the build instead of shifting the entries after it.
    static_assert(N == 2 * TONE_BLOCK + 1, "a curve has 256 entries");
    Curve curve{};
    // The first digit of a pair is the high half of the byte: "1f" becomes 1 << 4 | 15 = 31.
    for (std::size_t i = 0; i < TONE_BLOCK; ++i)
        curve[i] =
            static_cast<unsigned char>(hexDigit(text[2 * i]) << 4 | hexDigit(text[2 * i + 1]));
    return curve;
}

constexpr Curve identityCurve()
{
    Curve curve{};
    for (std::size_t i = 0; i < TONE_BLOCK; ++i)
        curve[i] = static_cast<unsigned char>(i);
    return curve;
}

// Value v of channel block b ends up at b x 256 + v, so value 10 of block 1 is at 266. Block 0
// comes from first and the later blocks share rest.
constexpr ToneTable blocks(const Curve& first, const Curve& rest)
{
    ToneTable table{};
    for (std::size_t i = 0; i < TONE_BLOCK; ++i) {
        table[i] = first[i];
        for (std::size_t b = 1; b < TONE_BLOCKS; ++b)
            table[b * TONE_BLOCK + i] = rest[i];
    }
    return table;
}

constexpr Curve IDENTITY = identityCurve();

constexpr Curve CURVE_A =
    hexCurve("000101020203040405060607070809090a0b0b0c0d0d0e0e0f10101112121314"
             "14151616171818191a1a1b1c1c1d1e1e1f1f2021212222232424252526262727"
             "282829292a2a2b2b2c2d2d2e2e2f2f3030313132323333343435353636373738"
             "38393a3a3b3b3c3d3d3e3e3f40404142424344454546474848494a4b4c4d4e4e"
             "4f505152535455565758595a5c5d5e5f60616364656768696b6c6e6f70727375"
             "77787a7c7d7f81828486888a8c8e9091939597999b9d9fa1a3a5a7a9abadafb1"
             "b3b5b7b8babcbec0c2c3c5c7c9caccced0d1d3d5d7d8dadcdddfe1e2e4e5e7e8"
             "e9ebecedeeeff0f1f1f2f3f3f4f5f6f6f7f8f9fafbfcfcfdfefefeffffffffff");

constexpr Curve CURVE_B =
    hexCurve("0001020203040506060708090a0a0b0c0d0e0f0f101112131314151617171819"
             "1a1b1b1c1d1e1f202021222324242526272828292a2b2b2c2d2d2e2f30303132"
             "32333435353637373839393a3b3b3c3d3d3e3f3f404141424343444545464748"
             "48494a4a4b4c4d4d4e4f4f5051525253545556565758595a5a5b5c5d5e5f6060"
             "6162636465666768696a6b6c6d6e6f7071727375767778797a7b7d7e7f808283"
             "848687888a8b8c8e8f9192949597989a9b9d9ea0a1a3a4a6a7a9aaacadafb0b2"
             "b3b5b6b8babbbdbebfc1c2c4c5c7c8cacbcdced0d1d2d4d5d7d8dadbdddedfe1"
             "e2e3e5e6e7e9eaebedeeeff1f2f3f4f6f7f8fafbfcfdfeffffffffffffffffff");

constexpr Curve CURVE_C =
    hexCurve("0001010202030404050606070808090a0a0b0c0c0d0e0e0f1010111213131415"
             "1616171819191a1b1c1d1d1e1f2021212223242525262728292a2b2b2c2d2e2f"
             "30313132333435363738393a3b3b3c3d3e3f404142434445464748494a4b4c4d"
             "4e4f5152535455565758595a5c5d5e5f60616364656667696a6b6c6e6f707173"
             "74757778797b7c7e7f8182848587888a8b8d8e909193949698999b9c9e9fa1a2"
             "a4a5a7a8aaabadaeb0b1b2b4b5b6b8b9babbbdbebfc0c2c3c4c5c6c7c8cacbcc"
             "cdcecfd0d1d2d4d5d6d7d8d9dadbdcdddfe0e1e2e3e4e5e6e7e8e9eaebecedee"
             "eff0f1f2f3f3f4f5f6f7f8f9f9fafbfbfcfcfdfdfefefeffffffffffffffffff");

constexpr Curve CURVE_D =
    hexCurve("00010203040506070808090a0b0c0d0e0f101112131415161718191a1b1c1d1e"
             "1f1f202122232425262728292a2b2c2d2e2f303132333435363738393a3b3c3d"
             "3e3f404142434445464748494a4b4c4d4e4f505152535455565758595a5b5c5d"
             "5e5f6061626365666768696a6b6c6d6e6f707172737475767778797a7b7c7e7f"
             "808182838485868788898a8b8c8e8f909192939495969798999b9c9d9e9fa0a1"
             "a2a3a4a5a7a8a9aaabacadaeafb0b1b2b3b4b6b7b8b9babbbcbdbec0c1c2c3c4"
             "c5c7c8c9cacccdced0d1d2d4d5d7d8d9dbdcdddfe0e1e2e4e5e6e7e8e9eaebec"
             "edeeeff0f1f2f3f4f5f6f6f7f8f9f9fafafbfbfcfcfdfdfdfefefefeffffffff");

// Each table has its full three blocks even where they are equal, so a reader can step by channel
// without knowing which type was chosen.
constexpr ToneTable TONE_IDENTITY = blocks(IDENTITY, IDENTITY);
constexpr ToneTable TONE_ERROR_DIFFUSION = blocks(CURVE_A, CURVE_A);
constexpr ToneTable TONE_GREY = blocks(CURVE_B, CURVE_B);
constexpr ToneTable TONE_COLOUR_FIRST = blocks(CURVE_C, IDENTITY);
constexpr ToneTable TONE_COLOUR_SECOND = blocks(CURVE_D, IDENTITY);

// The coefficients add up to about 1 (0.91517 + 4 x 0.19278 + 4 x 0.04081 - 4 x 0.06146 - 8 x
// 0.07439 - 4 x 0.00214 = 1.00001), so a weighted sum over an even area keeps its level. A changed
// value has to be balanced by others and repeated at its mirrored places.
constexpr double KERNEL_LOW[KERNEL_SIZE * KERNEL_SIZE] = {
    -0.00214, -0.07439, -0.06146, -0.07439, -0.00214,  //
    -0.07439, 0.04081,  0.19278,  0.04081,  -0.07439,  //
    -0.06146, 0.19278,  0.91517,  0.19278,  -0.06146,  //
    -0.07439, 0.04081,  0.19278,  0.04081,  -0.07439,  //
    -0.00214, -0.07439, -0.06146, -0.07439, -0.00214};

// The sum is again about 1, but a centre of 2.12958 against mostly negative neighbours sharpens
// more than KERNEL_LOW.
constexpr double KERNEL_MIDDLE[KERNEL_SIZE * KERNEL_SIZE] = {
    -0.00775, -0.07204, -0.08766, -0.07204, -0.00775,  //
    -0.07204, -0.06255, 0.01965,  -0.06255, -0.07204,  //
    -0.08766, 0.01965,  2.12958,  0.01965,  -0.08766,  //
    -0.07204, -0.06255, 0.01965,  -0.06255, -0.07204,  //
    -0.00775, -0.07204, -0.08766, -0.07204, -0.00775};

// The strongest sharpening of the three: every coefficient but the centre is negative, and the sum
// is still about 1.
constexpr double KERNEL_HIGH[KERNEL_SIZE * KERNEL_SIZE] = {
    -0.01656, -0.10373, -0.12867, -0.10373, -0.01656,  //
    -0.10373, -0.12566, -0.0406,  -0.12566, -0.10373,  //
    -0.12867, -0.0406,  3.07584,  -0.0406,  -0.12867,  //
    -0.10373, -0.12566, -0.0406,  -0.12566, -0.10373,  //
    -0.01656, -0.10373, -0.12867, -0.10373, -0.01656};

// The two sides differ: 18 a step below zero and 20 above, so index -2 gives -36 but index 2 gives
// 40. The middle entry belongs to index 0.
constexpr std::int16_t CONTRAST_STEPS[CHAIN_STEPS] = {-90, -72, -54, -36, -18, 0,
                                                      20,  40,  60,  80,  100};
constexpr std::int16_t BRIGHTNESS_STEPS[CHAIN_STEPS] = {-100, -80, -60, -40, -20, 0,
                                                        20,   40,  60,  80,  100};
// These fall as the index rises, and move by 10 near the middle but by 20 further out: index 1
// gives 110, index 2 gives 100, index 3 gives 80.
constexpr std::uint8_t THRESHOLD_STEPS[CHAIN_STEPS] = {200, 180, 160, 140, 130, 120,
                                                       110, 100, 80,  60,  40};

// The step of an index from -5 to 5; an index outside is taken as the nearer end.
std::uint32_t stepOf(std::int32_t index)
{
    // Half is 11 / 2 = 5, and it must be signed: with an unsigned half, -half would be a huge
    // number and the comparison would go wrong. The result stays within 0 to 10, for example 3
    // gives 8 and -9 gives 0.
    const std::int32_t half = static_cast<std::int32_t>(CHAIN_STEPS / 2);
    if (index < -half)
        index = -half;
    if (index > half)
        index = half;
    return static_cast<std::uint32_t>(index + half);
}

}  // namespace

// Each test relies on the earlier ones having failed, so only upper bounds are compared. A
// negative resolution converted to unsigned arrives as a large number and gives 4.
std::uint32_t resolutionClassOf(std::uint32_t srcResolution)
{
    if (srcResolution < 240)
        return 0;
    if (srcResolution < 360)
        return 1;
    if (srcResolution < 500)
        return 2;
    // This bound is inclusive, unlike those before it: 600 still gives 3.
    if (srcResolution <= 600)
        return 3;
    return 4;
}

void selectChainTables(CImageProcessor& wrapper, std::uint32_t srcResolution,
                       std::uint32_t dstBitsPerPixel, std::int32_t errorDiffusion)
{
    wrapper.resolutionClass = resolutionClassOf(srcResolution);
    switch (dstBitsPerPixel) {
    case 1:
        wrapper.tableType = errorDiffusion != 0 ? 1 : 0;
        break;
    case 8:
        wrapper.tableType = 4;
        break;
    case 24:
        wrapper.tableType = 5;
        break;
    // The type already in the wrapper stays, which on a reused wrapper is the earlier choice and
    // not the constructed one.
    default:
        break;
    }
}

// Only the type decides here, not the resolution class, and toneTableSet counts only in the
// default branch, which also takes any type without a case of its own.
const unsigned char* toneTableFor(const CImageProcessor& wrapper, std::int32_t toneTableSet)
{
    switch (wrapper.tableType) {
    case 0:
        return TONE_IDENTITY.data();
    case 1:
        return TONE_ERROR_DIFFUSION.data();
    case 4:
        return TONE_GREY.data();
    default:
        return toneTableSet != 0 ? TONE_COLOUR_SECOND.data() : TONE_COLOUR_FIRST.data();
    }
}

// Neighbouring classes share a kernel: 300 is class 1 and gets KERNEL_LOW, while 400 and 600 are
// classes 2 and 3 and both get KERNEL_MIDDLE.
const double* kernelFor(const CImageProcessor& wrapper)
{
    if (wrapper.resolutionClass <= 1)
        return KERNEL_LOW;
    if (wrapper.resolutionClass <= 3)
        return KERNEL_MIDDLE;
    return KERNEL_HIGH;
}

std::int16_t contrastStepFor(const CImageProcessor&, std::int32_t index)
{
    return CONTRAST_STEPS[stepOf(index)];
}

std::int16_t brightnessStepFor(const CImageProcessor&, std::int32_t index)
{
    return BRIGHTNESS_STEPS[stepOf(index)];
}

// One row of values serves every class, so index -5 gives step 0 and 200 at any resolution.
std::uint8_t thresholdStepFor(const CImageProcessor&, std::int32_t index)
{
    return THRESHOLD_STEPS[stepOf(index)];
}

}  // namespace ostrel
