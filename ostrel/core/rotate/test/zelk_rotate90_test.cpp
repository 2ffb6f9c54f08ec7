// Rotation by right angles through the pipeline: raw 1-bit images at every bit offset and strip
// size, 8- and 16-bit images of several channel counts across tile edges, and run-length images,
// all against a pixel-by-pixel reference of the geometry; four quarter turns give the input
// back; the early returns, the refusals with their reports and allocation failures.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "zelk_allocationsweep.h"
#include "zelk_expectrefusal.h"
#include "zelk_firstdifference.h"
#include "zelk_rotate90.h"
#include "zelk_samplenoise.h"
#include "zelk_status.h"
#include "zelk_testimage.h"
#include "zelk_vyrletestimage.h"

namespace {

using zelk::ZELK_DataType;
using zelk::ZELK_Status;
using zelk_test::Pixels;
using zelk_test::TestImage;

struct Turn {
    std::uint32_t out_w, out_h;
    // The input pixel that output pixel (x, y) shows.
    std::uint32_t sx, sy;
};

// Output pixel (x, y) of an angle (90, 180 or 270) shows input pixel (sx, sy).
void source_of(int angle, std::uint32_t w, std::uint32_t h, std::uint32_t x, std::uint32_t y,
               std::uint32_t& sx, std::uint32_t& sy)
{
    if (angle == 90) {
        sx = y;
        // Clockwise: in a 10 x 3 input, output pixel (2, 0) shows sx = 0, sy = 3 - 1 - 2 = 0, the
        // top left input pixel.
        sy = h - 1 - x;
    } else if (angle == 180) {
        sx = w - 1 - x;
        sy = h - 1 - y;
    } else {
        // Anticlockwise: output pixel (0, 0) shows input pixel (w - 1, 0), so the top right corner
        // becomes the top left one.
        sx = w - 1 - y;
        sy = x;
    }
}

// Brings an angle into 0 to 359. The remainder keeps the sign of the dividend in C++, so -90 stays
// -90 and needs the added 360 to become 270, while 450 gives 90 and -360 gives 0 directly.
int reduced(int angle)
{
    const int r = angle % 360;
    return r < 0 ? r + 360 : r;
}

// The rotated raw image by hand; 1-bit lines padded with 0 bits.
std::vector<unsigned char> reference(const TestImage& im, int angle)
{
    angle = reduced(angle);
    const std::uint32_t ow = angle == 180 ? im.width : im.height;
    const std::uint32_t oh = angle == 180 ? im.height : im.width;
    // Lines are whole bytes, rounded up: 10 pixels of 1 bit take 2 bytes, 10 pixels of three 8-bit
    // channels take 30.
    const std::size_t in_line = (std::size_t{im.bits} * im.channels * im.width + 7) / 8;
    const std::size_t out_line = (std::size_t{im.bits} * im.channels * ow + 7) / 8;
    std::vector<unsigned char> out(out_line * oh, 0);
    // Bytes of one whole pixel. The division gives 0 for 1-bit images, which leave the loop body
    // through the branch below before the value is used.
    const std::size_t pixel = static_cast<std::size_t>(im.bits / 8) * im.channels;
    for (std::uint32_t y = 0; y < oh; ++y)
        for (std::uint32_t x = 0; x < ow; ++x) {
            std::uint32_t sx = 0;
            std::uint32_t sy = 0;
            source_of(angle, im.width, im.height, x, y, sx, sy);
            if (im.bits == 1) {
                // Pixel 0 is the top bit of byte 0, on both sides. The output starts as zeros and
                // bits are only set, which is what leaves the padding of each line at 0.
                if ((im.bytes[sy * in_line + sx / 8] >> (7 - sx % 8)) & 1)
                    out[y * out_line + x / 8] |= static_cast<unsigned char>(0x80 >> (x % 8));
                continue;
            }
            // All channels of a pixel move as one group of bytes, so their order and the byte
            // order of 16-bit samples stay as they were.
            for (std::size_t b = 0; b < pixel; ++b)
                out[y * out_line + x * pixel + b] = im.bytes[sy * in_line + sx * pixel + b];
        }
    return out;
}

// The same geometry as reference(), but on decoded pixels, for vy_rle images whose bytes are run
// records and cannot be addressed by pixel. The caller encodes the result before comparing.
Pixels reference_pixels(const Pixels& in, std::uint32_t w, std::uint32_t h, int angle)
{
    angle = reduced(angle);
    const std::uint32_t ow = angle == 180 ? w : h;
    const std::uint32_t oh = angle == 180 ? h : w;
    Pixels out(oh, std::vector<bool>(ow, false));
    for (std::uint32_t y = 0; y < oh; ++y)
        for (std::uint32_t x = 0; x < ow; ++x) {
            std::uint32_t sx = 0;
            std::uint32_t sy = 0;
            source_of(angle, w, h, x, y, sx, sy);
            out[y][x] = in[sy][sx];
        }
    return out;
}

// The image's bytes with the bits after the last pixel of each 1-bit line cleared.
std::vector<unsigned char> pixels_only(const TestImage& im)
{
    std::vector<unsigned char> bytes = im.bytes;
    const std::size_t used = std::size_t{im.bits} * im.channels * im.width;
    const std::size_t line = (used + 7) / 8;
    // With 21 pixels a line has 3 bytes and 5 used bits in the last, so the mask is 0xF8. When the
    // line ends on a byte boundary the shift would be 8 and the mask 0, wiping eight real pixels,
    // hence the condition.
    if (used % 8 != 0)
        for (std::size_t at = line - 1; at < bytes.size(); at += line)
            bytes[at] &= static_cast<unsigned char>(0xFF << (8 - used % 8));
    return bytes;
}

using Stage = zelk_test::BuildStage;

// Wraps the general entry point, which chooses the engine from the image itself, as a pipeline
// stage. Tests that need a given strip or tile size call the specific classes instead.
Stage rotate90(int angle)
{
    return [angle](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) {
        return zelk::ZELK_Rotate90(m).engine(in, angle);
    };
}

// Fills every byte with noise, including the bits after the last pixel of a 1-bit line. Rotation
// must therefore drop those bits; if they leaked into the output, the comparison with reference()
// would show it.
TestImage raw_image(std::uint32_t w, std::uint32_t h, std::uint16_t channels, std::uint16_t bits,
                    std::uint32_t seed)
{
    TestImage image{w, h, channels, bits, {}};
    image.bytes = zelk_test::noise_bytes((std::size_t{bits} * channels * w + 7) / 8 * h, seed);
    return image;
}

void expect_rotated(const TestImage& image, int angle, const zelk_test::PipelineResult& got,
                    const std::string& where)
{
    // A failed ASSERT leaves only this helper, not the calling test, so the remaining sizes and
    // angles of a loop still run; the text in where tells which case failed.
    ASSERT_EQ(got.status, ZELK_Status::SUCCESS) << where << ": " << got.function;
    const bool quarter = reduced(angle) != 180;
    EXPECT_EQ(got.width, quarter ? image.height : image.width) << where;
    EXPECT_EQ(got.height, quarter ? image.width : image.height) << where;
    const auto want = reference(image, angle);
    ASSERT_EQ(zelk_test::first_difference(got.bytes, want, 1), "") << where;
    EXPECT_EQ(got.leaked, 0u) << where;
}

// A strip whose height is not a multiple of 8 makes its neighbour start inside a byte. With 70
// lines turned by 90, the first 64 land at bits 6 to 69 and the last 6 at bits 0 to 5, so both
// strips write into output byte 0.
TEST(Rotate90, OneBitAtEveryBitOffsetAndStrip)
{
    // Heights at every remainder modulo 8, below, at and above the 64-line strip.
    const std::uint32_t heights[] = {1, 3, 8, 13, 63, 64, 70, 130};
    // Widths inside one byte, at and across byte edges, and whole numbers of bytes beyond one
    // (the half turn mirrors the bytes of a line end to end).
    const std::uint32_t widths[] = {1, 7, 8, 10, 16, 19, 24};
    for (const std::uint32_t h : heights)
        for (const std::uint32_t w : widths)
            for (const int angle : {90, 180, 270, -90, 450}) {
                // Angles -90 and 450 must act as 270 and 90; reference() reduces them on its own,
                // so the expected image does not rest on the engine's normalisation.
                const TestImage image = raw_image(w, h, 1, 1, w * 131 + h);
                const std::string where = std::to_string(w) + " x " + std::to_string(h) +
                                          " 1 bit, angle " + std::to_string(angle);
                expect_rotated(image, angle, zelk_test::run_pipeline(image, rotate90(angle)),
                               where);
            }
}

// A strip equal to the image height is accepted even when it is not a multiple of 8, as with 5 and
// 21 lines; Refusals shows 12 being turned down for a 3-line image. The width of 11 gives one
// whole input byte and three single bits per line.
TEST(Rotate90, OneBitWithOtherStrips)
{
    for (const std::uint32_t h : {5u, 16u, 21u, 40u})
        for (const std::uint32_t strip : {8u, 16u, h})
            for (const int angle : {90, 180, 270}) {
                const TestImage image = raw_image(11, h, 1, 1, h + strip);
                const auto got = zelk_test::run_pipeline(
                    image, [=](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) {
                        return zelk::ZELK_Rotate90_1(m).engine(in, angle, strip);
                    });
                expect_rotated(image, angle, got,
                               "11 x " + std::to_string(h) + " strip " + std::to_string(strip) +
                                   ", angle " + std::to_string(angle));
            }
}

TEST(Rotate90, PixelZeroOfTenByThree)
{
    TestImage image = raw_image(10, 3, 1, 8, 1);
    image.bytes.assign(30, 0);
    image.bytes[0] = 200;
    const auto got = zelk_test::run_pipeline(image, rotate90(90));
    // The sizes are asserted first because index 2 means the last pixel of the first line only
    // when lines are 3 bytes long.
    ASSERT_EQ(got.width, 3u);
    ASSERT_EQ(got.height, 10u);
    EXPECT_EQ(got.bytes[2], 200);  // output (2, 0)
}

TEST(Rotate90, EightAndSixteenBitsAcrossTiles)
{
    struct Layout {
        std::uint16_t bits;
        const ZELK_DataType* type;
    };
    const Layout layouts[] = {{8, ZELK_DataType::u_integer},
                              {8, ZELK_DataType::s_integer},
                              {16, ZELK_DataType::u_integer},
                              {16, ZELK_DataType::s_integer}};
    // With tiles of 8, 20 x 17 gives strips of 8, 8 and 1 lines, each cut into two squares and a
    // 4-column rectangle. 3 x 25 has no full square at all, 8 x 8 is exactly one, and 1 x 1 is
    // only a remainder.
    const std::uint32_t sizes[][2] = {{1, 1}, {10, 3}, {8, 8}, {20, 17}, {3, 25}};
    for (const Layout& layout : layouts)
        for (std::uint16_t channels = 1; channels <= 3; ++channels)
            for (const auto& size : sizes)
                for (const int angle : {90, 180, 270}) {
                    TestImage image =
                        raw_image(size[0], size[1], channels, layout.bits, size[0] + channels);
                    // The sample type has to be set after the image is made, since raw_image()
                    // takes only the number of bits. Signed and unsigned samples must move alike,
                    // as rotation copies bytes and never reads values.
                    image.data_type = layout.type;
                    const auto got = zelk_test::run_pipeline(
                        image, [=](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) {
                            // The tile is passed explicitly so that these small images cross tile
                            // edges, which the default size would not let them do.
                            return zelk::ZELK_Rotate90_8xN(m).engine(in, angle, 8);
                        });
                    expect_rotated(
                        image, angle, got,
                        std::string(layout.type->name()) + " " + std::to_string(layout.bits) +
                            " bits x " + std::to_string(channels) + ", " + std::to_string(size[0]) +
                            " x " + std::to_string(size[1]) + ", angle " + std::to_string(angle));
                }
}

TEST(Rotate90, DefaultTilesOnALargeImage)
{
    // Two full strips of 200 lines and one of 10; two squares and a 50-column rectangle each.
    const TestImage image = raw_image(450, 410, 1, 8, 3);
    // The half turn is left out because it works line by line and has no tiles. For 90 the three
    // strips start at output columns 210, 10 and 0, which checks the placing of a short last
    // strip.
    for (const int angle : {90, 270})
        expect_rotated(image, angle, zelk_test::run_pipeline(image, rotate90(angle)),
                       "450 x 410, angle " + std::to_string(angle));
}

// Lines of random pixels, one of them empty and one full.
Pixels random_pixels(std::uint32_t w, std::uint32_t h, std::uint32_t seed)
{
    const auto noise = zelk_test::noise_bytes(std::size_t{w} * h, seed);
    Pixels lines(h, std::vector<bool>(w, false));
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x)
            lines[y][x] = y == 1 || (y != 0 && noise[y * w + x] < 60 + 25 * (y % 5));
    return lines;
}

