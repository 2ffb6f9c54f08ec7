// The test encoder of mash streams. It mirrors the decoder's state (the move-to-front lists and
// the pending copy count) and codes block after block, row after row.
#include "mash_encoder.h"

#include <algorithm>
#include <cstring>

namespace ostrel_test {
namespace {

constexpr unsigned BLOCK = 32;
constexpr unsigned MAX_PLANES = 4;
// Seven zero bits, one spare bit and the eight bits of the number, as putRice writes them.
constexpr unsigned ESCAPE_BITS = 16;

class BitWriter {
public:
    void put(uint32_t value, unsigned count)
    {
        // Writes from the highest of the count bits down; bits of value above count are ignored,
        // and a count of 0 writes nothing.
        for (unsigned i = count; i-- > 0;) {
            if (bits_ % 8 == 0)
                bytes_.push_back(0);
            if ((value >> i) & 1)
                bytes_.back() |= static_cast<uint8_t>(0x80u >> (bits_ % 8));
            ++bits_;
        }
    }
    void putBytes(const std::vector<uint8_t>& bytes)
    {
        for (uint8_t b : bytes)
            put(b, 8);
    }
    std::vector<uint8_t>& bytes() { return bytes_; }
    uint64_t bits() const { return bits_; }

private:
    std::vector<uint8_t> bytes_;
    uint64_t bits_ = 0;
};

// A list that starts as 0, 1, 2 and so on and moves each used value to the front. Codes name list
// positions, so values used lately get the short codes.
template <unsigned N> struct MoveToFront {
    std::array<uint8_t, N> values;
    MoveToFront()
    {
        for (unsigned i = 0; i < N; ++i)
            values[i] = static_cast<uint8_t>(i);
    }
    // The value must be below N: one that is not in the list gives N, which is past the end of the
    // code tables.
    unsigned indexOf(unsigned value) const
    {
        return static_cast<unsigned>(std::find(values.begin(), values.end(), value) -
                                     values.begin());
    }
    // The list with `value` first and the others in their order.
    void promote(unsigned value)
    {
        // Promoting 2 in 0, 1, 2, 3 gives 2, 0, 1, 3.
        std::array<uint8_t, N> moved{};
        moved[0] = static_cast<uint8_t>(value);
        unsigned n = 1;
        for (uint8_t v : values)
            if (v != value && n < N)
                moved[n++] = v;
        values = moved;
    }
};

// Index codes as (bits, length) by list position.
struct Code {
    uint32_t bits;
    unsigned length;
};
constexpr Code BLOCK_TYPE_CODES[6] = {{1, 1}, {1, 2}, {3, 4}, {2, 4}, {1, 4}, {0, 4}};
constexpr Code SUB_MODE_CODES[10] = {{1, 1}, {1, 2}, {7, 5}, {6, 5}, {5, 5},
                                     {4, 5}, {3, 5}, {2, 5}, {1, 5}, {0, 5}};
constexpr Code RICE_CODES[7] = {{1, 1}, {1, 2}, {1, 3}, {3, 5}, {2, 5}, {1, 5}, {0, 5}};
// Pair codes by the mask of coded positions (bit 0: j, bit 1: j + 1).
constexpr Code PAIR_CODES[4] = {{1, 1}, {1, 3}, {1, 2}, {0, 3}};
// Triple codes by the mask of coded positions (bit i: j + i).
constexpr Code TRIPLE_CODES[8] = {{1, 1}, {3, 4}, {5, 4}, {1, 4}, {3, 3}, {2, 4}, {4, 4}, {0, 4}};

// The Rice number v whose fold is the residual r (the shortest one).
unsigned riceNumber(uint8_t r)
{
    // Residuals count modulo 256, and those nearest 0 get the smallest numbers: 0, 255, 1 and 254
    // become 0, 1, 2 and 3. The result stays within 0 to 255.
    if (r <= 127)
        return 2u * r;
    if (r == 128)
        return 255;
    return 2u * (256 - r) - 1;
}

unsigned riceLength(uint8_t r, unsigned k)
{
    const unsigned q = riceNumber(r) >> k;
    // A quotient q takes q zeros, a one and k low bits. From 7 on the zeros would look like an
    // escape, so the escape is used: residual 5 is number 10, which takes 7 bits with k = 1 but 16
    // with k = 0.
    return q < 7 ? q + 1 + k : ESCAPE_BITS;
}

// The positions that sub-modes 4 to 9 imply without listing them: even, odd, every third from 0, 1
// or 2, and all. Other sub-modes must not be passed, as the tables are indexed from 4.
uint32_t fixedSet(unsigned subMode)
{
    uint32_t set = 0;
    const unsigned first[6] = {0, 1, 0, 1, 2, 0};
    const unsigned step[6] = {2, 2, 3, 3, 3, 1};
    for (unsigned j = first[subMode - 4]; j < BLOCK; j += step[subMode - 4])
        set |= 1u << j;
    return set;
}

uint32_t pairCodeBits(uint32_t set)
{
    uint32_t bits = 0;
    for (unsigned j = 0; j < BLOCK; j += 2)
        bits += PAIR_CODES[(set >> j) & 3].length;
    return bits;
}

// The last triple names 30, 31 and, with position32, 32.
uint32_t tripleMask(uint32_t set, unsigned j, bool position32)
{
    // The shift by 30 leaves just bits 30 and 31, and position 32 has no bit in the set, so it
    // comes in through the flag.
    return ((set >> j) & 7) | (j == 30 && position32 ? 4u : 0u);
}

uint32_t tripleCodeBits(uint32_t set, bool position32)
{
    uint32_t bits = 0;
    for (unsigned j = 0; j < BLOCK; j += 3)
        bits += TRIPLE_CODES[tripleMask(set, j, position32)].length;
    return bits;
}

// Codes an image in one pass over its blocks. For each block it tries a copy of the row above,
// then prices the predictions against raw pixels, and writes the cheapest unless the options force
// a choice. Pricing reads the move-to-front lists without changing them; they move only when a
// code is written, so a rejected candidate leaves no trace.
class Encoder {
public:
    Encoder(const MashImage& image, const MashEncodeOptions& options)
        : image_(image), options_(options), planes_(std::min(image.planes, MAX_PLANES)),
          blocksPerRow_((image.width + BLOCK - 1) / BLOCK)
    {
        // The top four flag bits name the reference plane, and a number beyond the planes falls
        // back to 0. From 0x800 down, one bit per plane says that the reference is added to it:
        // with three planes, 0x1A00 adds plane 1 to planes 0 and 2.
        const unsigned reference = options.flags >> 12;
        reference_ = reference < planes_ ? reference : 0;
        for (unsigned c = 0; c < planes_ && planes_ > 1; ++c)
            addsReference_[c] = (options.flags & (0x800u >> c)) != 0 && c != reference_;
    }

