// Blowfish block operations, key schedule and ECB buffers (see blowfish.h).
#include "blowfish.h"

#include <cstring>
#include <utility>

namespace brenvik {
namespace {

std::uint32_t LoadBigEndian(const std::uint8_t* bytes)
{
    // Each byte is widened to 32 bits before its shift; a plain byte would promote to signed int,
    // where 0x80 or more shifted by 24 does not fit. Bytes 01 02 03 04 give 0x01020304.
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
           (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
}

void StoreBigEndian(std::uint32_t value, std::uint8_t* bytes)
{
    bytes[0] = static_cast<std::uint8_t>(value >> 24);
    bytes[1] = static_cast<std::uint8_t>(value >> 16);
    bytes[2] = static_cast<std::uint8_t>(value >> 8);
    bytes[3] = static_cast<std::uint8_t>(value);
}

}  // namespace

void WipeBytes(void* data, std::size_t length)
{
    // Stores through a volatile pointer count as observable, so they stay even when the memory is
    // about to die, as in the destructor.
    volatile std::uint8_t* bytes = static_cast<volatile std::uint8_t*>(data);
    for (std::size_t i = 0; i < length; ++i) {
        bytes[i] = 0;
    }
}

BlowfishContext::BlowfishContext()
{
    std::memcpy(p_, kBlowfishInitialP, sizeof p_);
    std::memcpy(s_, kBlowfishInitialS, sizeof s_);
}

BlowfishContext::~BlowfishContext()
{
    WipeBytes(p_, sizeof p_);
    WipeBytes(s_, sizeof s_);
}

// Splits x into four bytes, top byte first, each indexing its own S-box. The sums wrap modulo
// 2^32, and the add, xor, add order must stay because the two operations do not commute.
std::uint32_t BlowfishContext::Round(std::uint32_t x) const
{
    const std::uint32_t a = s_[0][x >> 24];
    const std::uint32_t b = s_[1][(x >> 16) & 0xFF];
    const std::uint32_t c = s_[2][(x >> 8) & 0xFF];
    const std::uint32_t d = s_[3][x & 0xFF];
    return ((a + b) ^ c) + d;
}

void BlowfishContext::EncipherBlock(std::uint32_t& left, std::uint32_t& right) const
{
    std::uint32_t l = left;
    std::uint32_t r = right;
    for (std::size_t i = 0; i < kBlowfishRounds; ++i) {
        l ^= p_[i];
        r ^= Round(l);
        std::swap(l, r);
    }
    // Undoes the swap of the last round, so that the two remaining P-words meet the right halves.
    std::swap(l, r);
    right = r ^ p_[kBlowfishRounds];
    left = l ^ p_[kBlowfishRounds + 1];
}

// Same network with the P-words taken from last to first. Round needs no inverse: xoring the same
// value in again cancels it.
void BlowfishContext::DecipherBlock(std::uint32_t& left, std::uint32_t& right) const
{
    std::uint32_t l = left;
    std::uint32_t r = right;
    for (std::size_t i = kBlowfishRounds + 1; i > 1; --i) {
        l ^= p_[i];
        r ^= Round(l);
        std::swap(l, r);
    }
    std::swap(l, r);
    right = r ^ p_[1];
    left = l ^ p_[0];
}

bool BlowfishContext::SetKey(const std::uint8_t* key, std::size_t length)
{
    // Checked before any write, so a refused key leaves the earlier schedule usable.
    if (key == nullptr || length < kMinKeyBytes || length > kMaxKeyBytes) {
        return false;
    }
    // Starting again from the initial tables keeps a second SetKey independent of the key before
    // it.
    std::memcpy(p_, kBlowfishInitialP, sizeof p_);
    std::memcpy(s_, kBlowfishInitialS, sizeof s_);
    std::size_t next = 0;
    for (std::uint32_t& word : p_) {
        std::uint32_t keyWord = 0;
        for (int k = 0; k < 4; ++k) {
            keyWord = (keyWord << 8) | key[next];
            // The position carries over from word to word: a 3-byte key A B C gives ABCA, then
            // BCAB.
            next = (next + 1) % length;
        }
        word ^= keyWord;
    }
    // Both halves run on through P and then the S-boxes without a reset, and each call already
    // uses the words replaced so far, so the order of the fill determines the result.
    std::uint32_t left = 0;
    std::uint32_t right = 0;
    for (std::size_t i = 0; i < kBlowfishPWords; i += 2) {
        EncipherBlock(left, right);
        p_[i] = left;
        p_[i + 1] = right;
    }
    for (auto& box : s_) {
        for (std::size_t i = 0; i < kBlowfishSBoxWords; i += 2) {
            EncipherBlock(left, right);
            box[i] = left;
            box[i + 1] = right;
        }
    }
    return true;
}

std::size_t BlowfishContext::Encipher(const std::uint8_t* source, std::size_t length,
                                      std::uint8_t* destination, std::size_t capacity) const
{
    const std::size_t whole = length / kBlockBytes * kBlockBytes;
    // A length of 13 gives whole 8 and rounded 16; the second block then has 5 bytes present and 3
    // zeros.
    const std::size_t rounded = whole + (length > whole ? kBlockBytes : 0);
    if (rounded > capacity || (rounded > 0 && (source == nullptr || destination == nullptr))) {
        return 0;
    }
    for (std::size_t offset = 0; offset < rounded; offset += kBlockBytes) {
        std::uint8_t* block = destination + offset;
        const std::size_t present = length - offset < kBlockBytes ? length - offset : kBlockBytes;
        if (source != destination) {
            std::memmove(block, source + offset, present);
        }
        std::memset(block + present, 0, kBlockBytes - present);
        std::uint32_t left = LoadBigEndian(block);
        std::uint32_t right = LoadBigEndian(block + 4);
        EncipherBlock(left, right);
        StoreBigEndian(left, block);
        StoreBigEndian(right, block + 4);
    }
    return rounded;
}

std::size_t BlowfishContext::Decipher(const std::uint8_t* source, std::size_t length,
                                      std::uint8_t* destination) const
{
    // Rounds down, so 13 bytes yield 8. Zero padding added by Encipher stays in the output; the
    // caller has to keep the true length.
    const std::size_t whole = length / kBlockBytes * kBlockBytes;
    if (whole > 0 && (source == nullptr || destination == nullptr)) {
        return 0;
    }
    for (std::size_t offset = 0; offset < whole; offset += kBlockBytes) {
        // Both halves are loaded before either is stored, which lets a block be deciphered in
        // place.
        std::uint32_t left = LoadBigEndian(source + offset);
        std::uint32_t right = LoadBigEndian(source + offset + 4);
        DecipherBlock(left, right);
        StoreBigEndian(left, destination + offset);
        StoreBigEndian(right, destination + offset + 4);
    }
    return whole;
}

}  // namespace brenvik
