// How the bit-shift front ends pick their engine: the sample type of the image by its bits
// (8: unsigned char or char, 16: unsigned short or short, any other count: unsigned int or int,
// u_integer giving the unsigned type and any other type the signed one), the destination type
// the same way from the destination pair, then Engine<Src, Dst> is built over a new source on
// the image and a destination from the workflow. Pairs the engines do not serve (floating
// images, 64-bit destinations) are refused by the engine's initiate.
#pragma once

#include <cstdint>

#include "zelk_buildengine.h"
#include "zelk_header.h"
#include "zelk_sampletypevisit.h"

namespace zelk {

using ZELK_ShiftSampleTypes =
    ZELK_SampleTypeList<unsigned char, char, unsigned short, short, unsigned int, int>;

// Every pair has one of the six codes.
inline ZELK_SampleCode shift_sample_code(const ZELK_DataType* type, std::uint16_t bits)
{
    const std::uint16_t width = bits == 8 || bits == 16 ? bits : 32;
    return sample_code_of(type == ZELK_DataType::u_integer ? type : ZELK_DataType::s_integer,
                          width);
}

template <template <class, class> class Engine, class... Args>
ZELK_Engine* build_shift_engine(ZELK_Manager* manager, ZELK_Engine* image,
                                const ZELK_DataType* type, std::uint16_t bits, Args... args)
{
    const ZELK_Header* header = image->header();
    const auto none = []() -> ZELK_Engine* { return nullptr; };  // never taken
    return visit_sample_type<ZELK_ShiftSampleTypes>(
        shift_sample_code(header->data_type(), header->bits_per_sample),
        [&](auto s) {
            return visit_sample_type<ZELK_ShiftSampleTypes>(
                shift_sample_code(type, bits),
                [&](auto d) {
                    using E = Engine<typename decltype(s)::type, typename decltype(d)::type>;
                    return build_engine<E>(manager, image, type, bits, args...);
                },
                none);
        },
        none);
}

}  // namespace zelk
