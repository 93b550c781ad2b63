// The windowed program's check of each scene it shows: a scene is checked once when it
// becomes active, and again only when a scene is loaded anew.

#include "app/window/art_name_watch.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/render/art/art_source.h"
#include "engine/render/render.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_manager.h"
#include "support/small_art.h"

namespace kerbside::testing {
namespace {

void load(Runtime& runtime, const char* text) {
    const ParseResult parsed = parseSceneText(text, "town.json", runtime.types());
    ASSERT_TRUE(parsed.document) << parsed.error;
    std::string error;
    ASSERT_TRUE(runtime.scenes().loadDocument(*parsed.document, 1, error)) << error;
}

constexpr const char* kTown = R"({"format": "kerbside-scene/1", "name": "Town", "objects": [
    {"name": "Lamp", "components": [{"type": "MeshRenderer",
        "fields": {"mesh": "primitives/cube", "materials": ["material:Asphalt", "material:Cheese"]}}]},
    {"name": "Moon", "components": [{"type": "MeshRenderer",
        "fields": {"mesh": "roads/moon", "materials": ["material:Asphalt"]}}]}]})";

TEST(ArtNameWatchTest, EachLoadedSceneIsCheckedOnceNamingTheObjectAndTheName) {
    Engine engine;
    Runtime& runtime = engine.runtime();
    SmallArt art;
    ArtNameWatch watch;
    EXPECT_EQ(watch.afterFrame(runtime.scenes(), art, runtime.log()), 0u);  // no scene yet

    load(runtime, kTown);
    EXPECT_EQ(watch.afterFrame(runtime.scenes(), art, runtime.log()), 2u);
    EXPECT_TRUE(runtime.log().contains("Town: /Lamp: MeshRenderer materials[1] names \"Cheese\""));
    EXPECT_TRUE(runtime.log().contains("Town: /Moon: MeshRenderer names the mesh \"roads/moon\""));
    // The same scene running on is not checked again.
    EXPECT_EQ(watch.afterFrame(runtime.scenes(), art, runtime.log()), 0u);

    // Loaded anew, it is a new scene and is checked again.
    load(runtime, kTown);
    EXPECT_EQ(watch.afterFrame(runtime.scenes(), art, runtime.log()), 2u);
}

}  // namespace
}  // namespace kerbside::testing
