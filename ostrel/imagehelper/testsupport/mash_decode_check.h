// Helpers for calling the mash decoder under guard: the stream lies at the very end of readable
// memory (the next page is inaccessible, so any read at or beyond src + srcBytes faults) and the
// output buffer is followed by guard bytes that must stay untouched.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ostrel_test {

// A copy of some bytes that ends exactly where an inaccessible page begins.
class GuardedBytes {
public:
    explicit GuardedBytes(const std::vector<uint8_t>& bytes, size_t count);
    explicit GuardedBytes(const std::vector<uint8_t>& bytes) : GuardedBytes(bytes, bytes.size()) {}
    ~GuardedBytes();
    GuardedBytes(const GuardedBytes&) = delete;
    GuardedBytes& operator=(const GuardedBytes&) = delete;
    const uint8_t* data() const { return data_; }

private:
    uint8_t* base_ = nullptr;
    size_t mapped_ = 0;
    const uint8_t* data_ = nullptr;
};

struct GuardedDecode {
    int32_t result = 0;
    std::vector<uint8_t> out;  // outBytes bytes as the decoder left them
    bool guardIntact = true;   // no byte after outBytes was written
};

inline constexpr uint8_t MASH_FILL = 0xCD;   // dst bytes before the call
inline constexpr uint8_t MASH_GUARD = 0xA5;  // the bytes after dst
inline constexpr size_t MASH_GUARD_BYTES = 64;

using DecodeFunction = std::function<int32_t(const void*, void*, uint32_t)>;

// Decodes the first srcBytes bytes of stream into outBytes bytes of dst (filled with MASH_FILL).
GuardedDecode decodeGuarded(const std::vector<uint8_t>& stream, size_t outBytes, uint32_t srcBytes,
                            const DecodeFunction& decode = {});
inline GuardedDecode decodeGuarded(const std::vector<uint8_t>& stream, size_t outBytes)
{
    return decodeGuarded(stream, outBytes, static_cast<uint32_t>(stream.size()));
}

// Empty when equal, else where the first difference lies, for failure messages.
std::string firstDifference(const std::vector<uint8_t>& got, const std::vector<uint8_t>& want,
                            size_t rowBytes);

}  // namespace ostrel_test
