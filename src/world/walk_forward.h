#pragma once
// WalkForward: the walking motion of a town pedestrian that is not a ghost car.
// Pedestrians turns such a walker toward its next waypoint; this moves it along its
// heading, in the horizontal plane, at `speed` world units per second of scaled game
// time, every frame (update). Together they walk the path.
//
// A walker turns at the fraction 2 x dt of the angle left, so it circles a waypoint of
// radius r instead of reaching it when it walks faster than about pi x r per second:
// keep `speed` at or below pi x `distFrompath`. A speed below 0 or not finite is logged
// and the walker stands.

#include "engine/core/component.h"
#include "engine/core/reflect/type_registry.h"
#include "world/fault_report.h"

namespace kerbside {

class WalkForward : public Component {
  public:
    static constexpr const char* kTypeName = "WalkForward";
    static void reflect(TypeBuilder<WalkForward>& t);

    float speed = 1.4f;  // world units per second: a brisk walk

    void update() override;

  private:
    FaultReport speedFault_;
};

}  // namespace kerbside
