#include "zelk_mallocmemorymanager.h"

#include <cstdlib>

namespace zelk {

void* ZELK_MallocMemoryManager::allocate(std::size_t bytes)
{
    return std::malloc(bytes);
}

void ZELK_MallocMemoryManager::deallocate(void* pointer)
{
    std::free(pointer);
}

}  // namespace zelk
