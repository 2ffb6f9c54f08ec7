// The error-diffusion row the engines run: the output bytes and the error lines of
// error_diffusion_row (zelk_errordiffusionrow.h), bit for bit, with less work per pixel. Error
// diffusion is sequential along a line (each pixel needs the error its left neighbour has just
// given it), so the gains are in the scalar loop, not in vectors:
//
//   - the pending errors the kernel reaches stay in locals, one window per error line that
//     slides one column per pixel: each error int is loaded once and stored once per row, and
//     the error the next pixel reads never goes through memory;
//   - no branch per pixel: the bit picks v or v - max by a conditional move, and the rounding
//     of a share is one expression for both signs (below);
//   - where the engine holds the kernel's own default weights and divisor, they are constants:
//     equal weights give one share, zero weights none, and the large kernel's division by 48 is
//     a multiplication;
//   - the output bits of eight pixels are gathered in a register and stored as one byte;
//   - the large kernel with its defaults on 8-bit samples (the scan chain's case) takes the
//     split row of zelk_errordiffusionsplitrow.h instead.
//
// Shares. With m = v >> 31 (0 or -1), v x w + h for v >= 0 and v x w - h for v < 0 is
// v x w + (h ^ m) - m, divided truncating toward zero as the row does. For the divisor 256 the
// share is also (v x w + 128 + m) >> 8 with an arithmetic shift: for v < 0 the row's
// -((-v x w + 128) >> 8) is the ceiling of (v x w - 128) / 256, which is the floor of
// (v x w + 127) / 256. Integer sums do not depend on their order, so a share added in a local
// and stored later leaves every error int as the row leaves it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <utility>

#include "zelk_errordiffusionrow.h"
#include "zelk_errordiffusionsplitrow.h"

