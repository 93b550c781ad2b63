#pragma once
// Reaching what the scene filled in without letting one empty field stop a whole step.
// A reference the scene left empty (or whose object has been destroyed), or an index
// beyond an array the scene made too short, is logged as an error naming the
// component, its object and the field, and only that one action is skipped: the rest
// of the operation, and of the menu's start-up, still runs.

#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace kerbside {
class SceneObject;
}

namespace kerbside::refs {

void reportMissing(const Component& owner, std::string_view field);
void reportBadIndex(const Component& owner, std::string_view field, long long index, std::size_t size);

template <class T>
T* get(const Component& owner, const Handle<T>& ref, std::string_view field) {
    T* target = ref.get();
    if (!target) reportMissing(owner, field);
    return target;
}

// Entry `index` of an array field: null (logged) when there is no such entry.
template <class T>
T* at(const Component& owner, std::vector<T>& list, long long index, std::string_view field) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
        reportBadIndex(owner, field, index, list.size());
        return nullptr;
    }
    return &list[static_cast<std::size_t>(index)];
}

// The object or component entry `index` of an array of references refers to.
template <class T>
T* element(const Component& owner, const std::vector<Handle<T>>& list, long long index,
           std::string_view field) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
        reportBadIndex(owner, field, index, list.size());
        return nullptr;
    }
    T* target = list[static_cast<std::size_t>(index)].get();
    if (!target) reportBadIndex(owner, field, index, list.size());
    return target;
}

void setActive(const Component& owner, const Handle<SceneObject>& ref, bool active, std::string_view field);

}  // namespace kerbside::refs
