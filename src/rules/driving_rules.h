#pragma once
// DrivingRules: the road-rule detector on the player's car. It turns what the car drives
// through into calls on the scene's MyGameManager: the zones it enters, stays in and
// leaves (matched by tag or name, in the row order of driving_rule_tables.h), the bodies
// it hits, and every frame the speed limit and the angle-parking state. It keeps only
// the few flags below; the counters, panels and money are the controller's. In free
// driving the level set-up removes it from the car.

#include <cstdint>
#include <optional>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "rules/drive_journal.h"

namespace kerbside {

class MyGameManager;
template <class T>
class TypeBuilder;

class DrivingRules : public Component {
  public:
    static constexpr const char* kTypeName = "DrivingRules";
    static void reflect(TypeBuilder<DrivingRules>& t);

    // Run-time state, from the values below at every load; never read from a scene file.
    Handle<MyGameManager> GMObj;
    bool StopOneTime = true;          // the stop zone's correct verdict may still come this visit
    bool YieldOneTime = true;         // the same for the yield zone
    std::int32_t targetSpeed = 1000;  // km/h; 1000 until the first speed zone
    bool overSpeedingBool = true;     // the over-speed verdict is armed
    float parkingStatus = 0;          // parking corner zones ("1" to "4") the car is inside
    float parkingSignStatus = 0;      // parkingStatus / 4: where the parking sign's fill heads
    bool OneTime = true;              // the angle-parking plane is still attached
    bool MissionCompleteBool = true;  // the completion has not been reported yet
    bool CrashBool = false;           // a collision counts as an accident
    // When set, the speed (km/h) the rules read instead of the car's own speedometer: the
    // drills that put the car at an exact speed without driving it there.
    std::optional<float> speedOverride;

    // A collision counts again (reached by name, from a timer).
    void TrueCrashBool();

    void awake() override;
    void start() override;
    void update() override;
    void onTriggerEnter(Collider& zone) override;
    void onTriggerStay(Collider& zone) override;
    void onTriggerExit(Collider& zone) override;
    void onCollisionEnter(const Collision& collision) override;

  private:
    // The car's speed in whole km/h (rounded down), or nothing when the car has no
    // VehicleController; the rules that need a speed are then skipped.
    std::optional<std::int32_t> carSpeed();
    // The controller, or null (said once in the log) when the scene has none.
    MyGameManager* manager();
    // The drive's journal when this car is the player's (its controller in `m`), else null.
    DriveJournal* journal(const MyGameManager*& m);
    // The speed as carSpeed reads it, without a word in the log when there is none.
    std::optional<std::int32_t> quietSpeed() const;
    enum class ZoneEvent { Enter, Stay, Exit };
    void noteZone(std::optional<DriveJournal::Cause>& cause, const SceneObject& zone, ZoneEvent event);
    void parkingCornerEntered();
    void speedZoneEntered(std::int32_t limit);
    void checkSpeedLimit();
    void moveParkingSign();
    void checkAngleParking();
    void detachAngleParkingPlane();

    bool reportedNoManager_ = false;
    bool reportedNoCar_ = false;
};

}  // namespace kerbside
