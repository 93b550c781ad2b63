#pragma once
// EventWatch: what a scenario's `watch OBJECT` puts on an object: it hears every physics
// event the object's components hear (trigger enter, stay and exit, collision enter)
// and keeps them, with who was on the other side, for `expect heard`. A script-only
// component: scene files never name it, and the runtime that runs the script is the
// only one that knows its type.

#include <string>
#include <vector>

#include "app/scenario.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect/type_registry.h"

namespace kerbside {

class EventWatch : public Component {
  public:
    static constexpr const char* kTypeName = "ScenarioEventWatch";

    struct Heard {
        step::PhysicsEventKind kind;
        Handle<SceneObject> other;      // the other collider's object
        Handle<SceneObject> otherBody;  // its body's object, or `other` when it is static
        std::string otherPath;          // for the report, should the object be gone
    };

    const std::vector<Heard>& heard() const { return heard_; }

    void onTriggerEnter(Collider& other) override { note(step::PhysicsEventKind::TriggerEnter, other); }
    void onTriggerStay(Collider& other) override { note(step::PhysicsEventKind::TriggerStay, other); }
    void onTriggerExit(Collider& other) override { note(step::PhysicsEventKind::TriggerExit, other); }
    void onCollisionEnter(const Collision& collision) override;

  private:
    void note(step::PhysicsEventKind kind, Collider& other);
    std::vector<Heard> heard_;
};

// "enter", "stay", "exit", "collision": as scripts write them.
const char* eventWord(step::PhysicsEventKind kind);

}  // namespace kerbside
