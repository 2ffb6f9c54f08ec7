// Colour-space conversion through ZELK_ColorSpace, kinds with tables and matrices: every pixel
// against a reference computed here (the inversion point converters, the generic table from
// the XYZ point converters, the matrix stages in their Q12 or double arithmetic with the chroma
// offsets) and near the double point converters; grey through ycbcr and back gives the image
// back; the refusals with their reports; allocation-failure sweeps.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "zelk_colorspaceconverter.h"
#include "zelk_colorspacetest.h"
#include "zelk_csdecconverters.h"
#include "zelk_csintconverters.h"
#include "zelk_cspointconverterfactory.h"
#include "zelk_csutility.h"
#include "zelk_expectrefusal.h"
#include "zelk_header.h"
#include "zelk_pipelinetest.h"
#include "zelk_testengines.h"

namespace {

using namespace cs_test;
using zelk::ZELK_Status;

// Q12 raw value of x, truncated toward zero, and the Q12 product floor(a x b / 4096).
std::int64_t q12(double x)
{
    // The cast drops the fraction: 0.3 gives 1228 (from 1228.8) and -0.3 gives -1228.
    return static_cast<std::int64_t>(x * 4096.0);
}
std::int64_t q12_product(std::int64_t a, std::int64_t b)
{
    const std::int64_t p = a * b;
    // Integer division truncates toward zero, so negative products are rounded away from it by
    // hand to get the floor: p = -1 gives -1, p = -4096 gives -1 and p = -4097 gives -2.
    return p >= 0 ? p / 4096 : -((-p + 4095) / 4096);
}

// The matrix stage: 8-bit samples in Q12 with truncated coefficients, 16-bit in double; the
// chroma offsets -c before the matrix for a ycbcr input, +c after it for a ycbcr output.
Reference matrix_stage(const std::vector<double>& m, std::uint32_t rows, bool from_ycbcr,
                       bool to_ycbcr, int bits)
{
    // The column count follows from the vector's size, so the same three values can serve as one
    // row of three or as three rows of one.
    const std::uint32_t cols = static_cast<std::uint32_t>(m.size()) / rows;
    const std::int64_t max = max_of(bits);
    // The chroma offset is half the sample range, 2^(bits - 1), and not half of max, which would
    // be 127.5 for 8 bits.
    const double c = bits == 16 ? 32768.0 : 128.0;
    // Captures by copy, because the returned function is called after the parameters and locals
    // here are gone.
    return [=](const std::uint32_t* in, std::uint32_t* out) {
        for (std::uint32_t i = 0; i < rows; ++i) {
            const double pre = from_ycbcr ? -c : 0.0;
            // Row 0 is luma and carries no offset; only the two chroma rows are shifted.
            const double post = to_ycbcr && i > 0 ? c : 0.0;
            if (bits == 8) {
                std::int64_t acc = 0, o = q12(post);
                for (std::uint32_t j = 0; j < cols; ++j) {
                    // A whole sample times a Q12 coefficient is already in Q12, so the sum needs
                    // no shift before the final rounding.
                    acc += in[j] * q12(m[i * cols + j]);
                    // The input offset is folded into a constant per row and skips column 0, the
                    // luma. With pre = -128 and a coefficient of 0.5 the term is -524288 x 2048 /
                    // 4096 = -262144, which is -64 in Q12.
                    o += j > 0 ? q12_product(q12(pre), q12(m[i * cols + j])) : 0;
                }
                const std::int64_t v = acc + o;
                // Adding 2048, half a unit in Q12, rounds half up: 2047 gives 0 and 2048 gives 1.
                // Negative sums become 0 before the shift, and sums above max x 4096 become max.
                out[i] = static_cast<std::uint32_t>(v < 0             ? 0
                                                    : v <= max * 4096 ? (v + 2048) >> 12
                                                                      : max);
            } else {
                double acc = 0, o = 0;
                for (std::uint32_t j = 0; j < cols; ++j) {
                    acc += in[j] * m[i * cols + j];
                    o += (j > 0 ? pre : 0.0) * m[i * cols + j];
                }
                // The offsets are added together before they join the sum. Double addition is not
                // associative, so regrouping could change the last bits and with them a rounded
                // sample.
                const double v = acc + (o + post);
                out[i] = v < 0                           ? 0u
                         : v <= static_cast<double>(max) ? static_cast<std::uint32_t>(v + 0.5)
                                                         : static_cast<std::uint32_t>(max);
            }
        }
    };
}

// Adds the reference builders that need the fixture's manager m(). They return functions from
// input samples to expected samples, which then can chain the way a two-stage plan does.
class ColorSpace : public zelk_test::PipelineTest {
protected:
    // max - v on channels channels (Gray2grayrevINT, Rgb2cmyINT).
    Reference inversion(std::uint32_t channels, int bits)
    {
        // Samples of 16 bits need the unsigned short converters, since the inversion is taken
        // against the maximum of the sample type. Any channel count other than 1 gets the
        // three-channel converter.
        if (bits == 16)
            return channels == 1
                       ? point<unsigned short>(
                             std::make_shared<zelk::Gray2grayrevINT<unsigned short>>(m()), 1, 1)
                       : point<unsigned short>(
                             std::make_shared<zelk::Rgb2cmyINT<unsigned short>>(m()), 3, 3);
        return channels == 1
                   ? point<unsigned char>(
                         std::make_shared<zelk::Gray2grayrevINT<unsigned char>>(m()), 1, 1)
                   : point<unsigned char>(std::make_shared<zelk::Rgb2cmyINT<unsigned char>>(m()), 3,
                                          3);
    }

