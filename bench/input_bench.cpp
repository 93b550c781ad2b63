// Input on the built town's interface: what one pointer event costs from its arrival to
// the car's new input, through the hit test of every canvas of the lesson.
//
//   BM_TapOnTheGas       a finger down on the gas pedal and up again: two hit tests, the
//                        hold, the on-screen controls' input handed to the car twice
//   BM_TwoThumbsDrive    the gas held while a second finger turns the wheel: one move
//                        of the wheel's finger, the car's steer updated with it
//   BM_TapOnNothing      a tap on the road, which lands on no widget
// The car hears each change before the frame goes on (pointer_input.h), so the latency
// from event to car input is this cost, inside the frame the event arrives in.

#include <benchmark/benchmark.h>

#include "app/game_types.h"
#include "app/program_paths.h"
#include "engine/core/runtime.h"
#include "engine/engine.h"
#include "engine/input/pointer_input.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/preference_store.h"
#include "engine/ui/rect_transform.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine/vehicle/vehicle_registry.h"
#include "state/saved_keys.h"

namespace kerbside {
namespace {

struct Town {
    Engine engine;
    bool ready = false;
    std::string error;

    Town() {
        Runtime& runtime = engine.runtime();
        registerGameTypes(runtime.types());
        keys::set(runtime.prefs(), keys::Controls, 1);
        keys::set(runtime.prefs(), keys::DrivingSide, "L");
        ParseResult parsed =
            parseSceneFile(defaultSceneDir("input_bench") / "town-high.json", runtime.types());
        error = parsed.error;
        ready = parsed.document && runtime.scenes().loadDocument(*parsed.document, 1, error);
        if (ready) runtime.runFrames(30);
    }
    Vec2 centre(const char* id) {
        const SceneObject* o = engine.runtime().activeScene()->findById(id);
        const std::optional<Rect> r = o ? o->getComponent<RectTransform>()->screenRect() : std::nullopt;
        return r ? r->min() + r->size() * 0.5f : Vec2(0, 0);
    }
};

void BM_TapOnTheGas(benchmark::State& state) {
    Town town;
    if (!town.ready) return state.SkipWithError(town.error.c_str());
    PointerInput& pointers = town.engine.runtime().service<PointerInput>();
    const Vec2 gas = town.centre("Gas1");
    for (auto _ : state) {
        pointers.down(1, gas);
        pointers.up(1);
    }
}
BENCHMARK(BM_TapOnTheGas);

void BM_TwoThumbsDrive(benchmark::State& state) {
    Town town;
    if (!town.ready) return state.SkipWithError(town.error.c_str());
    Runtime& runtime = town.engine.runtime();
    PointerInput& pointers = runtime.service<PointerInput>();
    const Vec2 wheel = town.centre("Steering1");
    pointers.down(1, town.centre("Gas1"));
    pointers.down(2, wheel + Vec2(0, 80));
    const VehicleController* car = runtime.service<VehicleRegistry>().newest();
    float angle = 0;
    for (auto _ : state) {
        angle += 0.05f;
        pointers.move(2, wheel + Vec2(80 * std::sin(angle), 80 * std::cos(angle)));
        benchmark::DoNotOptimize(car->input(InputSource::Touch).steer);
    }
}
BENCHMARK(BM_TwoThumbsDrive);

void BM_TapOnNothing(benchmark::State& state) {
    Town town;
    if (!town.ready) return state.SkipWithError(town.error.c_str());
    PointerInput& pointers = town.engine.runtime().service<PointerInput>();
    for (auto _ : state) {
        pointers.down(1, {640, 400});
        pointers.up(1);
    }
}
BENCHMARK(BM_TapOnNothing);

}  // namespace
}  // namespace kerbside