TEST(Rotate90, FourQuarterTurnsGiveTheInputBack)
{
    // Each engine reads from the one before it, so rotated output must also be valid input for the
    // next turn. The middle stages see width and height exchanged: 21 x 75 becomes 75 x 21 and
    // back, twice.
    const auto four = [](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) {
        zelk::ZELK_Engine* e = in;
        for (int i = 0; i < 4; ++i)
            e = zelk::ZELK_Rotate90(m).engine(e, 90);
        return e;
    };
    for (const auto& image :
         {raw_image(21, 75, 1, 1, 9), raw_image(13, 9, 3, 8, 2), raw_image(5, 12, 2, 16, 4)}) {
        const auto got = zelk_test::run_pipeline(image, four);
        // This ASSERT stands in the test body, so a failure ends the whole test and the later
        // images are not tried.
        ASSERT_EQ(got.status, ZELK_Status::SUCCESS) << image.bits << " bits";
        // The bits after the last pixel of each 1-bit line come back as 0.
        EXPECT_EQ(got.bytes, pixels_only(image)) << image.bits << " bits";
        EXPECT_EQ(got.leaked, 0u);
    }
    const TestImage rle =
        zelk_test::vyrle_image(13, 7, zelk_test::encode(random_pixels(13, 7, 21)));
    const auto runs = zelk_test::run_pipeline(rle, four);
    ASSERT_EQ(runs.status, ZELK_Status::SUCCESS);
    // Run records can be compared with the input directly, with no padding to clear first.
    // Equality also requires the engine to cut the pixels into the same runs as encode() does.
    EXPECT_EQ(runs.bytes, rle.bytes);
}

