/*
 * Turns a change in an object's derived activity into hook calls on its components. propagate
 * compares the new value with the stored one, then sends each component through wake and enable,
 * or through disable, before it descends to the children. State flags are set ahead of the hooks
 * they belong to, so a hook that calls back in here finds the new state.
 */
#include "engine/core/lifecycle.h"

#include "engine/core/runtime.h"

namespace kerbside {

bool Lifecycle::parentGrants(const SceneObject& object) {
    if (object.prefab_) return false;
    if (object.parent_) return object.parent_->activeInHierarchy_;
    return object.scene_ && object.scene_->running();
}

void Lifecycle::propagate(SceneObject& object, bool parentActive) {
    const bool active = parentActive && object.activeSelf_ && !object.prefab_;
    // Children derive from this flag, so when it is unchanged the walk can stop here.
    if (active == object.activeInHierarchy_) return;
    object.activeInHierarchy_ = active;
    // Index loops: a hook may add components or children while we walk.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (object.activeInHierarchy_) {
            wake(c);
            // Read again because awake may have switched the object off.
            if (object.activeInHierarchy_) enable(c);
        } else {
            disable(c);
        }
    }
    for (std::size_t i = 0; i < object.children_.size(); ++i) {
        propagate(*object.children_[i], object.activeInHierarchy_);
    }
}

void Lifecycle::wake(Component& c) {
    if (c.awoken_ || c.destroyRequested_) return;
    c.awoken_ = true;
    c.runtime().guard(c, "awake", [&] { c.awake(); });
}

void Lifecycle::enable(Component& c) {
    if (!c.enabled_ || c.live_ || c.destroyRequested_ || !c.object_->activeInHierarchy_) return;
    // Set before the hook, so a disable from inside onEnable takes effect and the check below sees
    // it.
    c.live_ = true;
    c.runtime().guard(c, "onEnable", [&] { c.onEnable(); });
    if (!c.live_) return;  // switched off again by its own onEnable
    if (c.started_)
        c.runtime().addLive(c);
    else
        c.runtime().queueStart(c);
}

void Lifecycle::disable(Component& c) {
    if (!c.live_) return;
    c.live_ = false;
    c.runtime().removeLive(c);
    c.runtime().guard(c, "onDisable", [&] { c.onDisable(); });
}

void Lifecycle::teardownComponent(Component& c) {
    disable(c);
    // Set after disable; from here on wake and enable refuse the component.
    c.destroyRequested_ = true;
    // A component that never woke gets no onDestroy.
    if (c.awoken_) c.runtime().guard(c, "onDestroy", [&] { c.onDestroy(); });
    c.awoken_ = false;
}

void Lifecycle::teardown(SceneObject& object) {
    object.destroyRequested_ = true;
    for (std::size_t i = 0; i < object.components_.size(); ++i) teardownComponent(*object.components_[i]);
    object.activeInHierarchy_ = false;
    for (std::size_t i = 0; i < object.children_.size(); ++i) teardown(*object.children_[i]);
}

}  // namespace kerbside
