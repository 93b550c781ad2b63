/*
 * Typed component access for a scene object: adding a component registers its type first, and
 * lookups scan the object's own list, its parent chain or its subtree. The subtree searches hand a
 * lambda to walk, which stops as soon as the lambda returns false. All lookups end in getComponent
 * or getComponents, so a component marked for destruction is already invisible to them.
 */
#pragma once
// Template members of SceneObject.

#include "engine/core/reflect/type_registry.h"
#include "engine/core/runtime_access.h"

namespace kerbside {

template <class T>
T& SceneObject::addComponent() {
    static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
    const TypeInfo& type = typesOf(runtime_).template ensure<T>();
    return static_cast<T&>(attach(std::make_unique<T>(), type));
}

template <class T>
T* SceneObject::getComponent() const {
    // The first match in list order wins, and dynamic_cast lets T be a base class of the stored
    // component.
    for (const auto& c : components_) {
        if (c->destroyRequested()) continue;
        if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
        if (c->destroyRequested()) continue;
        if (auto* typed = dynamic_cast<T*>(c.get())) out.push_back(typed);
    }
    return out;
}

// Depth first, parent before children. The visitor must not add or remove children, because their
// lists are being iterated.
template <class F>
bool SceneObject::walk(F&& visit) const {
    if (!visit(const_cast<SceneObject&>(*this))) return false;
    for (const auto& child : children_) {
        if (!child->walk(visit)) return false;
    }
    return true;
}

template <class T>
T* SceneObject::getComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    walk([&](SceneObject& o) {
        // Returning true passes over this object only; its children are still visited and tested
        // for themselves.
        if (!includeInactive && !o.activeInHierarchy() && !o.isPrefab()) return true;
        found = o.getComponent<T>();
        return found == nullptr;
    });
    return found;
}

template <class T>
std::vector<T*> SceneObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    walk([&](SceneObject& o) {
        if (includeInactive || o.activeInHierarchy() || o.isPrefab()) {
            for (T* c : o.getComponents<T>()) out.push_back(c);
        }
        return true;
    });
    return out;
}

template <class T>
T* SceneObject::getComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent()) {
        if (T* c = o->getComponent<T>()) return c;
    }
    return nullptr;
}

}  // namespace kerbside
