// Mash streams written by hand in tests: the 32-byte header, then bits given as strings of '0'
// and '1' (spaces are for reading only) or as bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ostrel_test {

// Appends bits to a growing byte vector, most significant bit first. The calls return the object,
// so pieces of a stream can be chained.
class MashBits {
public:
    MashBits(uint32_t width, uint32_t height, uint16_t bitsPerPixel, uint16_t flags = 0)
    {
        bytes_ = {'m', 'a', 's', 'h'};
        for (uint32_t v : {width, height})
            for (int shift = 24; shift >= 0; shift -= 8)
                bytes_.push_back(static_cast<uint8_t>(v >> shift));
        bytes_.push_back(static_cast<uint8_t>(bitsPerPixel >> 8));
        bytes_.push_back(static_cast<uint8_t>(bitsPerPixel));
        bytes_.push_back(static_cast<uint8_t>(flags >> 8));
        bytes_.push_back(static_cast<uint8_t>(flags));
        bytes_.resize(32, 0xEE);  // reserved bytes are not read
        // The header's 32 bytes count as bits already written, so the first bit of text opens byte
        // 32.
        bits_ = 256;
    }
    MashBits& operator()(const std::string& text)
    {
        for (char ch : text) {
            if (ch == ' ')
                continue;
            // A byte is added when its first bit arrives, so unused bits at the end stay 0: "101"
            // after the header gives 0xA0.
            if (bits_ % 8 == 0)
                bytes_.push_back(0);
            // Any character other than '1' and the space counts as a 0 bit.
            if (ch == '1')
                bytes_.back() |= static_cast<uint8_t>(0x80u >> (bits_ % 8));
            ++bits_;
        }
        return *this;
    }
    MashBits& byte(uint8_t value)
    {
        std::string text;
        for (int i = 7; i >= 0; --i)
            text += (value >> i) & 1 ? '1' : '0';
        // Going through the text form lets a byte start in the middle of another.
        return (*this)(text);
    }
    MashBits& repeat(const std::string& text, unsigned times)
    {
        for (unsigned i = 0; i < times; ++i)
            (*this)(text);
        return *this;
    }
    std::vector<uint8_t> bytes() const { return bytes_; }
    uint64_t bits() const { return bits_; }

private:
    std::vector<uint8_t> bytes_;
    uint64_t bits_ = 0;
};

}  // namespace ostrel_test
