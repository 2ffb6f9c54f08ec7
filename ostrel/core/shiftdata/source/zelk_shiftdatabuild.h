// How the bit-shift front ends pick their engine: the sample type of the image by its bits
// (8: unsigned char or char, 16: unsigned short or short, any other count: unsigned int or int,
// u_integer giving the unsigned type and any other type the signed one), the destination type
// the same way from the destination pair, then Engine<Src, Dst> is built over a new source on
// the image and a destination from the workflow. Pairs the engines do not serve (floating
// images, 64-bit destinations) are refused by the engine's initiate.
#pragma once

#include <cstddef>
#include <cstdint>
#include <tuple>
#include <utility>

#include "zelk_buildengine.h"
#include "zelk_header.h"
#include "zelk_sampletype.h"

namespace zelk {

using ZELK_ShiftSampleTypes =
    std::tuple<unsigned char, char, unsigned short, short, unsigned int, int>;

inline std::size_t shift_sample_index(const ZELK_DataType* type, std::uint16_t bits)
{
    const std::size_t width = bits == 8 ? 0 : bits == 16 ? 2 : 4;
    return width + (type == ZELK_DataType::u_integer ? 0 : 1);
}

template <template <class, class> class Engine, class... Args>
ZELK_Engine* build_shift_engine(ZELK_Manager* manager, ZELK_Engine* image,
                                const ZELK_DataType* type, std::uint16_t bits, Args... args)
{
    const ZELK_Header* header = image->header();
    const std::size_t src = shift_sample_index(header->data_type(), header->bits_per_sample);
    return visit_type<ZELK_ShiftSampleTypes>(src, [&](auto s) {
        return visit_type<ZELK_ShiftSampleTypes>(shift_sample_index(type, bits), [&](auto d) {
            using E = Engine<typename decltype(s)::type, typename decltype(d)::type>;
            return build_engine<E>(manager, image, type, bits, args...);
        });
    });
}

}  // namespace zelk
