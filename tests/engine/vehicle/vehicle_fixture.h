#pragma once
// Vehicle test scenes: a flat static road and a small front-wheel-drive hatchback
// built the way a car template is (root with Rigidbody, body collider and controller,
// four wheel children), and helpers to drive it at the fixed step.

#include <string>

#include "engine/physics/physics.h"
#include "engine/vehicle/vehicle.h"
#include "support/headless.h"

namespace kerbside::testing {

class VehicleTest : public HeadlessTest {
  protected:
    static constexpr float kCarMass = 1150;

    // A static box whose top is at y = 0.
    SceneObject& road(const Vec3& size = {400, 1, 400}) {
        SceneObject& o = scene.createObject("Road");
        o.transform().setPosition({0, -size.y / 2, 0});
        o.addComponent<BoxCollider>().size = size;
        return o;
    }

    // The car stands with its wheels just above the road, facing `yaw` degrees.
    VehicleController& hatchback(const std::string& name = "Car", const Vec3& position = {0, 0.25f, 0},
                                 float yaw = 0) {
        SceneObject& car = scene.createObject(name);
        car.transform().setPosition(position);
        car.transform().setEulerAngles({0, yaw, 0});
        return fitOut(car);
    }

    // Makes `car` (an object or a prefab) a hatchback: body, controller and wheels.
    VehicleController& fitOut(SceneObject& car) {
        car.setTag("Player");
        car.addComponent<Rigidbody>().mass = kCarMass;
        SceneObject& shell = scene.createObject("Body", &car);
        shell.transform().setLocalPosition({0, 0.6f, 0});
        shell.addComponent<BoxCollider>().size = {1.7f, 0.7f, 3.9f};
        auto& controller = car.addComponent<VehicleController>();
        wheel(car, "FrontLeft", {-0.75f, 0, 1.25f}, true);
        wheel(car, "FrontRight", {0.75f, 0, 1.25f}, true);
        wheel(car, "RearLeft", {-0.75f, 0, -1.25f}, false);
        wheel(car, "RearRight", {0.75f, 0, -1.25f}, false);
        return controller;
    }

    VehicleWheel& wheel(SceneObject& car, const std::string& name, const Vec3& at, bool front) {
        SceneObject& o = scene.createObject(name, &car);
        o.transform().setLocalPosition(at);
        auto& w = o.addComponent<VehicleWheel>();
        w.isFront = front;
        w.isDriven = front;
        return w;
    }

    // A car released and settled on its springs, ready to drive.
    VehicleController& readyCar(const Vec3& position = {0, 0.25f, 0}, float yaw = 0) {
        VehicleController& car = hatchback("Car", position, yaw);
        steps(1);
        car.release();
        steps(50);
        return car;
    }

    // One frame of one fixed step each.
    void steps(int n) { runtime.runFrames(n, 0.02); }
    // Fixed steps until `done` holds or `seconds` have passed; the seconds it took.
    template <class F>
    double until(double seconds, F&& done) {
        const int limit = static_cast<int>(seconds / 0.02 + 0.5);
        for (int i = 1; i <= limit; ++i) {
            steps(1);
            if (done()) return i * 0.02;
        }
        return -1;
    }

    static Vec3 where(const VehicleController& car) { return car.transform().position(); }
    // Degrees about +y, positive turned to the right.
    static float heading(const VehicleController& car) {
        const Vec3 f = car.transform().forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }
};

inline VehicleInput pedal(float throttle, float brake = 0, float steer = 0) {
    return {throttle, brake, steer, false};
}

}  // namespace kerbside::testing
