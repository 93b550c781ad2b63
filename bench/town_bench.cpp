// Cost of loading the real driving town: the full-detail build's scene file as the
// scene builder writes it (build index 1), parsed and instantiated with every game type
// registered, as the game does when a lesson starts.

#include <fstream>
#include <sstream>

#include <benchmark/benchmark.h>

#include "app/game_types.h"
#include "engine/engine.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_manager.h"

namespace kerbside {
namespace {

std::string townHigh() {
    std::ifstream in(std::string(KERBSIDE_SCENE_DIR) + "/town-high.json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void BM_TownHighLoad(benchmark::State& state) {
    Engine engine;
    Runtime& runtime = engine.runtime();
    registerGameTypes(runtime.types());
    const std::string text = townHigh();
    if (text.empty()) {
        state.SkipWithError("no town-high.json in " KERBSIDE_SCENE_DIR);
        return;
    }
    std::size_t objects = 0;
    for (auto _ : state) {
        ParseResult parsed = parseSceneText(text, "town-high.json", runtime.types());
        std::string error = parsed.error;
        if (!parsed.document) {
            state.SkipWithError(error.c_str());
            break;
        }
        std::unique_ptr<Scene> scene = buildScene(runtime, *parsed.document, 1, error);
        if (!scene) {
            state.SkipWithError(error.c_str());
            break;
        }
        state.PauseTiming();
        objects = 0;
        for (const auto& root : scene->roots())
            root->walk([&](const SceneObject&) {
                ++objects;
                return true;
            });
        scene.reset();
        parsed = {};
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_TownHighLoad)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kerbside
