// The road world as a scene file names it: every component and field under the name
// the scene builder writes, loaded and run.

#include <string>

#include "engine/scene/scene_loader.h"
#include "world_fixture.h"

namespace kerbside::testing {
namespace {

// Loads a small town from JSON text and runs it for a second, to show that the type and field
// names in the file reach working components. The text is parsed against the runtime's registered
// types, the resulting document is loaded as a scene, and each system is then judged by something
// it did: a car moved, a lamp changed, a walker walked, an arrow turned. Strings such as "#tyre"
// refer to objects by their id, and some are used before the object appears in the text, so
// references have to be resolved across the whole document.
constexpr const char* kTown = R"({
  "format": "kerbside-scene/1",
  "name": "Town",
  "objects": [
    {"id": "lane", "name": "Lane", "components": [{"type": "PathO", "fields": {"RayColor": "#ff0000"}}],
     "children": [{"name": "W0", "position": [0, 0.75, 0]}, {"name": "W1", "position": [0, 0.75, 300]}]},
    {"name": "Car", "tag": "Traffic", "position": [0, 0.75, 0], "components": [
      {"type": "Rigidbody", "fields": {"isKinematic": true}},
      {"type": "BoxCollider", "fields": {"size": [2, 1.5, 4.5]}},
      {"type": "AIMove", "fields": {"PathGroup": "#lane", "speed": 8, "intAICounter": 1, "gobjTyre1": "#tyre",
        "sixTyres": false, "sensorPlace": 0, "sensorLength": 5, "frontSensorstartpoint": 4.19,
        "frontSensorSideDist": 1.28, "frontSensorAngle": 30, "distFrompath": 1, "DestroyMe": false}}],
     "children": [{"id": "tyre", "name": "Tyre"}]},
    {"name": "Junction", "components": [{"type": "TrafficLightSystem", "fields": {
      "RLights": ["#r0", "#r1", "#r2", "#r3"], "YLights": ["#y0", "#y1", "#y2", "#y3"],
      "GLights": ["#g0", "#g1", "#g2", "#g3"], "Timer": 4.5}}],
     "children": [{"id": "r0", "name": "R0"}, {"id": "r1", "name": "R1"}, {"id": "r2", "name": "R2"},
                  {"id": "r3", "name": "R3"}, {"id": "y0", "name": "Y0"}, {"id": "y1", "name": "Y1"},
                  {"id": "y2", "name": "Y2"}, {"id": "y3", "name": "Y3"}, {"id": "g0", "name": "G0"},
                  {"id": "g1", "name": "G1"}, {"id": "g2", "name": "G2"}, {"id": "g3", "name": "G3"}]},
    {"id": "walk", "name": "Walk", "children": [{"name": "P0", "position": [20, 0, 0]}]},
    {"name": "Walker", "position": [10, 0, 0], "components": [
      {"type": "Pedestrians", "fields": {"PathGroup": "#walk", "intAICounter": 0, "distFrompath": 0.5,
        "ifGhostcar": false, "xvalue": 0, "yvalue": 0, "zvalue": 0}},
      {"type": "WalkForward", "fields": {"speed": 1}}]},
    {"name": "Chain", "components": [{"type": "CheckpointSystem", "fields": {
      "CP": ["#cp0"], "ParkingArea": "#parking", "pointingArrow": "#arrow"}}]},
    {"id": "cp0", "name": "CP0", "position": [-50, 0, 0], "components": [
      {"type": "ICP", "fields": {"Checkpoints": true, "DisableArrow": false}}]},
    {"id": "parking", "name": "Parking", "active": false},
    {"id": "arrow", "name": "Arrow", "components": [
      {"type": "lookAtDest", "fields": {"smooth": false, "damping": 6}}]}
  ]
})";

class SceneFileTest : public WorldTest {};

TEST_F(SceneFileTest, ATownSceneNamingEveryWorldTypeLoadsAndRuns) {
    ParseResult parsed = parseSceneText(kTown, "town.json", runtime.types());
    // Parsing and loading fail separately, each with its own error text. Both are asserted because
    // the lines after them use the parsed document and the loaded scene.
    ASSERT_TRUE(parsed.document) << parsed.error;
    std::string error;
    ASSERT_TRUE(runtime.scenes().loadDocument(*parsed.document, 1, error)) << error;
    Scene& town = *runtime.activeScene();
    simulate(1);

    const SceneObject& car = *town.find("Car");
    // intAICounter is 1, so the car heads straight for W1 at z = 300; at speed 8 one second takes
    // it from 0 to 8.
    EXPECT_NEAR(car.transform().position().z, 8, 1e-3) << "8 units a second from the first frame";
    // The tyre is known to the car only through "#tyre", so its turning shows that the reference
    // was resolved.
    EXPECT_GT(town.find("Tyre")->transform().localEulerAngles().x, 0);
    // Timer starts at 4.5 and one second has run, so the cycle is near 5.5 s, where approach 1
    // shows yellow and no longer red.
    EXPECT_TRUE(town.find("Y1")->activeSelf()) << "the junction started 4.5 s into its cycle";
    // R1 is expected to be switched off, so the search is told to include inactive objects.
    EXPECT_FALSE(town.find("R1", true)->activeSelf());
    // The walker starts at x = 10 with speed 1. The bound of 10.3, not 11, leaves time for it to
    // turn toward its waypoint first.
    EXPECT_GT(town.find("Walker")->transform().position().x, 10.3f) << "the walker walks toward x = 20";
    const auto* arrow = town.find("Arrow")->getComponent<lookAtDest>();
    // The file gives the arrow no target; it comes from the chain, through the pointingArrow
    // field.
    EXPECT_EQ(nameOf(arrow->Target), "CP0");
    // The arrow stands at the origin and CP0 at x = -50, and with smooth off it points there
    // exactly.
    EXPECT_LT(math::angleBetween(arrow->transform().forward(), Vec3{-1, 0, 0}), 0.01f);
    // No field in the file links the checkpoint to its chain, so it must have found the system
    // itself.
    EXPECT_EQ(town.find("CP0")->getComponent<ICP>()->chain(),
              town.find("Chain")->getComponent<CheckpointSystem>());
}

}  // namespace
}  // namespace kerbside::testing
