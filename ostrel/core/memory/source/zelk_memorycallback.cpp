/*
 * Refuses every further chunk; its address also marks the single-array case.
 */
#include "zelk_memorycallback.h"

namespace zelk {

bool default_memory_callback(ZELK_MemoryCallbackInfo*)
{
    return false;
}

}  // namespace zelk