    MashStream run()
    {
        const std::vector<uint8_t> head = mashHeader(
            image_.width, image_.height, static_cast<uint16_t>(8 * planes_), options_.flags);
        out_.putBytes(head);
        // A width or height of 0 gives no blocks, so the loop and its modulo by blocksPerRow_ are
        // not reached.
        const uint64_t blocks = uint64_t{blocksPerRow_} * image_.height;
        MashStream stream;
        for (uint64_t n = 0; n < blocks; ++n) {
            encodeBlock(n);
            // Blocks covered by a running copy write nothing, so a row that lies wholly inside one
            // ends at the same bit as the row before.
            if ((n + 1) % blocksPerRow_ == 0)
                stream.rowEndBits.push_back(out_.bits());
        }
        stream.bits = out_.bits();
        stream.bytes = std::move(out_.bytes());
        stream.stats = stats_;
        return stream;
    }

private:
    struct Geometry {
        uint32_t x0, y;
        unsigned width;
    };
    Geometry geometry(uint64_t n) const
    {
        const uint32_t b = static_cast<uint32_t>(n % blocksPerRow_);
        const uint32_t x0 = b * BLOCK;
        // The last block of a row may be narrower: a width of 70 gives 32, 32 and 6.
        return {x0, static_cast<uint32_t>(n / blocksPerRow_), std::min(BLOCK, image_.width - x0)};
    }
    uint8_t above(uint32_t x, uint32_t y, unsigned c) const
    {
        return y == 0 ? 0 : image_.at(x, y - 1, c);
    }
    bool equalsAbove(uint64_t n) const
    {
        const Geometry g = geometry(n);
        for (unsigned j = 0; j < g.width; ++j)
            for (unsigned c = 0; c < planes_; ++c)
                if (image_.at(g.x0 + j, g.y, c) != above(g.x0 + j, g.y, c))
                    return false;
        return true;
    }

    void putIndex(const Code* codes, unsigned index)
    {
        out_.put(codes[index].bits, codes[index].length);
    }
    void putBlockType(unsigned type)
    {
        // The position is looked up before the promotion, because a reader of the stream knows
        // only the list as it stood before this code.
        putIndex(BLOCK_TYPE_CODES, blockTypes_.indexOf(type));
        blockTypes_.promote(type);
        ++stats_.blockTypes[type];
    }

