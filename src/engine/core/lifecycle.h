#pragma once
// Internal: the activation rules shared by SceneObject, Component, Scene and Runtime.
// An object is active in the hierarchy when it and its parents are active and its
// scene runs. Becoming active wakes components that never woke and enables them;
// becoming inactive disables them. Start is queued for the frame's start phase.

namespace kerbside {

class Component;
class SceneObject;

class Lifecycle {
  public:
    // Re-derive activeInHierarchy of `object` and its subtree from `parentActive`.
    static void propagate(SceneObject& object, bool parentActive);
    // What the parent (or the scene, for a root) grants `object`.
    static bool parentGrants(const SceneObject& object);
    static void wake(Component& component);
    static void enable(Component& component);
    static void disable(Component& component);
    // Disable and destroy every component of the subtree (no memory is freed).
    static void teardown(SceneObject& object);
    static void teardownComponent(Component& component);
};

}  // namespace kerbside
