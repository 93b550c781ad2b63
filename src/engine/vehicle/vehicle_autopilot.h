#pragma once
// VehicleAutopilot: drives the car it sits on toward `target` at `targetSpeed` (km/h)
// through the same inputs a driver uses (its own source, vehicle_input.h): it steers at
// the point, slows for sharp turns and for the point itself, and once within
// `arriveDistance` brakes to a stop and lets the car hold itself. The headless lesson
// demo moves the target along a route.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect/type_registry.h"

namespace kerbside {

class VehicleAutopilot : public Component {
  public:
    static constexpr const char* kTypeName = "VehicleAutopilot";
    static void reflect(TypeBuilder<VehicleAutopilot>& t);

    Vec3 target{0, 0, 0};
    float targetSpeed = 30;
    float arriveDistance = 3;

    void setTarget(const Vec3& point, float speedKmh);
    // Within arriveDistance of the target (on the ground plane) at the last fixed step.
    bool arrived() const { return arrived_; }

    void fixedUpdate() override;
    void onDisable() override;

  private:
    bool arrived_ = false;
    bool reported_ = false;
};

}  // namespace kerbside
