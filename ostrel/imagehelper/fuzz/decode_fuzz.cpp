// libFuzzer target of Decode: any bytes as a mash stream. The stream is copied into a buffer of
// exactly its size (so a read past its end is an AddressSanitizer report) and the output buffer
// has the size the header asks for, followed by guard bytes that must stay untouched. Small
// outputs are also decoded by the plain reference decoder of the test support: both must agree
// on the result and on every byte of dst, written or not.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "mash_decoder.h"
#include "mash_reference_decoder.h"
#include "ostrel.h"

namespace {

constexpr uint64_t OUTPUT_CAP = 8u << 20;
constexpr uint64_t REFERENCE_CAP = 64u << 10;
constexpr size_t GUARD = 64;
constexpr uint8_t GUARD_BYTE = 0xA5;

uint64_t bigEndian(const uint8_t* p, unsigned bytes)
{
    uint64_t v = 0;
    for (unsigned i = 0; i < bytes; ++i)
        v = v << 8 | p[i];
    return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 0xFFFFFFFFu)
        return 0;
    uint64_t needed = 0;
    if (size >= 14) {
        const uint64_t bits = bigEndian(data + 12, 2);
        needed = bigEndian(data + 4, 4) * bigEndian(data + 8, 4);  // below 2^64
        if (needed <= 0xFFFFFFFFu)
            needed *= bits == 24 ? 3 : 1;
    }
    // Outputs beyond 32 bits must fail before writing: they get no room at all. Sane sizes get
    // exactly their room; the ones in between are not decoded.
    const bool refused = needed > 0xFFFFFFFFu;
    if (!refused && needed > OUTPUT_CAP)
        return 0;
    const size_t room = refused ? 0 : static_cast<size_t>(needed);

    std::vector<uint8_t> src(data, data + size);
    std::vector<uint8_t> dst(room + GUARD, GUARD_BYTE);
    const int32_t result = ostrel::mashDecode(size == 0 ? nullptr : src.data(), dst.data(),
                                              static_cast<uint32_t>(size));
    if (result != OSTREL_S_OK && result != OSTREL_E_FAIL)
        std::abort();
    if (refused && result != OSTREL_E_FAIL)
        std::abort();
    for (size_t i = room; i < dst.size(); ++i)
        if (dst[i] != GUARD_BYTE)
            std::abort();
    if (room <= REFERENCE_CAP && size >= 32) {
        std::vector<uint8_t> want(room + 1, GUARD_BYTE);  // never empty: data() is a pointer
        const auto reference = ostrel_test::mashReferenceDecode(
            src.data(), static_cast<uint32_t>(size), want.data(), room);
        if (reference.result != result || std::memcmp(want.data(), dst.data(), room) != 0)
            std::abort();
    }
    return 0;
}
