#include "zelk_errordiffusionsplitrow.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

#include "zelk_bitreverse.h"
#include "zelk_errordiffusionrow.h"
#include "zelk_errordiffusiontype2engine.h"

#include "zelk_cpufeatures.h"

#if defined(__SSE2__)
#include <immintrin.h>

namespace zelk {

namespace errordiffusion_detail {

namespace {

constexpr std::uint32_t CHUNK = 256;  // columns the share window holds beyond its front
constexpr std::int32_t MAX = 255;
constexpr std::int32_t THRESHOLD = 128;
// Errors whose shares the tables and the vector lanes hold: -SPAN to SPAN - 1.
constexpr std::int32_t SPAN = 1024;

constexpr std::int32_t error_of(std::int32_t v0)
{
    return v0 >= THRESHOLD ? v0 - MAX : v0;
}

// The row's share of v for weight w over divisor d.
constexpr std::int32_t share_of(std::int32_t v, std::int32_t w, std::int32_t d)
{
    return v >= 0 ? (v * w + d / 2) / d : (v * w - d / 2) / d;
}

template <class Kernel> struct Layout {
    static constexpr std::int32_t D = Kernel::DEFAULT_DIVISOR;
    static constexpr std::size_t TAPS = std::size(Kernel::TAPS);
    static constexpr int weight_at(int line, int dx)
    {
        for (const ZELK_ErrorDiffusionTap& tap : Kernel::TAPS)
            if (tap.line == line && tap.dx == dx)
                return Kernel::DEFAULTS[tap.weight];
        return 0;
    }
    static constexpr std::int32_t NEAR = weight_at(0, 1);  // the share to x + 1
    static constexpr std::int32_t FAR = weight_at(0, 2);   // the share to x + 2
    // The distinct weights of the taps on the next lines, which one each of them takes (-1 on
    // the current line), and the largest.
    struct Distinct {
        std::int32_t value[TAPS] = {};
        int of_tap[TAPS] = {};
        int count = 0;
        std::int32_t largest = 0;
    };
    static constexpr Distinct distinct()
    {
        Distinct d;
        for (std::size_t i = 0; i < TAPS; ++i) {
            d.of_tap[i] = -1;
            if (Kernel::TAPS[i].line == 0)
                continue;
            const std::int32_t w = Kernel::DEFAULTS[Kernel::TAPS[i].weight];
            d.largest = w > d.largest ? w : d.largest;
            int j = 0;
            while (j < d.count && d.value[j] != w)
                ++j;
            if (j == d.count)
                d.value[d.count++] = w;
            d.of_tap[i] = j;
        }
        return d;
    }
    static constexpr Distinct WEIGHTS = distinct();
    static constexpr int DISTINCT = WEIGHTS.count;
};

// The two same-line shares of every v0 whose error is within the span (v0 from LOW to LOW +
// TABLE_SIZE - 1): the share to x + 1 times 2, which is also the step in bytes from the entry of
// base to the entry of base + share, and the share to x + 2.
constexpr std::int32_t LOW = -SPAN;
constexpr std::size_t TABLE_SIZE = 2 * SPAN + MAX;
template <class Kernel> struct PendingTable {
    std::int16_t near2[TABLE_SIZE];
    std::int16_t far[TABLE_SIZE];
};
template <class Kernel> constexpr PendingTable<Kernel> make_pending_table()
{
    using L = Layout<Kernel>;
    static_assert(std::int64_t{SPAN} * 255 / L::D * 2 < 32767, "shares must fit 16 bits");
    PendingTable<Kernel> table{};
    for (std::size_t i = 0; i < TABLE_SIZE; ++i) {
        const std::int32_t v = error_of(static_cast<std::int32_t>(i) + LOW);
        table.near2[i] = static_cast<std::int16_t>(2 * share_of(v, L::NEAR, L::D));
        table.far[i] = static_cast<std::int16_t>(share_of(v, L::FAR, L::D));
    }
    return table;
}
template <class Kernel> constexpr PendingTable<Kernel> PENDING = make_pending_table<Kernel>();

// x as it is, in a register: the compiler may not fold it into the arithmetic that follows
// (which would put that arithmetic back between one pixel's load and the next).
inline std::uintptr_t held(std::uintptr_t x)
{
#if defined(__GNUC__)
    asm("" : "+r"(x));
#endif
    return x;
}

// What the scalar pass carries from pixel to pixel: the shares pending for x from x - 1 (near2,
// times 2) and from x - 2 (far), and the one for x + 1 from x - 1 (far_next).
struct Carry {
    std::ptrdiff_t near2 = 0, far = 0, far_next = 0;
};

// The address entry base of a table would have (unsigned arithmetic: it need not lie in it).
inline std::uintptr_t entry_of(const std::int16_t* table, std::ptrdiff_t base)
{
    return held(reinterpret_cast<std::uintptr_t>(table) +
                2 * (static_cast<std::uintptr_t>(base) - static_cast<std::uintptr_t>(LOW)));
}
inline std::int16_t load_at(std::uintptr_t entry, std::ptrdiff_t step)
{
    return *reinterpret_cast<const std::int16_t*>(entry + static_cast<std::uintptr_t>(step));
}

// The scalar pass over n pixels (at most a block): pre[i] = v0 of pixel i; false where some v0 left
// the span (the carry is then left as it was). v0 = base + near, base = sample + pending error +
// far; the entries of v0 are found from those of base by a step of near2 bytes, so the next
// pixel waits only for the load of this one's share (the address's addition is the load's own)
// while v0 and the span check run beside it.
template <class Kernel>
inline bool pending_block(const unsigned char* in, const std::int32_t* e0, std::uint32_t n,
                          std::int32_t* pre, Carry& carry)
{
    const PendingTable<Kernel>& table = PENDING<Kernel>;
    std::ptrdiff_t near2 = carry.near2, far = carry.far, far_next = carry.far_next;
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::ptrdiff_t base = std::ptrdiff_t{in[i]} + e0[i] + far;
        const std::ptrdiff_t v0 = base + (near2 >> 1);
        if (static_cast<std::size_t>(v0 - LOW) >= TABLE_SIZE) [[unlikely]]
            return false;
        pre[i] = static_cast<std::int32_t>(v0);
        far = far_next;
        far_next = load_at(entry_of(table.far, base), near2);
        near2 = load_at(entry_of(table.near2, base), near2);
    }
    carry = {near2, far, far_next};
    return true;
}

// Pending errors of a block within +-QUICK keep every v0 of the block within the span, whatever
// the shares carried in (those of errors within the span): the block needs no check per pixel.
constexpr std::int32_t QUICK = 512;
template <class Kernel> constexpr bool quick_is_safe()
{
    std::int32_t most = 0;
    for (std::size_t i = 0; i < TABLE_SIZE; ++i) {
        const std::int32_t near = PENDING<Kernel>.near2[i] / 2, far = PENDING<Kernel>.far[i];
        const std::int32_t sum = (near < 0 ? -near : near) + (far < 0 ? -far : far);
        most = sum > most ? sum : most;
    }
    return -QUICK - most >= LOW && MAX + QUICK - 1 + most < LOW + std::int32_t{TABLE_SIZE};
}

// Whether every pending error of eight is within +-QUICK.
inline bool quick_eight(const std::int32_t* e0)
{
    const __m128i e = _mm_packs_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(e0)),
                                      _mm_loadu_si128(reinterpret_cast<const __m128i*>(e0 + 4)));
    // e + QUICK below 2 x QUICK (saturated: errors past 16 bits stay out).
    const __m128i out = _mm_srli_epi16(_mm_add_epi16(e, _mm_set1_epi16(QUICK)), 10);
    return _mm_movemask_epi8(_mm_cmpeq_epi16(out, _mm_setzero_si128())) == 0xFFFF;
}

