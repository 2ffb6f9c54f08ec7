// The roots of every library class. A library object is created in its manager's memory and is
// ended only through destroy, never deleted: a utility (header, palette, status record,
// container, front end built in manager memory) frees itself at once; an object (engine, buffer)
// ends through the manager's relation, which frees it once nothing depends on it any more.
#pragma once

namespace zelk {

class ZELK_Manager;

class ZELK_Root {
public:
    virtual bool destroy() = 0;
    virtual ~ZELK_Root() = default;

protected:
    ZELK_Root() = default;
    ZELK_Root(const ZELK_Root&) = default;
    ZELK_Root& operator=(const ZELK_Root&) = default;
};

// The start of the allocation that holds the complete object r belongs to. Classes with more
// than one base (front ends) place their root part away from the start, so storage is always
// given back through this address.
inline void* storage_of(ZELK_Root* r)
{
    return dynamic_cast<void*>(r);
}

}  // namespace zelk
