// The player's car at the fixed step: one frame of exactly one fixed step (0.02 s)
// with the car driving a circle on a flat road at town speed, which is the
// controller's inputs, gearbox, engine and brakes, the physics world's step and the
// car's four wheel rays. The road sits among a street's worth of static boxes so that
// the rays go through a broadphase with something in it.
//
// Goal: a small fraction of the 0.5 ms a fixed step of the whole town may take.

#include <benchmark/benchmark.h>

#include "engine/core/core.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/vehicle/vehicle.h"

namespace kerbside {
namespace {

constexpr double kStep = 0.02;

SceneObject& box(Scene& scene, const char* name, const Vec3& position, const Vec3& size) {
    SceneObject& o = scene.createObject(name);
    o.transform().setPosition(position);
    o.addComponent<BoxCollider>().size = size;
    return o;
}

VehicleController& hatchback(Scene& scene) {
    SceneObject& car = scene.createObject("Car");
    car.transform().setPosition({0, 0.25f, 0});
    car.addComponent<Rigidbody>().mass = 1150;
    SceneObject& shell = scene.createObject("Body", &car);
    shell.transform().setLocalPosition({0, 0.6f, 0});
    shell.addComponent<BoxCollider>().size = {1.7f, 0.7f, 3.9f};
    auto& controller = car.addComponent<VehicleController>();
    const struct {
        const char* name;
        Vec3 at;
        bool front;
    } wheels[] = {{"FrontLeft", {-0.75f, 0, 1.25f}, true},
                  {"FrontRight", {0.75f, 0, 1.25f}, true},
                  {"RearLeft", {-0.75f, 0, -1.25f}, false},
                  {"RearRight", {0.75f, 0, -1.25f}, false}};
    for (const auto& w : wheels) {
        SceneObject& o = scene.createObject(w.name, &car);
        o.transform().setLocalPosition(w.at);
        auto& wheel = o.addComponent<VehicleWheel>();
        wheel.isFront = w.front;
        wheel.isDriven = w.front;
    }
    return controller;
}

void BM_CarFixedStep(benchmark::State& state) {
    Engine engine;
    Runtime& runtime = engine.runtime();
    Scene& scene = runtime.scenes().createScene("bench");
    box(scene, "Road", {0, -0.5f, 0}, {400, 1, 400});
    for (int i = 0; i < 200; ++i) {
        const float x = static_cast<float>(i % 20) * 20 - 190;
        const float z = static_cast<float>(i / 20) * 20 - 190;
        if (std::abs(x) > 40 || std::abs(z) > 40) box(scene, "House", {x, 4, z}, {8, 8, 8});
    }
    VehicleController& car = hatchback(scene);
    runtime.runFrames(1, kStep);
    car.release();
    car.setInput({0.5f, 0, 0.3f, false});
    runtime.runFrames(300, kStep);  // up to speed on its circle
    for (auto _ : state) runtime.frame(kStep);
    state.counters["kmh"] = car.speed();
    if (!car.built() || car.speed() < 10) state.SkipWithError("the car is not driving");
}
BENCHMARK(BM_CarFixedStep);

}  // namespace
}  // namespace kerbside
