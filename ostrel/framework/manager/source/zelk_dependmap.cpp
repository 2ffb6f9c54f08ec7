/*
 * Keeps two maps in step: one records each dependency under its object and an index, the other
 * counts the dependants of an object. depend adds to both; end lowers a count or, when there is
 * none, frees the object and calls itself for what that object depended on.
 */
#include "zelk_dependmap.h"

#include <utility>

#include "zelk_manager.h"
#include "zelk_object.h"
#include "zelk_report.h"

namespace zelk {

ZELK_DependMap::ZELK_DependMap(ZELK_Manager* manager)
    : ZELK_Utility(manager), dependencies_(manager), counts_(manager)
{
}

bool ZELK_DependMap::depend(ZELK_Object* object, ZELK_Object* other)
{
    if (object == nullptr || other == nullptr || object == other) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT,
               {"ZELK_DependMap::depend()", "zelk_dependmap", 56});
        return false;
    }
    // Indices must stay without gaps, because end and dependencies stop at the first missing one.
    // The same pair recorded twice takes two indices and counts twice.
    std::uint32_t index = 0;
    while (dependencies_.find(KeyType(object, index)) != dependencies_.end())
        ++index;
    auto count = counts_.find(other);
    if (count == counts_.end()) {
        if (!counts_.insert(std::make_pair(static_cast<const ZELK_Object*>(other), 1u)).second)
            return false;
        count = counts_.find(other);
    } else {
        ++count->second;
    }
    if (!dependencies_
             .insert(std::make_pair(KeyType(object, index), static_cast<const ZELK_Object*>(other)))
             .second) {
        // Not recorded: take the count back so that other can still be freed.
        if (--count->second == 0)
            counts_.erase(count);
        return false;
    }
    return true;
}

bool ZELK_DependMap::end(ZELK_Object* object)
{
    if (object == nullptr) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT,
               {"ZELK_DependMap::end()", "zelk_dependmap", 95});
        return false;
    }
    auto count = counts_.find(object);
    if (count != counts_.end()) {
        // With one dependant, the first end just drops this entry; a second end finds none and
        // frees the object.
        if (count->second <= 1)
            counts_.erase(count);
        else
            --count->second;
        return true;
    }
    // Both are read now because the object is gone after its destructor; from then on its address
    // serves only as a key.
    ZELK_Manager* owner = object->manager();
    void* storage = storage_of(object);
    bool result = object->terminate();
    object->~ZELK_Object();
    // The dependencies end before the storage goes back, so that no object created meanwhile
    // can take this address and meet the keys that are still recorded under it.
    for (std::uint32_t index = 0;; ++index) {
        auto dependency = dependencies_.find(KeyType(object, index));
        if (dependency == dependencies_.end())
            break;
        // The pointer is copied out first, since erasing invalidates the iterator.
        auto* other = const_cast<ZELK_Object*>(dependency->second);
        dependencies_.erase(dependency);
        // end(other) stands on the left so that it runs even when result is already false.
        result = end(other) && result;
    }
    owner->deallocate(storage);
    return result;
}

std::uint32_t ZELK_DependMap::dependants(const ZELK_Object* object) const
{
    auto count = counts_.find(object);
    return count != counts_.end() ? count->second : 0;
}

std::uint32_t ZELK_DependMap::dependencies(const ZELK_Object* object) const
{
    std::uint32_t n = 0;
    while (dependencies_.find(KeyType(object, n)) != dependencies_.end())
        ++n;
    return n;
}

}  // namespace zelk