template <std::uint32_t BLOCK> inline bool quick_block(const std::int32_t* e0)
{
    bool quick = true;
    for (std::uint32_t i = 0; i < BLOCK; i += 8)
        quick = quick && quick_eight(e0 + i);
    return quick;
}

// The scalar pass over a block that quick_block let through: as pending_block, without checks.
template <class Kernel, std::uint32_t BLOCK>
inline void pending_quick(const unsigned char* in, const std::int32_t* e0, std::int32_t* pre,
                          Carry& carry)
{
    static_assert(quick_is_safe<Kernel>(), "quick blocks must stay within the span");
    const PendingTable<Kernel>& table = PENDING<Kernel>;
    std::ptrdiff_t near2 = carry.near2, far = carry.far, far_next = carry.far_next;
    for (std::uint32_t i = 0; i < BLOCK; ++i) {
        const std::ptrdiff_t base = std::ptrdiff_t{in[i]} + e0[i] + far;
        pre[i] = static_cast<std::int32_t>(base + (near2 >> 1));
        far = far_next;
        far_next = load_at(entry_of(table.far, base), near2);
        near2 = load_at(entry_of(table.near2, base), near2);
    }
    carry = {near2, far, far_next};
}

// The next-line shares of the columns around the block being diffused, one array per distinct
// weight: the entry of column x (x >= origin - PAD) holds the shares of x's error; columns
// before 0 and after the last hold 0. The PAD columns before a block's are those the targets
// lagging two blocks behind it still read.
template <class Kernel, std::uint32_t BLOCK> struct Window {
    static constexpr std::uint32_t PAD = 2 * BLOCK;
    static constexpr std::uint32_t ENTRIES = PAD + CHUNK + 2 * BLOCK;
    alignas(32) std::int16_t shares[Layout<Kernel>::DISTINCT][ENTRIES] = {};
    std::ptrdiff_t origin = 0;

    std::int16_t* at(int j, std::ptrdiff_t x) { return shares[j] + (PAD + x - origin); }
    const std::int16_t* at(int j, std::ptrdiff_t x) const { return shares[j] + (PAD + x - origin); }
    // Room for the two blocks from x: the PAD entries before x move to the front.
    void make_room(std::ptrdiff_t x)
    {
        if (PAD + x - origin + 2 * BLOCK <= ENTRIES)
            return;
        for (auto& line : shares)
            std::memmove(line, line + (x - origin), PAD * sizeof(std::int16_t));
        origin = x;
    }
    void clear(std::ptrdiff_t x)
    {
        for (int j = 0; j < Layout<Kernel>::DISTINCT; ++j)
            std::fill(at(j, x), at(j, x) + BLOCK, std::int16_t{0});
    }
};

