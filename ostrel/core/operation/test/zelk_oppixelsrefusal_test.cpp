// Every refusal of the pixel operators with its code, method, file and line: the operator
// layer's input checks and its sample-type dispatch, the masked overwrite's mask checks, the
// width classes' input counts, and the engines' agreement and header checks.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "zelk_oppixels_templ.h"
#include "zelk_oppixelstest.h"
#include "zelk_or.h"
#include "zelk_overwrite.h"

namespace {

using namespace zelk;
using zelk_test::OpImage;
using zelk_test::PipelineResult;
using Bytes = std::vector<unsigned char>;
using P = ZELK_PixelOperator;

// Makes a small image filled with one constant byte, since the refusal tests look at headers and
// not at samples. The header fields are set first because line_of derives the line size from them.
OpImage image(std::uint16_t bits, const ZELK_DataType* type, std::uint16_t channels = 1,
              std::uint32_t w = 4, std::uint32_t h = 3)
{
    OpImage i{w, h, channels, bits, type, {}};
    i.bytes.assign(zelk_test::line_of(i) * h, 0x5A);
    return i;
}

// Checks that a pipeline was refused at one exact site. Code, function, file and line must all
// match, so a refusal by a different check fails the test even when it carries the same error
// code.
void expect(const PipelineResult& r, std::uint32_t code, const char* function, const char* file,
            int line, const std::string& what)
{
    EXPECT_FALSE(r.built) << what;
    EXPECT_EQ(r.status, code) << what;
    EXPECT_EQ(r.function, function) << what;
    EXPECT_EQ(r.file, file) << what;
    EXPECT_EQ(r.line, line) << what;
    // A refusal must also leave nothing behind, so the leak count is checked on every refused
    // pipeline.
    EXPECT_EQ(r.leaked, 0u) << what;
}

template <class Op>
PipelineResult unmasked(const OpImage& base, const OpImage& operand, std::int32_t x = 0,
                        std::int32_t y = 0)
{
    // Passing the same image for both inputs still gives two separate engines: Add on one s8 image
    // given twice succeeds below, whereas one engine given twice is refused.
    return zelk_test::run_oppixels(base, operand,
                                   [&](ZELK_Manager* m, ZELK_Engine* b, ZELK_Engine* o) {
                                       return ZELK_OpPixelsUnMasked<Op>(m).engine(b, o, x, y);
                                   });
}

PipelineResult masked(const OpImage& base, const OpImage& operand, const OpImage& mask,
                      std::int32_t x = 0, std::int32_t y = 0)
{
    // The engines arrive in the order of this list, so in[0] is the base, in[1] the operand and
    // in[2] the mask.
    return zelk_test::run_oppixels_n({&base, &operand, &mask},
                                     [&](ZELK_Manager* m, const std::vector<ZELK_Engine*>& in) {
                                         return ZELK_Overwrite(m).engine(in[0], in[1], in[2], x, y);
                                     });
}

const ZELK_DataType* const U = ZELK_DataType::u_integer;
const ZELK_DataType* const S = ZELK_DataType::s_integer;
const ZELK_DataType* const F = ZELK_DataType::floating;
const ZELK_DataType* const X = ZELK_DataType::unknown;

TEST(PixelRefusals, TheDispatchRefusesTypesAndTagsItDoesNotServe)
{
    const char* function = "ZELK_OpPixelsUnMasked<OPBin, DataType>::create_engine()";
    struct Case {
        std::uint16_t bits;
        const ZELK_DataType* type;
        bool overwrite;  // else Or
        int line;
    };
    const Case cases[] = {{8, S, false, 96},   {8, X, false, 100},  {8, X, true, 100},
                          {16, S, false, 121}, {16, X, true, 125},  {32, U, false, 146},
                          {32, S, false, 162}, {32, F, false, 178}, {32, X, true, 182},
                          {64, F, false, 200}, {64, X, true, 204},  {4, U, true, 207},
                          {2, U, false, 207}};
    for (const Case& c : cases) {
        const OpImage a = image(c.bits, c.type);
        const auto r = c.overwrite ? unmasked<P::Overwrite>(a, a) : unmasked<P::Or>(a, a);
        expect(r, ZELK_Status::ERROR_UNSUPPORTED, function, "zelk_oppixels_templ", c.line,
               std::to_string(c.bits) + " bits " + c.type->name());
    }
    // The arithmetic tags pass where Or is refused; MultiplyWithNormalization not on signed data.
    const OpImage s8 = image(8, S);
    EXPECT_EQ(unmasked<P::Add>(s8, s8).status, ZELK_Status::SUCCESS);
    const OpImage s32 = image(32, S);
    expect(unmasked<P::MultiplyWithNormalization>(s32, s32), ZELK_Status::ERROR_UNSUPPORTED,
           function, "zelk_oppixels_templ", 162, "normalised product of s32");
}

TEST(PixelRefusals, MissingInputsAreArguments)
{
    const OpImage a = image(8, U);
    struct Case {
        int which;  // 0 null base, 1 null operand, 2 null mask
    };
    // One input is replaced by null in each round while the real engines still exist, so expect()
    // also checks that an engine left out of the call is released.
    for (int which : {0, 1, 2}) {
        const auto r = zelk_test::run_oppixels_n(
            {&a, &a, &a}, [&](ZELK_Manager* m, const std::vector<ZELK_Engine*>& in) {
                ZELK_Engine* base = which == 0 ? nullptr : in[0];
                ZELK_Engine* operand = which == 1 ? nullptr : in[1];
                // Only the three-input form can receive a null mask. It calls ZELK_OpPixelsMasked
                // directly, so the refusal comes from the same engine() site as for the two-input
                // form.
                if (which == 2)
                    return ZELK_OpPixelsMasked<P::Overwrite, unsigned char>(m).engine(
                        base, operand, nullptr, 0, 0);
                return ZELK_OpPixelsUnMasked<P::Or>(m).engine(base, operand, 0, 0);
            });
        expect(r, ZELK_Status::ERROR_ARGUMENT, "ZELK_OpPixels<OPBin>::engine()",
               "zelk_oppixels_templ", 134, "null input " + std::to_string(which));
    }
}

TEST(PixelRefusals, AnEngineGivenTwiceIsAnArgument)
{
    // 4 x 1 images: at x = 4 or 10 the operand misses the base, at 0 it covers it; either way
    // the one engine given as two inputs is refused before it is destroyed or read twice.
    const OpImage a = image(8, U, 1, 4, 1);
    const OpImage m = image(1, U, 1, 4, 1);
    struct Case {
        int form;  // 0 Overwrite, 1 Or, 2 masked: operand is mask, 3 masked: base is operand
        std::int32_t x;
    };
    // The offsets matter because an operand that misses the base could be handled without
    // combining anything. At x = 4 a 4-pixel-wide operand starts just past the base's last column,
    // 3, and the duplicate must still be refused.
    for (const Case& c :
         {Case{0, 4}, Case{0, 0}, Case{1, 10}, Case{1, 0}, Case{2, 4}, Case{2, 0}, Case{3, 0}}) {
        const auto r = zelk_test::run_oppixels_n(
            {&a, &m}, [&](ZELK_Manager* mgr, const std::vector<ZELK_Engine*>& in) {
                ZELK_Engine* b = in[0];
                switch (c.form) {
                case 0:
                    return ZELK_Overwrite(mgr).engine(b, b, c.x, 0);
                case 1:
                    return ZELK_Or(mgr).engine(b, b, c.x, 0);
                case 2:
                    // The base is a separate engine here, so the check has to compare the operand
                    // with the mask and not only with the base.
                    return ZELK_Overwrite(mgr).engine(b, in[1], in[1], c.x, 0);
                default:
                    // The 8-bit engine stands as the mask here, yet the expected code is
                    // ERROR_ARGUMENT. The duplicate check therefore comes before the check that a
                    // mask is 1-bit.
                    return ZELK_Overwrite(mgr).engine(in[1], in[1], b, c.x, 0);
                }
            });
        expect(r, ZELK_Status::ERROR_ARGUMENT, "ZELK_OpPixels<OPBin>::engine()",
               "zelk_oppixels_templ", 134,
               "form " + std::to_string(c.form) + " at " + std::to_string(c.x));
    }
}

TEST(PixelRefusals, TheMaskedOverwriteChecksItsBaseAndMask)
{
    // No inputs are created at all. The null base is reported by ZELK_Overwrite::engine() itself,
    // not by the ZELK_OpPixels site that reports null inputs in the tests above.
    const auto null_base =
        zelk_test::run_oppixels_n({}, [](ZELK_Manager* m, const std::vector<ZELK_Engine*>&) {
            return ZELK_Overwrite(m).engine(nullptr, nullptr, nullptr, 0, 0);
        });
    expect(null_base, ZELK_Status::ERROR_ARGUMENT, "ZELK_Overwrite::engine()", "zelk_overwrite", 65,
           "null base");
    const OpImage mask1 = image(1, U);
    // The base also serves as the operand and the mask is a valid 1-bit image, which leaves the
    // base's sample type as the only reason for refusal.
    for (const OpImage& base : {image(32, F), image(64, F), image(16, X)})
        expect(masked(base, base, mask1), ZELK_Status::ERROR_UNSUPPORTED,
               "ZELK_Overwrite::engine()", "zelk_overwrite", 99, base.type->name());
    const OpImage u8 = image(8, U);
    // The function text is compared character by character, including the message that follows the
    // method name, so the string here must stay identical to the reported one.
    expect(masked(u8, u8, image(8, U)), ZELK_Status::ERROR_UNSUPPORTED,
           "ZELK_OpPixelsMasked<OPBin, DataType>::create_engine() - mask must be 1-bit.",
           "zelk_oppixels_templ", 284, "8-bit mask");
    // The base is 8-bit and the mask is valid, so the operand's width decides. The refusal comes
    // from create_engine(), before the engine's own comparison of the inputs' bits.
    expect(masked(u8, image(64, F), mask1), ZELK_Status::ERROR_UNSUPPORTED,
           "ZELK_OpPixelsMasked<OPBin, DataType>::create_engine()- masked operator's does't "
           "support 64bits data.",
           "zelk_oppixels_templ", 301, "64-bit operand");
}

TEST(PixelRefusals, TheWidthClassesTakeExactlyTheirInputs)
{
    const OpImage a = image(8, U);
    const OpImage b1 = image(1, U);
    // The unmasked class takes a base and an operand, so a third input is one too many.
    const auto eight = zelk_test::run_oppixels_n(
        {&a, &a, &a}, [](ZELK_Manager* m, const std::vector<ZELK_Engine*>& in) {
            ZELK_Vector<ZELK_Engine*> inputs(m);
            for (ZELK_Engine* e : in)
                inputs.push_back(e);
            return ZELK_OpPixels8xNBitsUnMasked<P::Or, unsigned char>(m).engine(inputs, 0, 0);
        });
    expect(eight, ZELK_Status::ERROR_ARGUMENT, "ZELK_OpPixels8xNBits::engine()",
           "zelk_oppixels8xnbits_templ", 131, "three inputs");
    const auto eight_null =
        zelk_test::run_oppixels_n({&a}, [](ZELK_Manager* m, const std::vector<ZELK_Engine*>& in) {
            ZELK_Vector<ZELK_Engine*> inputs(m);
            inputs.push_back(in[0]);
            inputs.push_back(nullptr);
            return ZELK_OpPixels8xNBitsUnMasked<P::Or, unsigned char>(m).engine(inputs, 0, 0);
        });
    expect(eight_null, ZELK_Status::ERROR_ARGUMENT, "ZELK_OpPixels8xNBits::engine()",
           "zelk_oppixels8xnbits_templ", 131, "null operand");
    // The masked 1-bit class needs a mask as its third input, so two inputs are one too few.
    const auto one = zelk_test::run_oppixels_n(
        {&b1, &b1}, [](ZELK_Manager* m, const std::vector<ZELK_Engine*>& in) {
            ZELK_Vector<ZELK_Engine*> inputs(m);
            for (ZELK_Engine* e : in)
                inputs.push_back(e);
            return ZELK_OpPixels1Masked<P::Overwrite>(m).engine(inputs, 0, 0);
        });
    expect(one, ZELK_Status::ERROR_ARGUMENT, "ZELK_OpPixels1::engine()", "zelk_oppixels1_templ", 58,
           "two inputs to the masked 1-bit class");
}

TEST(PixelRefusals, InputsThatDisagreeAreRefusedByTheEngine)
{
    const char* function = "ZELK_OpPixelsEngine::initiate()";
    const OpImage u8 = image(8, U);
    // Copying u8 and switching one flag makes the palette the only difference between the two
    // inputs.
    OpImage palette = u8;
    palette.palette = true;
    // Uses the same 8 x 3 size and depth as the base it is paired with below, so only the encoding
    // differs.
    OpImage encoded = image(1, U, 1, 8, 3);
    encoded.encode = ZELK_EncodeType_vy_rle::instance();
    struct Case {
        OpImage base;
        OpImage operand;
        const char* what;
    };
    // Each pair differs in the one property named beside it. A signed 16-bit image is refused
    // under Or by the dispatch when it is the base; as the operand it gets through to the engine,
    // so the dispatch goes by the base's type here.
    const Case cases[] = {{u8, image(8, U, 3), "channels"},
                          {u8, image(16, U), "bits"},
                          {image(16, U), image(16, S), "data type"},
                          {u8, palette, "palette"},
                          {image(1, U, 1, 8, 3), encoded, "run-length operand"}};
    for (const Case& c : cases)
        expect(unmasked<P::Or>(c.base, c.operand), ZELK_Status::ERROR_UNSUPPORTED, function,
               "zelk_oppixelsengine", 59, c.what);
    // Sizes may differ.
    EXPECT_EQ(unmasked<P::Or>(u8, image(8, U, 1, 2, 9)).status, ZELK_Status::SUCCESS);
    // A mask one line shorter than the operand.
    const OpImage b1 = image(1, U, 1, 8, 4);
    expect(masked(b1, b1, image(1, U, 1, 8, 3)), ZELK_Status::ERROR_UNSUPPORTED, function,
           "zelk_oppixelsengine", 59, "short mask");
}

TEST(PixelRefusals, EnginesRefuseHeadersTheirTypeDoesNotServe)
{
    // Or on 1-bit images of three channels.
    const OpImage b3 = image(1, U, 3);
    // The two inputs agree with each other, so the general agreement check passes and the refusal
    // comes from the 1-bit engine's own initiate().
    expect(unmasked<P::Or>(b3, b3), ZELK_Status::ERROR_UNSUPPORTED,
           "ZELK_OpPixels1Engine::initiate()", "zelk_oppixels1engine_templ", 74, "1-bit Or of 3");
    // A width class given samples of another width.
    const OpImage s16 = image(16, S);
    // Builds the width class directly, because the dispatch would choose one to suit the 16-bit
    // samples. Both inputs agree, so only the engine's check of its own sample width can refuse
    // them.
    const auto wrong =
        zelk_test::run_oppixels(s16, s16, [](ZELK_Manager* m, ZELK_Engine* b, ZELK_Engine* o) {
            ZELK_Vector<ZELK_Engine*> inputs(m);
            inputs.push_back(b);
            inputs.push_back(o);
            return ZELK_OpPixels8xNBitsUnMasked<P::Add, int>(m).engine(inputs, 0, 0);
        });
    expect(wrong, ZELK_Status::ERROR_UNSUPPORTED, "ZELK_OpPixels8xNBitsEngine::initiate()",
           "zelk_oppixels8xnbitsengine_templ", 71, "int engine on 16-bit data");
}

}  // namespace
