#pragma once
// lookAtDest: the 3D arrow on the driver's screen that points to the level's current
// goal (a checkpoint, at the end the parking area), as CheckpointSystem sets `Target`.
//
// Every frame, after all movement (lateUpdate): with `smooth` the arrow turns about the
// vertical only, toward the goal's horizontal direction, closing the fraction
// `damping` x dt of the angle left (dt in seconds of scaled game time: at the pause
// window's time scale of 0.01 it turns a hundred times slower), so it settles level,
// never pitched or rolled; without `smooth` it looks straight at the goal at once, pitch
// included. A goal straight below or at the arrow keeps its current heading. With no
// target (or one destroyed) nothing happens.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect/type_registry.h"

namespace kerbside {

class SceneObject;

class lookAtDest : public Component {
  public:
    static constexpr const char* kTypeName = "lookAtDest";
    static void reflect(TypeBuilder<lookAtDest>& t);

    Handle<SceneObject> Target;
    bool smooth = true;
    float damping = 6;  // per second

    void lateUpdate() override;

  private:
    int counter = 0;  // kept for scene files that name it; it counts nothing
};

}  // namespace kerbside