// Target t of error line k (1 or 2) gains its shares from the window.
template <class Kernel, std::uint32_t BLOCK>
void add_target(const Window<Kernel, BLOCK>& window, std::int32_t* const* errors, std::ptrdiff_t t)
{
    using L = Layout<Kernel>;
    for (std::size_t i = 0; i < L::TAPS; ++i) {
        const ZELK_ErrorDiffusionTap& tap = Kernel::TAPS[i];
        if (tap.line > 0)
            errors[tap.line][t] += *window.at(L::WEIGHTS.of_tap[i], t - tap.dx);
    }
}

// floor(x / D) for 0 <= x <= SPAN x W + D / 2 (every |v| x w + D / 2 of the lanes) as
// ((x >> SHIFT) x MAGIC) >> 16, x within 16 bits.
template <std::int32_t D, std::int32_t W> struct Division {
    static constexpr int shift()
    {
        int s = 0;
        while ((D >> s) % 2 == 0)
            ++s;
        return s;
    }
    static constexpr int SHIFT = shift();
    static constexpr std::uint32_t MAGIC = (65536 + (D >> SHIFT) - 1) / (D >> SHIFT);
    static constexpr bool exact()
    {
        constexpr std::uint32_t top = SPAN * W + D / 2;
        if (top > 65535 || MAGIC > 32767)
            return false;
        for (std::uint32_t x = 0; x <= top; ++x)
            if ((((x >> SHIFT) * MAGIC) >> 16) != x / D)
                return false;
        return true;
    }
    static_assert(exact(), "the division must be exact for every value it meets");
};

// The vector work of a block, eight pixels in SSE2 (the i386 and x86-64 baselines) or sixteen
// in AVX2 where the processor has it, the same values either way:
//   sources  the block from column x (pre: the v0 of its n pixels, then zeros): the shares of
//            its errors into the window, its output bytes, the final current-line errors of its
//            pixels (or 0 with clear);
//   targets  the targets x - 2 to x + BLOCK - 3 of both next lines, once the block from x has
//            its shares.
struct Sse2Lanes {
    static constexpr std::uint32_t BLOCK = 8;
    template <class Kernel> using Shares = Window<Kernel, BLOCK>;

