// The driving town as it ships (the scene builder's town-high.json and town-low.json):
//
//   BM_TownSceneLoad/detail  parse and instantiate a built driving scene: the file read and
//                            checked against the game's types, then every object and
//                            component made and started (awake, onEnable, start)
//   BM_BusiestLessonFrame    a whole runtime frame (game and physics) of the lesson with the
//                            most AI cars and walkers in motion, found by loading every
//                            lesson once; its traffic and walkers drive and walk, the
//                            learner's car stands at the start
//
// Goals (Release build, one core): the full-detail load under 150 ms; a frame of the
// busiest lesson under 0.5 ms. Building the two scenes with the scene builder is timed
// by bench/time-scene-builds (under 10 s for both).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/game_types.h"
#include "app/program_paths.h"
#include "engine/core/runtime.h"
#include "engine/engine.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_manager.h"
#include "level/my_game_manager.h"
#include "state/saved_keys.h"
#include "world/world.h"

namespace kerbside {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kLessons = 40;
constexpr int kHighDetail = 1;  // build index of town-high.json; town-low.json is 2

std::filesystem::path townFile(int buildIndex) {
    return defaultSceneDir("lesson_bench") / (buildIndex == kHighDetail ? "town-high.json" : "town-low.json");
}

// A runtime holding what a player has saved after the first menu start.
struct Game {
    Engine engine;
    Runtime& runtime = engine.runtime();

    Game() {
        registerGameTypes(runtime.types());
        PreferenceStore& prefs = runtime.prefs();
        keys::set(prefs, keys::Controls, 1);
        keys::set(prefs, keys::DrivingSide, "L");
        keys::set(prefs, keys::Sfx, 0);
        keys::set(prefs, keys::TotalCash, 35000);
        keys::set(prefs, keys::WhichCar, 18);
    }

    // Loads lesson `level` (0-based, as "WhichLevel" holds it); false with `error` set.
    bool load(const SceneDocument& town, int buildIndex, int level, std::string& error) {
        keys::set(runtime.prefs(), keys::WhichLevel, level);
        return runtime.scenes().loadDocument(town, buildIndex, error);
    }

    // As the measurement drive does: the lesson's opening, then the engine started.
    void openLesson() {
        runtime.simulate(2.5, kFrame);
        if (auto* manager = runtime.activeScene()->findObjectOfType<MyGameManager>())
            callOperation(*manager, "EngineStartFunction");
        runtime.simulate(1, kFrame);
    }

    // AI cars and walkers that are switched on.
    int movers() const {
        int count = 0;
        for (const auto& root : runtime.activeScene()->roots()) {
            for (const AIMove* car : root->getComponentsInChildren<AIMove>())
                count += car->isActiveAndEnabled();
            for (const Pedestrians* w : root->getComponentsInChildren<Pedestrians>())
                count += w->isActiveAndEnabled();
        }
        return count;
    }
};

bool parseTown(int buildIndex, const TypeRegistry& types, SceneDocument& out, benchmark::State& state) {
    ParseResult parsed = parseSceneFile(townFile(buildIndex), types);
    if (!parsed.document) {
        state.SkipWithError(
            ("cannot read the built town (build the kerbside_town_scenes target): " + parsed.error).c_str());
        return false;
    }
    out = std::move(*parsed.document);
    return true;
}

void BM_TownSceneLoad(benchmark::State& state) {
    const int buildIndex = static_cast<int>(state.range(0));
    Game game;
    std::size_t objects = 0;
    for (auto _ : state) {
        ParseResult parsed = parseSceneFile(townFile(buildIndex), game.runtime.types());
        std::string error = parsed.error;
        if (!parsed.document || !game.load(*parsed.document, buildIndex, 0, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.PauseTiming();
        objects = 0;
        for (const auto& root : game.runtime.activeScene()->roots())
            root->walk([&](SceneObject&) { return ++objects, true; });
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_TownSceneLoad)->ArgName("detail")->Arg(kHighDetail)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_BusiestLessonFrame(benchmark::State& state) {
    Game game;
    SceneDocument town;
    if (!parseTown(kHighDetail, game.runtime.types(), town, state)) return;
    std::string error;
    int busiest = 0, most = -1;
    for (int level = 0; level < kLessons; ++level) {
        if (!game.load(town, kHighDetail, level, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        game.openLesson();
        const int movers = game.movers();
        if (movers > most) most = movers, busiest = level;
    }
    if (!game.load(town, kHighDetail, busiest, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    game.openLesson();
    for (auto _ : state) game.runtime.frame(kFrame);
    state.counters["lesson"] = busiest + 1;
    state.counters["cars_and_walkers"] = game.movers();
}
BENCHMARK(BM_BusiestLessonFrame)->Unit(benchmark::kMicrosecond)->MinTime(3);

}  // namespace
}  // namespace kerbside
