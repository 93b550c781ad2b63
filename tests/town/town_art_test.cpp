// The art the built scenes name: every mesh and material of the town's two builds and
// of the front end is in the catalogue the build placed beside them, and each piece
// the scenes name can be made.

#include <fstream>
#include <functional>
#include <set>

#include <nlohmann/json.hpp>

#include "app/game_types.h"
#include "app/program_paths.h"
#include "engine/engine.h"
#include "engine/render/art/art_catalogue.h"
#include "engine/render/art/art_check.h"
#include "engine/render/render.h"
#include "engine/scene/scene_loader.h"
#include "rules/driving_rule_tables.h"
#include "support/headless.h"

namespace kerbside::testing {
namespace {

TEST(TownArtTest, EveryNameTheBuiltScenesUseIsInTheCatalogueBesideThem) {
    const std::filesystem::path scenes = defaultSceneDir("town_tests");
    std::string error;
    std::unique_ptr<art::ArtSource> art = art::loadGameArt(scenes, &error);
    ASSERT_NE(art, nullptr) << error;
    for (const char* file : {"town-high.json", "town-low.json", "frontend.json"}) {
        Engine engine;
        Runtime& runtime = engine.runtime();
        registerGameTypes(runtime.types());
        ParseResult parsed = parseSceneFile(scenes / file, runtime.types());
        ASSERT_TRUE(parsed.document) << parsed.error;
        std::unique_ptr<Scene> scene = buildScene(runtime, *parsed.document, 1, error);
        ASSERT_NE(scene, nullptr) << error;
        EXPECT_THAT(art::findMissingArt(*scene, *art), ::testing::IsEmpty()) << file;
        // Every renderer gives a material for each part of its mesh, so nothing is left undrawn.
        std::size_t renderers = 0;
        auto count = [&](const SceneObject& root) {
            root.walk([&](const SceneObject& o) {
                for (const MeshRenderer* r : o.getComponents<MeshRenderer>()) {
                    ++renderers;
                    const art::MeshData* mesh = art->mesh(r->mesh);
                    if (!mesh) continue;  // reported by findMissingArt above
                    EXPECT_EQ(r->materials.size(), mesh->subMeshes.size())
                        << file << ": " << o.path() << " draws " << r->mesh;
                }
                return true;
            });
        };
        for (const auto& root : scene->roots()) count(*root);
        for (const auto& prefab : scene->prefabs()) count(*prefab);
        EXPECT_GT(renderers, 20u) << file;
    }
}

// The town's own signs include a speed-limit sign for every limit the rule tables know,
// in both builds, so each limit a lesson judges has a sign somewhere in the town.
TEST(TownArtTest, EveryLimitOfTheRuleTablesHasItsSignInTheTown) {
    for (const char* file : {"town-high.json", "town-low.json"}) {
        std::ifstream in(defaultSceneDir("town_tests") / file);
        const nlohmann::json scene = nlohmann::json::parse(in);
        std::set<std::string> materials;
        std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& o) {
            for (const auto& c : o.value("components", nlohmann::json::array()))
                if (c.value("type", "") == "MeshRenderer")
                    for (const auto& m : c["fields"]["materials"]) materials.insert(m.get<std::string>());
            for (const auto& child : o.value("children", nlohmann::json::array())) walk(child);
        };
        for (const auto& root : scene["objects"])
            if (root.value("name", "") == "TownSigns") walk(root);
        int limits = 0;
        for (const EnterRow& row : enterRows()) {
            if (row.step != EnterStep::SpeedLimit) continue;
            ++limits;
            EXPECT_TRUE(materials.count("material:Sign" + std::string(row.literal)))
                << file << ": " << row.literal;
        }
        EXPECT_GE(limits, 7);
    }
}

}  // namespace
}  // namespace kerbside::testing