    template <class Kernel>
    static void sources(const std::int32_t* pre, std::uint32_t n, std::ptrdiff_t x,
                        const unsigned char* in, unsigned char* out, std::int32_t* e0, bool clear,
                        Shares<Kernel>& window)
    {
        using L = Layout<Kernel>;
        using Div = Division<L::D, L::WEIGHTS.largest>;
        const __m128i lo = _mm_load_si128(reinterpret_cast<const __m128i*>(pre));
        const __m128i hi = _mm_load_si128(reinterpret_cast<const __m128i*>(pre + 4));
        const __m128i v0 = _mm_packs_epi32(lo, hi);
        const __m128i bit = _mm_cmpgt_epi16(v0, _mm_set1_epi16(THRESHOLD - 1));
        const __m128i v = _mm_sub_epi16(v0, _mm_and_si128(bit, _mm_set1_epi16(MAX)));
        const __m128i m = _mm_srai_epi16(v, 15);
        const __m128i a = _mm_sub_epi16(_mm_xor_si128(v, m), m);
        for (int j = 0; j < L::DISTINCT; ++j) {
            const __m128i w = _mm_set1_epi16(static_cast<short>(L::WEIGHTS.value[j]));
            const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(a, w), _mm_set1_epi16(L::D / 2));
            const __m128i q =
                _mm_mulhi_epu16(_mm_srli_epi16(sum, Div::SHIFT), _mm_set1_epi16(Div::MAGIC));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(window.at(j, x)),
                             _mm_sub_epi16(_mm_xor_si128(q, m), m));
        }
        const int mask = _mm_movemask_epi8(_mm_packs_epi16(bit, bit)) & 0xFF;
        out[x / 8] = BIT_REVERSED[static_cast<unsigned>(mask)];
        const __m128i zero = _mm_setzero_si128();
        __m128i* e = reinterpret_cast<__m128i*>(e0 + x);
        if (n == BLOCK && clear) {
            _mm_storeu_si128(e, zero);
            _mm_storeu_si128(e + 1, zero);
        } else if (n == BLOCK) {
            const __m128i s =
                _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + x)), zero);
            _mm_storeu_si128(e, _mm_sub_epi32(lo, _mm_unpacklo_epi16(s, zero)));
            _mm_storeu_si128(e + 1, _mm_sub_epi32(hi, _mm_unpackhi_epi16(s, zero)));
        } else {
            for (std::uint32_t i = 0; i < n; ++i)
                e0[x + i] = clear ? 0 : pre[i] - in[x + i];
        }
    }

    template <class Kernel>
    static void targets(const Shares<Kernel>& window, std::ptrdiff_t x, std::int32_t* const* errors)
    {
        constexpr auto TAPS = std::make_index_sequence<Layout<Kernel>::TAPS>{};
        add_line<Kernel, 1>(window, x - 2, errors[1], TAPS);
        add_line<Kernel, 2>(window, x - 2, errors[2], TAPS);
    }

private:
    // The shares tap I sends line K at the eight targets from column t (none from another
    // line).
    template <class Kernel, int K, std::size_t I>
    static __m128i tap_shares(const Shares<Kernel>& window, std::ptrdiff_t t)
    {
        constexpr ZELK_ErrorDiffusionTap TAP = Kernel::TAPS[I];
        if constexpr (TAP.line != K)
            return _mm_setzero_si128();
        else
            return _mm_loadu_si128(reinterpret_cast<const __m128i*>(
                window.at(Layout<Kernel>::WEIGHTS.of_tap[I], t - TAP.dx)));
    }
    // Line K's eight targets from column t gain their shares.
    template <class Kernel, int K, std::size_t... I>
    static void add_line(const Shares<Kernel>& window, std::ptrdiff_t t, std::int32_t* line,
                         std::index_sequence<I...>)
    {
        __m128i sum = _mm_setzero_si128();
        ((sum = _mm_add_epi16(sum, tap_shares<Kernel, K, I>(window, t))), ...);
        // The 16-bit sums widened with their signs.
        const __m128i lo = _mm_srai_epi32(_mm_unpacklo_epi16(sum, sum), 16);
        const __m128i hi = _mm_srai_epi32(_mm_unpackhi_epi16(sum, sum), 16);
        __m128i* e = reinterpret_cast<__m128i*>(line + t);
        _mm_storeu_si128(e, _mm_add_epi32(_mm_loadu_si128(e), lo));
        _mm_storeu_si128(e + 1, _mm_add_epi32(_mm_loadu_si128(e + 1), hi));
    }
};

