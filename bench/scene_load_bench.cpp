// Cost of loading a driving scene: a generated 20 000-object town shaped like the real
// one (districts of blocks, each with a road, lamps and buildings with doors, windows
// and signs; every object has a transform and one or two components with a few fields,
// object and component references by "#id", forward references and assets). Parsing
// (JSON and checks against the type registry), building (objects, components, fields)
// and the whole load (parse, build and start: every awake, onEnable and start) are
// timed on their own; tearing the scene down is not timed.
//
// Goal: the whole load takes under 150 ms.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/core.h"
#include "engine/engine.h"
#include "engine/scene/scene_loader.h"

namespace kerbside {
namespace {

using nlohmann::json;

constexpr int kObjects = 20000;
constexpr int kDistricts = 20;
// A block: itself, a road, two lamps and four buildings of four objects each.
constexpr int kBlockObjects = 20;
constexpr int kBuildingsPerBlock = 4;

class BenchMaterial : public Asset {
  public:
    static constexpr const char* kAssetKind = "material";
};

class BenchBuilding : public Component {
  public:
    static constexpr const char* kTypeName = "BenchBuilding";
    static void reflect(TypeBuilder<BenchBuilding>& t) {
        t.field("floors", &BenchBuilding::floors)
            .field("height", &BenchBuilding::height)
            .field("tint", &BenchBuilding::tint)
            .field("label", &BenchBuilding::label);
    }
    int floors = 1;
    float height = 3;
    Color tint;
    std::string label;
};

class BenchProp : public Component {
  public:
    static constexpr const char* kTypeName = "BenchProp";
    static void reflect(TypeBuilder<BenchProp>& t) {
        t.field("material", &BenchProp::material)
            .field("tint", &BenchProp::tint)
            .field("castsShadow", &BenchProp::castsShadow);
    }
    std::shared_ptr<BenchMaterial> material;
    Color tint;
    bool castsShadow = true;
};

class BenchLamp : public Component {
  public:
    static constexpr const char* kTypeName = "BenchLamp";
    static void reflect(TypeBuilder<BenchLamp>& t) {
        t.field("target", &BenchLamp::target)
            .field("building", &BenchLamp::building)
            .field("brightness", &BenchLamp::brightness)
            .field("on", &BenchLamp::on);
    }
    Handle<SceneObject> target;
    Handle<BenchBuilding> building;
    float brightness = 1;
    bool on = false;
};

class BenchRoad : public Component {
  public:
    static constexpr const char* kTypeName = "BenchRoad";
    static void reflect(TypeBuilder<BenchRoad>& t) {
        t.field("next", &BenchRoad::next)
            .field("waypoints", &BenchRoad::waypoints)
            .field("speedLimit", &BenchRoad::speedLimit);
    }
    Handle<SceneObject> next;
    std::vector<Vec3> waypoints;
    int speedLimit = 50;
};

void registerTypes(Runtime& runtime) {
    runtime.types().ensure<BenchBuilding>();
    runtime.types().ensure<BenchProp>();
    runtime.types().ensure<BenchLamp>();
    runtime.types().ensure<BenchRoad>();
}

json component(const char* type, json fields) {
    return {{"type", type}, {"fields", std::move(fields)}};
}

json object(std::string name, json position, std::vector<json> components) {
    return {{"name", std::move(name)},
            {"position", std::move(position)},
            {"rotation", {0, 90, 0}},
            {"components", std::move(components)},
            {"children", json::array()}};
}

json prop(const char* material, int shade) {
    return component("BenchProp", {{"material", std::string("material:") + material},
                                   {"tint", {(shade % 10) / 10.0, 0.5, 0.25}},
                                   {"castsShadow", shade % 2 == 0}});
}

json building(int block, int index) {
    const std::string id = "b" + std::to_string(block) + "_" + std::to_string(index);
    json b = object("Building" + std::to_string(index), {index * 12.0, 0, 8},
                    {component("BenchBuilding", {{"floors", 2 + index},
                                                 {"height", 3.2 * (2 + index)},
                                                 {"tint", "#c0a080"},
                                                 {"label", "No. " + std::to_string(block * 10 + index)}}),
                     prop("Brick", index)});
    b["id"] = id;
    b["scale"] = {1, 1.5, 1};
    b["children"].push_back(object("Door", {0, 0, -4}, {prop("Wood", 1)}));
    b["children"].push_back(object("Window", {2, 3, -4}, {prop("Glass", 2)}));
    b["children"].push_back(object("Sign", {0, 4, -4}, {prop("Paint", 3)}));
    return b;
}

json block(int index, int blocks) {
    json b = object("Block" + std::to_string(index), {0, 0, index * 60.0}, {prop("Kerb", index)});
    const std::string next = "#r" + std::to_string((index + 1) % blocks);  // forward, and the last loops back
    json road = object("Road", {0, 0, 0},
                       {component("BenchRoad", {{"next", next},
                                                {"waypoints", {{0, 0, 0}, {0, 0, 30}, {0, 0, 60}}},
                                                {"speedLimit", 30 + 10 * (index % 3)}})});
    road["id"] = "r" + std::to_string(index);
    b["children"].push_back(std::move(road));
    for (int lamp = 0; lamp < 2; ++lamp) {
        const std::string lit = "#b" + std::to_string(index) + "_" + std::to_string(lamp);
        b["children"].push_back(
            object("Lamp" + std::to_string(lamp), {lamp * 30.0 - 15, 0, 2},
                   {component("BenchLamp",
                              {{"target", lit}, {"building", lit}, {"brightness", 0.8}, {"on", lamp == 0}}),
                    prop("Steel", lamp)}));
    }
    for (int i = 0; i < kBuildingsPerBlock; ++i) b["children"].push_back(building(index, i));
    return b;
}

// The town as scene text, and how many objects it holds; `indent` < 0 writes it compact.
std::string townText(int indent, int& objects) {
    const int blocks = (kObjects - kDistricts) / kBlockObjects;
    json districts = json::array();
    for (int d = 0; d < kDistricts; ++d)
        districts.push_back(object("District" + std::to_string(d), {d * 500.0, 0, 0}, {prop("Asphalt", d)}));
    for (int i = 0; i < blocks; ++i)
        districts[static_cast<std::size_t>(i % kDistricts)]["children"].push_back(block(i, blocks));
    objects = kDistricts + blocks * kBlockObjects;
    return json{{"format", kSceneFormat}, {"name", "Town"}, {"objects", std::move(districts)}}.dump(indent);
}

struct Town {
    explicit Town(int indent) : text(townText(indent, objects)) {}
    int objects = 0;
    std::string text;
};

// As the scene builder writes it (compact), or indented by two as a person would.
// Made once, on first use, which every case does before it starts timing.
const Town& town(bool indented = false) {
    static const Town compact(-1);
    static const Town pretty(2);
    return indented ? pretty : compact;
}

void reportSize(benchmark::State& state, const Town& measured) {
    state.counters["objects"] = measured.objects;
    state.counters["text_MB"] = static_cast<double>(measured.text.size()) / 1e6;
    state.counters["per_object"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * measured.objects,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

SceneDocument parsedTown(Runtime& runtime, benchmark::State& state) {
    ParseResult parsed = parseSceneText(town().text, "town.json", runtime.types());
    if (!parsed.document) state.SkipWithError(parsed.error.c_str());
    return parsed.document ? std::move(*parsed.document) : SceneDocument{};
}

void BM_SceneParse(benchmark::State& state) {
    Engine engine;
    Runtime& runtime = engine.runtime();
    registerTypes(runtime);
    const Town& measured = town(state.range(0) == 1);
    for (auto _ : state) {
        ParseResult parsed = parseSceneText(measured.text, "town.json", runtime.types());
        if (!parsed.document) {
            state.SkipWithError(parsed.error.c_str());
            break;
        }
        state.PauseTiming();
        parsed = {};  // freeing the JSON tree is not part of the load
        state.ResumeTiming();
    }
    reportSize(state, measured);
}
BENCHMARK(BM_SceneParse)->ArgName("indented")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SceneBuild(benchmark::State& state) {
    Engine engine;
    Runtime& runtime = engine.runtime();
    registerTypes(runtime);
    const SceneDocument document = parsedTown(runtime, state);
    for (auto _ : state) {
        std::string error;
        std::unique_ptr<Scene> scene = buildScene(runtime, document, 1, error);
        if (!scene) {
            state.SkipWithError(error.c_str());
            break;
        }
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    reportSize(state, town());
}
BENCHMARK(BM_SceneBuild)->Unit(benchmark::kMillisecond);

// What SceneManager does on the main thread after a parse: build, then start.
void BM_SceneBuildAndStart(benchmark::State& state) {
    Engine engine;
    Runtime& runtime = engine.runtime();
    registerTypes(runtime);
    const SceneDocument document = parsedTown(runtime, state);
    for (auto _ : state) {
        std::string error;
        if (!runtime.scenes().loadDocument(document, 1, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        state.PauseTiming();
        runtime.scenes().createScene("Empty");  // unloads the town
        state.ResumeTiming();
    }
    reportSize(state, town());
}
BENCHMARK(BM_SceneBuildAndStart)->Unit(benchmark::kMillisecond);

// The whole load: parse, build and start.
void BM_SceneLoad(benchmark::State& state) {
    Engine engine;
    Runtime& runtime = engine.runtime();
    registerTypes(runtime);
    const Town& measured = town();
    for (auto _ : state) {
        ParseResult parsed = parseSceneText(measured.text, "town.json", runtime.types());
        std::string error = parsed.error;
        if (!parsed.document || !runtime.scenes().loadDocument(*parsed.document, 1, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        state.PauseTiming();
        parsed = {};
        runtime.scenes().createScene("Empty");
        state.ResumeTiming();
    }
    reportSize(state, town());
}
BENCHMARK(BM_SceneLoad)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kerbside
