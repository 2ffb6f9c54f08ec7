// VYRLELine: one vy_rle line as 32-bit words in memory the caller provides (start and end words
// of each run, then the end record), for engines that build a line before they copy it into a
// destination block. It is itself an encoder stream: an encoder over a VYRLELine writes the
// encoded line into its memory.
//
// The caller gives the memory and its capacity in words; a write past the capacity fails
// (stream_error) instead of writing outside the memory. reset empties the line and makes the
// status ok; assign copies another line's words into this line's memory.
#pragma once

#include <cstdint>

#include "vyrleencoder.h"

class VYRLELine : public VYRLE, public VYRLEEncoder::DataOutStream {
public:
    // words: capacity 32-bit words (null with capacity 0 holds nothing).
    VYRLELine(std::uint32_t* words, std::uint32_t capacity);

    // Status ok, no words in use.
    void reset() override;
    // Appends a word; false (stream_error) when the line is full.
    bool write(std::uint32_t word) override;
    // This line's words become a copy of other's; false (bad_argument, nothing copied) when they
    // do not fit.
    bool assign(const VYRLELine& other);

    const std::uint32_t* words() const { return words_; }
    std::uint32_t size() const { return size_; }
    std::uint32_t capacity() const { return capacity_; }
    std::uint32_t bytes() const { return size_ * 4; }

private:
    std::uint32_t* words_;
    std::uint32_t capacity_;
    std::uint32_t size_ = 0;
};