    // The generic one-channel table: entry i is from_xyz(to_xyz(v)) x max saturated, v the
    // running sum of i steps of 1 / max.
    template <class T> Reference generic_table(const CT* source, const CT* target)
    {
        zelk::ZELK_CsPointConverterFactory<T> factory(m());
        // These are raw pointers owned by this function, so both are destroyed below once the
        // table is filled.
        zelk::ZELK_CsPointConverter<double>* to_xyz = factory.create_to_xyz(source);
        zelk::ZELK_CsPointConverter<double>* from_xyz = factory.create_from_xyz(target);
        const double max = std::numeric_limits<T>::max();
        auto table = std::make_shared<std::vector<std::uint32_t>>();
        double v = 0;
        // The counter is wider than T on purpose: with an unsigned char counter i <= 255 would
        // always hold and the loop would not end. The running sum of v mirrors the maker's loop,
        // which the exact comparison relies on.
        for (std::uint32_t i = 0; i <= std::numeric_limits<T>::max(); ++i, v += 1.0 / max) {
            double x[3], out = 0;
            to_xyz->convert(&v, x);
            from_xyz->convert(x, &out);
            table->push_back(zelk::saturate_cast<T>(out * max));
        }
        to_xyz->destroy();
        from_xyz->destroy();
        // The lambda holds the shared pointer, so the table lives as long as the returned
        // reference, and copies of the reference share it.
        return [table](const std::uint32_t* in, std::uint32_t* out) { *out = (*table)[*in]; };
    }
    Reference generic_table(const CT* source, const CT* target, int bits)
    {
        return bits == 16 ? generic_table<unsigned short>(source, target)
                          : generic_table<unsigned char>(source, target);
    }
};

// The types are given as functions and called inside the test, so the static tables below fetch no
// type instance during static initialisation.
struct StageCase {
    const char* name;
    const CT* (*source)();
    const CT* (*target)();
    int bits;
};

const StageCase INVERSIONS[] = {
    {"s_rgb_cmy_8", srgb, cmy, 8},  {"cmy_s_rgb_16", cmy, srgb, 16}, {"gray_rev_8", gray, rev, 8},
    {"gray_rev_16", gray, rev, 16}, {"rev_gray_8", rev, gray, 8},    {"rev_gray_16", rev, gray, 16},
};

TEST_F(ColorSpace, InversionTablesAreThePointConverters)
{
    for (const StageCase& c : INVERSIONS) {
        // The image comes in the source type and depth of the case, and the reference takes its
        // channel count from the same type: three for s_rgb and cmy, one for gray and its reverse.
        const TestImage image = range_image(c.source(), c.bits);
        expect_pixels(convert(image, c.target()), image, c.target(),
                      inversion(c.source()->channels(), c.bits), 0, c.name);
    }
}

// One-channel pairs without a shortcut at 8 and 16 bits. The maker has 1-bit shortcuts for lstar,
// but at these depths they do not apply and plan_generic builds the table.
const StageCase GENERIC_TABLES[] = {
    {"gray_lstar_8", gray, lstar, 8}, {"gray_lstar_16", gray, lstar, 16},
    {"lstar_gray_8", lstar, gray, 8}, {"lstar_rev_16", lstar, rev, 16},
    {"rev_lstar_8", rev, lstar, 8},   {"lstar_rev_8", lstar, rev, 8},
};

TEST_F(ColorSpace, GenericTablesGoThroughXyz)
{
    for (const StageCase& c : GENERIC_TABLES) {
        const TestImage image = range_image(c.source(), c.bits);
        expect_pixels(convert(image, c.target()), image, c.target(),
                      generic_table(c.source(), c.target(), c.bits), 0, c.name);
    }
}

struct MatrixCase {
    const char* name;
    const CT* (*source)();
    const CT* (*target)();
    // Points to the expected coefficients row by row; together with rows it fixes the shape, as
    // matrix_stage derives the columns.
    const std::vector<double>* matrix;
    std::uint32_t rows;
    int kind;  // 1 matrix, 3 matrix then inversion, 4 inversion then matrix
};

// PICK appears in both shapes: with rows = 3 it is the column that takes grey to ycbcr, with rows
// = 1 the row that takes ycbcr to grey.
const MatrixCase MATRICES[] = {
    {"s_rgb_gray", srgb, gray, &LUMA, 1, 1},         {"s_rgb_ycbcr", srgb, ycbcr, &TO_YCBCR, 3, 1},
    {"gray_s_rgb", gray, srgb, &SPREAD, 3, 1},       {"gray_ycbcr", gray, ycbcr, &PICK, 3, 1},
    {"ycbcr_s_rgb", ycbcr, srgb, &FROM_YCBCR, 3, 1}, {"ycbcr_gray", ycbcr, gray, &PICK, 1, 1},
    {"s_rgb_rev", srgb, rev, &LUMA, 1, 3},           {"ycbcr_rev", ycbcr, rev, &PICK, 1, 3},
    {"rev_s_rgb", rev, srgb, &SPREAD, 3, 4},         {"rev_ycbcr", rev, ycbcr, &PICK, 3, 4},
};

TEST_F(ColorSpace, MatrixStagesInTheirArithmetic)
{
    for (const MatrixCase& c : MATRICES)
        for (int bits : {8, 16}) {
            const std::string name = std::string(c.name) + "_" + std::to_string(bits);
            // The offsets depend on the end types alone, also for the two-stage kinds, because
            // their intermediate type is gray and has no chroma.
            const bool from_ycbcr = c.source() == ycbcr();
            const bool to_ycbcr = c.target() == ycbcr();
            Reference want = matrix_stage(*c.matrix, c.rows, from_ycbcr, to_ycbcr, bits);
            // The inversion works on one channel in both two-stage kinds: after the matrix has
            // reduced the pixel to grey for kind 3, and before the matrix spreads the grey for
            // kind 4.
            if (c.kind == 3)
                want = then(want, inversion(1, bits));
            if (c.kind == 4)
                want = then(inversion(1, bits), want);
            const TestImage image = range_image(c.source(), bits);
            expect_pixels(convert(image, c.target()), image, c.target(), want, 0, name);
        }
}

TEST_F(ColorSpace, MatrixStagesStayNearThePointConverters)
{
    using zelk::Gray2rgbDEC, zelk::Rgb2grayDEC, zelk::Rgb2ycbcrDEC, zelk::Ycbcr2srgbDEC;
    for (int bits : {8, 16}) {
        // The double converters work on values from 0 to 1, so they are wrapped to take and give
        // samples of the current depth.
        const auto luma = normalised(std::make_shared<Rgb2grayDEC<double>>(m()), 3, 1, bits);
        const auto spread = normalised(std::make_shared<Gray2rgbDEC<double>>(m()), 1, 3, bits);
        const auto to_ycbcr = normalised(std::make_shared<Rgb2ycbcrDEC<double>>(m()), 3, 3, bits);
        const auto from_ycbcr =
            normalised(std::make_shared<Ycbcr2srgbDEC<double>>(m()), 3, 3, bits);
        // Grey to ycbcr is composed of the spread to rgb and the conversion from there, although
        // the plan does it with a single matrix.
        const struct {
            const char* name;
            const CT* source;
            const CT* target;
            Reference want;
        } cases[] = {
            {"s_rgb_gray", srgb(), gray(), luma},
            {"s_rgb_ycbcr", srgb(), ycbcr(), to_ycbcr},
            {"gray_s_rgb", gray(), srgb(), spread},
            {"gray_ycbcr", gray(), ycbcr(), then(spread, to_ycbcr)},
            {"ycbcr_s_rgb", ycbcr(), srgb(), from_ycbcr},
            {"s_rgb_rev", srgb(), rev(), then(luma, inversion(1, bits))},
            {"rev_s_rgb", rev(), srgb(), then(inversion(1, bits), spread)},
        };
        // The matrices add the chroma offset 2^(bits - 1) where the point converters add half
        // of max, and the 8-bit stages truncate their coefficients to Q12.
        for (const auto& c : cases) {
            const TestImage image = range_image(c.source, bits);
            expect_pixels(convert(image, c.target), image, c.target, c.want, 2,
                          std::string(c.name) + "_" + std::to_string(bits));
        }
    }
}

TEST_F(ColorSpace, GreyThroughYcbcrAndBackIsTheImage)
{
    // Grey goes into the luma channel and is picked out of it again, so the bytes must come back
    // identical and not merely close, at both depths.
    for (int bits : {8, 16}) {
        const TestImage image = range_image(gray(), bits);
        const auto r =
            zelk_test::run_pipeline(image, [](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) {
                // The inner call's engine is the input of the outer one, so both conversions run
                // in one pipeline.
                zelk::ZELK_ColorSpace cs(m);
                return cs.engine(cs.engine(in, ycbcr()), gray());
            });
        // Stops the test here, as the type and byte checks below mean nothing for a run that
        // failed; the message shows where the report came from.
        ASSERT_EQ(r.status, ZELK_Status::SUCCESS) << bits << ": " << r.function << " " << r.line;
        EXPECT_EQ(r.color_type, gray());
        EXPECT_EQ(r.bytes, image.bytes) << bits;
        EXPECT_EQ(r.leaked, 0u);
    }
}

TEST_F(ColorSpace, OwnTypeIsTheInput)
{
    for (const CT* type : {gray(), srgb(), cmyk()}) {
        const auto r = convert(range_image(type, 8), type);
        // Equal types must hand back the input engine itself, not an engine that copies its
        // pixels.
        EXPECT_TRUE(r.same_engine) << type->name();
        EXPECT_EQ(r.leaked, 0u);
    }
}

struct Refusal {
    const char* name;
    TestImage image;
    const CT* target;
    // Has to equal the value in the engine's report, and so tells apart refusals with the same
    // code: 64 for a source type and 73 for a target type.
    int line;
    std::uint32_t code;
};

// Takes the image by value, so each case changes its own copy and rgb8 stays intact for the rest.
// The change is a plain function pointer, which a lambda converts to only if it captures nothing.
TestImage with(TestImage image, void (*change)(TestImage&))
{
    change(image);
    return image;
}

TEST_F(ColorSpace, RefusalsCarryTheirReports)
{
    const TestImage rgb8 = range_image(srgb(), 8);
    // Two rows of 16 one-bit pixels make two bytes each, four in all.
    TestImage one_bit{16, 2, 1, 1, std::vector<unsigned char>(4, 0x5A)};
    one_bit.color_type = gray();
    const Refusal refusals[] = {
        {"null target", rgb8, nullptr, 46, ZELK_Status::ERROR_ARGUMENT},
        {"source none", with(rgb8, [](TestImage& i) { i.color_type = nullptr; }), gray(), 64,
         ZELK_Status::ERROR_UNSUPPORTED},
        {"source unknown",
         with(rgb8, [](TestImage& i) { i.color_type = zelk::ZELK_ColorType_unknown::instance(); }),
         gray(), 64, ZELK_Status::ERROR_UNSUPPORTED},
        {"target none", rgb8, zelk::ZELK_ColorType_none::instance(), 73,
         ZELK_Status::ERROR_UNSUPPORTED},
        {"signed", with(rgb8, [](TestImage& i) { i.data_type = zelk::ZELK_DataType::s_integer; }),
         gray(), 98, ZELK_Status::ERROR_UNSUPPORTED},
        {"32 bits",
         TestImage{2, 1, 3, 32, std::vector<unsigned char>(24, 1), zelk::ZELK_DataType::u_integer,
                   zelk::ZELK_EncodeType_raw::instance(), 16, srgb()},
         gray(), 98, ZELK_Status::ERROR_UNSUPPORTED},
        {"3-channel 1-bit",
         TestImage{8, 1, 3, 1, std::vector<unsigned char>(3, 1), zelk::ZELK_DataType::u_integer,
                   zelk::ZELK_EncodeType_raw::instance(), 16, srgb()},
         gray(), 98, ZELK_Status::ERROR_UNSUPPORTED},
        {"1-bit to three channels", one_bit, srgb(), 98, ZELK_Status::ERROR_UNSUPPORTED},
    };
    // Apart from the field a case is about, its image and target stay valid, so the report can be
    // traced to that one condition.
    for (const Refusal& r : refusals)
        zelk_test::expect_refused(convert(r.image, r.target), r.code, "ZELK_ColorSpace::engine()",
                                  "zelk_colorspace", r.line, r.name);
    // convert starts from an image and so cannot pass a null input; this case calls engine
    // directly and expects the same report as the null target.
    const auto none = zelk_test::run_pipeline(rgb8, [](zelk::ZELK_Manager* m, zelk::ZELK_Engine*) {
        return zelk::ZELK_ColorSpace(m).engine(nullptr, gray());
    });
    zelk_test::expect_refused(none, ZELK_Status::ERROR_ARGUMENT, "ZELK_ColorSpace::engine()",
                              "zelk_colorspace", 46, "null input");
}

TEST_F(ColorSpace, PaletteImagesAreRefused)
{
    // The pixels are palette indices 0 and 1. Without a palette this 8-bit grey image would
    // convert to rev through the inversion table, so the palette is what causes the refusal.
    TestImage image{4, 1, 1, 8, {0, 1, 1, 0}};
    image.color_type = gray();
    const auto r = zelk_test::run_pipeline(image, [](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) {
        zelk::ZELK_Engine* paletted = zelk_test::with_grey_palette(m, in);
        // The cast on the early return is needed because a lambda with a deduced return type must
        // return the same type everywhere, and a bare nullptr has its own.
        if (paletted == nullptr)
            return static_cast<zelk::ZELK_Engine*>(nullptr);
        return zelk::ZELK_ColorSpace(m).engine(paletted, rev());
    });
    zelk_test::expect_refused(r, ZELK_Status::ERROR_UNSUPPORTED, "ZELK_ColorSpace::engine()",
                              "zelk_colorspace", 98, "palette");
}

TEST_F(ColorSpace, OtherKindValuesBuildNothing)
{
    const TestImage image = range_image(gray(), 8);
    // The values just outside the valid kinds 0 to 9, one on each side.
    for (int kind : {-1, 10}) {
        const auto r =
            zelk_test::run_pipeline(image, [kind](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) {
                // The plan is filled by hand because the maker does not produce such kinds.
                zelk::ZELK_CsUtility plan(m);
                plan.kind = kind;
                return zelk::ZELK_ColorSpaceConverter(m).engine(in, rev(), plan);
            });
        EXPECT_FALSE(r.built) << kind;
        EXPECT_EQ(r.status, ZELK_Status::SUCCESS) << kind;  // no report of its own
        EXPECT_EQ(r.leaked, 0u);
    }
}

TEST_F(ColorSpace, AFailedFirstStageIsTheSecondsNullInput)
{
    // A luma row on a one-channel image: the matrix stage refuses it, the table stage after it
    // sees no input; the first report stands.
    const TestImage image = range_image(gray(), 8);
    const auto r = zelk_test::run_pipeline(image, [](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) {
        // Also built by hand: for grey to rev at 8 bits the maker would choose the inversion table
        // alone, kind 0, and there would be no first stage to fail.
        zelk::ZELK_CsUtility plan(m);
        plan.kind = 3;
        plan.via = gray();
        // Three columns need three input channels, and the grey image has one.
        if (!plan.matrix.resize(1, 3))
            return static_cast<zelk::ZELK_Engine*>(nullptr);
        return zelk::ZELK_ColorSpaceConverter(m).engine(in, rev(), plan);
    });
    zelk_test::expect_refused(r, ZELK_Status::ERROR_ARGUMENT, "ZELK_ColorMatrix::engine()",
                              "zelk_colormatrix", 61, "matrix of three columns on grey");
}

TEST_F(ColorSpace, AllocationFailureSweep)
{
    // The pairs cover different allocations: matrix then table (kind 3), table then matrix (kind
    // 4), a matrix alone, the generic table with its two XYZ converters, and a three-channel
    // 16-bit inversion table of 65536 x 3 x 2 = 393216 bytes.
    expect_sweeps({{srgb(), rev(), 8},
                   {rev(), ycbcr(), 16},
                   {ycbcr(), srgb(), 8},
                   {gray(), lstar(), 8},
                   {cmy(), srgb(), 16}});
}

}  // namespace
