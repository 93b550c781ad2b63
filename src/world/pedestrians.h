#pragma once
// Pedestrians: a walker on a closed loop of waypoints (a path group, see
// waypoint_path.h) that keeps the crossing boxes it steps on up to date
// (crossing_box.h), so that AI cars stop in front of an occupied crossing.
//
// A walker flagged `ifGhostcar` is moved by this component at 5 world units per second
// and put back at its lap start (`xvalue`, `yvalue`, `zvalue`, in its parent's
// coordinates) when it reaches its last waypoint. Any other walker is only turned toward
// its waypoint; its forward motion comes from elsewhere (WalkForward, walk_forward.h).
//
// Steps and the frame they run in (times are seconds of scaled game time):
//   start        once, before the walker's first frame: the waypoints are collected.
//   update       the walking step: a ghost car moves toward its waypoint by at most
//                5 x dt; every walker turns toward it by the fraction 2 x dt and moves on
//                to the next one once within `distFrompath` (local units, height ignored).
//   onTriggerEnter / onTriggerExit   (after the physics step) a zone tagged "PBox" is
//                stepped onto or off; other zones are ignored.
//   onDisable    a walker switched off or destroyed on a box leaves it as if it had
//                walked out: the physics world drops it silently, and the box would
//                otherwise stay occupied for good, holding the traffic behind it.
// A waypoint index outside the path is logged and the walking step does nothing.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect/type_registry.h"
#include "world/fault_report.h"

namespace kerbside {

class Collider;
class SceneObject;
class Transform;

class Pedestrians : public Component {
  public:
    static constexpr const char* kTypeName = "Pedestrians";
    static void reflect(TypeBuilder<Pedestrians>& t);

    static constexpr float kGhostSpeed = 5;  // world units per second

    std::vector<Handle<SceneObject>> transformsWayPoints;
    Handle<SceneObject> PathGroup;
    int intAICounter = 0;
    float distFrompath = 0;
    bool ifGhostcar = false;
    float xvalue = 0;
    float yvalue = 0;
    float zvalue = 0;

    void start() override;
    void update() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
    void onDisable() override;

  private:
    Transform& turned();

    Handle<SceneObject> _me;  // the object turned toward the waypoint: the walker itself
    // The boxes this walker stepped onto and has not left, once per step onto a box.
    // A step off a box that is not here was never counted (the walker was switched off
    // when it stepped on), so it lowers nothing.
    std::vector<Handle<SceneObject>> boxesUnderfoot_;
    FaultReport pathFault_;
};

}  // namespace kerbside