TEST(Rotate90, WholeTurnsReturnTheInput)
{
    const TestImage grey = raw_image(4, 3, 1, 8, 1);
    const TestImage bilevel = raw_image(9, 3, 1, 1, 1);
    const TestImage rle = zelk_test::vyrle_image(9, 1, zelk_test::encode_runs({{{1, 3}}}));
    for (const int angle : {0, 360, -360, 720})
        for (const TestImage* image : {&grey, &bilevel, &rle}) {
            // A whole turn must hand back the input engine itself rather than one that copies. The
            // bytes are therefore compared without pixels_only(): the 9-pixel lines keep the noise
            // in their 7 padding bits, which a real rotation would clear.
            const auto got = zelk_test::run_pipeline(*image, rotate90(angle));
            EXPECT_TRUE(got.same_engine) << "angle " << angle;
            EXPECT_EQ(got.bytes, image->bytes);
        }
}

TEST(Rotate90VYRLE, RunsMatchThePixelReference)
{
    const std::uint32_t sizes[][2] = {{1, 1}, {9, 4}, {17, 11}, {4, 23}};
    for (const auto& size : sizes)
        for (const int angle : {90, 180, 270, -90, 450}) {
            const Pixels lines = random_pixels(size[0], size[1], size[0] * 3 + size[1]);
            const TestImage image =
                zelk_test::vyrle_image(size[0], size[1], zelk_test::encode(lines), 24);
            const auto got = zelk_test::run_pipeline(image, rotate90(angle));
            const std::string where = std::to_string(size[0]) + " x " + std::to_string(size[1]) +
                                      ", angle " + std::to_string(angle);
            ASSERT_EQ(got.status, ZELK_Status::SUCCESS) << where << ": " << got.function;
            const Pixels want = reference_pixels(lines, size[0], size[1], angle);
            // Compares encoded bytes, not pixels, so a run split in two or a line without its end
            // record fails even if the picture would look the same.
            EXPECT_EQ(got.bytes, zelk_test::encode(want)) << where;
            EXPECT_EQ(got.width, want.empty() ? 0u : static_cast<std::uint32_t>(want[0].size()))
                << where;
            EXPECT_EQ(got.leaked, 0u) << where;
        }
}

