// ZELK_VYRLERunArray: the runs of one line as (start, end) pairs, the line type that the whole-
// image buffer hands out. An array either owns its runs (in its own vector) or views runs held
// elsewhere (a line of a ZELK_VYRLEBuffer, or another list) without copying them; the first
// add_run on a view copies the viewed runs into its own storage, and from then on it owns them.
// A cursor walks the runs (get_next_run) and put_line writes them from the cursor on, with the
// end record, as 8-byte vy_rle records.
//
// merge(a, b) makes the array the union of two ascending run lists: both are walked together,
// always taking the run that starts first (a's on a tie), and runs that overlap or touch (the
// next one starts at most one past the current end) are joined, so the result again ascends
// with at least one clear pixel between runs.
#pragma once

#include <cstdint>
#include <utility>

#include "zelk_dstbuffer.h"
#include "zelk_vector.h"

namespace zelk {

class ZELK_VYRLERunArray : public ZELK_Vector<std::pair<unsigned int, unsigned int>> {
public:
    using Pair = std::pair<unsigned int, unsigned int>;
    using List = ZELK_Vector<Pair>;

    // An empty array that owns its runs.
    explicit ZELK_VYRLERunArray(ZELK_Manager* manager);
    // A view of list, the cursor at cursor; the run count is the list's size.
    ZELK_VYRLERunArray(const List& list, std::uint32_t cursor);
    // A view of count runs at runs (held by manager's objects), the cursor at cursor.
    ZELK_VYRLERunArray(ZELK_Manager* manager, const Pair* runs, std::uint32_t count,
                       std::uint32_t cursor);
    ZELK_VYRLERunArray(const ZELK_VYRLERunArray& other);
    ZELK_VYRLERunArray& operator=(const ZELK_VYRLERunArray& other);

    bool owns_runs() const { return view_ == nullptr; }
    std::uint32_t run_count() const { return count_; }
    std::uint32_t cursor() const { return cursor_; }
    // Run index (below run_count()).
    const Pair& run(std::uint32_t index) const { return runs()[index]; }

    // The run at the cursor, cursor + 1; false after the last run.
    bool get_next_run(unsigned int& start, unsigned int& end);

    bool add_run(unsigned int start, unsigned int end);
    bool merge(const ZELK_VYRLERunArray& a, const ZELK_VYRLERunArray& b);
    bool put_line(ZELK_DstBuffer* dst);

private:
    const Pair* runs() const { return view_ != nullptr ? view_ : data(); }
    bool take_ownership();
    bool copy_runs_of(const ZELK_VYRLERunArray& other);

    const Pair* view_ = nullptr;  // null: the array owns its runs
    std::uint32_t cursor_ = 0;
    std::uint32_t count_ = 0;
};

}  // namespace zelk
