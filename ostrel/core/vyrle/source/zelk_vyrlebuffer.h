// ZELK_VYRLEBuffer: a whole vy_rle image held as run lists for random access by line.
//
// The first get_line or get_line_end reads the entire input (regist_runarray): blocks are copied
// one at a time into one block of memory and released at once, and their records are scanned;
// a line may span blocks. Every run must lie inside the image (start and end at most the width,
// start at most end; an end equal to the width is accepted) and start after the end of the
// line's previous run, or the data is refused: every reader sees ascending runs that do not
// overlap (runs that touch are taken as they are). Once height
// lines are registered the source is let go. The runs of all lines are kept one after another in
// one vector, with the end of each line's runs in a second one, so reading a page costs two
// growing vectors instead of one allocation per line; get_line hands out a run array that views
// a line without copying it. After a failed registration every line reads as empty.
#pragma once

#include <cstdint>
#include <utility>

#include "zelk_vector.h"
#include "zelk_vyrlebufferbase.h"
#include "zelk_vyrlerunarray.h"

namespace zelk {

class ZELK_VYRLEBuffer : public ZELK_VYRLEBufferBase {
public:
    explicit ZELK_VYRLEBuffer(ZELK_Manager* manager);

    // Reads the whole image; false (reported) when the data is short or invalid.
    bool regist_runarray();
    // Line i with the cursor on its first run.
    ZELK_VYRLERunArray get_line(std::uint32_t i);
    // Line i with the cursor past its last run.
    ZELK_VYRLERunArray get_line_end(std::uint32_t i);
    std::uint32_t line_count() const { return height(); }

private:
    ZELK_VYRLERunArray line(std::uint32_t i, bool cursor_at_end);
    bool scan_block(const unsigned char* block, std::uint32_t records, bool& done);

    ZELK_Vector<std::pair<unsigned int, unsigned int>> runs_;
    ZELK_Vector<std::uint32_t> line_ends_;  // index in runs_ one past each line's last run
    bool registered_ = false;
    bool registration_ok_ = false;
};

// A new initiated buffer in manager memory, or null.
ZELK_VYRLEBuffer* create_vyrle_buffer(ZELK_Manager* manager, ZELK_SrcBuffer* src,
                                      const ZELK_Header* header);

}  // namespace zelk
