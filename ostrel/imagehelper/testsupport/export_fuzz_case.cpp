/*
 * Turns a flat byte string into the parameters of one export call and back again. Decoding pulls
 * the fields through a cursor that only moves forward, and encoding appends them in the same
 * order, so the order of the calls is the layout. The block of 32-bit values goes through one
 * shared field list, which keeps the two directions in step. Dimensions stay 16-bit codes in the
 * case and become sizes when its accessors are called.
 */
#include "export_fuzz_case.h"

namespace ostrel_test {

namespace {

class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::uint16_t half()
    {
        // The low byte is read in a statement of its own because the operands of | have no fixed
        // order of evaluation. The bytes 34 12 give 0x1234.
        const std::uint16_t lo = byte();
        return static_cast<std::uint16_t>(lo | byte() << 8);
    }
    std::int32_t word()
    {
        std::uint32_t v = 0;
        for (unsigned i = 0; i < 4; ++i)
            v |= std::uint32_t{byte()} << (8 * i);
        return static_cast<std::int32_t>(v);
    }
    std::vector<std::uint8_t> rest() const
    {
        return at_ < size_ ? std::vector<std::uint8_t>(data_ + at_, data_ + size_)
                           : std::vector<std::uint8_t>{};
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

class Writer {
public:
    void byte(std::uint8_t v) { bytes.push_back(v); }
    void half(std::uint16_t v)
    {
        byte(static_cast<std::uint8_t>(v));
        byte(static_cast<std::uint8_t>(v >> 8));
    }
    void word(std::int32_t v)
    {
        for (unsigned i = 0; i < 4; ++i)
            byte(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
    }
    std::vector<std::uint8_t> bytes;
};

// The 32-bit values in their order in the input; one list serves reading and writing.
template <class Case, class F> void eachWord(Case& c, F&& f)
{
    // The order here is the layout of the input: moving an entry changes what stored inputs mean.
    // With a const case the pointers are to const values, which is how the encoder can use the
    // list.
    for (auto* field : {&c.srcResolution,
                        &c.dstResolution,
                        &c.toneTableSet,
                        &c.contrastIndex,
                        &c.brightnessIndex,
                        &c.thresholdIndex,
                        &c.errorDiffusion,
                        &c.mirror,
                        &c.rotation,
                        &c.margins[0],
                        &c.margins[1],
                        &c.margins[2],
                        &c.margins[3],
                        &c.margins[4],
                        &c.x,
                        &c.y,
                        &c.clipWidth,
                        &c.clipHeight,
                        &c.topCornerOffset,
                        &c.leftCornerOffset})
        f(*field);
}

}  // namespace

std::int32_t dimension(std::uint16_t code, std::uint32_t limit)
{
    // Codes from 0xFF00 up keep only their low three bits, so 0xFF03 and 0xFF0B both pick entry 3,
    // which is 1 << 20. An ordinary code of 301 with limit 300 gives 1. The limit must not be 0.
    const std::uint32_t v = code < 0xFF00 ? code % limit : EDGE_DIMENSIONS[code & 7];
    // Edge values above 0x7FFFFFFF come out negative: 0xFFFFFFFF is returned as -1.
    return static_cast<std::int32_t>(v);
}

std::int32_t ExportFuzzCase::srcWidth() const
{
    return dimension(srcWidthCode, SOURCE_WIDTH_LIMIT);
}
std::int32_t ExportFuzzCase::srcHeight() const
{
    return dimension(srcHeightCode, SOURCE_HEIGHT_LIMIT);
}
std::int32_t ExportFuzzCase::dstWidth() const
{
    return dimension(dstWidthCode, DESTINATION_WIDTH_LIMIT);
}
std::int32_t ExportFuzzCase::dstHeight() const
{
    return dimension(dstHeightCode, DESTINATION_HEIGHT_LIMIT);
}

ExportFuzzCase decodeExportFuzzCase(const std::uint8_t* data, std::size_t size)
{
    Reader in(data, size);
    ExportFuzzCase c;
    // The modulo keeps the value inside the enumeration. A first byte of 7 becomes 2, and encoding
    // the case again writes 2, so cases survive a round trip but input bytes need not.
    c.kind = static_cast<ExportKind>(in.byte() % 5);
    c.srcWidthCode = in.half();
    c.srcHeightCode = in.half();
    c.dstWidthCode = in.half();
    c.dstHeightCode = in.half();
    c.srcDepth = in.byte();
    c.dstDepth = in.byte();
    c.bgr = (in.byte() & 1) != 0;
    c.marker = in.byte();
    eachWord(c, [&](std::int32_t& v) { v = in.word(); });
    // This has to stay the last read, since it takes everything after the 93 fixed bytes (13 and
    // 20 times 4).
    c.pattern = in.rest();
    return c;
}

std::vector<std::uint8_t> encodeExportFuzzCase(const ExportFuzzCase& c)
{
    Writer out;
    out.byte(static_cast<std::uint8_t>(c.kind));
    out.half(c.srcWidthCode);
    out.half(c.srcHeightCode);
    out.half(c.dstWidthCode);
    out.half(c.dstHeightCode);
    out.byte(c.srcDepth);
    out.byte(c.dstDepth);
    out.byte(c.bgr ? 1 : 0);
    out.byte(c.marker);
    eachWord(c, [&](std::int32_t v) { out.word(v); });
    out.bytes.insert(out.bytes.end(), c.pattern.begin(), c.pattern.end());
    return out.bytes;
}

}  // namespace ostrel_test
