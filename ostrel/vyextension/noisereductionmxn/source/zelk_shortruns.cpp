#include "zelk_shortruns.h"

#include <bit>
#include <cstring>

namespace zelk::short_runs {

namespace {

using Word = std::uint64_t;

// n bytes of a line (at most 8 taken), byte b in bits 8b .. 8b + 7; missing bytes are 0.
Word load_bytes(const unsigned char* row, std::uint32_t n)
{
    Word v = 0;
    if (n >= 8) {
        std::memcpy(&v, row, 8);
        return std::endian::native == std::endian::little ? v : __builtin_bswap64(v);
    }
    for (std::uint32_t b = 0; b < n; ++b)
        v |= Word{row[b]} << (8 * b);
    return v;
}

void store_bytes(unsigned char* row, std::uint32_t n, Word v)
{
    if (n >= 8) {
        v = std::endian::native == std::endian::little ? v : __builtin_bswap64(v);
        std::memcpy(row, &v, 8);
        return;
    }
    for (std::uint32_t b = 0; b < n; ++b)
        row[b] = static_cast<unsigned char>(v >> (8 * b));
}

// Bytes loaded by load_bytes, as pixels from the least significant bit: the bits of each byte
// reversed. Applied to a word with the first pixel in the most significant bit after a byte
// swap, the same gives that word's pixels from the least significant bit.
Word reverse_in_bytes(Word v)
{
    v = ((v >> 1) & 0x5555555555555555u) | ((v & 0x5555555555555555u) << 1);
    v = ((v >> 2) & 0x3333333333333333u) | ((v & 0x3333333333333333u) << 2);
    return ((v >> 4) & 0x0F0F0F0F0F0F0F0Fu) | ((v & 0x0F0F0F0F0F0F0F0Fu) << 4);
}

// Word i of a line of n words (first pixel in the least significant bit) whose pixel p is pixel
// p + k of a; pixels past the line are clear.
Word later(const Word* a, std::uint32_t n, std::uint32_t i, std::uint64_t k)
{
    const std::uint64_t w = i + (k >> 6);
    const std::uint32_t b = static_cast<std::uint32_t>(k & 63);
    const Word low = w < n ? a[w] : 0;
    if (b == 0)
        return low;
    const Word high = w + 1 < n ? a[w + 1] : 0;
    return (low >> b) | (high << (64 - b));
}

// seeds := the pixels p for which d holds p .. p + length - 1 (first pixel in the least
// significant bit); p is scratch. ANDs of shifted copies, of doubling lengths.
void long_run_seeds(const Word* d, std::uint32_t n, std::uint64_t length, Word* seeds, Word* p)
{
    if (length > std::uint64_t{64} * n) {
        std::memset(seeds, 0, std::size_t{n} * 8);
        return;
    }
    std::memcpy(p, d, std::size_t{n} * 8);
    std::uint64_t p_length = 1;
    std::uint64_t seeds_length = 0;
    for (std::uint64_t rest = length;; rest >>= 1) {
        if ((rest & 1) != 0) {
            // In place from the first word on: word i reads words i and later only.
            for (std::uint32_t i = 0; i < n; ++i)
                seeds[i] = seeds_length == 0 ? p[i] : seeds[i] & later(p, n, i, seeds_length);
            seeds_length += p_length;
        }
        if (rest <= 1)
            return;
        for (std::uint32_t i = 0; i < n; ++i)
            p[i] &= later(p, n, i, p_length);
        p_length *= 2;
    }
}

// a + b + carry of one word of a longer sum; carry becomes the carry out.
Word add(Word a, Word b, Word& carry)
{
    const Word s = a + b;
    const Word t = s + carry;
    carry = static_cast<Word>(s < a) | static_cast<Word>(t < s);
    return t;
}

}  // namespace

bool mark_free_short_runs(const unsigned char* d, const unsigned char* above,
                          const unsigned char* below, std::uint32_t bytes, std::uint32_t m,
                          Word* work)
{
    const std::uint32_t n = words_of(bytes);
    Word* marks = work;
    Word* low_first = work + n;                    // D, first pixel in the least significant bit
    Word* high_first = work + 2 * std::size_t{n};  // D, first pixel in the most significant bit
    Word* seeds = work + 3 * std::size_t{n};
    Word* scratch = work + 4 * std::size_t{n};
    Word set = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
        const Word v = load_bytes(d + std::size_t{8} * i, bytes - 8 * i);
        set |= v;
        low_first[i] = reverse_in_bytes(v);
        high_first[i] = __builtin_bswap64(v);
    }
    if (set == 0) {
        // No run at all (a blank stretch of the page).
        std::memset(marks, 0, std::size_t{n} * 8);
        return false;
    }
    long_run_seeds(low_first, n, std::uint64_t{m} + 1, seeds, scratch);
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::size_t at = std::size_t{8} * i;
        const Word x =
            load_bytes(above + at, bytes - 8 * i) | load_bytes(below + at, bytes - 8 * i);
        seeds[i] |= low_first[i] & reverse_in_bytes(x);
    }
    // Each run holding a seed carries out onto the pixel after it, and nothing else is set
    // where D is clear.
    Word carry = 0;
    for (std::uint32_t i = 0; i < n; ++i)
        scratch[i] = add(low_first[i], seeds[i], carry) & ~low_first[i];
    // The last pixels of those runs, turned to the other order (the carry past the line is the
    // pixel after the last).
    for (std::uint32_t i = 0; i < n; ++i) {
        const Word next = i + 1 < n ? scratch[i + 1] : carry;
        seeds[i] = __builtin_bswap64(reverse_in_bytes((scratch[i] >> 1) | (next << 63)));
    }
    // Added at its last pixel, a run's carry clears it and stops in the gap before it.
    carry = 0;
    Word any = 0;
    for (std::uint32_t i = n; i-- > 0;) {
        const Word kept = high_first[i] & add(high_first[i], seeds[i], carry);
        any |= kept;
        marks[i] = __builtin_bswap64(kept);
    }
    return any != 0;
}

void clear_marked(unsigned char* const* lines, std::uint32_t count, unsigned char* d,
                  std::uint32_t bytes, const Word* work)
{
    const std::uint32_t n = words_of(bytes);
    for (std::uint32_t i = 0; i < n; ++i) {
        if (work[i] == 0)
            continue;
        const std::size_t at = std::size_t{8} * i;
        const std::uint32_t left = bytes - 8 * i;
        for (std::uint32_t j = 0; j < count; ++j)
            store_bytes(lines[j] + at, left, load_bytes(lines[j] + at, left) & ~work[i]);
        store_bytes(d + at, left, load_bytes(d + at, left) & ~work[i]);
    }
}

void clear_marked(unsigned char* row, std::uint32_t bytes, const Word* work)
{
    clear_marked(nullptr, 0, row, bytes, work);
}

}  // namespace zelk::short_runs
