/*
 * Decodes a mash stream in the plainest way, bit by bit and with codes matched as strings, and
 * checks the library's decoder against the result. mashReferenceDecode validates the header, then
 * passes the blocks of each row, left to right, to Reference::block, which reads codes through
 * BitReader and writes pixels predicted from the row above and the pixels to the left. The
 * move-to-front lists and the pending copy count live in Reference and carry over from block to
 * block and row to row, so blocks must be decoded in stream order with one Reference per stream.
 * mashCompareWithReference runs both decoders on the same bytes and describes the first mismatch
 * in result, guard bytes or output.
 */
#include "mash_reference_decoder.h"

#include <cstring>
#include <string>

#include "mash_decode_check.h"

namespace ostrel_test {

namespace {

// The comparison tests results for equality, so a library failure has to return exactly this value
// to match.
constexpr int32_t FAIL = static_cast<int32_t>(0x80004005u);

// The stream read one bit at a time, most significant bit of each byte first.
class BitReader {
public:
    // The end is counted in 64 bits because srcBytes * 8 can exceed 32 bits. The source is not
    // copied and must outlive the reader.
    BitReader(const uint8_t* src, uint32_t srcBytes) : src_(src), end_(uint64_t{srcBytes} * 8) {}

    // False when the bit lies at or beyond the end of the source.
    bool bit(unsigned& b)
    {
        if (position_ >= end_)
            return false;
        const uint8_t byte = src_[position_ / 8];
        // Bit position 256 is the top bit of byte 32, the first after the header, and 263 is that
        // byte's lowest bit.
        b = (byte >> (7 - position_ % 8)) & 1u;
        ++position_;
        return true;
    }
    // n bits as a number, the first bit most significant.
    bool number(unsigned n, unsigned& value)
    {
        // With n = 0 this reads nothing and gives 0, which Rice parameter 0 relies on. The bits
        // 101 give 5.
        value = 0;
        for (unsigned i = 0; i < n; ++i) {
            unsigned b = 0;
            if (!bit(b))
                return false;
            value = value * 2 + b;
        }
        return true;
    }
    // Reads bits until they spell one of the codes; index receives which one.
    bool prefixCode(const char* const* codes, unsigned count, unsigned& index)
    {
        // No code in a table may be the start of another, since the first match ends the read. On
        // failure index keeps its old value.
        std::string read;
        for (;;) {
            unsigned b = 0;
            if (!bit(b))
                return false;
            read += b ? '1' : '0';
            for (unsigned i = 0; i < count; ++i) {
                if (read == codes[i]) {
                    index = i;
                    return true;
                }
            }
            if (read.size() > 8)
                return false;  // cannot happen with the complete codes below
        }
    }
    uint64_t position() const { return position_; }

private:
    const uint8_t* src_;
    uint64_t end_;
    // Starts behind the 32-byte header, so reported positions count the header's bits too.
    uint64_t position_ = 32 * 8;
};

// Index codes of the three kinds of move-to-front list, position 0 first.
const char* const BLOCK_TYPE_CODES[] = {"1", "01", "0011", "0010", "0001", "0000"};
// The code gives a place in the list, not the sub-mode itself: 01 means whichever value stands
// second at that moment.
const char* const SUB_MODE_CODES[] = {"1",     "01",    "00111", "00110", "00101",
                                      "00100", "00011", "00010", "00001", "00000"};
const char* const RICE_CODES[] = {"1", "01", "001", "00011", "00010", "00001", "00000"};

// Pair codes: none, j + 1, j, both.
const char* const PAIR_CODES[] = {"1", "01", "001", "000"};
// The row index in binary is the pattern, with j as the high bit: code 01 is row 1 and names j + 1
// alone.
const bool PAIR_POSITIONS[4][2] = {{false, false}, {false, true}, {true, false}, {true, true}};

// Triple codes and the positions j, j + 1, j + 2 each names.
const char* const TRIPLE_CODES[] = {"1", "011", "0101", "0100", "0011", "0010", "0001", "0000"};
// Read the same way as the pairs: code 0010 is row 5, binary 101, and names j and j + 2.
const bool TRIPLE_POSITIONS[8][3] = {
    {false, false, false}, {false, false, true}, {false, true, false}, {false, true, true},
    {true, false, false},  {true, false, true},  {true, true, false},  {true, true, true}};

// Values ordered by most recent use, starting as 0, 1, 2 and so on, so that recently used choices
// get the short codes.
struct List {
    std::vector<unsigned> values;
    explicit List(unsigned count)
    {
        for (unsigned v = 0; v < count; ++v)
            values.push_back(v);
    }
    // The value must be in the list, as the search has no other stop. Moving 2 to the front of 0 1
    // 2 3 gives 2 0 1 3.
    void moveToFront(unsigned value)
    {
        unsigned at = 0;
        while (values[at] != value)
            ++at;
        for (; at > 0; --at)
            values[at] = values[at - 1];
        values[0] = value;
    }
};

// Sub-modes 6, 7 and 8 mark every third column, starting at 0, 1 and 2. Blocks are 32 wide and 32
// is not a multiple of 3, so the same columns of the image need the next start in the next block:
// columns 0 to 30 by threes go on at 33, which is position 1 there. Moving this successor to the
// front gives the continued pattern the one-bit code.
unsigned subModeMoved(unsigned v)
{
    if (v == 6)
        return 7;
    if (v == 7)
        return 8;
    if (v == 8)
        return 6;
    return v;
}

// Unfolds alternating signs into a byte modulo 256: 0, 1, 2, 3 become 0, 255 (-1), 1, 254 (-2),
// and 255 becomes 128. v must be at most 255.
uint8_t residualOf(unsigned v)
{
    if (v % 2 == 0)
        return static_cast<uint8_t>(v / 2);
    return static_cast<uint8_t>(256 - (v + 1) / 2);
}

class Reference {
public:
    Reference(const uint8_t* src, uint32_t srcBytes, unsigned planes, uint16_t flags)
        : bits_(src, srcBytes), planes_(planes), flags_(flags), riceLists_(4, List(7))
    {
    }

