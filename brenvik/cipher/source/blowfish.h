// Blowfish as its author published it: a 64-bit block cipher of 16 Feistel rounds over an
// 18-word P-array and four 256-word S-boxes, both initialised from the digits of pi and then
// replaced by the key schedule (the key bytes taken cyclically, four to a P-word with the first
// byte most significant, then the all-zero block enciphered over and over to refill P and the
// S-boxes). Buffers are processed in ECB mode, each 8-byte block read and written as two 32-bit
// halves in big-endian order (byte 0 is the most significant byte of the left half), the order
// in which the published test vectors are given.
//
// The buffer operations touch only the bytes they are given: a last partial block of plain text
// is copied alone and padded with zeros inside the destination, and only whole blocks are
// deciphered. The context holds key-derived state and wipes it when it ends.
#pragma once

#include <cstddef>
#include <cstdint>

#include "blowfish_tables.h"

namespace brenvik {

class BlowfishContext {
public:
    static constexpr std::size_t kBlockBytes = 8;
    static constexpr std::size_t kMinKeyBytes = 1;
    static constexpr std::size_t kMaxKeyBytes = 56;

    // Starts from the published initial state (as if keyed with nothing).
    BlowfishContext();
    ~BlowfishContext();
    BlowfishContext(const BlowfishContext&) = delete;
    BlowfishContext& operator=(const BlowfishContext&) = delete;

    // Runs the key schedule; a key of 0 or more than 56 bytes is refused (false) and the
    // context keeps its state.
    bool SetKey(const std::uint8_t* key, std::size_t length);

    // One block as two halves.
    void EncipherBlock(std::uint32_t& left, std::uint32_t& right) const;
    void DecipherBlock(std::uint32_t& left, std::uint32_t& right) const;

    // Enciphers `length` bytes of `source` into `destination`, which holds `capacity` bytes.
    // The last block is completed with zero bytes. Returns the enciphered length (`length`
    // rounded up to a multiple of 8), or 0 when the destination is too small (nothing is
    // written then). Source and destination may be the same buffer.
    std::size_t Encipher(const std::uint8_t* source, std::size_t length, std::uint8_t* destination,
                         std::size_t capacity) const;

    // Deciphers the whole blocks of `length` bytes of `source` into `destination` (which holds
    // at least `length` bytes); bytes of a last partial block are neither read nor written.
    // Returns the number of bytes deciphered. Source and destination may be the same buffer.
    std::size_t Decipher(const std::uint8_t* source, std::size_t length,
                         std::uint8_t* destination) const;

private:
    std::uint32_t Round(std::uint32_t x) const;

    std::uint32_t p_[kBlowfishPWords];
    std::uint32_t s_[kBlowfishSBoxes][kBlowfishSBoxWords];
};

// Overwrites `length` bytes at `data` with zeros in a way the compiler does not drop.
void WipeBytes(void* data, std::size_t length);

}  // namespace brenvik
