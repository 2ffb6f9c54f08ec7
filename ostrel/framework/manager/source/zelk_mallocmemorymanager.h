// ZELK_MallocMemoryManager: the runtime heap.
#pragma once

#include "zelk_memorymanager.h"

namespace zelk {

class ZELK_MallocMemoryManager : public ZELK_MemoryManager {
public:
    void* allocate(std::size_t bytes) override;
    void deallocate(void* pointer) override;
};

}  // namespace zelk
