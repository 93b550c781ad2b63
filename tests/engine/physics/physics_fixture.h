#pragma once
// Physics test scenes: static boxes and zones, bodies, a component that writes the
// physics events its object hears to the journal as "<object>.<event> <other object>",
// and one that drives its object by its transform every fixed step, as AI cars move.

#include <string>
#include <vector>

#include "engine/physics/physics.h"
#include "support/headless.h"

namespace kerbside::testing {

class ContactLog : public Component {
  public:
    static constexpr const char* kTypeName = "ContactLog";

    std::vector<Collision> collisions;

    void onTriggerEnter(Collider& other) override { note("enter", other.gameObject()); }
    void onTriggerStay(Collider& other) override { note("stay", other.gameObject()); }
    void onTriggerExit(Collider& other) override { note("exit", other.gameObject()); }
    void onCollisionEnter(const Collision& c) override {
        collisions.push_back(c);
        note("collision", *c.bodyObject);
    }

  private:
    void note(const char* event, const SceneObject& other) {
        runtime().service<Journal>().lines.push_back(gameObject().name() + "." + event + " " + other.name());
    }
};

class Mover : public Component {
  public:
    static constexpr const char* kTypeName = "Mover";
    Vec3 velocity{0, 0, 0};
    void fixedUpdate() override {
        transform().setPosition(transform().position() +
                                velocity * static_cast<float>(runtime().time().deltaTime()));
    }
};

class PhysicsTest : public HeadlessTest {
  protected:
    PhysicsWorld& world() { return runtime.service<PhysicsWorld>(); }

    SceneObject& box(const std::string& name, const Vec3& position, const Vec3& size, bool trigger = false,
                     SceneObject* parent = nullptr) {
        SceneObject& o = scene.createObject(name, parent);
        o.transform().setPosition(position);
        auto& collider = o.addComponent<BoxCollider>();
        collider.size = size;
        collider.isTrigger = trigger;
        return o;
    }
    Rigidbody& body(SceneObject& o, bool kinematic) {
        auto& rb = o.addComponent<Rigidbody>();
        rb.isKinematic = kinematic;
        return rb;
    }
    // A kinematic car that drives itself at `velocity`, logging what it hears.
    SceneObject& car(const std::string& name, const Vec3& position, const Vec3& velocity) {
        SceneObject& o = box(name, position, {1, 1, 1});
        body(o, true);
        o.addComponent<Mover>().velocity = velocity;
        o.addComponent<ContactLog>();
        return o;
    }
    // One frame of one fixed step each.
    void steps(int n) { runtime.runFrames(n, 0.02); }
    std::vector<std::string> lines(std::string_view fragment) {
        return runtime.service<Journal>().with(fragment);
    }
    std::size_t count(std::string_view fragment) { return lines(fragment).size(); }
};

}  // namespace kerbside::testing
