/*
 * Runs a decode with page protection behind its input and a known pattern behind its output. The
 * input copy lives as long as the call, and the output and the state of the guard are handed back
 * for the test to judge.
 */
#include "mash_decode_check.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

#include "mash_decoder.h"
#include "zelk_firstdifference.h"

namespace ostrel_test {

GuardedBytes::GuardedBytes(const std::vector<uint8_t>& bytes, size_t count)
{
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    // Rounds up and adds one page, so even a count of 0 has a readable page before the guard. With
    // 4096-byte pages, 100 bytes take two.
    const size_t pages = (count + page - 1) / page + 1;
    mapped_ = (pages + 1) * page;
    void* map = mmap(nullptr, mapped_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (map == MAP_FAILED)
        throw std::runtime_error("cannot map the guarded stream");
    base_ = static_cast<uint8_t*>(map);
    uint8_t* guard = base_ + pages * page;
    mprotect(guard, page, PROT_NONE);
    uint8_t* start = guard - count;
    if (count > 0)
        std::memcpy(start, bytes.data(), count);
    data_ = start;
}

GuardedBytes::~GuardedBytes()
{
    munmap(base_, mapped_);
}

GuardedDecode decodeGuarded(const std::vector<uint8_t>& stream, size_t outBytes, uint32_t srcBytes,
                            const DecodeFunction& decode)
{
    // When srcBytes exceeds the stream, only the stream is copied but the decoder is still told
    // srcBytes.
    const GuardedBytes src(stream, std::min<size_t>(srcBytes, stream.size()));
    std::vector<uint8_t> dst(outBytes + MASH_GUARD_BYTES, MASH_FILL);
    std::fill(dst.begin() + static_cast<ptrdiff_t>(outBytes), dst.end(), MASH_GUARD);
    GuardedDecode decoded;
    decoded.result = decode ? decode(src.data(), dst.data(), srcBytes)
                            : ostrel::mashDecode(src.data(), dst.data(), srcBytes);
    // The guard has to be checked before the resize below cuts it off.
    for (size_t i = outBytes; i < dst.size(); ++i)
        decoded.guardIntact = decoded.guardIntact && dst[i] == MASH_GUARD;
    dst.resize(outBytes);
    decoded.out = std::move(dst);
    return decoded;
}

std::string firstDifference(const std::vector<uint8_t>& got, const std::vector<uint8_t>& want,
                            size_t rowBytes)
{
    return zelk_test::first_difference_in_rows(got, want, rowBytes);
}

}  // namespace ostrel_test
