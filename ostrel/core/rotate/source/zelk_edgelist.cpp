/*
 * Builds runs by holding the newest one back in open_start_ and open_last_ and writing it to
 * bounds_ once a gap or close() ends it. A line filled through add() therefore needs close()
 * before its pairs are read or mirrored. The list owns its edge vectors, built in manager memory
 * by initiate() and torn down by terminate().
 */
#include "zelk_edgelist.h"

#include <algorithm>
#include <new>

#include "zelk_manager.h"
#include "zelk_memory.h"
#include "zelk_report.h"

namespace zelk {

bool ZELK_EdgeList::ZELK_EdgeVector::store(std::uint32_t start, std::uint32_t end)
{
    if (count_ + 2 > bounds_.size() && !bounds_.resize(bounds_.size() + 128, 0))
        return false;
    bounds_[count_] = start;
    bounds_[count_ + 1] = end;
    count_ += 2;
    return true;
}

bool ZELK_EdgeList::ZELK_EdgeVector::add(std::uint32_t p)
{
    if (open_) {
        if (p <= open_last_)
            return true;
        if (p == open_last_ + 1) {
            open_last_ = p;
            return true;
        }
        // A gap ends the run: adding 3, 4, 4, 7 stores (3, 4) here and leaves 7 open.
        if (!store(open_start_, open_last_))
            return false;
    }
    open_ = true;
    open_start_ = p;
    open_last_ = p;
    return true;
}

bool ZELK_EdgeList::ZELK_EdgeVector::add_run(std::uint32_t start, std::uint32_t end)
{
    // Bypasses the open run, so a run still open from add() would be stored after this one.
    return store(start, end);
}

bool ZELK_EdgeList::ZELK_EdgeVector::close()
{
    if (!open_)
        return true;
    open_ = false;
    return store(open_start_, open_last_);
}

void ZELK_EdgeList::ZELK_EdgeVector::mirror(std::uint32_t last)
{
    const std::uint32_t n = pairs();
    for (std::uint32_t i = 0; i < n / 2; ++i) {
        std::swap(bounds_[2 * i], bounds_[2 * (n - 1 - i)]);
        std::swap(bounds_[2 * i + 1], bounds_[2 * (n - 1 - i) + 1]);
    }
    // Mapping after the reversal keeps the pairs ascending: with last = 9, (0, 2), (5, 6) becomes
    // (3, 4), (7, 9).
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint32_t s = bounds_[2 * i];
        bounds_[2 * i] = last - bounds_[2 * i + 1];
        bounds_[2 * i + 1] = last - s;
    }
}

bool ZELK_EdgeList::initiate(std::uint32_t count)
{
    vectors_ = new_array<ZELK_EdgeVector*>(manager(), count);
    if (vectors_ == nullptr)
        return false;
    // Set before the loop, so that terminate() still reaches the vectors already built when a
    // later allocation fails.
    count_ = count;
    for (std::uint32_t i = 0; i < count; ++i) {
        void* storage = manager()->allocate(sizeof(ZELK_EdgeVector));
        if (storage == nullptr) {
            report(manager(), ZELK_Status::ERROR_MEMORY,
                   {"ZELK_EdgeList::initiate()", "zelk_edgelist", 263});
            return false;
        }
        vectors_[i] = ::new (storage) ZELK_EdgeVector(manager());
    }
    return true;
}

bool ZELK_EdgeList::terminate()
{
    if (vectors_ == nullptr)
        return true;
    for (std::uint32_t i = 0; i < count_; ++i) {
        if (vectors_[i] == nullptr)
            continue;
        // Placement new built the object, so its destructor has to be called by hand before the
        // storage goes back.
        vectors_[i]->~ZELK_EdgeVector();
        manager()->deallocate(vectors_[i]);
    }
    delete_array(manager(), vectors_);
    vectors_ = nullptr;
    count_ = 0;
    return true;
}

}  // namespace zelk
