/*
 * Derives the arrow's rotation from two world positions each frame, either snapping to it or
 * easing toward it; the rotation itself is the only state carried over.
 */
#include "world/look_at_dest.h"

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

namespace kerbside {

void lookAtDest::reflect(TypeBuilder<lookAtDest>& t) {
    t.field("Target", &lookAtDest::Target);
    t.field("smooth", &lookAtDest::smooth);
    t.field("damping", &lookAtDest::damping);
    t.field("counter", &lookAtDest::counter);
}

void lookAtDest::lateUpdate() {
    const SceneObject* goal = Target.get();
    if (!goal) return;
    Transform& arrow = transform();
    const Quat current = arrow.rotation();
    Vec3 toGoal = goal->transform().position() - arrow.position();
    if (!smooth) {
        arrow.setRotation(math::lookRotation(toGoal, math::kUp, current));
        return;
    }
    // Flattened before lookRotation, so the rotation being eased toward has no pitch.
    toGoal.y = 0;
    const float dt = static_cast<float>(runtime().time().deltaTime());
    // With damping 6 and a 0.02 s frame the factor is 0.12: 50 degrees left become 44.
    arrow.setRotation(math::slerp(current, math::lookRotation(toGoal, math::kUp, current), dt * damping));
}

}  // namespace kerbside
