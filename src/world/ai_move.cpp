/*
 * Moves an AI car along its waypoints and holds it while something blocks the way ahead. The
 * scheduled scan and the per-frame step meet only in the five Stop flags: Sensors writes them, and
 * the callback that lateUpdate hands to stepAlongPath reads them to choose the next speed. Faults
 * in the path and in the sensor settings are latched separately, so one does not silence the
 * other.
 */
#include "world/ai_move.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "world/car_sensor.h"
#include "world/waypoint_path.h"
#include "world/waypoint_stepper.h"

namespace kerbside {

void AIMove::reflect(TypeBuilder<AIMove>& t) {
    t.field("transformsWayPoints", &AIMove::transformsWayPoints);
    t.field("PathGroup", &AIMove::PathGroup);
    t.field("speed", &AIMove::speed);
    t.field("_me", &AIMove::_me);
    t.field("intAICounter", &AIMove::intAICounter);
    t.field("gobjTyre1", &AIMove::gobjTyre1);
    t.field("gobjTyre2", &AIMove::gobjTyre2);
    t.field("gobjTyre3", &AIMove::gobjTyre3);
    t.field("gobjTyre4", &AIMove::gobjTyre4);
    t.field("gobjTyre5", &AIMove::gobjTyre5);
    t.field("gobjTyre6", &AIMove::gobjTyre6);
    t.field("sixTyres", &AIMove::sixTyres);
    t.field("sensorPlace", &AIMove::sensorPlace);
    t.field("sensorLength", &AIMove::sensorLength);
    t.field("frontSensorstartpoint", &AIMove::frontSensorstartpoint);
    t.field("frontSensorSideDist", &AIMove::frontSensorSideDist);
    t.field("frontSensorAngle", &AIMove::frontSensorAngle);
    t.field("Stop1", &AIMove::Stop1);
    t.field("Stop2", &AIMove::Stop2);
    t.field("Stop3", &AIMove::Stop3);
    t.field("Stop4", &AIMove::Stop4);
    t.field("Stop5", &AIMove::Stop5);
    t.field("TyresRotating", &AIMove::TyresRotating);
    t.field("distFrompath", &AIMove::distFrompath);
    t.field("DestroyMe", &AIMove::DestroyMe);
    // The scheduled call in start uses this same string, so rename both together.
    t.op("Sensors", &AIMove::Sensors);
}

void AIMove::start() {
    TyresRotating = true;
    // A scene may name another object to be turned; without one the car turns itself.
    if (!_me) _me = gameObject().handle();
    transformsWayPoints = collectWaypoints(PathGroup.get());
    invokeRepeating("Sensors", kFirstScanDelay, kScanInterval);
}

// Falls back to the car's own transform when `_me` no longer resolves, so the step always has
// something to turn.
Transform& AIMove::turned() {
    SceneObject* me = _me.get();
    return me ? me->transform() : transform();
}

void AIMove::lateUpdate() {
    const float dt = static_cast<float>(runtime().time().deltaTime());
    // The car's own transform moves while turned() may be a different one, which is why the two
    // are passed separately.
    const WaypointFollower follower{.owner = *this,
                                    .waypoints = transformsWayPoints,
                                    .index = intAICounter,
                                    .arrivalRadius = distFrompath,
                                    .mover = transform(),
                                    .turned = turned(),
                                    .fault = pathFault_};
    // A negative speed from a scene file would drive the car away from its waypoint.
    stepAlongPath(follower, std::max(speed, 0.0f) * dt, dt, [&] {
        // The speed of the next frame, from the last scan's flags.
        if (blocked()) {
            // The flags hold between scans, so the car stands until a later scan clears all five.
            speed = 0;
            TyresRotating = false;
        } else {
            speed = kDrivingSpeed;
            TyresRotating = true;
            spinTyres(dt);
        }
    });
}

void AIMove::spinTyres(float dt) {
    // A turn about the wheel's own x axis, as rotating it by (500 dt, 0, 0) degrees.
    const Quat spin = math::angleAxis(kWheelSpin * dt, math::kRight);
    const Handle<SceneObject>* tyres[] = {&gobjTyre1, &gobjTyre2, &gobjTyre3,
                                          &gobjTyre4, &gobjTyre5, &gobjTyre6};
    // With four wheels the last two handles are not even looked at.
    const int count = sixTyres ? 6 : 4;
    for (int i = 0; i < count; ++i) {
        // A missing wheel is the scene's to fix; the car drives on without it.
        if (SceneObject* tyre = tyres[i]->get())
            tyre->transform().setLocalRotation(tyre->transform().localRotation() * spin);
    }
}

void AIMove::Sensors() {
    // The finite test rejects NaN and infinity, the second zero and negatives. On this return the
    // Stop flags keep the last scan's values.
    if (!std::isfinite(sensorLength) || !(sensorLength > 0)) {
        sensorFault_.report(*this,
                            "sensorLength " + std::to_string(sensorLength) + " is not a length above 0");
        return;
    }
    // A usable length re-arms the report, so a later bad one is logged again.
    sensorFault_.clear();
    const Transform& car = transform();
    const Vec3 forward = car.forward();
    const Vec3 right = car.right();
    const Vec3 up = car.up();
    // At the default 30 degrees this direction is about 0.87 forward and 0.5 to the side.
    const Vec3 outRight = math::angleAxis(frontSensorAngle, up) * forward;
    const Vec3 outLeft = math::angleAxis(-frontSensorAngle, up) * forward;

    Vec3 centre = car.position() + forward * frontSensorstartpoint;
    // The lift is along world y, not the car's up, so on a slope it stays vertical.
    centre.y += sensorPlace;
    // With the default 1.28 the two corners lie 2.56 units apart.
    const Vec3 rightCorner = centre + right * frontSensorSideDist;
    const Vec3 leftCorner = centre - right * frontSensorSideDist;

    // The five rays start within a few units of each other: the world is searched once
    // for all of them.
    const std::array<Ray, 5> rays{{{centre, forward},
                                   {rightCorner, forward},
                                   {rightCorner, outRight},
                                   {leftCorner, forward},
                                   {leftCorner, outLeft}}};
    std::array<RaycastHit, 5> hits;
    // Starts all false, and a hit is read below only where its flag is true.
    std::array<bool, 5> found{};
    runtime().service<PhysicsWorld>().raycastFan(rays, sensorLength, hits, found, carSensorFilter());
    // The order must match `rays`: centre, right ahead, right angled, left ahead, left angled.
    bool* stops[] = {&Stop1, &Stop2, &Stop3, &Stop4, &Stop5};
    for (std::size_t i = 0; i < rays.size(); ++i) {
        // No hit, or a hit whose object is gone, gives null and clears that ray's flag.
        const SceneObject* owner = found[i] ? hits[i].bodyObject.get() : nullptr;
        *stops[i] = owner && stopsCar(*owner);
    }
}

void AIMove::onTriggerEnter(Collider& other) {
    // Zones are told apart by object name, not by tag.
    if (DestroyMe && other.gameObject().name() == kDestroyerName) runtime().destroy(gameObject());
}

}  // namespace kerbside
