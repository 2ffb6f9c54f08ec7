#include "zelk_overwrite.h"

#include "zelk_oppixels_templ.h"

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
    const ZELK_Header* header = base != nullptr ? base->header() : nullptr;
    if (header == nullptr || header->data_type() == nullptr) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT,
               {"ZELK_Overwrite::engine()", "zelk_overwrite", 65});
        return nullptr;
    }
    const ZELK_DataType* type = header->data_type();
    if (type == ZELK_DataType::u_integer) {
        switch (header->bits_per_sample) {
        case 1:
        case 8:
            return masked<unsigned char>(manager(), base, operand, mask, x, y);
        case 16:
            return masked<unsigned short>(manager(), base, operand, mask, x, y);
        case 32:
            return masked<unsigned int>(manager(), base, operand, mask, x, y);
        default:
            break;
        }
    } else if (type == ZELK_DataType::s_integer) {
        switch (header->bits_per_sample) {
        case 8:
            return masked<char>(manager(), base, operand, mask, x, y);
        case 16:
            return masked<short>(manager(), base, operand, mask, x, y);
        case 32:
            return masked<int>(manager(), base, operand, mask, x, y);
        default:
            break;
        }
    }
    report(manager(), ZELK_Status::ERROR_UNSUPPORTED,
           {"ZELK_Overwrite::engine()", "zelk_overwrite", 99});
    return nullptr;
}

ZELK_Engine* ZELK_Overwrite::engine(ZELK_Engine* base, ZELK_Engine* operand, std::int32_t x,
                                    std::int32_t y)
{
    return ZELK_OpPixelsUnMasked<Overwrite>(manager()).engine(base, operand, x, y);
}

}  // namespace zelk
