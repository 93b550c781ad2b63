/*
 * Puts a shipped town build on the test runtime and lets tests look at the result. The fixture's
 * constructor registers the game types and fills the preferences, and load() relies on both when
 * it parses and starts a scene. Parsed documents outlive the single test, while the runtime
 * belongs to each fixture. Failures to read, parse or load are thrown as runtime_error with their
 * reason.
 */
#include "town/town_scene.h"

#include <fstream>
#include <map>
#include <stdexcept>

#include "app/game_types.h"
#include "app/program_paths.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/scene_loader.h"
#include "state/saved_keys.h"
#include "support/source_tree.h"

namespace kerbside::testing {

namespace {

// Parsed once per build for the whole program: every lesson loads the same document.
const SceneDocument& townDocument(const Build& build, const TypeRegistry& types) {
    // Keyed by file name. A std::map keeps its elements in place, so a reference returned for one
    // build stays valid when the other is added. A failed parse throws before the emplace, so
    // nothing broken is kept.
    static std::map<std::string, SceneDocument> parsed;
    auto found = parsed.find(build.file);
    if (found == parsed.end()) {
        const std::filesystem::path file = defaultSceneDir("town_tests") / build.file;
        if (!std::filesystem::exists(file))
            throw std::runtime_error(file.string() + " is missing: build the kerbside_town_scenes target");
        ParseResult result = parseSceneFile(file, types);
        if (!result.document) throw std::runtime_error(result.error);
        found = parsed.emplace(build.file, std::move(*result.document)).first;
    }
    return found->second;
}

}  // namespace

std::filesystem::path contentDir() {
    return sourceTree() / "content";
}

nlohmann::json textTable(const std::string& language) {
    const std::filesystem::path file = contentDir() / "text" / (language + ".json");
    std::ifstream in(file);
    // Checked before parsing so that the error names the path.
    if (!in) throw std::runtime_error("cannot read " + file.string());
    return nlohmann::json::parse(in);
}

TownSceneTest::TownSceneTest() {
    registerGameTypes(runtime.types());
    PreferenceStore& prefs = runtime.prefs();
    keys::set(prefs, keys::Controls, 1);
    keys::set(prefs, keys::DrivingSide, "L");
    keys::set(prefs, keys::Sfx, 1);
    keys::set(prefs, keys::SV, 0.5f);
    keys::set(prefs, keys::SAG, 0);
    keys::set(prefs, keys::TotalCash, 35000);
    keys::set(prefs, keys::WhichCar, 18);
}

MyGameManager& TownSceneTest::load(const Build& build, int level) {
    // Saved before the document loads, so the scene starts with this lesson already chosen.
    keys::set(runtime.prefs(), keys::WhichLevel, level);
    std::string error;
    if (!runtime.scenes().loadDocument(townDocument(build, runtime.types()), build.index, error))
        throw std::runtime_error(error);
    auto* manager = runtime.activeScene()->findObjectOfType<MyGameManager>(true);
    if (!manager) throw std::runtime_error(std::string(build.file) + " has no MyGameManager");
    return *manager;
}

std::string TownSceneTest::groundUnder(const SceneObject& car) {
    RaycastHit hit;
    QueryFilter solid;
    solid.includeTriggers = false;
    // The ray starts above the car and would meet its body first. Walking up the parents rejects
    // colliders at any depth below the car.
    solid.acceptHit = [&](const Collider& c) {
        for (const SceneObject* o = &c.gameObject(); o; o = o->parent())
            if (o == &car) return false;
        return true;
    };
    // From 3 above the car's position, a ray of 10 reaches 7 below it: at y = 0.6 it covers 3.6
    // down to -6.4.
    const Vec3 from = car.transform().position() + Vec3{0, 3, 0};
    if (!runtime.service<PhysicsWorld>().raycast(from, Vec3{0, -1, 0}, 10, hit, solid)) return "nothing";
    return hit.object->name();
}

// Leaves the capture as it is, so a test loading several lessons must clear the log between them.
std::vector<std::string> TownSceneTest::errors() {
    std::vector<std::string> out;
    for (const LogEntry& e : runtime.log().captured())
        if (e.level == LogLevel::Error) out.push_back(e.text);
    return out;
}

}  // namespace kerbside::testing