    // Zero bits are counted up to the first 1 and form the part above the k low bits. With k = 2
    // the bits 001 11 give q = 2, x = 3 and v = 11.
    bool rice(unsigned k, unsigned& v)
    {
        unsigned q = 0;
        for (;;) {
            unsigned b = 0;
            if (!bits_.bit(b))
                return false;
            if (b == 1)
                break;
            ++q;
            // Seven zeros are an escape with no closing 1, so the count has to stop here without
            // reading on.
            if (q == 7)
                break;
        }
        if (q < 7) {
            unsigned x = 0;
            if (!bits_.number(k, x))
                return false;
            // The wrap matters at k = 6, where q = 6 and x = 63 would reach 447.
            v = ((q << k) + x) % 256;
            return true;
        }
        unsigned ignored = 0, r = 0;
        if (!bits_.bit(ignored) || !bits_.number(8, r))
            return false;
        // The byte is stored less one, so 255 stands for 0.
        v = (r + 1) % 256;
        return true;
    }

    // The positions 0 to 32 that carry a coded residual under sub-mode s.
    bool positions(unsigned s, bool (&set)[33])
    {
        for (bool& p : set)
            p = false;
        unsigned code = 0;
        switch (s) {
        case 0:
            for (unsigned j = 0; j < 32; ++j) {
                unsigned b = 0;
                if (!bits_.bit(b))
                    return false;
                set[j] = b == 1;
            }
            return true;
        case 1:
            for (unsigned j = 0; j <= 30; j += 2) {
                if (!bits_.prefixCode(PAIR_CODES, 4, code))
                    return false;
                set[j] = PAIR_POSITIONS[code][0];
                set[j + 1] = PAIR_POSITIONS[code][1];
            }
            return true;
        case 2:
            // Eleven triples cover 33 positions, so the last one holds 30, 31 and 32. This is the
            // one sub-mode that can set position 32.
            for (unsigned j = 0; j <= 30; j += 3) {
                if (!bits_.prefixCode(TRIPLE_CODES, 8, code))
                    return false;
                for (unsigned i = 0; i < 3; ++i)
                    set[j + i] = TRIPLE_POSITIONS[code][i];
            }
            return true;
        case 3:
            return true;
        case 4:
            for (unsigned j = 0; j <= 30; j += 2)
                set[j] = true;
            return true;
        case 5:
            for (unsigned j = 1; j <= 31; j += 2)
                set[j] = true;
            return true;
        case 6:
            for (unsigned j = 0; j <= 30; j += 3)
                set[j] = true;
            return true;
        case 7:
            for (unsigned j = 1; j <= 31; j += 3)
                set[j] = true;
            return true;
        case 8:
            for (unsigned j = 2; j <= 29; j += 3)
                set[j] = true;
            return true;
        default:
            for (unsigned j = 0; j < 32; ++j)
                set[j] = true;
            return true;
        }
    }

