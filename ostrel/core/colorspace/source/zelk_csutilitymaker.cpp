/*
 * Turns a source type, a target type and a bit depth into a filled plan. make stores the request
 * in members, branches on the source type, and the plan_ methods then branch on the target. Each
 * branch ends in a helper that fills a matrix, table or grid and sets the plan's kind last, so
 * false means that some allocation, converter or channel pair failed. Pairs without a shortcut end
 * in plan_generic, which needs source_, target_, bits_, max_ and step_ set beforehand.
 */
#include "zelk_csutilitymaker.h"

#include <cstring>
#include <limits>

#include "zelk_csintconverters.h"
#include "zelk_csmatrices.h"
#include "zelk_cspointconverterfactory.h"
#include "zelk_numeric.h"

namespace zelk {

namespace {

using CT = ZELK_ColorType;
constexpr std::uint32_t GRID_POINTS = 33;

std::uint64_t grid_nodes(std::uint32_t inputs)
{
    // Three inputs give 35937 nodes and four give 1185921; a four-input grid with three 16-bit
    // outputs therefore takes 7115526 bytes.
    std::uint64_t nodes = 1;
    for (std::uint32_t i = 0; i < inputs; ++i)
        nodes *= GRID_POINTS;
    return nodes;
}

// The axis coordinates of node index within the grid, the first input slowest.
void node_digits(std::uint64_t index, std::uint32_t inputs, std::uint32_t* digits)
{
    // Works from the last input back because that one varies fastest. With three inputs, index
    // 1200 gives 12, then 3, then 1, so digits is {1, 3, 12}, and 1 x 1089 + 3 x 33 + 12 is 1200
    // again.
    for (std::uint32_t i = inputs; i-- > 0;) {
        digits[i] = static_cast<std::uint32_t>(index % GRID_POINTS);
        index /= GRID_POINTS;
    }
}

}  // namespace

template <class T>
bool ZELK_CsUtilityMaker<T>::make(const ZELK_ColorType* source, const ZELK_ColorType* target,
                                  std::int32_t bits)
{
    max_ = std::numeric_limits<T>::max();
    // This is 1/32, the spacing that makes 33 nodes run from 0 to 1; it has to change together
    // with GRID_POINTS.
    step_ = 0.03125;
    source_ = source;
    target_ = target;
    bits_ = bits;
    // Returns before the plan is touched, so a caller must treat equal types itself and not carry
    // out the plan.
    if (source == target)
        return true;
    if (CT::is_s_rgb(source))
        return plan_s_rgb();
    if (CT::is_gray(source))
        return plan_gray();
    if (CT::is_lstar(source)) {
        if (bits == 1)
            return kind(CT::is_gray_reverse(target) ? 5 : 7);
        return plan_generic();
    }
    if (CT::is_gray_reverse(source))
        return plan_gray_reverse();
    if (CT::is_ycbcr(source))
        return plan_ycbcr();
    const bool to_hsl = CT::is_hsl(target);
    if (CT::is_hsl(source)) {
        if (CT::is_s_rgb(target))
            return kind(6);
        // Only the intermediate type is recorded here; the step from s_rgb on to the target is
        // planned separately.
        plan_.via = ZELK_ColorType_s_rgb::instance();
        return kind(8);
    }
    if (CT::is_cmy(source) && CT::is_s_rgb(target))
        return with_inversion(0, 3);
    if (CT::is_cmyk(source) && CT::is_s_rgb(target)) {
        Cmyk2rgbINT<T> converter(manager());
        return integer_grid(converter, 4, 3);
    }
    // Sources of type s_rgb, gray, lstar, gray_reverse and ycbcr have returned by now, so an hsl
    // target does not bring them to this branch.
    if (to_hsl && (CT::is_cmy(source) || CT::is_cmyk(source) || CT::is_adobe_rgb(source) ||
                   CT::is_icc_lab(source) || CT::is_itu_lab(source) || CT::is_xyz(source))) {
        plan_.via = ZELK_ColorType_s_rgb::instance();
        return kind(9);
    }
    return plan_generic();
}

template <class T> bool ZELK_CsUtilityMaker<T>::plan_s_rgb()
{
    using namespace cs_matrices;
    if (CT::is_gray(target_))
        return with_matrix(1, LUMA_ROW, 1, 3);
    if (CT::is_gray_reverse(target_)) {
        plan_.via = ZELK_ColorType_gray::instance();
        // Both helpers set kind 3, and the && skips the table when the matrix cannot be resized.
        // The table has one channel because it works on the gray intermediate.
        return with_matrix(3, LUMA_ROW, 1, 3) && with_inversion(3, 1);
    }
    if (CT::is_ycbcr(target_))
        return with_matrix(1, SRGB_TO_YCBCR, 3, 3);
    if (CT::is_cmy(target_))
        return with_inversion(0, 3);
    if (CT::is_cmyk(target_)) {
        Rgb2cmykINT<T> converter(manager());
        return integer_grid(converter, 3, 4);
    }
    if (CT::is_hsl(target_))
        return kind(6);
    return plan_generic();
}

template <class T> bool ZELK_CsUtilityMaker<T>::plan_gray()
{
    using namespace cs_matrices;
    if (CT::is_s_rgb(target_))
        return with_matrix(1, GREY_SPREAD, 3, 1);
    if (CT::is_ycbcr(target_))
        return with_matrix(1, LUMA_COLUMN, 3, 1);
    // At one bit the inversion needs no table, since kind 5 flips the bits themselves.
    if (CT::is_gray_reverse(target_))
        return bits_ == 1 ? kind(5) : with_inversion(0, 1);
    if (CT::is_lstar(target_) && bits_ == 1)
        return kind(7);
    return plan_generic();
}

template <class T> bool ZELK_CsUtilityMaker<T>::plan_gray_reverse()
{
    using namespace cs_matrices;
    if (CT::is_s_rgb(target_) || CT::is_ycbcr(target_)) {
        plan_.via = ZELK_ColorType_gray::instance();
        // The table inverts the single gray channel before the matrix spreads it to three; kind 4,
        // not the order of these calls, fixes that order.
        return with_inversion(4, 1) &&
               with_matrix(4, CT::is_s_rgb(target_) ? GREY_SPREAD : LUMA_COLUMN, 3, 1);
    }
    if (CT::is_gray(target_))
        return bits_ == 1 ? kind(5) : with_inversion(0, 1);
    if (CT::is_lstar(target_) && bits_ == 1)
        return kind(5);
    return plan_generic();
}

template <class T> bool ZELK_CsUtilityMaker<T>::plan_ycbcr()
{
    using namespace cs_matrices;
    if (CT::is_s_rgb(target_))
        return with_matrix(1, YCBCR_TO_SRGB, 3, 3);
    if (CT::is_gray(target_))
        return with_matrix(1, LUMA_PICK, 1, 3);
    if (CT::is_gray_reverse(target_)) {
        plan_.via = ZELK_ColorType_gray::instance();
        return with_matrix(3, LUMA_PICK, 1, 3) && with_inversion(3, 1);
    }
    return plan_generic();
}

template <class T>
bool ZELK_CsUtilityMaker<T>::with_matrix(std::int32_t k, const double* values, std::uint32_t rows,
                                         std::uint32_t columns)
{
    // Resizing comes first, as it makes the room for the rows x columns values copied below, row
    // after row.
    if (!plan_.matrix.resize(rows, columns))
        return false;
    for (std::uint32_t i = 0; i < rows * columns; ++i)
        plan_.matrix.data()[i] = values[i];
    return kind(k);
}

template <class T>
bool ZELK_CsUtilityMaker<T>::with_inversion(std::int32_t k, std::uint32_t channels)
{
    // Expects bits_ to be the width of T, so that every sample value has an entry: 256 entries for
    // 8 bits, running from 255 down to 0.
    const std::uint32_t entries = 1u << bits_;
    T* table = static_cast<T*>(plan_.allocate_table(entries, channels, sizeof(T)));
    if (table == nullptr)
        return false;
    for (std::uint32_t i = 0; i < entries; ++i)
        table[i] = static_cast<T>(max_ - i);
    // The first channel's block is copied behind itself once per further channel, as the table is
    // laid out channel after channel.
    for (std::uint32_t c = 1; c < channels; ++c)
        std::memcpy(table + std::size_t{c} * entries, table, entries * sizeof(T));
    return kind(k);
}

template <class T>
bool ZELK_CsUtilityMaker<T>::integer_grid(ZELK_CsPointConverter<T>& converter, std::uint32_t inputs,
                                          std::uint32_t outputs)
{
    const std::uint64_t nodes = grid_nodes(inputs);
    T* grid = static_cast<T*>(plan_.allocate_grid(nodes, outputs, sizeof(T)));
    if (grid == nullptr)
        return false;
    T axis[GRID_POINTS];
    const double max = max_;
    // For 8 bits the increment is 7.96875, so node 1 becomes 8, node 16 (127.5) becomes 128 and
    // node 32 is exactly 255. The sums are exact in double, so the last node hits max.
    const double increment = step_ * max;
    double value = 0;
    for (std::uint32_t k = 0; k < GRID_POINTS; ++k, value += increment)
        axis[k] = value < 0     ? T{0}
                  : value > max ? max_
                                : static_cast<T>(static_cast<int>(value + 0.5));
    // Room for four inputs, the largest count passed in by make and plan_s_rgb.
    std::uint32_t digits[4];
    T in[4];
    for (std::uint64_t n = 0; n < nodes; ++n) {
        node_digits(n, inputs, digits);
        for (std::uint32_t i = 0; i < inputs; ++i)
            in[i] = axis[digits[i]];
        converter.convert(in, grid + n * outputs);
    }
    return kind(2);
}

template <class T> bool ZELK_CsUtilityMaker<T>::plan_generic()
{
    ZELK_CsPointConverterFactory<T> factory(manager());
    // An XYZ source already holds the intermediate values, so no converter is created and
    // generic_grid skips the stage; the same goes for an XYZ target below.
    if (!CT::is_xyz(source_)) {
        to_xyz_.reset(factory.create_to_xyz(source_));
        if (!to_xyz_)
            return false;
    }
    if (!CT::is_xyz(target_)) {
        from_xyz_.reset(factory.create_from_xyz(target_));
        if (!from_xyz_)
            return false;
    }
    const std::uint32_t inputs = source_->channels();
    const std::uint32_t outputs = target_->channels();
    // One input channel to one output can be tabulated for each sample value, which avoids
    // interpolating between grid nodes.
    if (inputs == 1 && outputs == 1)
        return generic_table();
    return generic_grid(inputs, outputs);
}

template <class T> bool ZELK_CsUtilityMaker<T>::generic_table()
{
    const std::uint32_t entries = 1u << bits_;
    T* table = static_cast<T*>(plan_.allocate_table(entries, 1, sizeof(T)));
    if (table == nullptr)
        return false;
    const double max = max_;
    // The input is summed up rather than computed as i / max. The reference table in the
    // colour-space test sums the same way and expects equal pixels, so another formula could shift
    // an entry by rounding.
    const double increment = 1.0 / max;
    double v = 0;
    for (std::uint32_t i = 0; i < entries; ++i, v += increment) {
        double xyz[3];
        double out = 0;
        // Both converters are used without a null test: XYZ has three channels, so neither side
        // can be XYZ here.
        to_xyz_->convert(&v, xyz);
        from_xyz_->convert(xyz, &out);
        table[i] = saturate_cast<T>(out * max);
    }
    return kind(0);
}

template <class T>
bool ZELK_CsUtilityMaker<T>::generic_grid(std::uint32_t inputs, std::uint32_t outputs)
{
    // Other channel pairs, four to four for example, are refused before anything is allocated. The
    // check also keeps digits, in and out within their four elements.
    const bool known = (inputs == 1 && (outputs == 3 || outputs == 4)) ||
                       (inputs == 3 && (outputs == 1 || outputs == 3 || outputs == 4)) ||
                       (inputs == 4 && (outputs == 1 || outputs == 3));
    if (!known)
        return false;
    const std::uint64_t nodes = grid_nodes(inputs);
    T* grid = static_cast<T*>(plan_.allocate_grid(nodes, outputs, sizeof(T)));
    if (grid == nullptr)
        return false;
    double axis[GRID_POINTS];
    // Multiples of 1/32 are exact in double, so the last coordinate is exactly 1.
    double coordinate = 0;
    for (std::uint32_t k = 0; k < GRID_POINTS; ++k, coordinate += step_)
        axis[k] = coordinate;
    const double max = max_;
    std::uint32_t digits[4];
    for (std::uint64_t n = 0; n < nodes; ++n) {
        node_digits(n, inputs, digits);
        double in[4];
        for (std::uint32_t i = 0; i < inputs; ++i)
            in[i] = axis[digits[i]];
        double xyz[3];
        double out[4];
        // mid points at the XYZ values: the input itself for an XYZ source, otherwise the
        // converter's result.
        const double* mid = in;
        if (to_xyz_) {
            to_xyz_->convert(in, xyz);
            mid = xyz;
        }
        if (from_xyz_)
            from_xyz_->convert(mid, out);
        else
            std::memcpy(out, mid, 3 * sizeof(double));
        T* node = grid + n * outputs;
        for (std::uint32_t j = 0; j < outputs; ++j)
            node[j] = saturate_cast<T>(out[j] * max);
    }
    return kind(2);
}

// The member templates are defined in this source file, so a sample type has to be instantiated
// here before other sources can link against it.
template class ZELK_CsUtilityMaker<unsigned char>;
template class ZELK_CsUtilityMaker<unsigned short>;

}  // namespace zelk
