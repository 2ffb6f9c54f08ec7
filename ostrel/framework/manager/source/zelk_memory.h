// Creation in manager memory.
//   create<T>(manager, args...)           allocate and construct T(manager, args...); null when
//                                         the allocation fails (constructors never fail)
//   create_initiated<T>(manager, args...) for objects: create, then initiate(args...); sets the
//                                         initiated flag, or destroys the object and gives null
//   new_array<T>(manager, count)          count zeroed elements behind an 8-byte prefix that
//                                         holds the 32-bit count; null when the allocation fails
//                                         or the size leaves the address space
//   delete_array(manager, array), array_count(array)
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "zelk_manager.h"

namespace zelk {

template <class T, class... Args> T* create(ZELK_Manager* manager, Args&&... args)
{
    static_assert(alignof(T) <= alignof(std::max_align_t), "manager memory is max_align_t aligned");
    void* storage = manager->allocate(sizeof(T));
    return storage != nullptr ? ::new (storage) T(manager, std::forward<Args>(args)...) : nullptr;
}

template <class T, class... Args> T* create_initiated(ZELK_Manager* manager, Args&&... args)
{
    T* object = create<T>(manager);
    if (object == nullptr)
        return nullptr;
    if (!object->initiate(std::forward<Args>(args)...)) {
        object->destroy();
        return nullptr;
    }
    object->set_initiated();
    return object;
}

// The prefix keeps elements of up to 8-byte alignment aligned.
inline constexpr std::size_t ARRAY_PREFIX_BYTES = 8;

template <class T> T* new_array(ZELK_Manager* manager, std::uint32_t count)
{
    static_assert(std::is_trivially_default_constructible_v<T> &&
                  std::is_trivially_destructible_v<T>);
    static_assert(alignof(T) <= ARRAY_PREFIX_BYTES);
    const std::uint64_t bytes = ARRAY_PREFIX_BYTES + std::uint64_t{count} * sizeof(T);
    if (bytes != static_cast<std::size_t>(bytes)) {
        // More than the address space holds: no memory to give.
        manager->report(ZELK_Status::ERROR_MEMORY, "ZELK_ManagerImpl::allocate()",
                        "zelk_managerimpl", 62);
        return nullptr;
    }
    auto* storage = static_cast<unsigned char*>(manager->allocate(static_cast<std::size_t>(bytes)));
    if (storage == nullptr)
        return nullptr;
    std::memcpy(storage, &count, sizeof(count));
    unsigned char* elements = storage + ARRAY_PREFIX_BYTES;
    std::memset(elements, 0, static_cast<std::size_t>(bytes) - ARRAY_PREFIX_BYTES);
    return reinterpret_cast<T*>(elements);
}

template <class T> void delete_array(ZELK_Manager* manager, T* array)
{
    if (array != nullptr)
        manager->deallocate(reinterpret_cast<unsigned char*>(array) - ARRAY_PREFIX_BYTES);
}

template <class T> std::uint32_t array_count(const T* array)
{
    std::uint32_t count = 0;
    std::memcpy(&count, reinterpret_cast<const unsigned char*>(array) - ARRAY_PREFIX_BYTES,
                sizeof(count));
    return count;
}

}  // namespace zelk
