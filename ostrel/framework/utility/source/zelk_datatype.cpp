/*
 * Defines the four data type objects, the public pointers to them and the sample widths that three
 * of them accept. Code elsewhere compares those pointers, so each object must stay the only one
 * behind its pointer.
 */
#include "zelk_datatype.h"

namespace zelk {
namespace {

constinit const ZELK_DataType_u_integer u_integer_type;
constinit const ZELK_DataType_s_integer s_integer_type;
constinit const ZELK_DataType_floating floating_type;
constinit const ZELK_DataType_unknown unknown_type;

}  // namespace

// Each pointer is initialized from a constant address, so it is already set when static
// initializers of other files run.
const ZELK_DataType* const ZELK_DataType::u_integer = &u_integer_type;
const ZELK_DataType* const ZELK_DataType::s_integer = &s_integer_type;
const ZELK_DataType* const ZELK_DataType::floating = &floating_type;
const ZELK_DataType* const ZELK_DataType::unknown = &unknown_type;

bool ZELK_DataType_u_integer::accepts(std::uint16_t bits) const
{
    return bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16 || bits == 32;
}

bool ZELK_DataType_s_integer::accepts(std::uint16_t bits) const
{
    return bits == 8 || bits == 16 || bits == 32;
}

// A floating sample of 16 bits is refused, although both integer types accept that width.
bool ZELK_DataType_floating::accepts(std::uint16_t bits) const
{
    return bits == 32 || bits == 64;
}

}  // namespace zelk
