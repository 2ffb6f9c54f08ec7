/*
 * Passes destruction and dependencies on to the manager.
 */
#include "zelk_object.h"

#include "zelk_manager.h"

namespace zelk {

bool ZELK_Object::destroy()
{
    // The object may be freed once this returns.
    return manager_->end(this);
}

bool ZELK_Object::depend(ZELK_Object* other)
{
    return manager_->depend(this, other);
}

}  // namespace zelk
