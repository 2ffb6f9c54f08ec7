// ZELK_AutoDestroyPtr<T>: owns at most one library object and ends it with destroy. It moves and
// never copies, so exactly one owner can end the object.
#pragma once

#include <utility>

namespace zelk {

template <class T> class ZELK_AutoDestroyPtr {
public:
    ZELK_AutoDestroyPtr() noexcept = default;
    explicit ZELK_AutoDestroyPtr(T* object) noexcept : object_(object) {}
    ZELK_AutoDestroyPtr(ZELK_AutoDestroyPtr&& other) noexcept : object_(other.release()) {}
    ZELK_AutoDestroyPtr& operator=(ZELK_AutoDestroyPtr&& other) noexcept
    {
        if (&other != this)
            reset(other.release());
        return *this;
    }
    ZELK_AutoDestroyPtr(const ZELK_AutoDestroyPtr&) = delete;
    ZELK_AutoDestroyPtr& operator=(const ZELK_AutoDestroyPtr&) = delete;
    ~ZELK_AutoDestroyPtr() { reset(); }

    T* get() const noexcept { return object_; }
    T* operator->() const noexcept { return object_; }
    T& operator*() const noexcept { return *object_; }
    explicit operator bool() const noexcept { return object_ != nullptr; }

    // Gives the object up without ending it.
    T* release() noexcept { return std::exchange(object_, nullptr); }
    // Ends the object held (if any) and holds object instead.
    void reset(T* object = nullptr) noexcept
    {
        T* old = std::exchange(object_, object);
        if (old != nullptr)
            old->destroy();
    }

    bool operator==(const ZELK_AutoDestroyPtr& other) const noexcept
    {
        return object_ == other.object_;
    }

private:
    T* object_ = nullptr;
};

}  // namespace zelk