// The same in AVX2. The 16-bit packs and the byte mask keep the 128-bit halves apart: the
// packed v0 are put back in column order, and each output byte is one half's mask byte.
struct Avx2Lanes {
    static constexpr std::uint32_t BLOCK = 16;
    template <class Kernel> using Shares = Window<Kernel, BLOCK>;

    template <class Kernel>
    __attribute__((target("avx2"))) static void
    sources(const std::int32_t* pre, std::uint32_t n, std::ptrdiff_t x, const unsigned char* in,
            unsigned char* out, std::int32_t* e0, bool clear, Shares<Kernel>& window)
    {
        using L = Layout<Kernel>;
        using Div = Division<L::D, L::WEIGHTS.largest>;
        const __m256i lo = _mm256_load_si256(reinterpret_cast<const __m256i*>(pre));
        const __m256i hi = _mm256_load_si256(reinterpret_cast<const __m256i*>(pre + 8));
        const __m256i v0 = _mm256_permute4x64_epi64(_mm256_packs_epi32(lo, hi), 0xD8);
        const __m256i bit = _mm256_cmpgt_epi16(v0, _mm256_set1_epi16(THRESHOLD - 1));
        const __m256i v = _mm256_sub_epi16(v0, _mm256_and_si256(bit, _mm256_set1_epi16(MAX)));
        const __m256i a = _mm256_abs_epi16(v);
        for (int j = 0; j < L::DISTINCT; ++j) {
            const __m256i w = _mm256_set1_epi16(static_cast<short>(L::WEIGHTS.value[j]));
            const __m256i sum =
                _mm256_add_epi16(_mm256_mullo_epi16(a, w), _mm256_set1_epi16(L::D / 2));
            const __m256i q = _mm256_mulhi_epu16(_mm256_srli_epi16(sum, Div::SHIFT),
                                                 _mm256_set1_epi16(Div::MAGIC));
            // q is 0 where v is: the sign of v applied to q is the share.
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(window.at(j, x)),
                                _mm256_sign_epi16(q, v));
        }
        const std::uint32_t mask =
            static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_packs_epi16(bit, bit)));
        out[x / 8] = BIT_REVERSED[mask & 0xFF];
        if (n > 8)
            out[x / 8 + 1] = BIT_REVERSED[(mask >> 16) & 0xFF];
        __m256i* e = reinterpret_cast<__m256i*>(e0 + x);
        if (n == BLOCK && clear) {
            _mm256_storeu_si256(e, _mm256_setzero_si256());
            _mm256_storeu_si256(e + 1, _mm256_setzero_si256());
        } else if (n == BLOCK) {
            const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
            _mm256_storeu_si256(e, _mm256_sub_epi32(lo, _mm256_cvtepu8_epi32(s)));
            _mm256_storeu_si256(e + 1,
                                _mm256_sub_epi32(hi, _mm256_cvtepu8_epi32(_mm_srli_si128(s, 8))));
        } else {
            for (std::uint32_t i = 0; i < n; ++i)
                e0[x + i] = clear ? 0 : pre[i] - in[x + i];
        }
    }

    template <class Kernel>
    __attribute__((target("avx2"))) static void
    targets(const Shares<Kernel>& window, std::ptrdiff_t x, std::int32_t* const* errors)
    {
        constexpr auto TAPS = std::make_index_sequence<Layout<Kernel>::TAPS>{};
        add_line<Kernel, 1>(window, x - 2, errors[1], TAPS);
        add_line<Kernel, 2>(window, x - 2, errors[2], TAPS);
    }

