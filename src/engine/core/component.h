#pragma once
// Component: the one base class of everything attached to a scene object. The runtime
// calls its hooks in the frame order documented in docs/architecture.md:
//   awake      once, when its object is first active in a running scene
//   onEnable   each time it becomes active and enabled
//   start      once, before its first update (never if destroyed before then)
//   fixedUpdate / update / lateUpdate   every step while active and enabled
//   onTrigger* / onCollisionEnter       physics events while active
//   onDisable / onDestroy / onApplicationQuit
// A switched-off component keeps its state and gets no frame or physics events.
//
// Each concrete type names itself and lists its editor fields and operations once:
//   static constexpr const char* kTypeName = "MyGameManager";
//   static void reflect(TypeBuilder<MyGameManager>& t);

#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/core/handle.h"
#include "engine/core/schedule/timed_sequence.h"

namespace kerbside {

class Collider;
struct Collision;
class Runtime;
class SceneObject;
class Transform;
class TypeInfo;

class Component {
  public:
    using HandleBase = Component;
    static constexpr const char* kHandleKind = "component";

    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject& gameObject() const { return *object_; }
    Transform& transform() const;
    Runtime& runtime() const;
    const TypeInfo& typeInfo() const { return *type_; }
    const std::string& typeName() const;
    Handle<Component> handle() const;

    // The component's own switch (behaviours in the common engines); an inactive object
    // turns off all of its components regardless.
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const { return live_; }
    bool destroyRequested() const { return destroyRequested_; }

    // Call a registered operation of this component after `delay` seconds of scaled
    // time, once or then every `repeatRate` seconds.
    void invoke(const std::string& operation, double delay);
    void invokeRepeating(const std::string& operation, double delay, double repeatRate);
    void cancelInvoke(const std::string& operation);
    void cancelInvoke();
    bool isInvoking(const std::string& operation) const;
    // Run a sequence owned by this component; it runs to its first wait at once.
    void startSequence(TimedSequence sequence);

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onApplicationQuit() {}

  private:
    friend class SceneObject;
    friend class Runtime;
    friend class Lifecycle;

    SceneObject* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    HandleId id_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // active in hierarchy and enabled, onEnable delivered
    bool destroyRequested_ = false;
    bool startQueued_ = false;
    std::int32_t liveIndex_ = -1;  // slot in the runtime's update list
};

// A typed handle to a component: `Handle<AudioSource> h = handleOf(source);`
template <class T>
requires std::is_base_of_v<Component, T> Handle<T> handleOf(const T& component) {
    const Handle<Component> h = component.handle();
    return {h.table(), h.id()};
}

}  // namespace kerbside
