// The mash stream decoder: header checks, the row loop and the coding of one block (see
// mash_decoder.h for the format in brief).
#include "mash_decoder.h"

#include <cstring>

#include "mash_rice_tables.h"
#include "ostrel.h"

namespace ostrel {
namespace {

constexpr uint8_t MASH_MAGIC[4] = {'m', 'a', 's', 'h'};
constexpr unsigned BLOCK_TYPE_RAW = 4;
constexpr unsigned BLOCK_TYPE_COPY = 3;
constexpr unsigned BLOCK_TYPE_INVALID = 5;
constexpr unsigned SUB_MODE_NONE = 3;
constexpr unsigned SUB_MODE_ALL = 9;
constexpr unsigned POSITIONS_MAX = MASH_BLOCK_PIXELS + 1;  // sub-mode 2 may name position 32

// The positions of sub-modes 4 to 9, which code no positions of their own.
// Every position list ends in MASH_SCRATCH_POSITION, which names the scratch bytes of
// MashDecoderState::residuals.
struct PositionSet {
    uint8_t count;
    uint8_t positions[MASH_BLOCK_PIXELS + 1];
};

constexpr PositionSet makePositionSet(unsigned first, unsigned step)
{
    PositionSet set{};
    for (unsigned j = first; j < MASH_BLOCK_PIXELS; j += step)
        set.positions[set.count++] = static_cast<uint8_t>(j);
    set.positions[set.count] = MASH_SCRATCH_POSITION;
    return set;
}

constexpr PositionSet FIXED_POSITIONS[6] = {
    makePositionSet(0, 2), makePositionSet(1, 2), makePositionSet(0, 3),
    makePositionSet(1, 3), makePositionSet(2, 3), makePositionSet(0, 1),
};

// Triple codes of sub-mode 2 by their next 4 bits: the positions j, j + 1, j + 2 that are coded
// (bit i for j + i) and the code's length.
struct TripleCode {
    uint8_t mask;
    uint8_t length;
};
constexpr TripleCode TRIPLE_CODES[16] = {
    {7, 4}, {3, 4}, {5, 4}, {1, 4}, {6, 4}, {2, 4}, {4, 3}, {4, 3},
    {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1},
};

// The index codes of the three move-to-front lists.
struct CodeWord {
    uint8_t bits;
    uint8_t length;
};
constexpr unsigned INDEX_CODE_BITS = 5;

// codes[i] is the code word of list position i.
template <size_t N>
constexpr MashIndexCodeTable makeIndexCodes(const std::array<CodeWord, N>& codes)
{
    MashIndexCodeTable table{};
    for (unsigned v = 0; v < (1u << INDEX_CODE_BITS); ++v) {
        for (unsigned i = 0; i < N; ++i) {
            if (v >> (INDEX_CODE_BITS - codes[i].length) == codes[i].bits)
                table[v] = {static_cast<uint8_t>(i), codes[i].length};
        }
    }
    return table;
}

// Block type: 1, 01, 0011, 0010, 0001, 0000.
constexpr MashIndexCodeTable BLOCK_TYPE_INDEX =
    makeIndexCodes<6>({{{1, 1}, {1, 2}, {3, 4}, {2, 4}, {1, 4}, {0, 4}}});
// Sub-mode: 1, 01, then 00111 down to 00000.
constexpr MashIndexCodeTable SUB_MODE_INDEX = makeIndexCodes<10>(
    {{{1, 1}, {1, 2}, {7, 5}, {6, 5}, {5, 5}, {4, 5}, {3, 5}, {2, 5}, {1, 5}, {0, 5}}});
// Rice parameter: 1, 01, 001, then 00011 down to 00000.
constexpr MashIndexCodeTable RICE_PARAMETER_INDEX =
    makeIndexCodes<7>({{{1, 1}, {1, 2}, {1, 3}, {3, 5}, {2, 5}, {1, 5}, {0, 5}}});

uint32_t bigEndian32(const uint8_t* p)
{
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

uint16_t bigEndian16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] << 8 | p[1]);
}

// The prediction of one block, added to its residuals. Planes run inside the pixel loop so that
// their dependency chains (each output is the next pixel's L) overlap.
template <unsigned P, unsigned TYPE>
void predict(uint8_t* out, const uint8_t* above, unsigned width, const uint8_t* left,
             const uint8_t* upperLeft, const uint8_t* residuals)
{
    uint8_t l[P];
    uint8_t ul[P];
    for (unsigned c = 0; c < P; ++c) {
        l[c] = left[c];
        ul[c] = upperLeft[c];
    }
    for (unsigned j = 0; j < width; ++j) {
        for (unsigned c = 0; c < P; ++c) {
            const uint8_t a = above[j * P + c];
            unsigned prediction;
            if constexpr (TYPE == 0)
                prediction = a + l[c] - ul[c];
            else if constexpr (TYPE == 1)
                prediction = (unsigned{a} + l[c] + 1) >> 1;
            else
                prediction = l[c];
            const uint8_t v =
                static_cast<uint8_t>(prediction + residuals[c * MASH_BLOCK_PIXELS + j]);
            out[j * P + c] = v;
            l[c] = v;
            ul[c] = a;
        }
    }
}

}  // namespace

