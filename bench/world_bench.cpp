// The road world's cost in a frame of the driving town: 60 AI cars on six block loops,
// 40 pedestrians (half ghost cars, half walking with WalkForward) over 20 crossing
// boxes, and 12 signalled junctions whose red, yellow and green lamps carry light
// zones, among 384 buildings.
//
// Goal (Release build): the world's code of one frame under 0.2 ms on one core, the
// physics step excluded (BM_WorldFrame). A frame there is what the frame loop calls, in
// its order: every junction's and walker's update, the car scans that fall due in that
// frame (each car scans every 0.5 s, so at 60 frames a second two of the 60 cars scan
// in a frame on average), then every car's driving step. Cars that start together scan
// together, so one frame in 30 holds all 60 scans: everyCarScans:1 is that frame. The
// physics world steps between timed frames, untimed, so that the rays see the cars
// where they are. BM_WorldScan is one car's five-ray scan; BM_TownFrame is a whole
// frame of the runtime, the physics step included, for scale.
//
// The town's capacity (BM_TownCapacityFrame): the same blocks repeated over a grid of
// 10 by 6, 600 cars on their 60 loops and 200 walkers on 50 walks, every walker on its
// legs (WalkForward and WalkerStride, as the town's are), each car carrying its body
// and four wheels as children. One block in ten has the two signalled junctions (the
// twelve of the lesson town), so that most cars are driving at any time. Goal: a whole runtime frame, game
// and physics, under 0.5 ms on one core.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "world/register_world.h"
#include "world/world.h"

namespace kerbside {
namespace {

constexpr int kCarsPerLoop = 10;
constexpr int kWalkersPerLoop = 4;
constexpr float kBlock = 120;    // side of a car loop
constexpr float kSpacing = 150;  // between loops
constexpr float kCarHeight = 0.75f;
constexpr int kFramesPerScan = 30;  // 0.5 s at 60 frames a second
constexpr double kFrame = 1.0 / 60.0;

// How big a town: its car loops (a block each, in rows of `columns`) and its walks.
struct TownSize {
    int carLoops = 6;
    int columns = 3;
    int walkerLoops = 10;
    int loopsPerJunctionPair = 1;  // the blocks whose two corners are signalled junctions
    bool walkersOnLegs = false;    // every walker walks (WalkForward, WalkerStride), none is a ghost
};
constexpr TownSize kLessonTown{};
constexpr TownSize kCapacityTown{
    .carLoops = 60, .columns = 10, .walkerLoops = 50, .loopsPerJunctionPair = 10, .walkersOnLegs = true};

struct Town {
    TownSize layout;
    Engine engine;
    Runtime& runtime = engine.runtime();
    Scene& scene = runtime.scenes().createScene("town");
    std::vector<TrafficLightSystem*> junctions;
    std::vector<Component*> walkerSteps;  // Pedestrians and WalkForward, in object order
    std::vector<AIMove*> cars;
    long frame = 0;

    explicit Town(const TownSize& townSize = kLessonTown) : layout(townSize) {
        registerWorldTypes(runtime.types());
        build();
        runtime.runFrames(2, kFrame);  // every start-up, the first scans scheduled
        // The timed frames call the scans themselves, as the scheduler would.
        for (AIMove* car : cars) car->cancelInvoke("Sensors");
    }

    SceneObject& box(const std::string& name, const std::string& tag, const Vec3& at, const Vec3& size,
                     bool trigger, SceneObject* parent = nullptr) {
        SceneObject& o = scene.createObject(name, parent);
        o.setTag(tag);
        o.transform().setPosition(at);
        auto& c = o.addComponent<BoxCollider>();
        c.size = size;
        c.isTrigger = trigger;
        return o;
    }

    SceneObject& path(const std::string& name, const std::vector<Vec3>& points) {
        SceneObject& group = scene.createObject(name);
        group.addComponent<PathO>();
        for (const Vec3& p : points) scene.createObject("Waypoint", &group).transform().setPosition(p);
        return group;
    }

