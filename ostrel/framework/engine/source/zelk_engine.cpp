#include "zelk_engine.h"

#include "zelk_manager.h"

namespace zelk {

bool ZELK_Engine::destroy()
{
    bool unregistered = true;
    if (initiated())
        unregistered = manager()->unregist(this);
    const bool ended = ZELK_Object::destroy();
    return unregistered && ended;
}

bool ZELK_Engine::is_ok()
{
    return !manager()->status().has_error();
}

}  // namespace zelk
