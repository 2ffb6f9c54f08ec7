// ZELK_List<T>: a doubly linked list in manager memory. push_back and copies catch what the
// allocation throws, report ZELK_Status::ERROR and leave the list unchanged (a failed copy
// construction leaves it empty). Removal and walking are those of the standard list.
#pragma once

#include <cstddef>
#include <list>
#include <utility>

#include "zelk_allocator.h"
#include "zelk_utility.h"

namespace zelk {

// Wraps a standard list whose nodes come from the manager, turning exceptions into reports.
// Operations that allocate run inside guarded, which catches whatever the allocator or T's copy
// throws and reports it at a fixed site. Only push_back returns the outcome; after a copy, the
// manager's status has to be checked. The remaining members forward directly, so the standard
// list's preconditions still apply.
template <class T> class ZELK_List : public ZELK_Utility {
public:
    using container_type = std::list<T, ZELK_Allocator<T>>;
    using value_type = T;
    using size_type = std::size_t;
    using iterator = typename container_type::iterator;
    using const_iterator = typename container_type::const_iterator;
    using reverse_iterator = typename container_type::reverse_iterator;

    explicit ZELK_List(ZELK_Manager* manager)
        : ZELK_Utility(manager), items_(ZELK_Allocator<T>(manager))
    {
    }
    // Delegating first gives items_ the other list's manager before anything is copied.
    ZELK_List(const ZELK_List& other) : ZELK_List(other.manager())
    {
        guarded(manager(), SITE_CONSTRUCT, [&] { items_.assign(other.begin(), other.end()); });
    }
    ZELK_List& operator=(const ZELK_List& other)
    {
        if (&other == this)
            return *this;
        // Built with this list's own manager, not the other's, because swapping standard lists
        // needs equal allocators. A failure discards only fresh; on success fresh carries the old
        // elements away and frees them on return.
        container_type fresh{ZELK_Allocator<T>(manager())};
        if (guarded(manager(), SITE_COPY, [&] { fresh.assign(other.begin(), other.end()); }))
            items_.swap(fresh);
        return *this;
    }

    bool push_back(const T& value)
    {
        // Success needs both no exception and a size one larger, such as 3 becoming 4.
        const size_type before = items_.size();
        return guarded(manager(), SITE_PUSH_BACK, [&] { items_.push_back(value); }) &&
               items_.size() == before + 1;
    }

    size_type size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    void clear() { items_.clear(); }
    // Needs a real element, not end(); iterators to other elements stay valid.
    iterator erase(const_iterator position) { return items_.erase(position); }
    // The list must not be empty here, nor for pop_front, front and back.
    void pop_back() { items_.pop_back(); }
    void pop_front() { items_.pop_front(); }
    T& front() { return items_.front(); }
    const T& front() const { return items_.front(); }
    T& back() { return items_.back(); }
    const T& back() const { return items_.back(); }
    iterator begin() { return items_.begin(); }
    iterator end() { return items_.end(); }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }
    reverse_iterator rbegin() { return items_.rbegin(); }
    reverse_iterator rend() { return items_.rend(); }

private:
    // The line numbers are literals, so moving code in this header does not change what is
    // reported.
    static constexpr ZELK_ReportSite SITE_CONSTRUCT{"ZELK_List<T>::ZELK_List()", "zelk_list", 120};
    static constexpr ZELK_ReportSite SITE_COPY{"ZELK_List<T>::operator=()", "zelk_list", 180};
    static constexpr ZELK_ReportSite SITE_PUSH_BACK{"ZELK_List<T>::push_back()", "zelk_list", 961};

    container_type items_;
};

}  // namespace zelk
