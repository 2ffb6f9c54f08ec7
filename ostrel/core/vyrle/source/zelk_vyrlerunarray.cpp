/*
 * Keeps a line's runs in one of two places, the inherited vector or borrowed memory behind view_,
 * and reads, joins, copies and writes them the same way through run(). A view has no elements in
 * the vector, so count_ is held separately and must change together with view_ and the vector.
 */
#include "zelk_vyrlerunarray.h"

#include <algorithm>
#include <cstring>

#include "zelk_report.h"
#include "zelk_vyrleputline.h"
#include "zelk_vyrlerun.h"

namespace zelk {

ZELK_VYRLERunArray::ZELK_VYRLERunArray(ZELK_Manager* manager) : List(manager) {}

// Pointer and size are taken once: list must outlive the view and must not grow or move its
// storage meanwhile.
ZELK_VYRLERunArray::ZELK_VYRLERunArray(const List& list, std::uint32_t cursor)
    : List(list.manager()), view_(list.data()), cursor_(cursor),
      count_(static_cast<std::uint32_t>(list.size()))
{
    // Only its address matters: a non-null view_ marks a view, and with count 0 the pair is never
    // read.
    static const Pair none{0, 0};
    if (view_ == nullptr) {
        view_ = &none;  // an empty list without storage is still a view
    }
}

ZELK_VYRLERunArray::ZELK_VYRLERunArray(ZELK_Manager* manager, const Pair* runs, std::uint32_t count,
                                       std::uint32_t cursor)
    : ZELK_VYRLERunArray(manager)
{
    static const Pair none{0, 0};
    view_ = runs != nullptr ? runs : &none;
    count_ = runs != nullptr ? count : 0;
    cursor_ = cursor;
}

// A copy of a view shares the viewed runs; a copy of an owner gets its own.
ZELK_VYRLERunArray::ZELK_VYRLERunArray(const ZELK_VYRLERunArray& other)
    : List(other.manager()), view_(other.view_), cursor_(other.cursor_), count_(other.count_)
{
    if (other.owns_runs() && !copy_runs_of(other)) {
        count_ = 0;  // reported by the vector; the copy is left empty
        cursor_ = 0;
    }
}

ZELK_VYRLERunArray& ZELK_VYRLERunArray::operator=(const ZELK_VYRLERunArray& other)
{
    if (&other == this) {
        return *this;
    }
    // A failed copy leaves the old runs, count and cursor in place.
    if (other.owns_runs()) {
        if (copy_runs_of(other)) {
            view_ = nullptr;
            count_ = other.count_;
            cursor_ = other.cursor_;
        }
    } else {
        clear();
        view_ = other.view_;
        count_ = other.count_;
        cursor_ = other.cursor_;
    }
    return *this;
}

// Builds the copy in a separate list, so a failure changes nothing and other may be this array
// itself, still read through view_. count_ and cursor_ are left to the caller.
bool ZELK_VYRLERunArray::copy_runs_of(const ZELK_VYRLERunArray& other)
{
    List fresh(manager());
    if (!fresh.reserve(other.count_)) {
        return false;
    }
    for (std::uint32_t i = 0; i < other.count_; ++i) {
        if (!fresh.push_back(other.run(i))) {
            return false;
        }
    }
    List::operator=(std::move(fresh));
    view_ = nullptr;
    return true;
}

bool ZELK_VYRLERunArray::take_ownership()
{
    if (owns_runs()) {
        return true;
    }
    return copy_runs_of(*this);
}

bool ZELK_VYRLERunArray::get_next_run(unsigned int& start, unsigned int& end)
{
    if (cursor_ >= count_) {
        return false;
    }
    start = run(cursor_).first;
    end = run(cursor_).second;
    ++cursor_;
    return true;
}

bool ZELK_VYRLERunArray::add_run(unsigned int start, unsigned int end)
{
    if (!take_ownership() || !push_back(Pair(start, end))) {
        return false;
    }
    ++count_;
    return true;
}

// The result is built aside, so a or b may be this array. (0,3),(10,12) with (4,6),(8,8) gives
// (0,6),(8,8),(10,12): 4 touches 3, but column 7 stays clear.
bool ZELK_VYRLERunArray::merge(const ZELK_VYRLERunArray& a, const ZELK_VYRLERunArray& b)
{
    ZELK_VYRLERunArray result(manager());
    if (a.count_ == 0 || b.count_ == 0) {
        // With one side empty the other is copied as it stands, without joining.
        if (!result.copy_runs_of(a.count_ == 0 ? b : a)) {
            return false;
        }
        result.count_ = a.count_ == 0 ? b.count_ : a.count_;
    } else {
        std::uint32_t i = 0;
        std::uint32_t j = 0;
        const auto take_first = [&]() -> Pair {
            if (j >= b.count_ || (i < a.count_ && a.run(i).first <= b.run(j).first)) {
                return a.run(i++);
            }
            return b.run(j++);
        };
        Pair current = take_first();
        while (i < a.count_ || j < b.count_) {
            const Pair next = take_first();
            // In 32 bits an end of 0xFFFFFFFF plus 1 would wrap to 0 and prevent the join.
            if (std::uint64_t{next.first} <= std::uint64_t{current.second} + 1) {
                // The next run may lie inside the current one: (0,9) then (2,4) keeps 9.
                current.second = std::max(current.second, next.second);
            } else {
                if (!result.add_run(current.first, current.second)) {
                    return false;
                }
                current = next;
            }
        }
        // The last run is still pending when both lists are used up.
        if (!result.add_run(current.first, current.second)) {
            return false;
        }
    }
    // Moves the vector part alone, so result.count_ is still valid below.
    List::operator=(static_cast<List&&>(result));
    view_ = nullptr;
    count_ = result.count_;
    cursor_ = 0;
    return true;
}

bool ZELK_VYRLERunArray::put_line(ZELK_DstBuffer* dst)
{
    static constexpr ZELK_ReportSite site{"ZELK_VYRLERunArray::put_line()", "zelk_vyrlerunarray",
                                          120};
    return vyrle_detail::put_line<ZELK_VYRLERun>(
        dst, count_, cursor_, site, [this](std::uint32_t i, unsigned char* memory) {
            const ZELK_VYRLERun record(run(i).first, run(i).second);
            std::memcpy(memory, &record, ZELK_VYRLERun::RECORD_BYTES);
        });
}

}  // namespace zelk