private:
    template <class Kernel, int K, std::size_t I>
    __attribute__((target("avx2"))) static __m256i tap_shares(const Shares<Kernel>& window,
                                                              std::ptrdiff_t t)
    {
        constexpr ZELK_ErrorDiffusionTap TAP = Kernel::TAPS[I];
        if constexpr (TAP.line != K)
            return _mm256_setzero_si256();
        else
            return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(
                window.at(Layout<Kernel>::WEIGHTS.of_tap[I], t - TAP.dx)));
    }
    template <class Kernel, int K, std::size_t... I>
    __attribute__((target("avx2"))) static void add_line(const Shares<Kernel>& window,
                                                         std::ptrdiff_t t, std::int32_t* line,
                                                         std::index_sequence<I...>)
    {
        __m256i sum = _mm256_setzero_si256();
        ((sum = _mm256_add_epi16(sum, tap_shares<Kernel, K, I>(window, t))), ...);
        const __m256i lo = _mm256_cvtepi16_epi32(_mm256_castsi256_si128(sum));
        const __m256i hi = _mm256_cvtepi16_epi32(_mm256_extracti128_si256(sum, 1));
        __m256i* e = reinterpret_cast<__m256i*>(line + t);
        _mm256_storeu_si256(e, _mm256_add_epi32(_mm256_loadu_si256(e), lo));
        _mm256_storeu_si256(e + 1, _mm256_add_epi32(_mm256_loadu_si256(e + 1), hi));
    }
};

