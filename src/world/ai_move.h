#pragma once
// AIMove: an AI traffic car. It is no physics vehicle: a kinematic body that this
// component moves by its transform along a closed loop of waypoints (a path group, see
// waypoint_path.h) at one speed, 8 world units per second, or stands still when
// something it must not hit is in front of it (car_sensor.h). There is no acceleration
// or braking: it drives at 8 or stands at 0.
//
// Steps and the frame they run in (times are seconds of scaled game time, so at the
// pause window's time scale of 0.01 everything runs a hundred times slower):
//   start        once, before the car's first frame: the waypoints are collected and
//                the scan is scheduled, first after 0.1 s and then every 0.5 s.
//   Sensors      the scheduled scan (frame phase of due calls, after every update):
//                five rays of `sensorLength` from in front of the car through the
//                physics world; each sets one of Stop1..Stop5.
//   lateUpdate   the driving step, after every other update of the frame: move toward
//                the waypoint by at most `speed` x dt, turn toward it, decide the speed
//                of the next frame from the five flags, spin the wheels, and move on to
//                the next waypoint once within `distFrompath` of this one.
//   onTriggerEnter  a zone named "Destroyer" removes the car when `DestroyMe` is set.
// So a decision made by a scan takes effect in full on the frame after it.
//
// Switching the car off stops its driving step and keeps its waypoint index; switched
// on again it drives on from there. A waypoint index outside the path is logged and the
// car neither moves, turns nor advances (its scans go on).

#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/reflect/type_registry.h"
#include "world/fault_report.h"

namespace kerbside {

class Collider;
class SceneObject;
class Transform;

class AIMove : public Component {
  public:
    static constexpr const char* kTypeName = "AIMove";
    // The name of the zones that take a car with `DestroyMe` away.
    static constexpr const char* kDestroyerName = "Destroyer";
    static void reflect(TypeBuilder<AIMove>& t);

    static constexpr float kDrivingSpeed = 8;       // world units per second
    static constexpr float kTurnRate = 2;           // fraction of the angle left, per second
    static constexpr float kWheelSpin = 500;        // degrees per second about each wheel's x
    static constexpr double kFirstScanDelay = 0.1;  // seconds after start-up
    static constexpr double kScanInterval = 0.5;    // seconds between scans

    // The waypoints of the car's path, in path order, collected at start-up.
    std::vector<Handle<SceneObject>> transformsWayPoints;
    Handle<SceneObject> PathGroup;
    // World units per second for the next frame; the scene's value serves the first
    // frame only, then every driving step sets 8 or 0.
    float speed = 0;
    // Index of the waypoint the car is heading for.
    int intAICounter = 0;
    // The wheel meshes that spin while the car drives; 5 and 6 only with `sixTyres`.
    Handle<SceneObject> gobjTyre1, gobjTyre2, gobjTyre3, gobjTyre4, gobjTyre5, gobjTyre6;
    bool sixTyres = false;
    // Sensor geometry, world units and degrees: origins `frontSensorstartpoint` ahead of
    // the car's origin and raised by `sensorPlace`, the corner ones `frontSensorSideDist`
    // to each side; the two angled rays turn outward by `frontSensorAngle`.
    float sensorPlace = 0;
    float sensorLength = 5;
    float frontSensorstartpoint = 4.19f;
    float frontSensorSideDist = 1.28f;
    float frontSensorAngle = 30;
    // Arrival radius at a waypoint, in the car's local units.
    float distFrompath = 0;
    // Removed for good when it enters a zone named "Destroyer".
    bool DestroyMe = false;

    // True when the last scan found something in front of the car.
    bool blocked() const { return Stop1 || Stop2 || Stop3 || Stop4 || Stop5; }
    bool tyresRotating() const { return TyresRotating; }

    void start() override;
    void lateUpdate() override;
    void onTriggerEnter(Collider& other) override;

  private:
    // The obstacle scan, called only by the repeating scheduled call.
    void Sensors();
    void spinTyres(float dt);
    Transform& turned();

    Handle<SceneObject> _me;  // the object turned toward the waypoint: the car itself
    bool Stop1 = false, Stop2 = false, Stop3 = false, Stop4 = false, Stop5 = false;
    bool TyresRotating = false;
    FaultReport pathFault_;
    FaultReport sensorFault_;
};

}  // namespace kerbside
