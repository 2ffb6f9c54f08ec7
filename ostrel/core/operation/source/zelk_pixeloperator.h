// ZELK_PixelOperator: the empty tags that name what a pixel operator computes. Operator templates
// take one of them as their Op parameter and tell them apart by type identity, so one template
// serves every operator of a family and the choice costs nothing per sample.
#pragma once

#include <type_traits>

namespace zelk {

class ZELK_PixelOperator {
public:
    struct Add {};
    struct Sub {};
    struct Multiply {};
    struct MultiplyWithNormalization {};
    struct Or {};
    struct Overwrite {};
    struct And {};
    struct Xor {};

    // True when Op is the tag Tag.
    template <class Op, class Tag> static constexpr bool is = std::is_same_v<Op, Tag>;
    // The bitwise tags (And, Or, Xor).
    template <class Op> static constexpr bool is_logical = is<Op, And> || is<Op, Or> || is<Op, Xor>;
};

}  // namespace zelk