size_t mashReadSource(MashSource& source, void* out, size_t asked)
{
    const size_t count = source.bytesLeft < asked ? static_cast<size_t>(source.bytesLeft) : asked;
    if (count > 0)
        std::memcpy(out, source.data + source.position, count);
    source.bytesLeft -= count;
    source.position += count;
    return count;
}

MashDecoder::MashDecoder(const MashHeader& header, const uint8_t* stream, const uint8_t* end)
    : state_(stream, end), width_(header.width)
{
    const unsigned planes = header.planes();
    state_.referencePlane = header.referencePlane();
    for (unsigned c = 0; c < planes && planes > 1; ++c) {
        state_.addReference[c] = header.planeFlag(c) && c != state_.referencePlane;
        state_.usesReference = state_.usesReference || state_.addReference[c];
    }
}

template <unsigned P> bool MashDecoder::decodeRow(uint8_t* row, const uint8_t* previous)
{
    // The zero row above the first row, as seen from any block: a zero pixel before the block
    // and 32 zero pixels.
    static constexpr uint8_t zeroAbove[MASH_MAX_PLANES * (MASH_BLOCK_PIXELS + 1)] = {};
    // In 64 bits: widths within 31 of 2^32 would wrap to no blocks at all.
    const uint32_t blocks =
        static_cast<uint32_t>((uint64_t{width_} + MASH_BLOCK_PIXELS - 1) / MASH_BLOCK_PIXELS);
    for (uint32_t b = 0; b < blocks; ++b) {
        const size_t offset = size_t{b} * MASH_BLOCK_PIXELS * P;
        const uint32_t rest = width_ - b * MASH_BLOCK_PIXELS;
        const unsigned width = rest < MASH_BLOCK_PIXELS ? rest : MASH_BLOCK_PIXELS;
        const uint8_t* above = previous != nullptr ? previous + offset : zeroAbove + P;
        const uint8_t* left = b == 0 ? zeroAbove : row + offset - P;
        const uint8_t* upperLeft = b == 0 ? zeroAbove : above - P;
        if (!decodeBlock<P>(row + offset, above, width, left, upperLeft))
            return false;
    }
    return true;
}

template <unsigned P>
bool MashDecoder::decodeBlock(uint8_t* out, const uint8_t* above, unsigned width,
                              const uint8_t* left, const uint8_t* upperLeft)
{
    unsigned type = BLOCK_TYPE_COPY;
    if (state_.pendingCopies == 0 && !readBlockType(type))
        return false;
    if (type == BLOCK_TYPE_COPY) {
        if (state_.pendingCopies == 0 && !readRepeatCount(state_.pendingCopies))
            return false;
        std::memcpy(out, above, size_t{width} * P);
        --state_.pendingCopies;
        return true;
    }
    if (type == BLOCK_TYPE_RAW)
        return readRaw(out, MASH_BLOCK_PIXELS * P, width * P);

    unsigned subMode = 0;
    if (!readSubMode(subMode))
        return false;
    // Sub-mode 3 adds nothing; sub-mode 9 codes every position of every plane, so only the
    // others start from zero residuals.
    static constexpr uint8_t noResiduals[MASH_MAX_PLANES * MASH_BLOCK_PIXELS] = {};
    const uint8_t* residuals = noResiduals;
    if (subMode != SUB_MODE_NONE) {
        uint8_t* planes = state_.residuals;
        if (subMode != SUB_MODE_ALL)
            std::memset(planes, 0, P * MASH_BLOCK_PIXELS);
        uint8_t coded[POSITIONS_MAX + 1];
        const uint8_t* positions = coded;
        unsigned count = 0;
        if (subMode <= 2) {
            if (!readPositions(subMode, coded, count))
                return false;
            coded[count] = MASH_SCRATCH_POSITION;
        } else {
            positions = FIXED_POSITIONS[subMode - 4].positions;
            count = FIXED_POSITIONS[subMode - 4].count;
        }
        for (unsigned c = 0; c < P; ++c) {
            unsigned k = 0;
            if (!readRiceParameter(c, k) ||
                !readResiduals(positions, count, k, planes + c * MASH_BLOCK_PIXELS))
                return false;
        }
        if (P > 1 && state_.usesReference)
            addReferencePlane(P);
        residuals = planes;
    }
    if (type == 0)
        predict<P, 0>(out, above, width, left, upperLeft, residuals);
    else if (type == 1)
        predict<P, 1>(out, above, width, left, upperLeft, residuals);
    else
        predict<P, 2>(out, above, width, left, upperLeft, residuals);
    return true;
}