// The row in blocks. Each block's vector work lags behind the scalar pass (its sources one
// block, its targets two), so that it reads what was stored a block earlier, not what the
// processor is still storing, and runs beside the next block's scalar pass. The steps are
// always inlined, so that the AVX2 row's entry compiles them all for AVX2.
template <class Kernel, class Lanes> class SplitRow {
    static constexpr std::uint32_t BLOCK = Lanes::BLOCK;

public:
    SplitRow(const unsigned char* in, unsigned char* out, std::uint32_t width,
             std::int32_t* const* errors, bool clear)
        : in_(in), out_(out), width_(width), errors_(errors), clear_(clear)
    {
    }

    [[gnu::always_inline]] void run()
    {
        // A local, so that it stays in registers from block to block.
        Carry carry;
        std::uint32_t x = 0;
        for (; x + BLOCK < width_; x += BLOCK) {
            if (quick_block<BLOCK>(errors_[0] + x))
                pending_quick<Kernel, BLOCK>(in_ + x, errors_[0] + x, pre(x), carry);
            else if (!pending_block<Kernel>(in_ + x, errors_[0] + x, BLOCK, pre(x), carry))
                return finish_plain(x, carry);
            if (x >= 2 * BLOCK)
                targets(x - 2 * BLOCK);
            if (x >= BLOCK)
                sources(x - BLOCK, BLOCK);
        }
        const std::uint32_t n = width_ - x;
        if (!pending_block<Kernel>(in_ + x, errors_[0] + x, n, pre(x), carry))
            return finish_plain(x, carry);
        std::fill(pre(x) + n, pre(x) + BLOCK, 0);
        complete_before(x);
        sources(x, n);
        if (std::uint64_t{x} + BLOCK - 4 <= width_)
            targets(x);
        // The targets left take the shares of the block after the last, all 0.
        window_.clear(x + BLOCK);
        for (; done_ < static_cast<std::ptrdiff_t>(width_) + 2; ++done_)
            add_target(window_, errors_, done_);
        // The shares the last two pixels send into the current line's margin.
        if (clear_) {
            clear_margins();
            return;
        }
        errors_[0][width_] += static_cast<std::int32_t>((carry.near2 >> 1) + carry.far);
        errors_[0][width_ + 1] += static_cast<std::int32_t>(carry.far_next);
    }

private:
    static constexpr std::uint32_t KEPT = 4;  // blocks of v0 kept, a power of 2
    std::int32_t* pre(std::uint32_t x) { return pre_[x / BLOCK % KEPT]; }
    [[gnu::always_inline]] void sources(std::uint32_t x, std::uint32_t n)
    {
        window_.make_room(x);
        Lanes::template sources<Kernel>(pre(x), n, x, in_, out_, errors_[0], clear_, window_);
    }
    void clear_margins()
    {
        for (std::ptrdiff_t m = 1; m <= static_cast<std::ptrdiff_t>(Kernel::MARGIN); ++m) {
            errors_[0][-m] = 0;
            errors_[0][static_cast<std::ptrdiff_t>(width_) + m - 1] = 0;
        }
    }
    // The targets x - 2 to x + BLOCK - 3 of both next lines (within the lines' margins).
    [[gnu::always_inline]] void targets(std::uint32_t x)
    {
        Lanes::template targets<Kernel>(window_, static_cast<std::ptrdiff_t>(x), errors_);
        done_ = static_cast<std::ptrdiff_t>(x + BLOCK) - 2;
    }
    // The lagging work of the blocks before the one from x.
    [[gnu::always_inline]] void complete_before(std::uint32_t x)
    {
        if (x >= 2 * BLOCK)
            targets(x - 2 * BLOCK);
        if (x >= BLOCK) {
            sources(x - BLOCK, BLOCK);
            targets(x - BLOCK);
        }
    }
    // Where a v0 leaves the span in the block from x: the blocks before it are completed (the
    // targets still open before x + 2 take only the shares of the columns before x), then the
    // plain row diffuses from x, the carried shares added to the pending errors they are for.
    void finish_plain(std::uint32_t x, const Carry& carry)
    {
        complete_before(x);
        window_.make_room(x);
        window_.clear(x);
        for (; done_ < static_cast<std::ptrdiff_t>(x) + 2; ++done_)
            add_target(window_, errors_, done_);
        errors_[0][x] += static_cast<std::int32_t>((carry.near2 >> 1) + carry.far);
        errors_[0][x + 1] += static_cast<std::int32_t>(carry.far_next);
        const std::size_t bytes = (std::size_t{width_} + 7) / 8;
        std::memset(out_ + x / 8, 0, bytes - x / 8);
        diffuse<unsigned char, Kernel, false>(in_, out_, width_, errors_, Kernel::DEFAULTS,
                                              Layout<Kernel>::D, x);
        if (clear_) {
            std::fill(errors_[0], errors_[0] + width_, 0);
            clear_margins();
        }
    }

    const unsigned char* in_;
    unsigned char* out_;
    std::uint32_t width_;
    std::int32_t* const* errors_;
    bool clear_;  // the current line is left all 0
    Window<Kernel, BLOCK> window_;
    alignas(32) std::int32_t pre_[KEPT][BLOCK] = {};
    std::ptrdiff_t done_ = -2;  // the targets before done_ have all their shares
};

template <class Kernel>
void split_row_sse2(const unsigned char* in, unsigned char* out, std::uint32_t width,
                    std::int32_t* const* errors, bool clear_current)
{
    SplitRow<Kernel, Sse2Lanes>(in, out, width, errors, clear_current).run();
}

template <class Kernel>
__attribute__((target("avx2"))) void split_row_avx2(const unsigned char* in, unsigned char* out,
                                                    std::uint32_t width,
                                                    std::int32_t* const* errors, bool clear_current)
{
    SplitRow<Kernel, Avx2Lanes>(in, out, width, errors, clear_current).run();
}

}  // namespace

}  // namespace errordiffusion_detail

template <class Kernel>
void error_diffusion_row_split(const unsigned char* in, unsigned char* out, std::uint32_t width,
                               std::int32_t* const* errors, bool clear_current, bool widest)
{
    using namespace errordiffusion_detail;
    static_assert(splits<Kernel>(), "the split row needs shares to the right at dx 1 and 2");
    if (width == 0)
        return;
    if (widest && cpu_features().avx2)
        split_row_avx2<Kernel>(in, out, width, errors, clear_current);
    else
        split_row_sse2<Kernel>(in, out, width, errors, clear_current);
}

template void error_diffusion_row_split<ZELK_ErrorDiffusionKernel2>(const unsigned char*,
                                                                    unsigned char*, std::uint32_t,
                                                                    std::int32_t* const*, bool,
                                                                    bool);

}  // namespace zelk

#endif
