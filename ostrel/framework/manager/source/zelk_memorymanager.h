// ZELK_MemoryManager: where a manager's memory comes from.
#pragma once

#include <cstddef>

namespace zelk {

class ZELK_MemoryManager {
public:
    // Memory of at least bytes bytes, aligned for any object, or null.
    virtual void* allocate(std::size_t bytes) = 0;
    virtual void deallocate(void* pointer) = 0;
    virtual ~ZELK_MemoryManager() = default;
};

}  // namespace zelk
