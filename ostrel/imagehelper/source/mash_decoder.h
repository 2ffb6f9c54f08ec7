// mash_decoder.h - decoder of "mash" streams, the block-coded image format behind Decode.
//
// A stream is a 32-byte big-endian header (magic "mash", width, height, bits per pixel 8, 16, 24
// or 32, a plane flag word) followed at byte 32 by one bit stream holding every row, top row
// first. Each pixel byte position is a plane. A row is a run of 32-pixel blocks; a block is a
// copy of the block above (with a repeat count that may run on into later rows), 32 raw pixels,
// or per-plane residuals on one of three predictions from the pixels above and to the left:
//   type 0: A + L - UL      type 1: (A + L + 1) / 2      type 2: L
// The residuals are chosen by a sub-mode (which positions carry a value) and coded with an
// adaptive Rice parameter; the block type, the sub-mode and each plane's parameter are indices
// into move-to-front lists that live for the whole image. Flagged planes add the residuals of a
// reference plane. All pixel and residual arithmetic is modulo 256.
//
// Decode writes 8-bit streams as width bytes and 24-bit streams as 3 x width bytes per row,
// rows without padding, bytes of a pixel in plane order. It uses no pipeline, no exceptions and
// no heap: its state lives on the stack, the row above is the row just written in dst (a
// constant zero block stands above the first row), and the stream is read in place. No byte at
// or beyond src + srcBytes is read and nothing beyond height x row bytes is written; a failure
// leaves every row and block decoded before it in dst. Cost: one table step per one or two
// residuals, a few operations per pixel for the prediction.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "mash_bit_cursor.h"

namespace ostrel {

inline constexpr unsigned MASH_HEADER_BYTES = 32;
inline constexpr unsigned MASH_BLOCK_PIXELS = 32;
inline constexpr unsigned MASH_MAX_PLANES = 4;
// The residual planes lie one after the other, so that position 32 of plane c is position 0 of
// plane c + 1; the bytes after the last plane take its position 32 and, at position 255 of any
// plane, the stores the residual decoder makes past the end of a position list.
inline constexpr uint8_t MASH_SCRATCH_POSITION = 255;

// The caller's stream seen as a source of bytes.
struct MashSource {
    const uint8_t* data;
    uint64_t bytesLeft;
    uint64_t position;
};

// Copies min(bytes left, asked) bytes to out, advances the source and returns that count.
size_t mashReadSource(MashSource& source, void* out, size_t asked);

struct MashHeader {
    uint32_t width = 0;
    uint32_t height = 0;
    uint16_t bits = 0;
    uint16_t flags = 0;

    unsigned planes() const { return bits / 8u; }
    unsigned referencePlane() const { return flags >> 12; }
    bool planeFlag(unsigned plane) const { return (flags & (0x800u >> plane)) != 0; }
};

// An ordered list of the values 0 .. N-1 that starts in ascending order.
template <unsigned N> struct MashMoveToFront {
    uint8_t values[N];

    MashMoveToFront()
    {
        for (unsigned i = 0; i < N; ++i)
            values[i] = static_cast<uint8_t>(i);
    }
    // Moves the entry that holds `value` to the front; the entries before it move back by one.
    void moveToFront(uint8_t value)
    {
        unsigned at = 0;
        while (values[at] != value)
            ++at;
        for (; at > 0; --at)
            values[at] = values[at - 1];
        values[0] = value;
    }
};

// Everything that lives for one image.
struct MashDecoderState {
    MashDecoderState(const uint8_t* stream, const uint8_t* end) : cursor(stream, end) {}

    MashBitCursor cursor;
    uint32_t pendingCopies = 0;  // further blocks that continue a repeat of copies
    MashMoveToFront<6> blockTypes;
    MashMoveToFront<10> subModes;
    MashMoveToFront<7> riceParameters[MASH_MAX_PLANES];
    // The residual planes of the current block and the scratch bytes after them.
    alignas(16) uint8_t
        residuals[(MASH_MAX_PLANES - 1) * MASH_BLOCK_PIXELS + MASH_SCRATCH_POSITION + 1] = {};
    unsigned referencePlane = 0;
    uint8_t addReference[MASH_MAX_PLANES] = {};  // 1: the plane adds the reference plane
    bool usesReference = false;
};

// The index codes of a move-to-front list, decoded from the next 5 bits: position and length.
struct MashIndexCode {
    uint8_t index;
    uint8_t length;
};
using MashIndexCodeTable = std::array<MashIndexCode, 32>;

class MashDecoder {
public:
    MashDecoder(const MashHeader& header, const uint8_t* stream, const uint8_t* end);

    // Decodes one row of P-byte pixels into row, predicted from previous (the row above; null
    // for the all-zero row above the first row).
    template <unsigned P> bool decodeRow(uint8_t* row, const uint8_t* previous);

private:
    template <unsigned P>
    bool decodeBlock(uint8_t* out, const uint8_t* above, unsigned width, const uint8_t* left,
                     const uint8_t* upperLeft);
    bool readListIndex(const MashIndexCodeTable& codes, unsigned& index);
    bool readBlockType(unsigned& type);
    bool readRepeatCount(uint32_t& count);
    bool readRaw(uint8_t* out, unsigned bytes, unsigned keep);
    bool readSubMode(unsigned& subMode);
    bool readPositions(unsigned subMode, uint8_t* positions, unsigned& count);
    bool readRiceParameter(unsigned plane, unsigned& k);
    bool readResiduals(const uint8_t* positions, unsigned count, unsigned k, uint8_t* plane);
    void addReferencePlane(unsigned planes);

    MashDecoderState state_;
    uint32_t width_;
};

// Decodes the stream at src (srcBytes bytes) into dst; 0 on success, else 0x80004005.
int32_t mashDecode(const void* src, void* dst, uint32_t srcBytes);

}  // namespace ostrel
