// The developer overlay: the lesson's trigger zones as boxes and its paths as lines.

#include "app/window/dev_overlay.h"
#include "engine/physics/colliders.h"
#include "support/headless.h"
#include "world/path_o.h"

namespace kerbside::testing {
namespace {

class DevOverlayTest : public HeadlessTest {};

TEST_F(DevOverlayTest, TriggerZonesAreBoxesOfTwelveEdgesInTheirTagsColour) {
    SceneObject& red = scene.createObject("Red");
    red.setTag("Red");
    red.transform().setLocalPosition({10, 0, 0});
    auto& zone = red.addComponent<BoxCollider>();
    zone.isTrigger = true;
    zone.size = {2, 4, 6};
    scene.createObject("Wall").addComponent<BoxCollider>();  // solid: not a zone
    SceneObject& off = scene.createObject("Off");
    off.addComponent<BoxCollider>().isTrigger = true;
    off.setActive(false);

    const OverlayFrame overlay = buildOverlay(runtime, {}, {}, "GPU");
    // Twelve lines is exactly one box. Drawing the solid wall or the inactive zone as well would
    // give 24 or more.
    ASSERT_EQ(overlay.lines.size(), 12u);
    // The bounds start inside out, so the first point replaces both.
    Vec3 lo(1e9f), hi(-1e9f);
    for (const DebugLine& l : overlay.lines) {
        EXPECT_GT(l.color.r, 0.9f);
        EXPECT_LT(l.color.g, 0.5f);
        lo = glm::min(lo, glm::min(l.from, l.to));
        hi = glm::max(hi, glm::max(l.from, l.to));
    }
    // The box sits at x = 10 with size 2, 4, 6. Half of each size either way gives x from 9 to 11,
    // y from -2 to 2 and z from -3 to 3.
    EXPECT_EQ(lo, Vec3(9, -2, -3));
    EXPECT_EQ(hi, Vec3(11, 2, 3));
    EXPECT_EQ(overlay.text.back(), "GPU");
}

TEST_F(DevOverlayTest, PathsAreDrawnWaypointToWaypoint) {
    SceneObject& path = scene.createObject("Path");
    path.addComponent<PathO>();
    // Three waypoints make two segments, 0 to 10 and 10 to 20. A closed loop would make three.
    for (float x : {0.0f, 10.0f, 20.0f})
        scene.createObject("Waypoint", &path).transform().setLocalPosition({x, 0, 0});
    const OverlayFrame overlay = buildOverlay(runtime, {}, {}, "GPU");
    ASSERT_EQ(overlay.lines.size(), 2u) << "no line back from the last waypoint to the first";
    EXPECT_EQ(overlay.lines[0].from.x, 0);
    EXPECT_EQ(overlay.lines[1].to.x, 20);
}

}  // namespace
}  // namespace kerbside::testing