    void build() {
        const float width = layout.columns * kSpacing;
        const float depth = walkerRowsZ() + 120;
        box("Road", "Untagged", {width / 2, -0.5f, depth / 2}, {width + 500, 1, depth + 500}, false);
        for (int loop = 0; loop < layout.carLoops; ++loop) {
            const Vec3 corner{static_cast<float>(loop % layout.columns) * kSpacing, kCarHeight,
                              static_cast<float>(loop / layout.columns) * kSpacing};
            carLoop(loop, corner);
            buildings(corner);
            if (loop % layout.loopsPerJunctionPair != 0) continue;
            junction(corner + Vec3{0, 0, kBlock});
            junction(corner + Vec3{kBlock, 0, 0});
        }
        for (int loop = 0; loop < layout.walkerLoops; ++loop) walkerLoop(loop);
    }

    // The walks lie in rows beyond the car loops.
    float walkerRowsZ() const {
        const int rows = (layout.carLoops + layout.columns - 1) / layout.columns;
        return static_cast<float>(rows) * kSpacing;
    }

    void carLoop(int loop, const Vec3& c) {
        const float h = kBlock / 2;
        const std::vector<Vec3> points{c + Vec3{0, 0, h},      c + Vec3{0, 0, kBlock},
                                       c + Vec3{h, 0, kBlock}, c + Vec3{kBlock, 0, kBlock},
                                       c + Vec3{kBlock, 0, h}, c + Vec3{kBlock, 0, 0},
                                       c + Vec3{h, 0, 0},      c};
        SceneObject& lane = path("Lane" + std::to_string(loop), points);
        const float perimeter = 4 * kBlock;
        for (int i = 0; i < kCarsPerLoop; ++i) {
            const float along = perimeter * static_cast<float>(i) / kCarsPerLoop;
            const int segment = static_cast<int>(along / h);
            const Vec3& from = segment == 0 ? c : points[static_cast<std::size_t>(segment - 1)];
            const Vec3& to = points[static_cast<std::size_t>(segment)];
            SceneObject& car = box("Car", "Traffic", math::lerp(from, to, (along - segment * h) / h),
                                   {2, 1.5f, 4.5f}, false);
            car.transform().lookAt(to);
            car.addComponent<Rigidbody>().isKinematic = true;
            auto& ai = car.addComponent<AIMove>();
            scene.createObject("Body", &car).transform().setLocalPosition({0, -kCarHeight, 0});
            ai.PathGroup = lane.handle();
            ai.intAICounter = segment;
            ai.distFrompath = 1;
            Handle<SceneObject>* tyres[] = {&ai.gobjTyre1, &ai.gobjTyre2, &ai.gobjTyre3, &ai.gobjTyre4};
            for (auto* tyre : tyres) *tyre = scene.createObject("Tyre", &car).handle();
            cars.push_back(&ai);
        }
    }

    void buildings(const Vec3& corner) {
        for (int i = 0; i < 8; ++i)
            for (int j = 0; j < 8; ++j)
                box("House", "Untagged", corner + Vec3{16 + 12.5f * i, 4.25f, 16 + 12.5f * j}, {8, 10, 8},
                    false);
    }

    // Four approaches round `at`, each lamp's light zone on the road 10 units out.
    void junction(const Vec3& at) {
        SceneObject& j = scene.createObject("Junction");
        auto& lights = j.addComponent<TrafficLightSystem>();
        const Vec3 out[] = {{0, 0, -10}, {-10, 0, 0}, {0, 0, 10}, {10, 0, 0}};
        const char* colours[] = {"Red", "Yellow", "Green"};
        std::vector<Handle<SceneObject>>* lamps[] = {&lights.RLights, &lights.YLights, &lights.GLights};
        for (int c = 0; c < 3; ++c) {
            for (int a = 0; a < 4; ++a) {
                SceneObject& lamp = scene.createObject(colours[c], &j);
                box(std::string(colours[c]) + "Zone", colours[c], at + out[a], {6, 3, 6}, true, &lamp);
                lamps[c]->push_back(lamp.handle());
            }
        }
        junctions.push_back(&lights);
    }

