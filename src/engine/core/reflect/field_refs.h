#pragma once
// Reaching what the scene filled in without letting one empty field stop a whole step.
// A reference the scene left empty (or whose object has been destroyed), or an index
// beyond an array the scene made too short, is logged as an error naming the
// component, its object and the field, and only that one action is skipped: the rest
// of the operation still runs.
//
// The field is passed as itself (refs::get(*this, SSlider)): its name is found in the
// owner's reflected fields by where it lives, so no call site spells a name out, and
// the lookup happens only when there is something to report.

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace kerbside {
class SceneObject;
}

namespace kerbside::refs {

// The name under which `owner`'s type reflects the member at `field`.
std::string fieldName(const Component& owner, const void* field);

void reportMissing(const Component& owner, const void* field);
void reportBadIndex(const Component& owner, const void* field, long long index, std::size_t size);

template <class T>
T* get(const Component& owner, const Handle<T>& ref) {
    T* target = ref.get();
    if (!target) reportMissing(owner, &ref);
    return target;
}

// Entry `index` of an array field: null (logged) when there is no such entry.
template <class T>
T* at(const Component& owner, std::vector<T>& list, long long index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
        reportBadIndex(owner, &list, index, list.size());
        return nullptr;
    }
    return &list[static_cast<std::size_t>(index)];
}

// The object or component entry `index` of an array of references refers to.
template <class T>
T* element(const Component& owner, const std::vector<Handle<T>>& list, long long index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
        reportBadIndex(owner, &list, index, list.size());
        return nullptr;
    }
    T* target = list[static_cast<std::size_t>(index)].get();
    if (!target) reportBadIndex(owner, &list, index, list.size());
    return target;
}

void setActive(const Component& owner, const Handle<SceneObject>& ref, bool active);

}  // namespace kerbside::refs