    bool residualPlanes(unsigned s, uint8_t (&residual)[4][32])
    {
        // Positions without a code must add 0 to the prediction.
        std::memset(residual, 0, sizeof residual);
        bool set[33];
        if (!positions(s, set))
            return false;
        // No residuals means no Rice codes either. The other sub-modes read one for each plane,
        // even if a pattern from the stream turned out empty.
        if (s == 3)
            return true;
        for (unsigned c = 0; c < planes_; ++c) {
            unsigned index = 0;
            if (!bits_.prefixCode(RICE_CODES, 7, index))
                return false;
            const unsigned k = riceLists_[c].values[index];
            riceLists_[c].moveToFront(k);
            // This runs after the previous plane may have filled this plane's position 0. A coded
            // position 0 overwrites that value. Position 32 of the last plane is still read, to
            // stay in step with the stream, and then dropped.
            for (unsigned j = 0; j < 33; ++j) {
                if (!set[j])
                    continue;
                unsigned v = 0;
                if (!rice(k, v))
                    return false;
                if (j < 32)
                    residual[c][j] = residualOf(v);
                else if (c + 1 < planes_)
                    residual[c + 1][0] = residualOf(v);  // position 32 is the next plane's 0
            }
        }
        return true;
    }

    // Adds residuals, not pixels, so it must run before the prediction. Flags 0x1A00 name plane 1
    // as reference and set bits 11 and 9, so planes 0 and 2 get plane 1's residuals added.
    // Skipping c == r keeps the reference unchanged for later planes.
    void addReference(uint8_t (&residual)[4][32]) const
    {
        if (planes_ < 2)
            return;
        const unsigned r = flags_ >> 12;
        for (unsigned c = 0; c < planes_; ++c) {
            const bool flagged = (flags_ >> (11 - c)) & 1u;
            if (!flagged || c == r)
                continue;
            for (unsigned j = 0; j < 32; ++j)
                residual[c][j] = static_cast<uint8_t>(residual[c][j] + residual[r][j]);
        }
    }

