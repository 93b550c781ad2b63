#pragma once
// Rigidbody: makes its object, and every collider on it or below it that has no nearer
// body, one moving body. A dynamic body is moved by the physics world (gravity, forces,
// contacts) and its pose is written to the transform after each fixed step; setting the
// transform from outside teleports it. A kinematic body is moved by its transform (the
// way AI cars and walkers move), read before each step; it pushes dynamic bodies and
// produces trigger events but is never pushed back.
//
// The fields are read at every fixed step, so a change applies from the next one.
// `constraints` holds the frozen axes as flags (world axes; the values of the common
// engines, so that scene files read the same); clearing them releases the body.

#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect/type_registry.h"

class btRigidBody;

namespace kerbside {

namespace physics_detail {
struct BodyState;
}

enum RigidbodyConstraints : std::int32_t {
    kFreezeNone = 0,
    kFreezePositionX = 1 << 1,
    kFreezePositionY = 1 << 2,
    kFreezePositionZ = 1 << 3,
    kFreezeRotationX = 1 << 4,
    kFreezeRotationY = 1 << 5,
    kFreezeRotationZ = 1 << 6,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

// How addForce and addTorque read their vector: a force over the step (newtons), an
// acceleration (mass ignored), an impulse, or a change of velocity (mass ignored).
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

class Rigidbody : public Component {
  public:
    static constexpr const char* kTypeName = "Rigidbody";
    static void reflect(TypeBuilder<Rigidbody>& t);

    Rigidbody();
    ~Rigidbody() override;

    float mass = 1;  // kilograms, above 0
    // 0 or more: over a second a velocity falls to e^-drag of itself (angular likewise).
    float drag = 0;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    std::int32_t constraints = kFreezeNone;

    Vec3 velocity() const;
    void setVelocity(const Vec3& velocity);
    // Radians per second about each world axis.
    Vec3 angularVelocity() const;
    void setAngularVelocity(const Vec3& velocity);
    // Applied during the next fixed step; ignored by kinematic bodies.
    void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void addTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    // Where the body is at the end of the next fixed step: a kinematic body moves there
    // (pushing what is in its way), a dynamic one is placed there keeping its velocity.
    void movePosition(const Vec3& position);
    void moveRotation(const Quat& rotation);
    void sleep();
    void wakeUp();
    bool isSleeping() const;

    // For engine packages (the vehicle): Bullet's body, stable for the life of this
    // component. Calling it takes in whatever waits to join the world, so the body has
    // its colliders. Add actions and constraints through PhysicsWorld::bulletWorld();
    // do not add or remove the body itself or change its shape, flags or filters.
    btRigidBody* bulletBody();

    void onEnable() override;
    void onDisable() override;

  private:
    friend class PhysicsWorld;
    std::unique_ptr<physics_detail::BodyState> state_;
};

}  // namespace kerbside
