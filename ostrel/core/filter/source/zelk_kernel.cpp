/*
 * Keeps a kernel's coefficients in one manager block together with the number of values copied
 * into it. A caller sets width and height first and then calls value(), which sizes its copy from
 * them. Assignment goes through the same value(), and each release goes through
 * free_coefficients(), so the pointer and the count change together and data() can compare that
 * count with the current shape.
 */
#include "zelk_kernel.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "zelk_fixedrealimpl.h"
#include "zelk_manager.h"
#include "zelk_memory.h"

namespace zelk {

template <class T> ZELK_Kernel<T>::~ZELK_Kernel()
{
    free_coefficients();
}

template <class T> ZELK_Kernel<T>* ZELK_Kernel<T>::create(ZELK_Manager* manager)
{
    return zelk::create<ZELK_Kernel<T>>(manager);
}

template <class T> void ZELK_Kernel<T>::free_coefficients()
{
    if (coefficients_ != nullptr)
        manager()->deallocate(coefficients_);
    coefficients_ = nullptr;
    count_ = 0;
}

template <class T> bool ZELK_Kernel<T>::value(const T* data)
{
    static_assert(std::is_trivially_copyable_v<T>);
    if (data == nullptr)
        return false;
    // Widened before multiplying: 65536 x 65536 gives 2^32 here, where a 32-bit product would be
    // 0.
    const std::uint64_t count = std::uint64_t{width} * height;
    T* fresh = nullptr;
    if (count <= SIZE_MAX / sizeof(T)) {
        const auto bytes = static_cast<std::size_t>(count * sizeof(T));
        fresh = static_cast<T*>(manager()->allocate(bytes));
        // The new values are copied before the old ones go (data may point into them).
        if (fresh != nullptr && bytes != 0)
            std::memcpy(fresh, data, bytes);
    } else {
        // More than the address space holds.
        manager()->report(ZELK_Status::ERROR_MEMORY, "ZELK_ManagerImpl::allocate()",
                          "zelk_managerimpl", 62);
    }
    free_coefficients();
    coefficients_ = fresh;
    count_ = fresh != nullptr ? count : 0;
    return fresh != nullptr;
}

template <class T> bool ZELK_Kernel<T>::operator=(const ZELK_Kernel& other)
{
    if (&other == this)
        return true;
    // The shape has to be in place first, because value() takes its count from this kernel's own
    // width and height.
    ZELK_KernelAttr::operator=(other);
    const T* values = other.data();
    if (values != nullptr && value(values))
        return true;
    // Neither old coefficients under the new shape nor a shape without its coefficients.
    free_coefficients();
    ZELK_KernelAttr::operator=(ZELK_KernelAttr{});
    return false;
}

template class ZELK_Kernel<double>;
template class ZELK_Kernel<unsigned int>;
template class ZELK_Kernel<ZELK_FixedRealImpl<int, 12>>;

}  // namespace zelk