    // out and above point at pixel 0 of the block; left and upperLeft at p bytes each.
    bool block(uint8_t* out, const uint8_t* above, unsigned w, const uint8_t* left,
               const uint8_t* upperLeft)
    {
        const unsigned p = planes_;
        // Type 3 copies from above. While copies are pending no type code is in the stream, so
        // this initial value stands and the type list is left alone.
        unsigned type = 3;
        if (pending_ == 0) {
            unsigned index = 0;
            if (!bits_.prefixCode(BLOCK_TYPE_CODES, 6, index))
                return false;
            type = blockTypes_.values[index];
            blockTypes_.moveToFront(type);
            if (type == 5)
                return false;
        }
        if (type == 3) {
            // The count includes the current block: 1 means one block, 00 and four bits 2 to 17,
            // 01 and six bits 18 to 81. For example 00 0011 gives 5, this block and four more,
            // which may run on into the next row.
            if (pending_ == 0) {
                unsigned b = 0, x = 0;
                if (!bits_.bit(b))
                    return false;
                if (b == 1) {
                    pending_ = 1;
                } else {
                    if (!bits_.bit(b))
                        return false;
                    if (b == 1) {
                        if (!bits_.number(6, x))
                            return false;
                        pending_ = x + 18;
                    } else {
                        if (!bits_.number(4, x))
                            return false;
                        pending_ = x + 2;
                    }
                }
            }
            for (unsigned i = 0; i < w * p; ++i)
                out[i] = above[i];
            --pending_;
            return true;
        }
        if (type == 4) {
            // A raw block holds 32 pixels even at the right edge, so all are read and those past w
            // dropped. Reading into a buffer first also means that a failed block leaves out
            // untouched, as do the other types, which finish reading before they write.
            uint8_t raw[32 * 4];
            for (unsigned i = 0; i < 32 * p; ++i) {
                unsigned byte = 0;
                if (!bits_.number(8, byte))
                    return false;
                raw[i] = static_cast<uint8_t>(byte);
            }
            for (unsigned i = 0; i < w * p; ++i)
                out[i] = raw[i];
            return true;
        }
        unsigned index = 0;
        if (!bits_.prefixCode(SUB_MODE_CODES, 10, index))
            return false;
        const unsigned s = subModes_.values[index];
        subModes_.moveToFront(subModeMoved(s));
        uint8_t residual[4][32];
        if (!residualPlanes(s, residual))
            return false;
        addReference(residual);
        // Goes left to right because l is the pixel just written. Residuals at w and beyond were
        // read but have no pixel.
        for (unsigned j = 0; j < w; ++j) {
            for (unsigned c = 0; c < p; ++c) {
                const int a = above[j * p + c];
                const int l = j == 0 ? left[c] : out[(j - 1) * p + c];
                const int ul = j == 0 ? upperLeft[c] : above[(j - 1) * p + c];
                int prediction = 0;
                if (type == 0)
                    prediction = a + l - ul;
                else if (type == 1)
                    prediction = (a + l + 1) / 2;
                else
                    prediction = l;
                // The prediction can be negative or above 255, and the mask wraps it: a = 10, l =
                // 20, ul = 50 predict -20, and a residual of 5 gives -15, stored as 241.
                out[j * p + c] = static_cast<uint8_t>((prediction + residual[c][j]) & 0xFF);
            }
        }
        return true;
    }