    void encodeBlock(uint64_t n)
    {
        // An earlier copy already covers this block. The count carries over row ends.
        if (pendingCopies_ > 0) {
            --pendingCopies_;
            ++stats_.copiedBlocks;
            return;
        }
        const int forced = options_.blockType;
        // A matching block becomes a copy without a comparison of costs. If copies are forced but
        // the block differs, all three predictions compete and raw is left out.
        if ((forced == -1 || forced == 3) && equalsAbove(n)) {
            encodeCopies(n);
            return;
        }
        if (forced == 4) {
            encodeRaw(n);
            return;
        }
        Prediction best;
        for (unsigned type = 0; type < 3; ++type) {
            if (forced >= 0 && forced < 3 && static_cast<unsigned>(forced) != type)
                continue;
            Prediction candidate = plan(n, type);
            if (candidate.bits < best.bits)
                best = candidate;
        }
        // Raw blocks carry all 32 positions even at a narrow right edge: 768 bits with three
        // planes, plus the type code. On a tie the prediction wins.
        const uint64_t rawBits =
            BLOCK_TYPE_CODES[blockTypes_.indexOf(4)].length + 8u * BLOCK * planes_;
        if (forced == -1 && rawBits < best.bits)
            encodeRaw(n);
        else
            encodePredicted(best);
    }

    void encodeCopies(uint64_t n)
    {
        const uint64_t blocks = uint64_t{blocksPerRow_} * image_.height;
        // The longest form has six bits counting from 18, so 18 + 63 = 81 is the largest run. A
        // maxRepeat of 0 is raised to 1.
        const unsigned limit = std::clamp(options_.maxRepeat, 1u, 81u);
        unsigned count = 1;
        while (count < limit && n + count < blocks && equalsAbove(n + count))
            ++count;
        putBlockType(3);
        // One block is coded as 1, runs of 2 to 17 as 00 and four bits, longer ones as 01 and six
        // bits. A run of 20 becomes 01 000010.
        if (count == 1) {
            out_.put(1, 1);
            ++stats_.repeatForms[0];
        } else if (count <= 17) {
            out_.put(0, 2);
            out_.put(count - 2, 4);
            ++stats_.repeatForms[1];
        } else {
            out_.put(1, 2);
            out_.put(count - 18, 6);
            ++stats_.repeatForms[2];
        }
        // This block is the first of the run, so only the others remain to be skipped.
        pendingCopies_ = count - 1;
        ++stats_.copiedBlocks;
    }

    void encodeRaw(uint64_t n)
    {
        const Geometry g = geometry(n);
        putBlockType(4);
        for (unsigned j = 0; j < BLOCK; ++j)
            for (unsigned c = 0; c < planes_; ++c)
                out_.put(j < g.width ? image_.at(g.x0 + j, g.y, c) : options_.dropped, 8);
    }

    struct Prediction {
        uint64_t bits = UINT64_MAX;
        unsigned type = 0;
        unsigned subMode = 0;
        uint32_t set = 0;         // coded positions 0 to 31
        bool position32 = false;  // the last triple names position 32
        std::array<unsigned, MAX_PLANES> k{};
        std::array<std::array<uint8_t, BLOCK + 1>, MAX_PLANES> coded{};  // values as coded
    };

    // The residuals that the decoder must find before the reference plane is added.
    void residuals(uint64_t n, unsigned type, Prediction& p) const
    {
        const Geometry g = geometry(n);
        // Positions beyond a narrow block's width stay 0 in every plane and so never ask to be
        // coded.
        std::array<std::array<uint8_t, BLOCK>, MAX_PLANES> needed{};
        for (unsigned c = 0; c < planes_; ++c) {
            for (unsigned j = 0; j < g.width; ++j) {
                const uint32_t x = g.x0 + j;
                const int a = above(x, g.y, c);
                const int l = x == 0 ? 0 : image_.at(x - 1, g.y, c);
                const int ul = x == 0 ? 0 : above(x - 1, g.y, c);
                // With above 10, left 12 and upper left 7 the three types predict 15, 11 and 12.
                // Type 0 may leave 0 to 255; the cast below wraps the difference, so pixel 3
                // against 250 needs 9.
                const int prediction = type == 0 ? a + l - ul : type == 1 ? (a + l + 1) / 2 : l;
                needed[c][j] = static_cast<uint8_t>(image_.at(x, g.y, c) - prediction);
            }
        }
        // A second pass, because the reference plane may come after a plane that subtracts it and
        // must be complete first.
        for (unsigned c = 0; c < planes_; ++c)
            for (unsigned j = 0; j < BLOCK; ++j)
                p.coded[c][j] = static_cast<uint8_t>(
                    needed[c][j] - (addsReference_[c] ? needed[reference_][j] : 0));
    }

