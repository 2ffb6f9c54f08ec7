// ZELK_Map<Key, T, Compare>: an ordered map in manager memory. insert, erase, operator[] and
// copies catch what the allocation throws, report ZELK_Status::ERROR and leave the map
// unchanged (a failed copy construction leaves it empty); a failed operator[] hands out a spare
// element that is not part of the map. Finding, counting and walking are those of the standard
// ordered map.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <utility>

#include "zelk_allocator.h"
#include "zelk_utility.h"

namespace zelk {

template <class Key, class T, class Compare = std::less<Key>> class ZELK_Map : public ZELK_Utility {
public:
    using value_type = std::pair<const Key, T>;
    using container_type = std::map<Key, T, Compare, ZELK_Allocator<value_type>>;
    using size_type = std::size_t;
    using iterator = typename container_type::iterator;
    using const_iterator = typename container_type::const_iterator;

    explicit ZELK_Map(ZELK_Manager* manager)
        : ZELK_Utility(manager), items_(ZELK_Allocator<value_type>(manager)), spare_()
    {
    }
    ZELK_Map(const ZELK_Map& other) : ZELK_Map(other.manager())
    {
        guarded(manager(), SITE_CONSTRUCT, [&] { items_.insert(other.begin(), other.end()); });
    }
    ZELK_Map& operator=(const ZELK_Map& other)
    {
        if (&other == this)
            return *this;
        container_type fresh{ZELK_Allocator<value_type>(manager())};
        if (guarded(manager(), SITE_COPY, [&] { fresh.insert(other.begin(), other.end()); }))
            items_.swap(fresh);
        return *this;
    }

    // (position, inserted); (end, false) when it failed.
    std::pair<iterator, bool> insert(const value_type& item)
    {
        std::pair<iterator, bool> result{items_.end(), false};
        guarded(manager(), SITE_INSERT, [&] { result = items_.insert(item); });
        return result;
    }
    bool erase(const_iterator position)
    {
        return guarded(manager(), SITE_ERASE, [&] { items_.erase(position); });
    }
    T& operator[](const Key& key)
    {
        T* item = &spare_;
        guarded(manager(), SITE_INDEX, [&] { item = &items_[key]; });
        return *item;
    }

    iterator find(const Key& key) { return items_.find(key); }
    const_iterator find(const Key& key) const { return items_.find(key); }
    size_type count(const Key& key) const { return items_.count(key); }
    size_type size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    void clear() { items_.clear(); }
    iterator begin() { return items_.begin(); }
    iterator end() { return items_.end(); }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }

private:
    static constexpr ZELK_ReportSite SITE_CONSTRUCT{"ZELK_Map<Key, T, Compare>::ZELK_Map()",
                                                    "zelk_map", 120};
    static constexpr ZELK_ReportSite SITE_COPY{"ZELK_Map<Key, T, Compare>::operator=()", "zelk_map",
                                               180};
    static constexpr ZELK_ReportSite SITE_INDEX{"ZELK_Map<Key, T, Compare>::operator[]()",
                                                "zelk_map", 640};
    static constexpr ZELK_ReportSite SITE_ERASE{"ZELK_Map<Key, T, Compare>::erase()", "zelk_map",
                                                697};
    static constexpr ZELK_ReportSite SITE_INSERT{"ZELK_Map<Key, T, Compare>::insert()", "zelk_map",
                                                 754};

    container_type items_;
    T spare_;
};

}  // namespace zelk