TEST(Rotate90VYRLE, EmptyLinesGiveEndRecordsOnly)
{
    const TestImage image =
        zelk_test::vyrle_image(5, 3, zelk_test::encode_runs({{{1, 1}}, {}, {{1, 1}}}));
    const auto got = zelk_test::run_pipeline(image, rotate90(90));
    ASSERT_EQ(got.status, ZELK_Status::SUCCESS);
    EXPECT_EQ(got.bytes, zelk_test::encode_runs({{}, {{0, 0}, {2, 2}}, {}, {}, {}}));
}

TEST(Rotate90VYRLE, RunsEndingAtTheWidthAreCut)
{
    // The run buffer accepts an end equal to the width; the rotation cuts it at the last column.
    const TestImage image = zelk_test::vyrle_image(6, 2, zelk_test::encode_runs({{{4, 6}}, {}}));
    const auto half = zelk_test::run_pipeline(image, rotate90(180));
    ASSERT_EQ(half.status, ZELK_Status::SUCCESS);
    EXPECT_EQ(half.bytes, zelk_test::encode_runs({{}, {{0, 1}}}));
    const auto quarter = zelk_test::run_pipeline(image, rotate90(90));
    ASSERT_EQ(quarter.status, ZELK_Status::SUCCESS);
    EXPECT_EQ(quarter.bytes, zelk_test::encode_runs({{}, {}, {}, {}, {{1, 1}}, {{1, 1}}}));
}

