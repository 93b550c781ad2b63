// The same scene and inputs give the same poses and events, bit for bit, in two runs.

#include <cstring>

#include "engine/engine.h"
#include "physics_fixture.h"

namespace kerbside::testing {
namespace {

// Builds a heap of tilted crates, a trigger zone and a kinematic plough inside an engine of its
// own, so that two runs living side by side in one process can be stepped alike and compared. The
// contact logs write to the journal of their own runtime, which gives the test an event history to
// compare besides the poses. The engine is declared first because the references after it are
// initialised from it.
struct TownRun {
    Engine engine;
    Runtime& runtime = engine.runtime();
    Scene& scene = runtime.scenes().createScene("town");
    std::vector<SceneObject*> crates;

    TownRun() {
        SceneObject& ground = scene.createObject("Ground");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<BoxCollider>().size = {40, 1, 40};
        for (int i = 0; i < 12; ++i) {
            SceneObject& crate = scene.createObject("Crate" + std::to_string(i));
            // Integer division puts four crates in a row: crate 5 starts at x = 0.9 - 1.5 = -0.6,
            // y = 4.5, z = 0.8.
            crate.transform().setPosition({(i % 4) * 0.9f - 1.5f, 1 + i * 0.7f, (i / 4) * 0.8f});
            crate.transform().setEulerAngles({i * 7.0f, i * 13.0f, i * 3.0f});
            auto& shape = crate.addComponent<BoxCollider>();
            shape.size = {0.8f, 0.5f, 0.6f};
            crate.addComponent<Rigidbody>().mass = 1 + i * 0.25f;
            crate.addComponent<ContactLog>();
            crates.push_back(&crate);
        }
        SceneObject& zone = scene.createObject("Zone");
        zone.addComponent<SphereCollider>().radius = 2;
        zone.getComponent<SphereCollider>()->isTrigger = true;
        zone.addComponent<ContactLog>();
        SceneObject& plough = scene.createObject("Plough");
        plough.transform().setPosition({-8, 0.5f, 0.5f});
        plough.addComponent<BoxCollider>().size = {1, 1, 3};
        plough.addComponent<Rigidbody>().isKinematic = true;
        plough.addComponent<Mover>().velocity = {3, 0, 0};
    }
};

TEST(DeterminismTest, TwoRunsGiveBitIdenticalPosesAndEvents) {
    TownRun first, second;
    first.runtime.runFrames(300, 1.0 / 60);
    second.runtime.runFrames(300, 1.0 / 60);
    for (std::size_t i = 0; i < first.crates.size(); ++i) {
        const Vec3 p1 = first.crates[i]->transform().position(),
                   p2 = second.crates[i]->transform().position();
        const Quat q1 = first.crates[i]->transform().rotation(),
                   q2 = second.crates[i]->transform().rotation();
        // Comparing bytes is stricter than ==: it tells 0 from -0, and matches a NaN with the same
        // NaN.
        EXPECT_EQ(std::memcmp(&p1, &p2, sizeof p1), 0) << first.crates[i]->name();
        EXPECT_EQ(std::memcmp(&q1, &q2, sizeof q1), 0) << first.crates[i]->name();
    }
    const auto& heard = first.runtime.service<Journal>().lines;
    // Without this, two empty journals would pass as equal.
    EXPECT_GT(heard.size(), 20u) << "the crates collided and crossed the zone";
    EXPECT_EQ(heard, second.runtime.service<Journal>().lines);
    // Crate 0 starts at x = -1.5, so a heap the plough never reached fails here.
    EXPECT_GT(first.crates[0]->transform().position().x, -1.4f) << "the plough moved them";
}

}  // namespace
}  // namespace kerbside::testing
