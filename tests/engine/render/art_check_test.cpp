// The check a scene gets when it loads: every mesh and material its renderers name is
// looked up in the art, and each one missing is logged with the object and the name.

#include "engine/render/art/art_check.h"
#include "engine/engine.h"
#include "engine/render/art/art_source.h"
#include "engine/render/render.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_manager.h"
#include "support/headless.h"
#include "support/small_art.h"

namespace kerbside::testing {
namespace {

TEST(ArtCheckTest, EveryNameTheArtLacksIsLoggedWithTheObjectAndTheName) {
    Engine engine;
    Runtime& runtime = engine.runtime();
    const ParseResult parsed = parseSceneText(R"({"format": "kerbside-scene/1", "name": "Town", "objects": [
        {"name": "Roads", "children": [
            {"name": "Good", "components": [{"type": "MeshRenderer",
                "fields": {"mesh": "primitives/cube", "materials": ["material:Asphalt", null]}}]},
            {"name": "Bad", "active": false, "components": [{"type": "MeshRenderer",
                "fields": {"mesh": "roads/moon", "materials": ["material:Asphalt", "material:Cheese"]}}]},
            {"name": "Empty", "components": [{"type": "MeshRenderer"}]}]}],
      "prefabs": [{"name": "Car0", "children": [{"name": "Body", "components": [{"type": "MeshRenderer",
                "fields": {"mesh": "cars/sled", "materials": ["material:Asphalt"]}}]}]}]})",
                                              "town.json", runtime.types());
    ASSERT_TRUE(parsed.document) << parsed.error;
    std::string error;
    ASSERT_TRUE(runtime.scenes().loadDocument(*parsed.document, 1, error)) << error;
    SmallArt art;
    const Scene& scene = *runtime.scenes().active();

    EXPECT_THAT(art::findMissingArt(scene, art),
                ::testing::ElementsAre(
                    "/Roads/Bad: MeshRenderer names the mesh \"roads/moon\", which the art has not got",
                    "/Roads/Bad: MeshRenderer materials[1] names \"Cheese\", which the art has not got",
                    "/Roads/Empty: MeshRenderer names no mesh",
                    "/Car0/Body: MeshRenderer names the mesh \"cars/sled\", which the art has not got"));
    EXPECT_EQ(art::checkArtNames(scene, art, runtime.log()), 4u);
    EXPECT_TRUE(runtime.log().contains("Town: /Roads/Bad: MeshRenderer names the mesh \"roads/moon\""));
    EXPECT_FALSE(runtime.log().contains("/Roads/Good"));
}

}  // namespace
}  // namespace kerbside::testing