// Each case checks the status together with the function, file and number of the report. The
// numbers are written out at the reporting sites, so moving code leaves them valid, while changing
// one there means changing it here.
TEST(Rotate90, Refusals)
{
    const TestImage grey = raw_image(4, 3, 1, 8, 1);
    const TestImage bilevel = raw_image(16, 3, 1, 1, 1);
    TestImage unknown8 = grey;
    unknown8.data_type = ZELK_DataType::unknown;
    const TestImage two_bilevel = raw_image(8, 2, 2, 1, 1);
    const TestImage wide = raw_image(2, 2, 1, 32, 1);
    const TestImage rle = zelk_test::vyrle_image(9, 1, zelk_test::encode_runs({{{1, 3}}}));
    const auto with = [](const TestImage& im, const Stage& stage) {
        return zelk_test::run_pipeline(im, stage);
    };
    // These two factories fix strip or tile size, so a case can spoil one argument and keep the
    // other valid; otherwise the report could stem from either.
    const auto strip = [](int angle, std::uint32_t s) -> Stage {
        return [=](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) {
            return zelk::ZELK_Rotate90_1(m).engine(in, angle, s);
        };
    };
    const auto tile = [](int angle, std::uint32_t t) -> Stage {
        return [=](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) {
            return zelk::ZELK_Rotate90_8xN(m).engine(in, angle, t);
        };
    };
    // The name in the report is that of the typed engine, although the checks are shared by its
    // base for all sample types.
    const char* one = "ZELK_Rotate90_1Engine::initiate()";
    const char* deep = "ZELK_Rotate90_8xNEngine::initiate()";
    using zelk_test::expect_refused;
    expect_refused(with(bilevel, strip(90, 0)), ZELK_Status::ERROR_ARGUMENT, one,
                   "zelk_rotate90_1engine", 191, "strip 0");
    expect_refused(with(bilevel, strip(90, 12)), ZELK_Status::ERROR_ARGUMENT, one,
                   "zelk_rotate90_1engine", 191, "strip 12");
    expect_refused(with(bilevel, strip(45, 8)), ZELK_Status::ERROR_ARGUMENT, one,
                   "zelk_rotate90_1engine", 191, "angle 45");
    expect_refused(with(two_bilevel, rotate90(90)), ZELK_Status::ERROR_UNSUPPORTED, one,
                   "zelk_rotate90_1engine", 177, "two channels");
    expect_refused(with(grey, tile(90, 0)), ZELK_Status::ERROR_ARGUMENT, deep,
                   "zelk_rotate90_8xnengine_templ", 346, "tile 0");
    expect_refused(with(grey, tile(90, 1)), ZELK_Status::ERROR_ARGUMENT, deep,
                   "zelk_rotate90_8xnengine_templ", 346, "tile 1");
    // The tile is checked for every angle, even for the half turn, which does not use it.
    expect_refused(with(grey, tile(180, 12)), ZELK_Status::ERROR_ARGUMENT, deep,
                   "zelk_rotate90_8xnengine_templ", 346, "tile 12");
    expect_refused(with(grey, rotate90(100)), ZELK_Status::ERROR_ARGUMENT, deep,
                   "zelk_rotate90_8xnengine_templ", 346, "angle 100");
    expect_refused(with(unknown8, rotate90(90)), ZELK_Status::ERROR_UNSUPPORTED, deep,
                   "zelk_rotate90_8xnengine_templ", 333, "unknown data type");
    // Refused by the factory, before an engine exists, so the report names engine() and not
    // initiate().
    expect_refused(with(wide, rotate90(90)), ZELK_Status::ERROR_UNSUPPORTED,
                   "ZELK_Rotate90_8xN::engine()", "zelk_rotate90_8xn", 76, "32 bits");
    // Here too the factory refuses first; the angle check in the engine's own initiate() is not
    // what this case reaches.
    expect_refused(with(rle, rotate90(45)), ZELK_Status::ERROR_ARGUMENT,
                   "ZELK_Rotate90VYRLE::engine()", "zelk_rotate90vyrle", 67, "vy_rle angle 45");
    // Calls the vy_rle class directly, as the general entry point would choose by encoding and
    // never send it a raw image. One bit and one channel are acceptable, so it is the encoding
    // that is refused.
    const auto raw_to_rle = with(bilevel, [](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) {
        return zelk::ZELK_Rotate90VYRLE(m).engine(in, 90);
    });
    expect_refused(raw_to_rle, ZELK_Status::ERROR_UNSUPPORTED,
                   "ZELK_Rotate90VYRLEEngine::initiate()", "zelk_rotate90vyrleengine", 103,
                   "raw input");
    // The stages ignore the engine they are handed and pass null on purpose. Every public entry
    // point must report this itself, under its own name, which also serves as the label of the
    // case.
    const struct {
        Stage stage;
        const char* function;
        const char* file;
        std::int32_t line;
    } nulls[] = {
        {[](zelk::ZELK_Manager* m, zelk::ZELK_Engine*) {
             return zelk::ZELK_Rotate90(m).engine(nullptr, 90);
         },
         "ZELK_Rotate90::engine()", "zelk_rotate90", 64},
        {[](zelk::ZELK_Manager* m, zelk::ZELK_Engine*) {
             return zelk::ZELK_Rotate90_1(m).engine(nullptr, 90, 64);
         },
         "ZELK_Rotate90_1::engine()", "zelk_rotate90_1", 52},
        {[](zelk::ZELK_Manager* m, zelk::ZELK_Engine*) {
             return zelk::ZELK_Rotate90_8xN(m).engine(nullptr, 90, 200);
         },
         "ZELK_Rotate90_8xN::engine()", "zelk_rotate90_8xn", 52},
        {[](zelk::ZELK_Manager* m, zelk::ZELK_Engine*) {
             return zelk::ZELK_Rotate90VYRLE(m).engine(nullptr, 90);
         },
         "ZELK_Rotate90VYRLE::engine()", "zelk_rotate90vyrle", 61},
    };
    for (const auto& n : nulls)
        expect_refused(with(grey, n.stage), ZELK_Status::ERROR_ARGUMENT, n.function, n.file, n.line,
                       n.function);
}