    Prediction plan(uint64_t n, unsigned type) const
    {
        Prediction p;
        p.type = type;
        residuals(n, type, p);
        // All planes share one set of positions: a residual in a single plane makes every plane
        // code that position.
        uint32_t mask = 0;
        for (unsigned c = 0; c < planes_; ++c)
            for (unsigned j = 0; j < BLOCK; ++j)
                if (p.coded[c][j] != 0)
                    mask |= 1u << j;
        const int forced = options_.subMode;
        for (unsigned s = 0; s < 10; ++s) {
            // A forced sub-mode shuts out the others only where it can carry this block's
            // residuals; otherwise the ones that fit compete as usual.
            if (forced >= 0 && static_cast<unsigned>(forced) != s && fits(forced, mask))
                continue;
            if (!fits(s, mask))
                continue;
            Prediction candidate = p;
            candidate.subMode = s;
            // The fixed patterns also code their positions whose residual is 0, in exchange for
            // not listing any.
            candidate.set = s <= 2 ? mask : s == 3 ? 0 : fixedSet(s);
            if (s == 2 && options_.position32)
                namePosition32(candidate);
            candidate.bits = BLOCK_TYPE_CODES[blockTypes_.indexOf(type)].length + cost(candidate);
            if (candidate.bits < p.bits)
                p = candidate;
        }
        return p;
    }

    static bool fits(unsigned s, uint32_t mask)
    {
        if (s <= 2)
            return true;
        if (s == 3)
            return mask == 0;
        // A fixed pattern may cover more than is needed but must miss nothing: residuals at 0 and
        // 2 fit sub-mode 4, not sub-mode 6.
        return (mask & ~fixedSet(s)) == 0;
    }

    // Position 32 of plane c lands at position 0 of plane c + 1. Where plane 0 needs nothing at
    // position 0, the first triple leaves it out and every later plane's position 0 travels
    // there; the last plane's value is dropped by the decoder.
    void namePosition32(Prediction& p) const
    {
        p.position32 = true;
        const bool spill = (p.set & 1) != 0 && p.coded[0][0] == 0 && planes_ > 1;
        if (spill)
            p.set &= ~1u;
        // The filler goes in first and is overwritten below wherever the next plane takes the
        // value. With position 0 values 0, 5 and 9 in three planes, position 32 carries 5, 9 and
        // the filler. If no plane needs position 0, zeros are carried over instead.
        for (unsigned c = 0; c < planes_; ++c)
            p.coded[c][BLOCK] = options_.dropped;
        for (unsigned c = 1; c < planes_ && (p.set & 1) == 0; ++c)
            p.coded[c - 1][BLOCK] = p.coded[c][0];
    }

    uint64_t planeBits(const Prediction& p, unsigned c, unsigned k) const
    {
        uint64_t bits = RICE_CODES[riceParameters_[c].indexOf(k)].length;
        for (unsigned j = 0; j <= BLOCK; ++j) {
            const bool coded = j < BLOCK ? ((p.set >> j) & 1) != 0 : p.position32;
            if (coded)
                bits += options_.escapes ? ESCAPE_BITS : riceLength(p.coded[c][j], k);
        }
        return bits;
    }

    // Counts the bits after the block type and stores the cheapest Rice parameter of each plane in
    // p, which is why p is not const. The counts must match what putPositions and encodePredicted
    // write, or the choice between candidates goes wrong.
    uint64_t cost(Prediction& p) const
    {
        uint64_t bits = SUB_MODE_CODES[subModes_.indexOf(p.subMode)].length;
        if (p.subMode == 0)
            bits += BLOCK;
        else if (p.subMode == 1)
            bits += pairCodeBits(p.set);
        else if (p.subMode == 2)
            bits += tripleCodeBits(p.set, p.position32);
        if (p.subMode == 3)
            return bits;
        for (unsigned c = 0; c < planes_; ++c) {
            uint64_t best = UINT64_MAX;
            for (unsigned k = 0; k < 7; ++k) {
                if (options_.riceParameter >= 0 &&
                    static_cast<unsigned>(options_.riceParameter) != k)
                    continue;
                const uint64_t b = planeBits(p, c, k);
                // On a tie the smaller parameter stays.
                if (b < best) {
                    best = b;
                    p.k[c] = k;
                }
            }
            bits += best;
        }
        return bits;
    }

