// The scenario commands that place and push bodies: teleport, velocity and the position
// expect.

#include <btBulletDynamicsCommon.h>

#include "app/scenario_steps.h"
#include "app/step_log.h"
#include "app/step_text.h"
#include "engine/core/runtime.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/rigidbody.h"

namespace kerbside {

namespace {

// A body put somewhere new starts there at rest. A dynamic body follows its transform
// at the next step; a kinematic one would travel there, and Bullet would give it the
// speed of the whole jump for a step, throwing whatever it then touches: it is placed
// in Bullet's world at once, as if it had always stood there.
void settle(Rigidbody& body, const Transform& placed) {
    if (!body.isKinematic) {
        body.setVelocity({0, 0, 0});
        body.setAngularVelocity({0, 0, 0});
        return;
    }
    btRigidBody* bullet = body.bulletBody();
    const btTransform pose = physics_detail::toBullet(placed.position(), placed.rotation());
    bullet->setWorldTransform(pose);
    bullet->setInterpolationWorldTransform(pose);
}

}  // namespace

StepOutcome runStep(StepContext& ctx, const step::Teleport& s) {
    SceneObject* object = findObject(ctx.runtime, s.object);
    if (!object) return StepOutcome::failed(notFound(ctx.runtime, s.object));
    Transform& t = object->transform();
    if (s.rotation)
        t.setPositionAndRotation(s.position, math::fromEuler(*s.rotation));
    else
        t.setPosition(s.position);
    std::string how;
    if (Rigidbody* body = object->getComponent<Rigidbody>()) {
        settle(*body, t);
        how = body->isKinematic ? " (its kinematic body placed there)" : " (its body at rest there)";
    }
    return StepOutcome::done(object->path() + " is at " + point(t.position()) + ", facing " +
                             point(t.eulerAngles()) + how);
}

StepOutcome runStep(StepContext& ctx, const step::SetVelocity& s) {
    SceneObject* object = findObject(ctx.runtime, s.object);
    if (!object) return StepOutcome::failed(notFound(ctx.runtime, s.object));
    Rigidbody* body = object->getComponent<Rigidbody>();
    if (!body) return StepOutcome::failed(object->path() + " has no Rigidbody");
    if (body->isKinematic)
        return StepOutcome::failed("the Rigidbody on " + object->path() +
                                   " is kinematic: its transform moves it, not a velocity");
    body->setVelocity(s.velocity);
    std::string note;
    if (body->constraints & kFreezePosition) note = "; along its frozen axes it keeps none of it";
    return StepOutcome::done("the Rigidbody on " + object->path() + " moves at " + point(body->velocity()) +
                             " m/s (" + decimal(glm::length(s.velocity) * 3.6, 2) + " km/h)" + note);
}

StepOutcome runStep(StepContext& ctx, const step::ExpectPosition& s) {
    SceneObject* object = findObject(ctx.runtime, s.object);
    if (!object) return StepOutcome::failed(notFound(ctx.runtime, s.object));
    const Vec3 at = object->transform().position();
    const double off = glm::length(at - s.position);
    const bool held = off <= s.tolerance;
    std::string seen = object->path() + " is at " + point(at);
    if (!held)
        seen += ", " + decimal(off, 3) + " from the expected " + point(s.position) + " (tolerance " +
                decimal(s.tolerance, 3) + ")";
    return StepOutcome::check(held, seen);
}

}  // namespace kerbside
