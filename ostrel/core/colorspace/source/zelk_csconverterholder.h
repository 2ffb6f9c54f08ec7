// ZELK_CsConverterHolder<T>: shares one point converter among its holders. The converter and a
// reference count live in manager memory; a copy of the holder adds one to the count, the end
// of a holder takes one away, and the last one hands the count back and destroys the
// converter. A holder whose count cannot be allocated is empty and destroys the converter at
// once.
#pragma once

#include <cstdint>
#include <utility>

#include "zelk_cspointconverter.h"
#include "zelk_manager.h"
#include "zelk_memory.h"

namespace zelk {

template <class T> class ZELK_CsConverterHolder {
public:
    ZELK_CsConverterHolder() = default;
    // Takes the converter (null gives an empty holder).
    ZELK_CsConverterHolder(ZELK_Manager* manager, ZELK_CsPointConverter<T>* converter)
        : manager_(manager), converter_(converter)
    {
        if (converter_ == nullptr)
            return;
        count_ = new_array<std::uint32_t>(manager_, 1);
        if (count_ == nullptr) {
            converter_->destroy();
            converter_ = nullptr;
            return;
        }
        *count_ = 1;
    }
    ZELK_CsConverterHolder(const ZELK_CsConverterHolder& other)
        : manager_(other.manager_), converter_(other.converter_), count_(other.count_)
    {
        if (count_ != nullptr)
            ++*count_;
    }
    ZELK_CsConverterHolder& operator=(ZELK_CsConverterHolder other)
    {
        std::swap(manager_, other.manager_);
        std::swap(converter_, other.converter_);
        std::swap(count_, other.count_);
        return *this;
    }
    ~ZELK_CsConverterHolder() { release(); }

    bool empty() const { return converter_ == nullptr; }
    ZELK_CsPointConverter<T>* get() const { return converter_; }

    void release()
    {
        if (count_ != nullptr && --*count_ == 0) {
            delete_array(manager_, count_);
            converter_->destroy();
        }
        count_ = nullptr;
        converter_ = nullptr;
    }

private:
    ZELK_Manager* manager_ = nullptr;
    ZELK_CsPointConverter<T>* converter_ = nullptr;
    std::uint32_t* count_ = nullptr;
};

}  // namespace zelk
