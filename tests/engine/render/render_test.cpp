// Render data: quality levels, material keywords, cameras, and loading from scenes.

#include <climits>

#include "engine/engine.h"
#include "engine/render/render.h"
#include "engine/scene/scene_loader.h"
#include "support/headless.h"

namespace kerbside::testing {
namespace {

TEST(QualitySettingsTest, SixPresetsByIndexStartingAtTheHighest) {
    Engine engine;
    Runtime& runtime = engine.runtime();
    auto& quality = runtime.service<QualitySettings>();
    std::vector<std::string> names;
    for (const auto& p : quality.presets()) names.push_back(p.name);
    EXPECT_THAT(names, ::testing::ElementsAre("Very Low", "Low", "Medium", "High", "Very High", "Ultra"));
    EXPECT_EQ(quality.qualityLevel(), 5);
    for (int level : {1, 3, 5}) {
        EXPECT_TRUE(quality.setQualityLevel(level));
        EXPECT_EQ(quality.qualityLevel(), level);
    }
}

TEST(QualitySettingsTest, TheGamesLowMediumAndHighTradePixelsShadowsDistanceAndDetail) {
    const std::vector<QualityPreset> presets = QualitySettings::defaultPresets();
    const QualityPreset& low = presets[1];
    const QualityPreset& medium = presets[3];
    const QualityPreset& high = presets[5];
    EXPECT_EQ(low.shadowDistance, 0) << "low draws no shadows";
    EXPECT_GT(medium.shadowDistance, 0);
    EXPECT_GT(high.shadowDistance, medium.shadowDistance);
    EXPECT_LT(low.renderScale, medium.renderScale);
    EXPECT_LE(medium.renderScale, high.renderScale);
    EXPECT_EQ(high.renderScale, 1);
    EXPECT_LT(low.drawDistance, medium.drawDistance);
    EXPECT_LT(medium.drawDistance, high.drawDistance);
    EXPECT_LT(low.lodBias, medium.lodBias);
    EXPECT_LT(medium.lodBias, high.lodBias);
}

TEST(QualitySettingsTest, AnIndexOutsideThePresetsIsLoggedAndKeepsTheLevel) {
    Engine engine;
    Runtime& runtime = engine.runtime();
    auto& quality = runtime.service<QualitySettings>();
    quality.setQualityLevel(3);
    for (int bad : {-1, 6, INT_MIN, INT_MAX}) {
        EXPECT_FALSE(quality.setQualityLevel(bad));
        EXPECT_EQ(quality.qualityLevel(), 3);
        EXPECT_TRUE(runtime.log().contains("quality level " + std::to_string(bad) +
                                           " refused: the presets are 0 to 5"));
    }
}

TEST(QualitySettingsTest, FewerPresetsPullTheLevelDownAndNoneAreRefused) {
    Engine engine;
    Runtime& runtime = engine.runtime();
    auto& quality = runtime.service<QualitySettings>();
    EXPECT_FALSE(quality.setPresets({}));
    EXPECT_EQ(quality.presets().size(), 6u);
    EXPECT_TRUE(quality.setPresets({{"Fast"}, {"Fancy"}}));
    EXPECT_EQ(quality.qualityLevel(), 1);
    EXPECT_EQ(quality.current().name, "Fancy");
}

TEST(MaterialTest, KeywordsToggleOnTheMaterialEveryRendererShares) {
    Engine engine;
    Runtime& runtime = engine.runtime();
    auto lights = runtime.assets().get<Material>("BrakeLight");
    lights->enableKeyword("_EMISSION");
    lights->enableKeyword("_EMISSION");
    EXPECT_TRUE(runtime.assets().get<Material>("BrakeLight")->isKeywordEnabled("_EMISSION"));
    EXPECT_FALSE(lights->isKeywordEnabled("_emission")) << "keywords are case-sensitive";
    lights->disableKeyword("_EMISSION");
    lights->disableKeyword("_EMISSION");
    EXPECT_FALSE(lights->isKeywordEnabled("_EMISSION"));
    EXPECT_TRUE(lights->keywords().empty());
}

class CameraTest : public HeadlessTest {
  protected:
    Camera& camera = scene.createObject("Camera").addComponent<Camera>();
};

TEST_F(CameraTest, DefaultsAndClipPlanes) {
    EXPECT_EQ(camera.farClipPlane(), 1000);
    EXPECT_EQ(camera.fieldOfView(), 60);
    EXPECT_TRUE(camera.setFarClipPlane(10));
    EXPECT_EQ(camera.farClipPlane(), 10);
}

TEST_F(CameraTest, ValuesThatLeaveNoViewAreRefusedAndKept) {
    for (float bad : {0.1f, -5.0f, NAN, INFINITY}) EXPECT_FALSE(camera.setFarClipPlane(bad)) << bad;
    for (float bad : {0.0f, 1000.0f, NAN}) EXPECT_FALSE(camera.setNearClipPlane(bad)) << bad;
    for (float bad : {0.0f, 180.0f, NAN}) EXPECT_FALSE(camera.setFieldOfView(bad)) << bad;
    EXPECT_EQ(camera.farClipPlane(), 1000);
    EXPECT_FLOAT_EQ(camera.nearClipPlane(), 0.3f);
    EXPECT_EQ(camera.fieldOfView(), 60);
    EXPECT_TRUE(logged("Camera on /Camera: far clip plane"));
}

TEST(RenderSceneTest, CamerasRenderersAndLightsLoadFromASceneFile) {
    Engine engine;
    Runtime& runtime = engine.runtime();
    const ParseResult parsed = parseSceneText(R"({"format": "kerbside-scene/1", "objects": [
        {"name": "CarCamObj", "children": [{"name": "Camera", "components": [
            {"type": "Camera", "fields": {"farClipPlane": 150, "fieldOfView": 50}}]}]},
        {"name": "Car", "components": [{"type": "MeshRenderer",
            "fields": {"mesh": "car18", "materials": ["material:Body", "material:BrakeLight", null]}}]},
        {"name": "Sun", "components": [{"type": "Light", "enabled": false,
            "fields": {"type": 0, "color": "#fff0d0", "intensity": 1.2}}]}]})",
                                              "town.json", runtime.types());
    ASSERT_TRUE(parsed.document) << parsed.error;
    std::string error;
    ASSERT_TRUE(runtime.scenes().loadDocument(*parsed.document, 1, error)) << error;

    auto* camera = runtime.scenes().find("CarCamObj")->getComponentInChildren<Camera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->farClipPlane(), 150);
    EXPECT_EQ(camera->fieldOfView(), 50);
    auto& car = *runtime.scenes().find("Car")->getComponent<MeshRenderer>();
    ASSERT_EQ(car.materials.size(), 3u);
    EXPECT_EQ(car.materials[1], runtime.assets().get<Material>("BrakeLight"));
    EXPECT_EQ(car.materials[2], nullptr);
    auto& sun = *runtime.scenes().find("Sun")->getComponent<Light>();
    EXPECT_FALSE(sun.enabled());
    EXPECT_FLOAT_EQ(sun.intensity, 1.2f);
}

}  // namespace
}  // namespace kerbside::testing
