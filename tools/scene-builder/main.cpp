// kerbside_scene_builder: makes one scene file from a recipe of the content folder.
//
//   kerbside_scene_builder --content content --recipe frontend/frontend.recipe.json
//                          --out build/scenes/frontend.json
//
// The scene is assembled (recipe.h), checked against the game's field declarations
// (scene_checks.h), loaded through the game's own scene loader with every game type
// registered, and its lessons are checked where the loader placed them
// (lesson_checks.h). Only a scene that passes everything is written; otherwise every
// fault is printed and the exit status is 1.

#include <fstream>
#include <iostream>

#include <CLI/CLI.hpp>

#include "app/game_types.h"
#include "art_names.h"
#include "engine/audio/clip_catalogue.h"
#include "engine/core/core.h"
#include "engine/engine.h"
#include "engine/scene/scene_loader.h"
#include "lesson_checks.h"
#include "recipe.h"
#include "scene_checks.h"

namespace {

// Written beside the target and renamed over it, so that a failed or interrupted build
// never leaves a half-written scene for the game to load.
bool writeAtomically(const std::filesystem::path& out, const std::string& text, std::string& error) {
    std::error_code ec;
    if (out.has_parent_path()) std::filesystem::create_directories(out.parent_path(), ec);
    const std::filesystem::path temp = out.string() + ".part";
    {
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        file << text;
        if (!file) {
            error = "cannot write " + temp.string();
            return false;
        }
    }
    std::filesystem::rename(temp, out, ec);
    if (ec) {
        error = "cannot rename " + temp.string() + " to " + out.string() + ": " + ec.message();
        return false;
    }
    return true;
}

int build(int argc, char** argv) {
    CLI::App app{"Builds a Kerbside scene file from the content folder"};
    std::string content, recipeName, out, places;
    app.add_option("--content", content, "the content folder")->required()->check(CLI::ExistingDirectory);
    app.add_option("--recipe", recipeName, "the recipe, relative to the content folder")->required();
    app.add_option("--out", out, "the scene file to write")->required();
    app.add_option("--places", places, "also write the town's named places (the global `town`) to this file");
    CLI11_PARSE(app, argc, argv);

    using namespace kerbside;
    builder::ContentFiles files(content);
    std::string error;
    std::optional<builder::Recipe> recipe = builder::assemble(files, recipeName, error);
    if (!recipe) {
        std::cerr << "kerbside_scene_builder: " << error << "\n";
        return 1;
    }

    Engine engine;
    Runtime& runtime = engine.runtime();
    registerGameTypes(runtime.types());
    // Every clip a scene names must be in the clip catalogue, as it must when the game loads it.
    auto clips = ClipCatalogue::read(std::filesystem::path(content) / "audio/clips.json", error);
    if (!clips) {
        std::cerr << "kerbside_scene_builder: " << error << "\n";
        return 1;
    }
    clips->install(runtime.assets());
    const std::string sceneFile = std::filesystem::path(out).filename().string();
    const std::vector<std::string> faults = builder::withArtChecks(
        builder::checkScene(recipe->scene, recipe->controllers, runtime.types()), recipe->scene, content);
    for (const std::string& fault : faults)
        std::cerr << "kerbside_scene_builder: " << sceneFile << ": " << fault << "\n";
    if (!faults.empty()) return 1;

    const std::string text = recipe->scene.dump(1) + "\n";
    ParseResult parsed = parseSceneText(text, sceneFile, runtime.types());
    std::unique_ptr<Scene> built =
        parsed.document ? buildScene(runtime, *parsed.document, 0, error) : nullptr;
    if (!built) {
        std::cerr << "kerbside_scene_builder: the game's loader refuses the scene: "
                  << (parsed.document ? error : parsed.error) << "\n";
        return 1;
    }
    // The lessons are checked where the loader put them: world places, resolved references.
    const std::vector<std::string> lessonFaults = builder::checkLessons(*built);
    for (const std::string& fault : lessonFaults)
        std::cerr << "kerbside_scene_builder: " << sceneFile << ": " << fault << "\n";
    if (!lessonFaults.empty()) return 1;
    if (!places.empty() && !writeAtomically(places, recipe->town.dump(1) + "\n", error)) {
        std::cerr << "kerbside_scene_builder: " << error << "\n";
        return 1;
    }
    if (!writeAtomically(out, text, error)) {
        std::cerr << "kerbside_scene_builder: " << error << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Content is outside input: whatever slips past the checks is reported, never a crash.
    try {
        return build(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "kerbside_scene_builder: " << e.what() << "\n";
        return 1;
    }
}
