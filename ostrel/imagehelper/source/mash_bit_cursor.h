// The bit reader of the mash stream decoder: bits are taken from the most significant bit of
// each byte, bytes in stream order, with no alignment anywhere.
//
// The stream is read in place. A 64-bit cache holds the next bits left-aligned; `avail` counts
// the bits of it that lie inside the stream. Every bit of the cache is either the stream's own
// bit or, past the end of the stream, a zero, so a prefix code decoded from a peek is the true
// code whenever it fits in `avail` bits; a code that does not fit needs a bit at or beyond the
// end of the stream and makes consume() fail. refill() makes at least 57 bits visible, or every
// bit that is left. No byte at or beyond the end is ever loaded.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ostrel {

class MashBitCursor {
public:
    MashBitCursor(const uint8_t* next, const uint8_t* end) : next_(next), end_(end) {}

    void refill()
    {
        if (end_ - next_ >= 8) {
            // Branch-free form: the byte at next_ always starts at bit `avail` of the cache, so
            // loading 8 bytes there and OR-ing them in writes only bits that agree with the
            // stream; whole bytes that now fit are counted.
            cache_ |= loadBigEndian64(next_) >> avail_;
            next_ += (63 - avail_) >> 3;
            avail_ |= 56;
            return;
        }
        while (avail_ <= 56 && next_ < end_) {
            cache_ |= uint64_t{*next_++} << (56 - avail_);
            avail_ += 8;
        }
    }

    // refill() only when fewer than `bits` (at most 57) are visible: a run of codes of at most
    // that length needs no load between them.
    void refillBelow(unsigned bits)
    {
        if (avail_ < bits)
            refill();
    }

    // The next n bits (1 to 57) as a number, first bit most significant; past the end zeros.
    uint32_t peek(unsigned n) const { return static_cast<uint32_t>(cache_ >> (64 - n)); }

    // Drops n bits (at most 57, after a refill); false when they are not all in the stream.
    bool consume(unsigned n)
    {
        if (n > avail_)
            return false;
        cache_ <<= n;
        avail_ -= n;
        return true;
    }

    // Reads an n-bit number (1 to 32 bits).
    bool read(unsigned n, uint32_t& value)
    {
        refill();
        value = peek(n);
        return consume(n);
    }

private:
    static uint64_t loadBigEndian64(const uint8_t* p)
    {
        uint64_t v;
        __builtin_memcpy(&v, p, sizeof v);
        return __builtin_bswap64(v);
    }

    uint64_t cache_ = 0;
    unsigned avail_ = 0;
    const uint8_t* next_;
    const uint8_t* end_;
};

}  // namespace ostrel
