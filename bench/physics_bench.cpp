// Costs of the physics world in a town-sized scene: 3 000 static buildings, 2 000
// trigger zones at the junctions, 60 kinematic AI cars (a solid body and a sensor
// volume each) driving through them, and the player's dynamic car driving on the road.
//
// Goals (Release build): one fixed step under 0.5 ms (BM_TownFixedStep); 1 000
// closest-hit sensor rays of 5 units under 2 ms (BM_TownSensorRays); the town's 5 000
// colliders joining the world under 50 ms (BM_TownCollidersJoin, the physics part of
// loading; BM_TownLoad adds making the objects and components). Unloading a car body of
// N box colliders (BM_UnloadManyColliderBody/N) grows linearly with N.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/core.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"

namespace kerbside {
namespace {

constexpr int kBuildingColumns = 60, kBuildingRows = 50;  // 3 000
constexpr int kZoneColumns = 40, kZoneRows = 50;          // 2 000
constexpr int kCars = 60;
constexpr float kBlock = 12;  // a building every 12 units, roads of 4 between
constexpr float kCarSpeed = 8;
constexpr float kStep = 0.02f;

// The game's scene: buildings and zones static, cars kinematic, the player dynamic.
struct Town {
    Engine engine;
    Runtime& runtime = engine.runtime();
    Scene& scene = runtime.scenes().createScene("town");
    std::vector<SceneObject*> cars;
    Rigidbody* player = nullptr;

    static void addBox(SceneObject& o, const Vec3& size, bool trigger) {
        auto& box = o.addComponent<BoxCollider>();
        box.size = size;
        box.isTrigger = trigger;
    }

    void build() {
        SceneObject& ground = scene.createObject("Road");
        ground.transform().setPosition({360, -0.5f, 300});
        addBox(ground, {800, 1, 700}, false);
        for (int i = 0; i < kBuildingColumns; ++i) {
            for (int j = 0; j < kBuildingRows; ++j) {
                SceneObject& house = scene.createObject("House");
                house.transform().setPosition({i * kBlock, 5, j * kBlock});
                addBox(house, {8, 10, 8}, false);
            }
        }
        for (int i = 0; i < kZoneColumns; ++i) {
            for (int j = 0; j < kZoneRows; ++j) {
                SceneObject& zone = scene.createObject("Zone");
                zone.setTag("Stop");
                zone.transform().setPosition({i * kBlock + 6, 1, j * kBlock + 6});
                addBox(zone, {4, 2, 4}, true);
            }
        }
        for (int k = 0; k < kCars; ++k) {
            SceneObject& car = scene.createObject("AI");
            car.setTag("Traffic");
            car.transform().setPosition(
                {static_cast<float>((k * 37) % 700), 0.75f, (k % kZoneRows) * kBlock + 6});
            addBox(car, {4, 1.5f, 2}, false);
            car.addComponent<Rigidbody>().isKinematic = true;
            SceneObject& sensor = scene.createObject("Sensor", &car);
            sensor.transform().setLocalPosition({2.5f, 0, 0});
            addBox(sensor, {1, 1, 2}, true);
            cars.push_back(&car);
        }
        SceneObject& car = scene.createObject("Player");
        car.setTag("Player");
        car.transform().setPosition({3, 0.8f, 6});
        addBox(car, {2, 1.5f, 4}, false);
        player = &car.addComponent<Rigidbody>();
        player->mass = 1200;
    }

    PhysicsWorld& world() { return runtime.service<PhysicsWorld>(); }

