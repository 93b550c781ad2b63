#pragma once
// Collider: what the box, sphere and capsule colliders share. A collider sits on any
// object of a hierarchy, centred at `center` in that object's space, and its object's
// lossy scale scales it. It belongs to the nearest Rigidbody on its object or a parent
// (several colliders make one compound body); with none it is static. A trigger
// (`isTrigger`) is a volume that reports who is inside it instead of pushing back.
//
// Switching a collider on queues it for the physics world, which takes it in at the
// next fixed step (or query), so a scene of thousands of colliders joins in one batch.
// Switching it off takes it out at once and silently: the pairs it was part of end
// without exit events, and switching it on again starts them afresh with enter events.
// Fields changed while a collider is in the world take effect after refresh().

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect/type_registry.h"
#include "engine/physics/collider_shape.h"

namespace kerbside {

class Rigidbody;
namespace physics_detail {
struct ColliderState;
}

class Collider : public Component {
  public:
    Collider();
    ~Collider() override;

    bool isTrigger = false;
    Vec3 center{0, 0, 0};

    // The body this collider is part of while it is in the world; null when it is static.
    Rigidbody* attachedRigidbody() const;
    // Re-reads the fields at the next step: of a collider in the world, or of one whose
    // fields could not make a shape before.
    void refresh();

    // The shape in world units for an object of lossy scale `scale`; false, with the
    // reason in `error`, when a field cannot make a shape.
    virtual bool shapeFor(const Vec3& scale, ColliderShape& shape, std::string& error) const = 0;

    void onEnable() override;
    void onDisable() override;

  protected:
    template <class T>
    static void reflectCollider(TypeBuilder<T>& t) {
        t.field("isTrigger", &T::isTrigger);
        t.field("center", &T::center);
    }

  private:
    friend class PhysicsWorld;
    std::unique_ptr<physics_detail::ColliderState> state_;
};

}  // namespace kerbside