// An encoding without a rotator is no error: the stage yields null, built stays false and the
// status remains SUCCESS. A caller has to test the returned engine and cannot rely on a report.
TEST(Rotate90, OtherOneBitEncodingGivesNullWithoutReport)
{
    TestImage rlen{4, 1, 1, 1, std::vector<unsigned char>(12, 0xFF)};
    rlen.encode_type = zelk::ZELK_EncodeType_vy_rlen::instance();
    const auto got = zelk_test::run_pipeline(rlen, rotate90(90));
    EXPECT_FALSE(got.built);
    EXPECT_EQ(got.status, ZELK_Status::SUCCESS);
    EXPECT_EQ(got.leaked, 0u);
}

TEST(Rotate90, AllocationFailuresLeaveNothingBehind)
{
    // The three images lead to the 1-bit, the 8-bit and the run engine. At 70 lines the first
    // needs two strips, so a later block is covered as well.
    const TestImage bilevel = raw_image(19, 70, 1, 1, 5);
    const TestImage colour = raw_image(9, 11, 3, 8, 6);
    const TestImage rle = zelk_test::vyrle_image(12, 5, zelk_test::encode(random_pixels(12, 5, 8)));
    for (const TestImage* image : {&bilevel, &colour, &rle})
        for (const int angle : {90, 180}) {
            // The undisturbed run comes first and gives the bytes to compare with; the sweep then
            // repeats the same pipeline with n as the allocation limit argument.
            const auto expected = zelk_test::run_pipeline(*image, rotate90(angle)).bytes;
            zelk_test::expect_clean_allocation_failures(
                [&](std::size_t n) { return zelk_test::run_pipeline(*image, rotate90(angle), n); },
                expected);
        }
}

}  // namespace
