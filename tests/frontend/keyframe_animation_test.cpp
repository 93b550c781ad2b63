// The keyframe animation that moves the intro's cinematic camera: loaded from a scene
// file, played in scaled time while switched on, held while off, looped or not, and a
// path whose times go backwards refused.

#include "engine/render/keyframe_animation.h"
#include "engine/scene/scene_loader.h"
#include "frontend/register_frontend.h"
#include "support/headless.h"

namespace kerbside::testing {
namespace {

// Plays short camera paths written as scene text: loadPath builds a document with one object,
// parses it and loads it, then the tests step simulated time and compare the object's pose with
// the path. Faults show up at two points. A malformed keyframe is refused while loading and comes
// back as an error text, whereas times in the wrong order load without error and are only logged
// once the scene runs.
class KeyframeAnimationTest : public HeadlessTest {
  protected:
    // The parser is given this type list, so KeyframeAnimation must be in it before loadPath is
    // called.
    KeyframeAnimationTest() { registerFrontendTypes(runtime.types()); }

    // Returns an empty text on success, otherwise the parser's or the loader's error, so a test
    // can check for success and for a particular message alike. The fields are pasted in as they
    // are and must be a JSON object.
    std::string loadPath(const std::string& fields, bool enabled = true) {
        const std::string text = R"({"format": "kerbside-scene/1", "objects": [{"id": "cam", "name": "Cam",
            "components": [{"type": "KeyframeAnimation", "enabled": )" +
                                 std::string(enabled ? "true" : "false") + R"(, "fields": )" + fields +
                                 "}]}]}";
        ParseResult parsed = parseSceneText(text, "path.json", runtime.types());
        if (!parsed.document) return parsed.error;
        std::string error;
        if (!runtime.scenes().loadDocument(*parsed.document, 0, error)) return error;
        return "";
    }
    SceneObject& cam() { return *runtime.activeScene()->findById("cam"); }
    KeyframeAnimation& animation() { return *cam().getComponent<KeyframeAnimation>(); }
    Vec3 position() { return cam().transform().localPosition(); }

    // Moves 10 along x while turning 90 degrees in the first two seconds, then 10 along z. Each
    // leg changes a different axis, so a position tells how far the path has got.
    static constexpr const char* kPath = R"({"keyframes": [
        {"time": 0, "position": [0, 0, 0], "rotation": [0, 0, 0]},
        {"time": 2, "position": [10, 0, 0], "rotation": [0, 90, 0]},
        {"time": 4, "position": [10, 0, 10], "rotation": [0, 90, 0]}]})";
};

TEST_F(KeyframeAnimationTest, FollowsThePathInScaledTime) {
    ASSERT_EQ(loadPath(kPath), "");
    EXPECT_EQ(position(), Vec3(0, 0, 0)) << "the first pose from the start";
    runtime.setTimeScale(0.5);
    // Two seconds at half speed are one second of path: x is 5 and the turn 45 degrees.
    simulate(2);
    EXPECT_NEAR(animation().time(), 1, 0.02);
    // Measured against the animation's own time, so the small error from whole frames doesn't blur
    // the check.
    EXPECT_NEAR(position().x, 5 * animation().time(), 1e-3);
    EXPECT_NEAR(cam().transform().localEulerAngles().y, 45 * animation().time(), 1e-2);
    runtime.setTimeScale(1);
    simulate(10);
    EXPECT_NEAR(position().x, 10, 1e-4);
    EXPECT_NEAR(position().z, 10, 1e-4) << "without loop it rests on the last pose";
    EXPECT_DOUBLE_EQ(animation().time(), 4);
}

TEST_F(KeyframeAnimationTest, HoldsWhileOffAndStartsFromTheBeginningWhenFirstOn) {
    ASSERT_EQ(loadPath(kPath, false), "");
    // A place off the path, so that staying put can be told from being set to the first pose.
    cam().transform().setLocalPosition({-3, 0, 0});
    simulate(1);
    EXPECT_EQ(position(), Vec3(-3, 0, 0));
    animation().setEnabled(true);
    // No frame has run since the switch: turning it on applies the first pose at once.
    EXPECT_EQ(position(), Vec3(0, 0, 0));
    simulate(1);
    animation().setEnabled(false);
    const Vec3 held = position();
    simulate(1);
    EXPECT_EQ(position(), held);
    EXPECT_NEAR(animation().time(), 1, 0.02);
}

TEST_F(KeyframeAnimationTest, LoopsBackToTheStart) {
    ASSERT_EQ(loadPath(R"({"loop": true, "keyframes": [
        {"time": 0, "position": [0, 0, 0], "rotation": [0, 0, 0]},
        {"time": 1, "position": [4, 0, 0], "rotation": [0, 0, 0]}]})"),
              "");
    // A quarter second into the second round: 1.25 - 1 = 0.25, and x is 4 * 0.25 = 1.
    simulate(1.25);
    EXPECT_NEAR(animation().time(), 0.25, 0.02);
    EXPECT_NEAR(position().x, 1, 0.1);
}

TEST_F(KeyframeAnimationTest, APathGoingBackInTimeIsRefusedOnce) {
    ASSERT_EQ(loadPath(R"({"keyframes": [
        {"time": 2, "position": [1, 0, 0], "rotation": [0, 0, 0]},
        {"time": 1, "position": [2, 0, 0], "rotation": [0, 0, 0]}]})"),
              "");
    simulate(1);
    // The object keeps its own place; even the first keyframe, with x at 1, is not applied.
    EXPECT_EQ(position(), Vec3(0, 0, 0));
    // Many frames pass in that second, yet the fault is logged a single time.
    EXPECT_EQ(runtime.log().count("KeyframeAnimation on /Cam: keyframes[1] comes before keyframes[0]"), 1u);
}

TEST_F(KeyframeAnimationTest, BadKeyframesAreRefusedByTheLoader) {
    struct Case {
        const char* fields;
        const char* mentions;
    };
    for (const Case& c :
         {Case{R"({"keyframes": [{"time": 0, "position": [0, 0, 0]}]})", "no \"rotation\""},
          Case{R"({"keyframes": [{"time": -1, "position": [0, 0, 0], "rotation": [0, 0, 0]}]})", "0 or more"},
          Case{R"({"keyframes": [{"time": 0, "positon": [0, 0, 0], "rotation": [0, 0, 0]}]})",
               "unknown keyframe key \"positon\""},
          Case{R"({"keyframes": [5]})", "expected a keyframe"}}) {
        const std::string error = loadPath(c.fields);
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        // Each case has one keyframe, so the message must point at index 0.
        EXPECT_NE(error.find("keyframes[0]"), std::string::npos) << error;
    }
}

TEST_F(KeyframeAnimationTest, PlayRewinds) {
    ASSERT_EQ(loadPath(kPath, false), "");
    animation().setEnabled(true);
    // Three seconds in, the camera is at x 10 and z 5, so the rewind shows in both time and
    // position.
    simulate(3);
    ASSERT_TRUE(callOperation(animation(), "Play"));
    EXPECT_EQ(animation().time(), 0);
    EXPECT_EQ(position(), Vec3(0, 0, 0));
}

}  // namespace
}  // namespace kerbside::testing