namespace zelk {

namespace errordiffusion_detail {

// The columns, relative to the pixel, that line k of Kernel reaches: its taps there (and the
// rest tap); on line 0 also the pixel itself, whose pending error the pixel reads.
template <class Kernel> constexpr int reach_low(int line)
{
    int low = line == 0 ? 0 : 1 << 20;
    for (const ZELK_ErrorDiffusionTap& tap : Kernel::TAPS)
        low = tap.line == line && tap.dx < low ? tap.dx : low;
    if (Kernel::HAS_REST && Kernel::REST.line == line && Kernel::REST.dx < low)
        low = Kernel::REST.dx;
    return low;
}
template <class Kernel> constexpr int reach_high(int line)
{
    int high = line == 0 ? 0 : -(1 << 20);
    for (const ZELK_ErrorDiffusionTap& tap : Kernel::TAPS)
        high = tap.line == line && tap.dx > high ? tap.dx : high;
    if (Kernel::HAS_REST && Kernel::REST.line == line && Kernel::REST.dx > high)
        high = Kernel::REST.dx;
    return high;
}
// Every line reached, every reach within the margin, line 0 only at and right of the pixel.
template <class Kernel> constexpr bool reach_inside_margin()
{
    const int margin = static_cast<int>(Kernel::MARGIN);
    for (int k = 0; k < static_cast<int>(Kernel::LINES); ++k)
        if (reach_low<Kernel>(k) < -margin || reach_high<Kernel>(k) > margin ||
            reach_low<Kernel>(k) > reach_high<Kernel>(k) || reach_low<Kernel>(0) != 0)
            return false;
    return true;
}

// The row's share of v for weight w over divisor d (not 256); m = v >> 31.
constexpr std::int32_t divided_share(std::int32_t v, std::int32_t m, std::int32_t w, std::int32_t d)
{
    return (v * w + ((d / 2) ^ m) - m) / d;
}

// The share of v for weight index I with the kernel's defaults as constants; m = v >> 31.
template <class Kernel> struct DefaultShares {
    template <int I> std::int32_t share(std::int32_t v, std::int32_t m) const
    {
        constexpr std::int32_t W = Kernel::DEFAULTS[I];
        constexpr std::int32_t D = Kernel::DEFAULT_DIVISOR;
        if constexpr (W == 0)
            return 0;
        else if constexpr (D == 256)
            return (v * W + 128 + m) >> 8;
        else
            return divided_share(v, m, W, D);
    }
};

// The same with the engine's weights and divisor; SHIFT for the divisor 256.
template <class Kernel, bool SHIFT> struct GivenShares {
    std::int32_t weight[Kernel::WEIGHTS];
    std::int32_t divisor;
    GivenShares(const unsigned char* weights, std::int32_t d) : divisor(d)
    {
        for (std::uint32_t i = 0; i < Kernel::WEIGHTS; ++i)
            weight[i] = weights[i];
    }
    template <int I> std::int32_t share(std::int32_t v, std::int32_t m) const
    {
        if constexpr (SHIFT)
            return (v * weight[I] + 128 + m) >> 8;
        else
            return (v * weight[I] + ((divisor / 2) ^ m) - m) / divisor;
    }
};

// The row with one kind of shares. The windows are a local of run and every index into them a
// constant (the steps over lines, taps and columns are folds over index sequences, always
// inlined), so they stay in registers or plain stack slots at any optimisation level; no two
// steps touch overlapping memory, which keeps the processor's store forwarding whole.
template <class T, class Kernel, class Shares> class FastRow {
    static constexpr int LINES = static_cast<int>(Kernel::LINES);
    static constexpr int TAPS = static_cast<int>(std::size(Kernel::TAPS));
    static constexpr std::int32_t MAX = static_cast<std::int32_t>(T(~T(0)));
    static constexpr std::int32_t THRESHOLD = (MAX + 1) / 2;
    static_assert(reach_inside_margin<Kernel>(), "a kernel must reach within its margins");
    template <int N> using Count = std::make_integer_sequence<int, N>;
    static constexpr int low(int k) { return reach_low<Kernel>(k); }
    static constexpr int high(int k) { return reach_high<Kernel>(k); }
    static constexpr int span(int k) { return high(k) - low(k) + 1; }
    static constexpr int widest()
    {
        int widest = 0;
        for (int k = 0; k < LINES; ++k)
            widest = span(k) > widest ? span(k) : widest;
        return widest;
    }

    // The windows (line k's columns x + low(k) to x + high(k)), a pointer at column x of each
    // error line and one at sample x.
    struct State {
        std::int32_t window[LINES][widest()];
        std::int32_t* column[LINES];
        const unsigned char* sample;
    };

public:
    static void run(const unsigned char* in, unsigned char* out, std::uint32_t width,
                    std::int32_t* const* errors, const Shares& given)
    {
        const Shares shares = given;
        State s{{}, {}, in};
        start(s, errors, Count<LINES>{});
        std::uint32_t x = 0;
        for (; x + 8 <= width; x += 8) {
            unsigned bits = 0;
            for (std::uint32_t j = 0; j < 8; ++j)
                bits = bits << 1 | pixel(s, shares);
            out[x / 8] = static_cast<unsigned char>(bits);
        }
        if (x < width) {
            const std::uint32_t rest = width - x;
            unsigned bits = 0;
            for (std::uint32_t j = 0; j < rest; ++j)
                bits = bits << 1 | pixel(s, shares);
            out[x / 8] = static_cast<unsigned char>(bits << (8 - rest));
        }
        finish(s, Count<LINES>{});
    }

private:
    // Before pixel 0 each window holds all its columns but the highest, which pixel x loads.
    template <int... K>
    [[gnu::always_inline]] static void start(State& s, std::int32_t* const* errors,
                                             std::integer_sequence<int, K...>)
    {
        ((s.column[K] = errors[K]), ...);
        (load<K>(s, Count<span(K) - 1>{}), ...);
    }
    template <int K, int... J>
    [[gnu::always_inline]] static void load(State& s, std::integer_sequence<int, J...>)
    {
        ((s.window[K][J] = s.column[K][low(K) + J]), ...);
    }
    // After the last pixel the columns still held go back.
    template <int... K>
    [[gnu::always_inline]] static void finish(State& s, std::integer_sequence<int, K...>)
    {
        (store<K>(s, Count<span(K) - 1>{}), ...);
    }
    template <int K, int... J>
    [[gnu::always_inline]] static void store(State& s, std::integer_sequence<int, J...>)
    {
        ((s.column[K][low(K) + J] = s.window[K][J]), ...);
    }

    // One pixel: the highest column of each window comes in, the bit, the shares; then the
    // lowest column of each window is final and goes back, the others slide down by one, and
    // every pointer moves on by one column.
    [[gnu::always_inline]] static unsigned pixel(State& s, const Shares& shares)
    {
        enter(s, Count<LINES>{});
        T sample;
        std::memcpy(&sample, s.sample, sizeof(T));
        s.sample += sizeof(T);
        const std::int32_t v0 = static_cast<std::int32_t>(sample) + s.window[0][0];
        // Either way about as likely: a conditional move rather than a branch.
        const bool bit = __builtin_expect_with_probability(v0 >= THRESHOLD, 1, 0.5);
        const std::int32_t v = bit ? v0 - MAX : v0;
        const std::int32_t given = spread(s, v, v >> 31, shares, Count<TAPS>{});
        if constexpr (Kernel::HAS_REST)
            s.window[Kernel::REST.line][Kernel::REST.dx - low(Kernel::REST.line)] += v - given;
        leave(s, Count<LINES>{});
        return bit ? 1u : 0u;
    }
    template <int... K>
    [[gnu::always_inline]] static void enter(State& s, std::integer_sequence<int, K...>)
    {
        ((s.window[K][span(K) - 1] = s.column[K][high(K)]), ...);
    }
    template <int... I>
    [[gnu::always_inline]] static std::int32_t spread(State& s, std::int32_t v, std::int32_t m,
                                                      const Shares& shares,
                                                      std::integer_sequence<int, I...>)
    {
        return (tap<I>(s, v, m, shares) + ...);
    }
    template <int I>
    [[gnu::always_inline]] static std::int32_t tap(State& s, std::int32_t v, std::int32_t m,
                                                   const Shares& shares)
    {
        constexpr ZELK_ErrorDiffusionTap TAP = Kernel::TAPS[I];
        const std::int32_t share = shares.template share<TAP.weight>(v, m);
        s.window[TAP.line][TAP.dx - low(TAP.line)] += share;
        return share;
    }
    template <int... K>
    [[gnu::always_inline]] static void leave(State& s, std::integer_sequence<int, K...>)
    {
        ((s.column[K][low(K)] = s.window[K][0]), ...);
        (slide<K>(s, Count<span(K) - 1>{}), ...);
        (++s.column[K], ...);
    }
    template <int K, int... J>
    [[gnu::always_inline]] static void slide(State& s, std::integer_sequence<int, J...>)
    {
        ((s.window[K][J] = s.window[K][J + 1]), ...);
    }
};

}  // namespace errordiffusion_detail

// The same contract as error_diffusion_row: out receives (width + 7) / 8 bytes (bits beyond the
// width 0), errors point at pixel 0 of each error line.
template <class T, class Kernel>
void error_diffusion_row_fast(const unsigned char* in, unsigned char* out, std::uint32_t width,
                              std::int32_t* const* errors, const unsigned char* weights,
                              std::int32_t divisor)
{
    using namespace errordiffusion_detail;
    const bool defaults = divisor == Kernel::DEFAULT_DIVISOR &&
                          std::memcmp(weights, Kernel::DEFAULTS, Kernel::WEIGHTS) == 0;
    if constexpr (sizeof(T) == 1 && splits<Kernel>()) {
        if (defaults) {
            error_diffusion_row_split<Kernel>(in, out, width, errors, false);
            return;
        }
    }
    if (defaults)
        FastRow<T, Kernel, DefaultShares<Kernel>>::run(in, out, width, errors, {});
    else if (divisor == 256)
        FastRow<T, Kernel, GivenShares<Kernel, true>>::run(in, out, width, errors,
                                                           {weights, divisor});
    else
        FastRow<T, Kernel, GivenShares<Kernel, false>>::run(in, out, width, errors,
                                                            {weights, divisor});
}

// The engines' row: error_diffusion_row_fast, and then the current error line, margins
// included, all 0, as the engine needs it before the line moves to the end (the split row
// clears it in its own pass instead of leaving its final errors there).
template <class T, class Kernel>
void error_diffusion_row_clearing(const unsigned char* in, unsigned char* out, std::uint32_t width,
                                  std::int32_t* const* errors, const unsigned char* weights,
                                  std::int32_t divisor)
{
    using namespace errordiffusion_detail;
    if constexpr (sizeof(T) == 1 && splits<Kernel>()) {
        if (divisor == Kernel::DEFAULT_DIVISOR &&
            std::memcmp(weights, Kernel::DEFAULTS, Kernel::WEIGHTS) == 0) {
            error_diffusion_row_split<Kernel>(in, out, width, errors, true);
            return;
        }
    }
    error_diffusion_row_fast<T, Kernel>(in, out, width, errors, weights, divisor);
    std::memset(errors[0] - Kernel::MARGIN, 0,
                (std::size_t{width} + 2 * Kernel::MARGIN) * sizeof(std::int32_t));
}

}  // namespace zelk
