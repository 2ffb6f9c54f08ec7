/*
 * Ends a utility created in manager memory.
 */
#include "zelk_utility.h"

#include "zelk_manager.h"

namespace zelk {

bool ZELK_Utility::destroy()
{
    // Both values are read first, while the object is still alive.
    ZELK_Manager* manager = manager_;
    void* storage = storage_of(this);
    this->~ZELK_Utility();
    manager->deallocate(storage);
    return true;
}

}  // namespace zelk
