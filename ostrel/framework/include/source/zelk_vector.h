// ZELK_Vector<T>: a sequence in manager memory. No exception leaves it: an operation that fails
// reports (ZELK_Status::ERROR when it caught an exception) and answers false, leaving the vector
// unchanged (copies, assignment, assign, reserve, push_back) or empty (a failed fill or copy
// construction). at() out of range reports and hands out a spare element that is not part of
// the contents. Elements that only move (ZELK_AutoDestroyPtr) are supported: assign then gives
// the value to element 0 and leaves the others empty.
#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

#include "zelk_allocator.h"
#include "zelk_utility.h"

namespace zelk {

template <class T> class ZELK_Vector : public ZELK_Utility {
public:
    using container_type = std::vector<T, ZELK_Allocator<T>>;
    using value_type = T;
    using size_type = std::size_t;
    using iterator = typename container_type::iterator;
    using const_iterator = typename container_type::const_iterator;

    // Largest count reserve accepts.
    static constexpr size_type MAX_RESERVE = 0x7FFFFFF;

    explicit ZELK_Vector(ZELK_Manager* manager)
        : ZELK_Utility(manager), items_(ZELK_Allocator<T>(manager)), spare_()
    {
    }
    ZELK_Vector(ZELK_Manager* manager, size_type count,
                const T& value) requires std::is_copy_constructible_v<T> : ZELK_Vector(manager)
    {
        guarded(manager, SITE_CONSTRUCT, [&] { items_.assign(count, value); });
    }
    ZELK_Vector(const ZELK_Vector& other) requires std::is_copy_constructible_v<T>
        : ZELK_Vector(other.manager())
    {
        guarded(manager(), SITE_CONSTRUCT, [&] { items_.assign(other.begin(), other.end()); });
    }
    ZELK_Vector(ZELK_Vector&& other) noexcept
        : ZELK_Utility(other.manager()), items_(std::move(other.items_)), spare_()
    {
    }
    ZELK_Vector& operator=(const ZELK_Vector& other) requires std::is_copy_constructible_v<T>
    {
        if (&other != this)
            replace_with(SITE_COPY,
                         [&](container_type& fresh) { fresh.assign(other.begin(), other.end()); });
        return *this;
    }
    ZELK_Vector& operator=(ZELK_Vector&& other) noexcept
    {
        if (&other == this)
            return *this;
        if (items_.get_allocator() == other.items_.get_allocator())
            items_.swap(other.items_);
        else
            replace_with(SITE_COPY, [&](container_type& fresh) {
                fresh.reserve(other.size());
                for (T& item : other.items_)
                    fresh.push_back(std::move(item));
            });
        return *this;
    }

    // A vector of count copies of value in manager memory; null when it cannot be allocated.
    static ZELK_Vector* create(ZELK_Manager* manager, size_type count,
                               const T& value) requires std::is_copy_constructible_v<T>
    {
        void* storage = manager->allocate(sizeof(ZELK_Vector));
        return storage != nullptr ? ::new (storage) ZELK_Vector(manager, count, value) : nullptr;
    }

    bool push_back(const T& value) requires std::is_copy_constructible_v<T>
    {
        const size_type before = items_.size();
        return guarded(manager(), SITE_PUSH_BACK, [&] { items_.push_back(value); }) &&
               items_.size() == before + 1;
    }
    bool push_back(T&& value)
    {
        const size_type before = items_.size();
        return guarded(manager(), SITE_PUSH_BACK, [&] { items_.push_back(std::move(value)); }) &&
               items_.size() == before + 1;
    }

    bool resize(size_type count, const T& value) requires std::is_copy_constructible_v<T>
    {
        return guarded(manager(), SITE_RESIZE, [&] { items_.resize(count, value); }) &&
               items_.size() == count;
    }
    bool resize(size_type count)
    {
        return guarded(manager(), SITE_RESIZE, [&] { items_.resize(count); }) &&
               items_.size() == count;
    }

    bool reserve(size_type count)
    {
        if (count > MAX_RESERVE) {
            report(manager(), ZELK_Status::ERROR_ARGUMENT, SITE_RESERVE_ARGUMENT);
            return false;
        }
        return guarded(manager(), SITE_RESERVE, [&] { items_.reserve(count); });
    }

    // Replaces the contents by count copies of value; unchanged when that fails.
    bool assign(size_type count, const T& value) requires std::is_copy_constructible_v<T>
    {
        return replace_with(SITE_ASSIGN,
                            [&](container_type& fresh) { fresh.assign(count, value); });
    }
    // For elements that only move: element 0 takes value, the others are empty; with count 0
    // the object value held is ended. Unchanged (value kept) when that fails.
    bool assign(size_type count, T&& value) requires(!std::is_copy_constructible_v<T>)
    {
        const bool done = replace_with(SITE_ASSIGN, [&](container_type& fresh) {
            fresh.reserve(count);
            if (count > 0)
                fresh.push_back(std::move(value));
            fresh.resize(count);
        });
        if (done && count == 0) {
            T discarded(std::move(value));
        }
        return done;
    }

    const T& at(size_type index) const
    {
        if (index < items_.size())
            return items_[index];
        report(manager(), ZELK_Status::ERROR, SITE_AT_CONST);
        return spare_;
    }
    T& at(size_type index)
    {
        if (index < items_.size())
            return items_[index];
        report(manager(), ZELK_Status::ERROR, SITE_AT);
        return spare_;
    }
    // No check: the caller guarantees index < size().
    const T& operator[](size_type index) const { return items_[index]; }
    T& operator[](size_type index) { return items_[index]; }

    size_type size() const { return items_.size(); }
    size_type capacity() const { return items_.capacity(); }
    bool empty() const { return items_.empty(); }
    bool clear()
    {
        items_.clear();
        return true;
    }
    iterator erase(const_iterator position) { return items_.erase(position); }
    void pop_back() { items_.pop_back(); }

    T& front() { return items_.front(); }
    const T& front() const { return items_.front(); }
    T& back() { return items_.back(); }
    const T& back() const { return items_.back(); }
    T* data() { return items_.data(); }
    const T* data() const { return items_.data(); }
    iterator begin() { return items_.begin(); }
    iterator end() { return items_.end(); }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }

    bool operator==(const ZELK_Vector& other) const { return items_ == other.items_; }

private:
    static constexpr ZELK_ReportSite SITE_CONSTRUCT{"ZELK_Vector<T>::ZELK_Vector()", "zelk_vector",
                                                    120};
    static constexpr ZELK_ReportSite SITE_COPY{"ZELK_Vector<T>::operator=()", "zelk_vector", 180};
    static constexpr ZELK_ReportSite SITE_ASSIGN{"ZELK_Vector<T>::assign()", "zelk_vector", 860};
    static constexpr ZELK_ReportSite SITE_PUSH_BACK{"ZELK_Vector<T>::push_back()", "zelk_vector",
                                                    913};
    static constexpr ZELK_ReportSite SITE_RESERVE_ARGUMENT{"ZELK_Vector<T>::reserve()",
                                                           "zelk_vector", 939};
    static constexpr ZELK_ReportSite SITE_RESERVE{"ZELK_Vector<T>::reserve()", "zelk_vector", 948};
    static constexpr ZELK_ReportSite SITE_RESIZE{"ZELK_Vector<T>::resize()", "zelk_vector", 969};
    static constexpr ZELK_ReportSite SITE_AT_CONST{"ZELK_Vector<T>::at() --- out of range",
                                                   "zelk_vector", 294};
    static constexpr ZELK_ReportSite SITE_AT{"ZELK_Vector<T>::at() --- out of range", "zelk_vector",
                                             318};

    // Builds the new contents beside the old ones and swaps them in only when that worked.
    template <class Fill> bool replace_with(const ZELK_ReportSite& site, Fill&& fill)
    {
        container_type fresh{ZELK_Allocator<T>(manager())};
        if (!guarded(manager(), site, [&] { fill(fresh); }))
            return false;
        items_.swap(fresh);
        return true;
    }

    container_type items_;
    T spare_;
};

}  // namespace zelk
