// A walker's legs: swinging in opposite phase while it moves, one full swing a stride,
// settling under it when it stands; the walking itself is not touched.

#include "world/walker_stride.h"

#include "world_fixture.h"

namespace kerbside::testing {
namespace {

TEST(LegSwingTest, OneFullSwingAStrideLeftLegForwardFirst) {
    EXPECT_NEAR(legSwingDegrees(0, 30), 0, 1e-4);
    EXPECT_NEAR(legSwingDegrees(0.25f, 30), 30, 1e-4);
    EXPECT_NEAR(legSwingDegrees(0.5f, 30), 0, 1e-4);
    EXPECT_NEAR(legSwingDegrees(0.75f, 30), -30, 1e-4);
}

class WalkerStrideTest : public WorldTest {
  protected:
    WalkerStride& walker() {
        SceneObject& w = scene.createObject("Walker");
        scene.createObject("LegLeft", &w);
        scene.createObject("LegRight", &w);
        return w.addComponent<WalkerStride>();
    }
    // The leg's forward swing, degrees, from its pose.
    static float legDegrees(const WalkerStride& w, const char* leg) {
        const Vec3 foot = w.transform().find(leg)->localRotation() * Vec3(0, -1, 0);
        return glm::degrees(std::atan2(foot.z, -foot.y));
    }
    // Walks along +z at `speed` units a second for `seconds`.
    void walk(WalkerStride& w, float speed, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            Vec3 p = w.transform().position();
            p.z += speed * static_cast<float>(kFrame);
            w.transform().setPosition(p);
            frames(1);
        }
    }
};

TEST_F(WalkerStrideTest, WhileItWalksTheLegsSwingOppositeWaysAndStandingTheySettle) {
    WalkerStride& w = walker();
    w.stride = 1.2f;
    w.swing = 30;
    frames(1);
    // A quarter stride: the left leg at its most forward, the right at its most back.
    walk(w, 1.2f, 0.25);
    EXPECT_NEAR(legDegrees(w, "LegLeft"), 30, 1.5);
    EXPECT_NEAR(legDegrees(w, "LegRight"), -30, 1.5);
    EXPECT_NEAR(w.transform().position().z, 0.3f, 1e-4) << "it never moves the walker";

    walk(w, 0, 1);
    EXPECT_NEAR(legDegrees(w, "LegLeft"), 0, 0.05);
    EXPECT_NEAR(legDegrees(w, "LegRight"), 0, 0.05);
}

TEST_F(WalkerStrideTest, AWalkerThatOnlyStandsKeepsItsLegsStill) {
    WalkerStride& w = walker();
    walk(w, 0, 1);
    EXPECT_FLOAT_EQ(w.leftLegDegrees(), 0);
    EXPECT_EQ(w.transform().find("LegLeft")->localRotation(), Quat(1, 0, 0, 0));
}

TEST_F(WalkerStrideTest, AWalkerWithoutLegsIsLoggedAndLeftAlone) {
    SceneObject& w = scene.createObject("Legless");
    w.addComponent<WalkerStride>();
    frames(2);
    EXPECT_TRUE(runtime.log().contains("/Legless: WalkerStride needs the children LegLeft and LegRight"));
}

}  // namespace
}  // namespace kerbside::testing
