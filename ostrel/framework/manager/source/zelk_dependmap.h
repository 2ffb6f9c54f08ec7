// ZELK_DependMap: which object depends on which, and when an object may be freed.
//
// depend(object, other) stores other under the key (object, i) for the smallest unused i and
// counts one more dependant of other. end(object) frees object only when nothing depends on it:
// while it has dependants, each end takes one away; the end that finds none terminates,
// destructs and frees the object, and then ends, in recorded order, every object it depends on.
// So a buffer is freed by whichever of its writer's and its readers' end calls comes last.
#pragma once

#include <cstdint>
#include <functional>

#include "zelk_map.h"
#include "zelk_utility.h"

namespace zelk {

class ZELK_Object;

class ZELK_DependMap : public ZELK_Utility {
public:
    // (object, index): the index-th object that object depends on. Ordered by object address,
    // then by index.
    class KeyType {
    public:
        KeyType(const ZELK_Object* object, std::uint32_t index) : object_(object), index_(index) {}
        KeyType(const KeyType&) = default;
        KeyType& operator=(const KeyType&) = default;
        virtual ~KeyType() = default;

        const ZELK_Object* object() const { return object_; }
        std::uint32_t index() const { return index_; }

        bool operator<(const KeyType& other) const
        {
            if (object_ != other.object_)
                return std::less<const ZELK_Object*>()(object_, other.object_);
            return index_ < other.index_;
        }

    private:
        const ZELK_Object* object_;
        std::uint32_t index_;
    };

    explicit ZELK_DependMap(ZELK_Manager* manager);

    bool depend(ZELK_Object* object, ZELK_Object* other);
    bool end(ZELK_Object* object);

    // How many objects depend on object (0 when none).
    std::uint32_t dependants(const ZELK_Object* object) const;
    // How many objects object depends on.
    std::uint32_t dependencies(const ZELK_Object* object) const;

private:
    ZELK_Map<KeyType, const ZELK_Object*> dependencies_;
    ZELK_Map<const ZELK_Object*, std::uint32_t> counts_;
};

}  // namespace zelk