bool MashDecoder::readListIndex(const MashIndexCodeTable& codes, unsigned& index)
{
    MashBitCursor& in = state_.cursor;
    in.refill();
    const MashIndexCode code = codes[in.peek(INDEX_CODE_BITS)];
    index = code.index;
    return in.consume(code.length);
}

bool MashDecoder::readBlockType(unsigned& type)
{
    unsigned index = 0;
    if (!readListIndex(BLOCK_TYPE_INDEX, index))
        return false;
    type = state_.blockTypes.values[index];
    state_.blockTypes.moveToFront(static_cast<uint8_t>(type));
    return type != BLOCK_TYPE_INVALID;
}

bool MashDecoder::readRepeatCount(uint32_t& count)
{
    // 1: one block; 01 and 6 bits x: x + 18; 00 and 4 bits x: x + 2.
    MashBitCursor& in = state_.cursor;
    in.refill();
    const uint32_t bits = in.peek(8);
    if (bits & 0x80) {
        count = 1;
        return in.consume(1);
    }
    if (bits & 0x40) {
        count = (bits & 0x3F) + 18;
        return in.consume(8);
    }
    count = ((bits >> 2) & 0xF) + 2;
    return in.consume(6);
}

bool MashDecoder::readRaw(uint8_t* out, unsigned bytes, unsigned keep)
{
    MashBitCursor in = state_.cursor;
    uint8_t raw[MASH_BLOCK_PIXELS * MASH_MAX_PLANES];
    for (unsigned i = 0; i < bytes; ++i) {
        in.refill();
        raw[i] = static_cast<uint8_t>(in.peek(8));
        if (!in.consume(8))
            return false;
    }
    state_.cursor = in;
    std::memcpy(out, raw, keep);
    return true;
}

bool MashDecoder::readSubMode(unsigned& subMode)
{
    unsigned index = 0;
    if (!readListIndex(SUB_MODE_INDEX, index))
        return false;
    subMode = state_.subModes.values[index];
    // 6, 7 and 8 promote their successor in the cycle 6 -> 7 -> 8 -> 6.
    const unsigned moved = subMode == 6 ? 7 : subMode == 7 ? 8 : subMode == 8 ? 6 : subMode;
    state_.subModes.moveToFront(static_cast<uint8_t>(moved));
    return true;
}

bool MashDecoder::readPositions(unsigned subMode, uint8_t* positions, unsigned& count)
{
    MashBitCursor in = state_.cursor;
    count = 0;
    if (subMode == 0) {
        // One flag per position, the first for position 0.
        uint32_t flags = 0;
        if (!in.read(32, flags))
            return false;
        for (unsigned j = 0; j < MASH_BLOCK_PIXELS; ++j) {
            if (flags & (0x80000000u >> j))
                positions[count++] = static_cast<uint8_t>(j);
        }
    } else if (subMode == 1) {
        // Pairs (j, j + 1): 1 none, 01 j + 1, 001 j, 000 both.
        for (unsigned j = 0; j < MASH_BLOCK_PIXELS; j += 2) {
            in.refill();
            const uint32_t bits = in.peek(3);
            const unsigned length = bits & 4 ? 1 : bits & 2 ? 2 : 3;
            if (!in.consume(length))
                return false;
            if (length == 3)
                positions[count++] = static_cast<uint8_t>(j);
            if (length == 2 || bits == 0)
                positions[count++] = static_cast<uint8_t>(j + 1);
        }
    } else {
        // Triples (j, j + 1, j + 2); the last one names 30, 31 and 32.
        for (unsigned j = 0; j < MASH_BLOCK_PIXELS; j += 3) {
            in.refill();
            const TripleCode code = TRIPLE_CODES[in.peek(4)];
            if (!in.consume(code.length))
                return false;
            for (unsigned i = 0; i < 3; ++i) {
                if (code.mask & (1u << i))
                    positions[count++] = static_cast<uint8_t>(j + i);
            }
        }
    }
    state_.cursor = in;
    return true;
}

bool MashDecoder::readRiceParameter(unsigned plane, unsigned& k)
{
    unsigned index = 0;
    if (!readListIndex(RICE_PARAMETER_INDEX, index))
        return false;
    MashMoveToFront<7>& list = state_.riceParameters[plane];
    k = list.values[index];
    list.moveToFront(static_cast<uint8_t>(k));
    return true;
}