    void putRice(uint8_t residual, unsigned k)
    {
        const unsigned v = riceNumber(residual);
        if (options_.escapes || (v >> k) >= 7) {
            out_.put(0, 7);
            out_.put(options_.escapeSpareBit & 1, 1);
            // The number is stored less one, modulo 256: 1 to 255 become 0 to 254, and 0, which
            // gets here only when escapes are forced, becomes 255.
            out_.put((v - 1) & 0xFF, 8);
            ++stats_.escapes;
            return;
        }
        // Number 10 with k = 1 is written as 000001 and then 0, the 7 bits that riceLength counts.
        out_.put(1, (v >> k) + 1);
        out_.put(v & ((1u << k) - 1), k);
    }

    void putPositions(const Prediction& p)
    {
        if (p.subMode == 0) {
            for (unsigned j = 0; j < BLOCK; ++j)
                out_.put((p.set >> j) & 1, 1);
        } else if (p.subMode == 1) {
            for (unsigned j = 0; j < BLOCK; j += 2)
                putIndex(PAIR_CODES, (p.set >> j) & 3);
        } else if (p.subMode == 2) {
            for (unsigned j = 0; j < BLOCK; j += 3)
                putIndex(TRIPLE_CODES, tripleMask(p.set, j, p.position32));
        }
    }

    void encodePredicted(const Prediction& p)
    {
        putBlockType(p.type);
        putIndex(SUB_MODE_CODES, subModes_.indexOf(p.subMode));
        const unsigned s = p.subMode;
        // A step of 3 does not divide 32, so a pattern that runs on into the next block changes
        // its start: sub-mode 6 ends at 30 and goes on at 33, position 1 of the next block, which
        // is sub-mode 7. Promoting that successor gives the continued pattern the shortest code.
        subModes_.promote(s == 6 ? 7 : s == 7 ? 8 : s == 8 ? 6 : s);
        ++stats_.subModes[s];
        if (p.position32) {
            ++stats_.position32;
            // Counts a block once, however many planes spill. The last plane is left out because
            // no plane follows it.
            for (unsigned c = 0; c + 1 < planes_ && (p.set & 1) == 0; ++c)
                if (p.coded[c][BLOCK] != 0) {
                    ++stats_.spilledToNextPlane;
                    break;
                }
        }
        putPositions(p);
        // Without residuals no Rice parameter is written, so those lists must stay as they are.
        if (s == 3)
            return;
        for (unsigned c = 0; c < planes_; ++c) {
            putIndex(RICE_CODES, riceParameters_[c].indexOf(p.k[c]));
            riceParameters_[c].promote(p.k[c]);
            ++stats_.riceParameters[p.k[c]];
            for (unsigned j = 0; j < BLOCK; ++j)
                if ((p.set >> j) & 1)
                    putRice(p.coded[c][j], p.k[c]);
            // Position 32 follows the plane's other values, in the order of the position numbers.
            if (p.position32)
                putRice(p.coded[c][BLOCK], p.k[c]);
        }
    }

    // The image and options are only referred to, so both must outlive the encoder.
    const MashImage& image_;
    const MashEncodeOptions& options_;
    unsigned planes_;
    uint32_t blocksPerRow_;
    unsigned reference_ = 0;
    std::array<bool, MAX_PLANES> addsReference_{};
    BitWriter out_;
    MashEncodeStats stats_;
    uint32_t pendingCopies_ = 0;
    // These lists last for the whole stream and are not reset at a row's end, so the codes of a
    // block depend on the blocks before it.
    MoveToFront<6> blockTypes_;
    MoveToFront<10> subModes_;
    std::array<MoveToFront<7>, MAX_PLANES> riceParameters_;
};

}  // namespace

std::vector<uint8_t> mashHeader(uint32_t width, uint32_t height, uint16_t bits, uint16_t flags)
{
    std::vector<uint8_t> head(32, 0);
    std::memcpy(head.data(), "mash", 4);
    // Big-endian: a width of 260 is stored as 00 00 01 04.
    for (unsigned i = 0; i < 4; ++i) {
        head[4 + i] = static_cast<uint8_t>(width >> (24 - 8 * i));
        head[8 + i] = static_cast<uint8_t>(height >> (24 - 8 * i));
    }
    head[12] = static_cast<uint8_t>(bits >> 8);
    head[13] = static_cast<uint8_t>(bits);
    head[14] = static_cast<uint8_t>(flags >> 8);
    head[15] = static_cast<uint8_t>(flags);
    return head;
}

MashStream mashEncode(const MashImage& image, const MashEncodeOptions& options)
{
    return Encoder(image, options).run();
}

}  // namespace ostrel_test