    // What the AI cars' and the player's components do before each step.
    void drive() {
        for (SceneObject* car : cars) {
            Vec3 p = car->transform().position();
            p.x = p.x > 700 ? 0 : p.x + kCarSpeed * kStep;
            car->transform().setPosition(p);
        }
        player->addForce({0, 0, 6000});
    }
};

void BM_TownFixedStep(benchmark::State& state) {
    Town town;
    town.build();
    for (int i = 0; i < 150; ++i) {  // three seconds after the load: joined, settled on the road
        town.drive();
        town.world().step();
    }
    for (auto _ : state) {
        town.drive();
        town.world().step();
    }
}
BENCHMARK(BM_TownFixedStep)->Unit(benchmark::kMicrosecond);

void BM_TownSensorRays(benchmark::State& state) {
    Town town;
    town.build();
    // Three seconds after the load: joined, and Bullet's broadphase has settled its trees.
    for (int i = 0; i < 150; ++i) town.world().step();
    // Five rays from the front of each car, as the AI scans, over and over.
    std::vector<std::pair<Vec3, Vec3>> rays;
    for (int r = 0; rays.size() < 1000; ++r) {
        const SceneObject& car = *town.cars[static_cast<std::size_t>(r) % town.cars.size()];
        const Vec3 front = car.transform().position() + Vec3(2.2f, 0.2f, 0);
        const float side = static_cast<float>(r % 5 - 2) * 0.4f;
        rays.emplace_back(front + Vec3(0, 0, side), glm::normalize(Vec3(1, 0, side * 0.5f)));
    }
    std::int64_t hits = 0;
    for (auto _ : state) {
        for (const auto& [origin, direction] : rays) {
            RaycastHit hit;
            hits += town.world().raycast(origin, direction, 5, hit);
        }
    }
    benchmark::DoNotOptimize(hits);
    state.counters["hit_share"] =
        static_cast<double>(hits) / (1000.0 * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_TownSensorRays)->Unit(benchmark::kMicrosecond);

void BM_TownCollidersJoin(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto town = std::make_unique<Town>();
        town->build();
        state.ResumeTiming();
        town->world().applyPending();
        state.PauseTiming();
        benchmark::DoNotOptimize(town->world().colliderCount());
        town.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TownCollidersJoin)->Unit(benchmark::kMillisecond);

void BM_TownLoad(benchmark::State& state) {
    for (auto _ : state) {
        auto town = std::make_unique<Town>();
        town->build();
        town->world().applyPending();
        state.PauseTiming();
        town.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TownLoad)->Unit(benchmark::kMillisecond);

// One kinematic car body carrying `parts` box colliders on child objects, in the world.
struct ManyColliderCar {
    explicit ManyColliderCar(int parts) {
        SceneObject& car = runtime.scenes().createScene("car").createObject("Car");
        car.addComponent<Rigidbody>().isKinematic = true;
        for (int i = 0; i < parts; ++i) {
            SceneObject& part = runtime.activeScene()->createObject("Part", &car);
            part.transform().setLocalPosition(
                {static_cast<float>(i % 10), static_cast<float>(i / 10 % 10), static_cast<float>(i / 100)});
            part.addComponent<BoxCollider>().size = {0.5f, 0.5f, 0.5f};
        }
        runtime.service<PhysicsWorld>().step();
    }
    Engine engine;
    Runtime& runtime = engine.runtime();
};

// Times a world of `Setup` (made untimed) unloading its scene and stepping once.
template <class Setup>
void timeUnload(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<Setup>(n);
        Runtime& runtime = world->runtime;
        state.ResumeTiming();
        runtime.scenes().createScene("next");  // the world's scene unloads
        runtime.service<PhysicsWorld>().step();
        state.PauseTiming();
        benchmark::DoNotOptimize(runtime.service<PhysicsWorld>().colliderCount());
        world.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
}

void BM_UnloadManyColliderBody(benchmark::State& state) {
    timeUnload<ManyColliderCar>(state);
}
BENCHMARK(BM_UnloadManyColliderBody)
    ->Arg(500)
    ->Arg(2000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// N zones with a kinematic car standing in each (N trigger pairs), in the world; the
// timed part is their scene unloading and the next step.
struct ManyVisits {
    explicit ManyVisits(int pairs) {
        Scene& scene = runtime.scenes().createScene("visits");
        for (int i = 0; i < pairs; ++i) {
            const Vec3 at{static_cast<float>(i % 100) * 6, 0, static_cast<float>(i / 100) * 6};
            SceneObject& zone = scene.createObject("Zone");
            zone.transform().setPosition(at);
            auto& z = zone.addComponent<BoxCollider>();
            z.size = {4, 2, 4};
            z.isTrigger = true;
            SceneObject& car = scene.createObject("Car");
            car.transform().setPosition(at);
            car.addComponent<Rigidbody>().isKinematic = true;
            car.addComponent<BoxCollider>().size = {2, 1.5f, 2};
        }
        runtime.service<PhysicsWorld>().step();
        runtime.service<PhysicsWorld>().step();
    }
    Engine engine;
    Runtime& runtime = engine.runtime();
};

void BM_UnloadManyVisits(benchmark::State& state) {
    timeUnload<ManyVisits>(state);
}
BENCHMARK(BM_UnloadManyVisits)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
}  // namespace kerbside