bool MashDecoder::readResiduals(const uint8_t* positions, unsigned count, unsigned k,
                                uint8_t* plane)
{
    // A local copy of the cursor stays in registers while residual bytes are stored. Short codes
    // take no branch on their kind: both table residuals are stored, at i and at i + 1, and a
    // wrong second one is overwritten by the next code (or lands in the scratch slot that
    // positions[count] names). A load of stream bytes is needed only every few codes.
    MashBitCursor in = state_.cursor;
    const MashRiceTable& table = MASH_RICE_TABLES[k];
    unsigned i = 0;
    while (i < count) {
        in.refillBelow(MASH_RICE_ESCAPE_BITS);
        const MashRiceEntry entry = table[in.peek(MASH_RICE_TABLE_BITS)];
        if (entry.length1 != 0) [[likely]] {
            const bool two = entry.length2 != 0 && i + 1 < count;
            if (!in.consume(two ? entry.length2 : entry.length1))
                return false;
            plane[positions[i]] = entry.residual1;
            plane[positions[i + 1]] = entry.residual2;
            i += two ? 2 : 1;
            continue;
        }
        // A long code or an escape: seven 0 bits, one bit not examined, then 8 bits r.
        const unsigned zeros = MASH_LEADING_ZEROS[in.peek(MASH_RICE_ESCAPE_ZEROS)];
        unsigned value;
        unsigned length;
        if (zeros == MASH_RICE_ESCAPE_ZEROS) {
            length = MASH_RICE_ESCAPE_BITS;
            value = (in.peek(16) & 0xFF) + 1;
        } else {
            length = zeros + 1 + k;
            value = (zeros << k) + (in.peek(length) & ((1u << k) - 1));
        }
        if (!in.consume(length))
            return false;
        plane[positions[i++]] = MASH_RESIDUALS[value & 0xFF];
    }
    state_.cursor = in;
    return true;
}

void MashDecoder::addReferencePlane(unsigned planes)
{
    const uint8_t* reference = state_.residuals + state_.referencePlane * MASH_BLOCK_PIXELS;
    for (unsigned c = 0; c < planes; ++c) {
        if (!state_.addReference[c])
            continue;
        // Bytewise modulo-256 sums.
        uint8_t* plane = state_.residuals + c * MASH_BLOCK_PIXELS;
        for (unsigned j = 0; j < MASH_BLOCK_PIXELS; ++j)
            plane[j] = static_cast<uint8_t>(plane[j] + reference[j]);
    }
}

namespace {

template <unsigned P>
int32_t decodeRows(const MashHeader& header, const uint8_t* stream, const uint8_t* end,
                   uint8_t* dst, size_t rowBytes)
{
    MashDecoder decoder(header, stream, end);
    const uint8_t* previous = nullptr;  // the zero row
    for (uint32_t r = 0; r < header.height; ++r) {
        uint8_t* row = dst + size_t{r} * rowBytes;
        if (!decoder.decodeRow<P>(row, previous))
            return OSTREL_E_FAIL;
        previous = row;
    }
    return OSTREL_S_OK;
}

}  // namespace

int32_t mashDecode(const void* src, void* dst, uint32_t srcBytes)
{
    if (src == nullptr || dst == nullptr)
        return OSTREL_E_FAIL;
    MashSource source{static_cast<const uint8_t*>(src), srcBytes, 0};
    uint8_t head[MASH_HEADER_BYTES];
    if (mashReadSource(source, head, sizeof head) != sizeof head ||
        std::memcmp(head, MASH_MAGIC, sizeof MASH_MAGIC) != 0)
        return OSTREL_E_FAIL;
    MashHeader header;
    header.width = bigEndian32(head + 4);
    header.height = bigEndian32(head + 8);
    header.bits = bigEndian16(head + 12);
    header.flags = bigEndian16(head + 14);
    if (header.bits != 8 && header.bits != 16 && header.bits != 24 && header.bits != 32)
        return OSTREL_E_FAIL;

    // Only 8 and 24 bits have an output size. Sizes are 64-bit and the output must fit 32 bits.
    const uint64_t rowBytes = header.bits == 8    ? uint64_t{header.width}
                              : header.bits == 24 ? uint64_t{header.width} * 3
                                                  : 0;
    if (rowBytes == 0 || header.height == 0 || rowBytes > 0xFFFFFFFFu / header.height)
        return OSTREL_E_FAIL;
    // A flagged plane that would add a reference plane the pixels do not have.
    const unsigned planes = header.planes();
    for (unsigned c = 0; c < planes && planes > 1; ++c) {
        if (header.planeFlag(c) && header.referencePlane() >= planes)
            return OSTREL_E_FAIL;
    }

    const uint8_t* stream = source.data + source.position;
    const uint8_t* end = source.data + srcBytes;
    uint8_t* out = static_cast<uint8_t*>(dst);
    if (planes == 1)
        return decodeRows<1>(header, stream, end, out, static_cast<size_t>(rowBytes));
    return decodeRows<3>(header, stream, end, out, static_cast<size_t>(rowBytes));
}

}  // namespace ostrel
