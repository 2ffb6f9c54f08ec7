/*
 * Writes one image over another, with or without a mask. The masked form needs the sample type as
 * a template argument, so it reads the type from the base's header and goes through masked(); the
 * unmasked form forwards its arguments and checks nothing itself.
 */
#include "zelk_overwrite.h"

#include "zelk_oppixels_templ.h"
#include "zelk_sampletypevisit.h"

namespace zelk {

namespace {

using Overwrite = ZELK_PixelOperator::Overwrite;

template <class T>
ZELK_Engine* masked(ZELK_Manager* manager, ZELK_Engine* base, ZELK_Engine* operand,
                    ZELK_Engine* mask, std::int32_t x, std::int32_t y)
{
    return ZELK_OpPixelsMasked<Overwrite, T>(manager).engine(base, operand, mask, x, y);
}

}  // namespace

ZELK_Engine* ZELK_Overwrite::engine(ZELK_Engine* base, ZELK_Engine* operand, ZELK_Engine* mask,
                                    std::int32_t x, std::int32_t y)
{
    // The base alone settles the sample type; operand and mask are passed on without being looked
    // at here.
    const ZELK_Header* header = base != nullptr ? base->header() : nullptr;
    if (header == nullptr || header->data_type() == nullptr) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT,
               {"ZELK_Overwrite::engine()", "zelk_overwrite", 65});
        return nullptr;
    }
    // A 1-bit image is overwritten byte by byte.
    const bool one_bit =
        header->data_type() == ZELK_DataType::u_integer && header->bits_per_sample == 1;
    // The 1-bit test comes before sample_code_of(), so a 1-bit base gets T = unsigned char just as
    // an 8-bit one does. A type outside the six listed ends in the second callback, with a report
    // and null.
    return visit_sample_type<
        ZELK_SampleTypeList<unsigned char, unsigned short, unsigned int, char, short, int>>(
        one_bit ? ZELK_SampleCode::u8 : sample_code_of(*header),
        [&](auto sample) {
            using T = typename decltype(sample)::type;
            return masked<T>(manager(), base, operand, mask, x, y);
        },
        [&]() -> ZELK_Engine* {
            report(manager(), ZELK_Status::ERROR_UNSUPPORTED,
                   {"ZELK_Overwrite::engine()", "zelk_overwrite", 99});
            return nullptr;
        });
}

ZELK_Engine* ZELK_Overwrite::engine(ZELK_Engine* base, ZELK_Engine* operand, std::int32_t x,
                                    std::int32_t y)
{
    return ZELK_OpPixelsUnMasked<Overwrite>(manager()).engine(base, operand, x, y);
}

}  // namespace zelk