    void walkerLoop(int loop) {
        const Vec3 c{(loop % 5) * 60.0f + 20, 0, (loop / 5) * 60.0f + walkerRowsZ()};
        SceneObject& route = path("Walk" + std::to_string(loop),
                                  {c + Vec3{0, 0, 20}, c + Vec3{20, 0, 20}, c + Vec3{20, 0, 0}, c});
        box("PNo", "PBox", c + Vec3{0, 1, 10}, {4, 2, 3}, true);
        box("PNo", "PBox", c + Vec3{20, 1, 10}, {4, 2, 3}, true);
        for (int i = 0; i < kWalkersPerLoop; ++i) {
            SceneObject& w = scene.createObject("Walker");
            w.transform().setPosition(c + Vec3{0, 0, 5.0f * i});
            w.addComponent<Rigidbody>().isKinematic = true;
            w.addComponent<CapsuleCollider>().radius = 0.3f;
            auto& p = w.addComponent<Pedestrians>();
            p.PathGroup = route.handle();
            p.distFrompath = 0.6f;
            p.ifGhostcar = !layout.walkersOnLegs && i % 2 == 0;
            p.xvalue = c.x;
            p.zvalue = c.z;
            walkerSteps.push_back(&p);
            if (!p.ifGhostcar) walkerSteps.push_back(&w.addComponent<WalkForward>());
            if (layout.walkersOnLegs) {
                scene.createObject("LegLeft", &w).transform().setLocalPosition({-0.1f, -0.054f, 0});
                scene.createObject("LegRight", &w).transform().setLocalPosition({0.1f, -0.054f, 0});
                w.addComponent<WalkerStride>();
            }
        }
    }

    // The world's part of one frame, in the frame loop's order; `everyCarScans` makes it
    // the frame in which every car's scan falls at once.
    void worldFrame(bool everyCarScans) {
        for (TrafficLightSystem* j : junctions) j->update();
        for (Component* w : walkerSteps) w->update();
        const std::size_t first = everyCarScans ? 0 : static_cast<std::size_t>(frame % kFramesPerScan);
        const std::size_t stride = everyCarScans ? 1 : kFramesPerScan;
        for (std::size_t i = first; i < cars.size(); i += stride) callOperation(*cars[i], "Sensors");
        for (AIMove* car : cars) car->lateUpdate();
        ++frame;
    }
};

void BM_WorldFrame(benchmark::State& state) {
    const bool everyCarScans = state.range(0) != 0;
    Town town;
    PhysicsWorld& physics = town.runtime.service<PhysicsWorld>();
    for (auto _ : state) {
        town.worldFrame(everyCarScans);
        state.PauseTiming();
        physics.step();
        state.ResumeTiming();
    }
    int blocked = 0;
    for (const AIMove* car : town.cars) blocked += car->blocked() ? 1 : 0;
    state.counters["cars_standing"] = blocked;
}
BENCHMARK(BM_WorldFrame)->ArgName("everyCarScans")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(2);

void BM_WorldScan(benchmark::State& state) {
    Town town;
    std::size_t i = 0;
    for (auto _ : state) {
        callOperation(*town.cars[i], "Sensors");
        i = (i + 1) % town.cars.size();
    }
}
BENCHMARK(BM_WorldScan)->Unit(benchmark::kMicrosecond);

void BM_TownFrame(benchmark::State& state) {
    Town town;
    for (AIMove* car : town.cars) car->invokeRepeating("Sensors", 0.1, 0.5);
    for (auto _ : state) town.runtime.frame(kFrame);
}
BENCHMARK(BM_TownFrame)->Unit(benchmark::kMicrosecond)->MinTime(2);

// 600 cars and 200 walkers: a whole runtime frame, physics step and scheduler included,
// every car scanning every 0.5 s.
void BM_TownCapacityFrame(benchmark::State& state) {
    Town town(kCapacityTown);
    for (AIMove* car : town.cars) car->invokeRepeating("Sensors", 0.1, 0.5);
    for (auto _ : state) town.runtime.frame(kFrame);
    int moving = 0;
    for (const AIMove* car : town.cars) moving += car->blocked() ? 0 : 1;
    state.counters["cars_moving"] = moving;
    state.counters["walkers"] = static_cast<double>(town.layout.walkerLoops * kWalkersPerLoop);
}
BENCHMARK(BM_TownCapacityFrame)->Unit(benchmark::kMicrosecond)->MinTime(3);

}  // namespace
}  // namespace kerbside