    uint64_t position() const { return bits_.position(); }

private:
    BitReader bits_;
    unsigned planes_;
    uint16_t flags_;
    // Blocks still to be copied from above; while it is above 0, block() reads nothing from the
    // stream.
    uint32_t pending_ = 0;
    List blockTypes_{6};
    List subModes_{10};
    // One list for each plane, four being the most that the header check lets through.
    std::vector<List> riceLists_;
};

uint32_t big32(const uint8_t* b)
{
    return (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | b[3];
}

uint16_t big16(const uint8_t* b)
{
    return static_cast<uint16_t>((b[0] << 8) | b[1]);
}

// Returns 0 for depths without a row layout here, which makes the caller refuse them. The product
// is 64-bit since three times the width can exceed 32 bits.
uint64_t rowBytesOf(uint32_t width, uint16_t bits)
{
    if (bits == 8)
        return width;
    if (bits == 24)
        return uint64_t{3} * width;
    return 0;
}

}  // namespace

// Does not check the signature or the height, so a result above 0 does not mean that the header is
// valid.
uint64_t mashReferenceRowBytes(const std::vector<uint8_t>& stream)
{
    if (stream.size() < 32)
        return 0;
    return rowBytesOf(big32(stream.data() + 4), big16(stream.data() + 12));
}

MashReferenceResult mashReferenceDecode(const uint8_t* src, uint32_t srcBytes, uint8_t* dst,
                                        size_t dstBytes)
{
    MashReferenceResult out;
    out.result = FAIL;
    if (srcBytes < 32 || std::memcmp(src, "mash", 4) != 0)
        return out;
    const uint32_t width = big32(src + 4);
    const uint32_t height = big32(src + 8);
    const uint16_t bits = big16(src + 12);
    const uint16_t flags = big16(src + 14);
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return out;
    const unsigned p = bits / 8;
    const uint64_t rowBytes = rowBytesOf(width, bits);
    if (rowBytes == 0 || height == 0)
        return out;
    const uint64_t total = rowBytes * height;
    if (total > 0xFFFFFFFFu || total > dstBytes)
        return out;
    if (p > 1) {
        bool anyFlag = false;
        for (unsigned c = 0; c < p; ++c)
            anyFlag = anyFlag || ((flags >> (11 - c)) & 1u);
        // The reference plane matters once some plane uses it: with three planes, flags 0x3800 are
        // refused but 0x3000 pass. With one plane the flags are ignored.
        if (anyFlag && (flags >> 12) >= p)
            return out;
    }
    // Later failures lie in a block, and the comparison then adds their position to its message.
    out.headerFailed = false;

    Reference reference(src, srcBytes, p, flags);
    // The row above the first one counts as zeros, so a copied block in row 0 is all zeros.
    std::vector<uint8_t> previous(rowBytes, 0);
    const uint8_t zero[4] = {};
    const uint64_t blocks = (uint64_t{width} + 31) / 32;
    for (uint32_t r = 0; r < height; ++r) {
        uint8_t* row = dst + r * rowBytes;
        for (uint64_t b = 0; b < blocks; ++b) {
            const uint64_t first = b * 32;
            // A width of 33 makes two blocks, the second with w = 1.
            const unsigned w = static_cast<unsigned>(width - first < 32 ? width - first : 32);
            const uint8_t* left = b == 0 ? zero : row + (first - 1) * p;
            const uint8_t* upperLeft = b == 0 ? zero : previous.data() + (first - 1) * p;
            if (!reference.block(row + first * p, previous.data() + first * p, w, left,
                                 upperLeft)) {
                out.failedBlockOffset = static_cast<size_t>(r * rowBytes + first * p);
                out.failedBlockBytes = w * p;
                out.bitsRead = reference.position();
                return out;
            }
        }
        // Must wait until the row is complete, because its blocks predict from the old row above.
        std::memcpy(previous.data(), row, rowBytes);
    }
    out.result = 0;
    out.bitsRead = reference.position();
    return out;
}

MashComparison mashCompareWithReference(const std::vector<uint8_t>& stream, uint32_t srcBytes)
{
    const size_t available = std::min<size_t>(srcBytes, stream.size());
    uint64_t outBytes = 0;
    if (available >= 32) {
        const uint64_t rows = big32(stream.data() + 8);
        outBytes = mashReferenceRowBytes(stream) * rows;
    }
    MashComparison comparison;
    // Outputs above 16 MiB that still fit in 32 bits are skipped rather than allocated.
    if (outBytes > (uint64_t{1} << 24) && outBytes <= 0xFFFFFFFFu) {
        comparison.skipped = true;
        return comparison;
    }
    if (outBytes > 0xFFFFFFFFu)
        outBytes = 0;  // refused by both before anything is written
    const GuardedDecode library = decodeGuarded(stream, static_cast<size_t>(outBytes), srcBytes);

    // Bytes the reference does not reach, as after a failed block, keep the fill value when both
    // outputs are compared.
    std::vector<uint8_t> want(static_cast<size_t>(outBytes), MASH_FILL);
    const GuardedBytes src(stream, available);
    const MashReferenceResult reference =
        mashReferenceDecode(src.data(), srcBytes, want.data(), want.size());

    comparison.result = library.result;
    comparison.failedBlockOffset = reference.failedBlockOffset;
    // The first mismatch decides the message. When both decoders fail alike, the outputs are still
    // compared, so what was written before the failure has to agree too.
    if (library.result != reference.result)
        comparison.difference = "result " + std::to_string(library.result) + " instead of " +
                                std::to_string(reference.result);
    else if (!library.guardIntact)
        comparison.difference = "bytes written after height x row bytes";
    else
        comparison.difference =
            firstDifference(library.out, want, static_cast<size_t>(mashReferenceRowBytes(stream)));
    if (!comparison.difference.empty() && reference.result != 0 && !reference.headerFailed)
        comparison.difference += " (the reference failed in the block at byte " +
                                 std::to_string(reference.failedBlockOffset) + ", stream bit " +
                                 std::to_string(reference.bitsRead) + ")";
    return comparison;
}

}  // namespace ostrel_test
