// The four-line ring of the cubic height pass.
//
// Padded line j is input line j - 2, lines above the first taken as line 0 and lines below the
// last as the last line. For the output line with n = trunc(position) the ring must hold padded
// lines n - 1 .. n + 2 in L0 .. L3, so the count of padded lines consumed becomes n + 3. With
// d = n + 3 - consumed:
//   d = 0      nothing changes;
//   d = 1..3   the 4 - d newest lines move to the front in order and the d freed buffers, now
//              last, receive the next padded lines in order;
//   d > 3      d - 3 padded lines are read into L0, each replacing the previous one (the skipped
//              lines are read and dropped, the last one is kept), then L1, L2 and L3 are filled.
// A padded line beyond the last input line is a copy of the buffer filled before it instead of a
// read, so every input line is read exactly once, in order, and nothing past the last one.
#pragma once

#include <cstdint>

namespace zelk {

// Where the ring's input lines come from (the engine's source buffer).
class ZELK_CubicLineSource {
public:
    // Reads the next input line into `into` (line bytes); false when there is none.
    virtual bool read_line(unsigned char* into) = 0;

protected:
    ~ZELK_CubicLineSource() = default;
};

class ZELK_CubicRing {
public:
    // storage holds 4 x line_bytes bytes and outlives the ring's use.
    void attach(unsigned char* storage, std::uint32_t line_bytes, std::uint32_t input_height);

    // The first fill: L2 = input line 0, L1 and L0 copies of it, L3 = input line 1 (a copy of
    // line 0 for a one-line input); consumed = 4. False when a read fails.
    bool fill(ZELK_CubicLineSource& source);

    // Moves the ring to hold padded lines n - 1 .. n + 2; false when a read fails.
    bool advance(std::uint64_t n, ZELK_CubicLineSource& source);

    const unsigned char* line(unsigned k) const { return lines_[k]; }
    std::uint64_t consumed() const { return consumed_; }

private:
    // Fills `into` with the next padded line: a read while input lines remain, else a copy of
    // `previous`, the buffer that holds the padded line before it.
    bool next_padded(unsigned char* into, const unsigned char* previous,
                     ZELK_CubicLineSource& source);

    unsigned char* lines_[4] = {};
    std::uint32_t line_bytes_ = 0;
    std::uint32_t input_height_ = 0;
    std::uint64_t consumed_ = 0;  // padded lines
    std::uint64_t read_ = 0;      // input lines
};

}  // namespace zelk
