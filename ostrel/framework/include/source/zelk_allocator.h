// ZELK_Allocator<T>: standard-container storage from a manager. When the manager has no memory
// (it has already reported ZELK_Status::ERROR_MEMORY), allocate throws ZELK_AllocatorError; the
// library's containers catch it, so no exception leaves them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "zelk_manager.h"
#include "zelk_report.h"

namespace zelk {

class ZELK_AllocatorError : public std::bad_alloc {
public:
    const char* what() const noexcept override
    {
        return "ZELK_Allocator::allocate() - Cannot allocate memory from ZELK_Manager\n";
    }
};

template <class T> class ZELK_Allocator {
public:
    using value_type = T;

    explicit ZELK_Allocator(ZELK_Manager* manager) noexcept : manager_(manager) {}
    template <class U>
    ZELK_Allocator(const ZELK_Allocator<U>& other) noexcept : manager_(other.manager())
    {
    }

    T* allocate(std::size_t n)
    {
        if (n > SIZE_MAX / sizeof(T))
            throw std::bad_array_new_length();
        void* memory = manager_->allocate(n * sizeof(T));
        if (memory == nullptr)
            throw ZELK_AllocatorError();
        return static_cast<T*>(memory);
    }
    void deallocate(T* pointer, std::size_t) noexcept { manager_->deallocate(pointer); }

    ZELK_Manager* manager() const noexcept { return manager_; }

    template <class U> bool operator==(const ZELK_Allocator<U>& other) const noexcept
    {
        return manager_ == other.manager();
    }

private:
    ZELK_Manager* manager_;
};

// Runs work; when it throws, reports ZELK_Status::ERROR at site and answers false. Every
// container operation that can allocate runs through this.
template <class Work>
bool guarded(ZELK_Manager* manager, const ZELK_ReportSite& site, Work&& work) noexcept
{
    try {
        work();
        return true;
    } catch (...) {
        report(manager, ZELK_Status::ERROR, site);
        return false;
    }
}

}  // namespace zelk
