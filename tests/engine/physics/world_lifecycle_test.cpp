// Colliders and bodies joining and leaving: batches, switching off, destroying,
// changing owner, and fields that cannot make a shape.

#include <limits>

#include "physics_fixture.h"

namespace kerbside::testing {
namespace {

class WorldLifecycleTest : public PhysicsTest {
  protected:
    bool wallAhead() {
        RaycastHit hit;
        return world().raycast({0, 0, 0}, {0, 0, 1}, 5, hit);
    }
};

TEST_F(WorldLifecycleTest, CollidersSwitchedOnJoinTogetherAtTheNextStep) {
    for (int i = 0; i < 100; ++i) box("House" + std::to_string(i), {i * 3.0f, 0, 10}, {2, 2, 2});
    EXPECT_EQ(world().colliderCount(), 0u) << "waiting, with the fields set after they were added";
    steps(1);
    EXPECT_EQ(world().colliderCount(), 100u);
}

TEST_F(WorldLifecycleTest, SwitchedOffObjectLeavesAtOnceAndReturnsWhenSwitchedOn) {
    SceneObject& wall = box("Wall", {0, 0, 3}, {4, 2, 0.5f});
    steps(1);
    wall.setActive(false);
    EXPECT_EQ(world().colliderCount(), 0u);
    EXPECT_FALSE(wallAhead());
    wall.setActive(true);
    EXPECT_TRUE(wallAhead());
}

TEST_F(WorldLifecycleTest, DestroyedColliderAndBodyLeaveAtTheEndOfTheFrame) {
    box("Zone", {0, 0, 0}, {4, 2, 2}, true).addComponent<ContactLog>();
    SceneObject& c = car("Car", {0, 0, 0}, {0, 0, 0});
    steps(2);
    runtime.destroy(*c.getComponent<BoxCollider>());
    runtime.destroy(*c.getComponent<Rigidbody>());
    EXPECT_EQ(world().colliderCount(), 2u) << "still there until the end of the frame";
    steps(1);
    EXPECT_EQ(world().colliderCount(), 1u);
    EXPECT_EQ(world().bodyCount(), 0u);
    steps(3);
    EXPECT_EQ(count("exit"), 0u);
    runtime.destroy(c);
    steps(2);
    EXPECT_EQ(count("Zone.stay"), 1u) << "the second step's; the destroy frame's is dropped";
}

TEST_F(WorldLifecycleTest, ColliderJoinsABodyAddedLaterAndGoesBackToStaticWithout) {
    SceneObject& crate = box("Crate", {0, 5, 0}, {1, 1, 1});
    steps(1);
    BoxCollider& collider = *crate.getComponent<BoxCollider>();
    EXPECT_EQ(collider.attachedRigidbody(), nullptr);
    Rigidbody& rb = body(crate, false);
    steps(10);
    EXPECT_EQ(collider.attachedRigidbody(), &rb);
    EXPECT_LT(crate.transform().position().y, 5) << "the crate is a falling body now";
    EXPECT_EQ(world().colliderCount(), 1u);

    rb.setEnabled(false);
    const Vec3 stopped = crate.transform().position();
    steps(10);
    EXPECT_EQ(collider.attachedRigidbody(), nullptr);
    EXPECT_EQ(crate.transform().position(), stopped);
    RaycastHit hit;
    EXPECT_TRUE(world().raycast(stopped + Vec3(0, 3, 0), {0, -1, 0}, 5, hit)) << "static where it stopped";
}

TEST_F(WorldLifecycleTest, ColliderThatCannotMakeAShapeIsLoggedAndStaysOutUntilRefreshed) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    SceneObject& wall = box("Wall", {0, 0, 3}, {4, nan, 0.5f});
    EXPECT_FALSE(wallAhead());
    EXPECT_TRUE(logged("BoxCollider on /Wall: size (4, nan, 0.5) is not a usable size"));
    wall.getComponent<BoxCollider>()->size = {4, 2, 0.5f};
    wall.getComponent<BoxCollider>()->refresh();
    EXPECT_TRUE(wallAhead());

    auto& capsule = box("Pole", {5, 0, 0}, {1, 1, 1}).addComponent<CapsuleCollider>();
    capsule.direction = 3;
    steps(1);
    EXPECT_TRUE(logged("CapsuleCollider on /Pole: direction 3 is not 0 (x), 1 (y) or 2 (z)"));
}

TEST_F(WorldLifecycleTest, RefreshAppliesChangedFieldsOfAColliderInTheWorld) {
    SceneObject& wall = box("Wall", {0, 0, 10}, {4, 2, 0.5f});
    EXPECT_FALSE(wallAhead());
    wall.getComponent<BoxCollider>()->size = {4, 2, 14};
    wall.getComponent<BoxCollider>()->refresh();
    EXPECT_TRUE(wallAhead());
}

// Static colliders of one area share a Bullet object; one leaving must not confuse
// which of the others a ray or a contact names.
TEST_F(WorldLifecycleTest, StaticColliderLeavingItsAreaLeavesItsNeighboursAsTheyWere) {
    SceneObject& a = box("A", {0, 0, 3}, {1, 1, 1});
    box("B", {4, 0, 3}, {1, 1, 1});
    box("C", {8, 0, 3}, {1, 1, 1});
    auto hitAt = [&](float x) {
        RaycastHit hit;
        return world().raycast({x, 0, 0}, {0, 0, 1}, 5, hit) ? hit.object->name() : std::string("nothing");
    };
    steps(1);
    a.setActive(false);
    EXPECT_EQ(hitAt(0), "nothing");
    EXPECT_EQ(hitAt(4), "B");
    EXPECT_EQ(hitAt(8), "C");
    a.setActive(true);
    EXPECT_EQ(hitAt(0), "A");
    EXPECT_EQ(hitAt(8), "C");
}

// A collider larger than an area is a Bullet object of its own; it behaves the same.
TEST_F(WorldLifecycleTest, LargeStaticCollidersBehaveAsSmallOnes) {
    for (const float width : {10.0f, 300.0f}) {
        SCOPED_TRACE(width);
        runtime.service<Journal>().lines.clear();
        SceneObject& ground = box("Ground", {0, -0.5f, 0}, {width, 1, width});
        SceneObject& zone = box("Zone", {0, 0.5f, 0}, {width, 1, width}, true);
        SceneObject& crate = box("Crate", {0, 2, 0}, {1, 1, 1});
        body(crate, false);
        crate.addComponent<ContactLog>();
        simulate(1.5);
        EXPECT_EQ(count("Crate.collision Ground"), 1u);
        EXPECT_EQ(count("Crate.enter Zone"), 1u);
        RaycastHit hit;
        ASSERT_TRUE(world().raycast({3, 5, 3}, {0, -1, 0}, 10, hit));
        EXPECT_EQ(hit.object.get(), &zone);
        QueryFilter solid;
        solid.includeTriggers = false;
        ASSERT_TRUE(world().raycast({3, 5, 3}, {0, -1, 0}, 10, hit, solid));
        EXPECT_EQ(hit.object.get(), &ground);
        for (SceneObject* o : {&ground, &zone, &crate}) runtime.destroy(*o);
        steps(1);
    }
}

TEST_F(WorldLifecycleTest, CloneOfATemplateJoinsWithTheTemplatesFields) {
    SceneObject& prefab = scene.createPrefab("Barrier");
    prefab.transform().setPosition({0, 0, 3});
    auto& shape = prefab.addComponent<BoxCollider>();
    shape.size = {4, 2, 0.5f};
    shape.isTrigger = true;
    prefab.addComponent<Rigidbody>().isKinematic = true;
    EXPECT_FALSE(wallAhead()) << "a template is in no world";
    SceneObject& clone = runtime.instantiate(prefab);
    RaycastHit hit;
    ASSERT_TRUE(world().raycast({0, 0, 0}, {0, 0, 1}, 5, hit));
    EXPECT_EQ(hit.bodyObject.get(), &clone);
    EXPECT_TRUE(hit.collider->isTrigger);
    EXPECT_TRUE(hit.rigidbody->isKinematic);
    ASSERT_NE(runtime.types().find("BoxCollider"), nullptr);
    EXPECT_NE(runtime.types().find("BoxCollider")->field("size"), nullptr) << "scene files name the fields";
    EXPECT_NE(runtime.types().find("Rigidbody")->field("constraints"), nullptr);
}

TEST_F(WorldLifecycleTest, ScaledObjectsScaleTheirColliders) {
    SceneObject& parent = scene.createObject("Block");
    parent.transform().setLocalScale({1, 1, 4});
    box("Wall", {0, 0, 10}, {1, 1, 1}, false, &parent);  // 4 deep: from 8 to 12
    RaycastHit hit;
    ASSERT_TRUE(world().raycast({0, 0, 0}, {0, 0, 1}, 20, hit));
    EXPECT_NEAR(hit.distance, 8, 1e-3);
    parent.transform().setLocalScale({1, 1, 2});
    steps(1);
    ASSERT_TRUE(world().raycast({0, 0, 0}, {0, 0, 1}, 20, hit));
    EXPECT_NEAR(hit.distance, 4, 1e-3) << "moved to z = 5 and 2 deep";
}

// A car body of many solid colliders: taking them out, one by one or with the body,
// makes the body's compound shape once, not once per collider.
class ManyColliderBodyTest : public WorldLifecycleTest {
  protected:
    static constexpr int kParts = 300;
    SceneObject* car = nullptr;
    std::vector<SceneObject*> parts;

    void SetUp() override {
        car = &scene.createObject("Car");
        car->transform().setPosition({0, 0, 10});
        body(*car, true);
        for (int i = 0; i < kParts; ++i)
            parts.push_back(&box("Part" + std::to_string(i), {0, 0, 10 + i * 0.01f}, {1, 1, 1}, false, car));
        steps(1);
        ASSERT_EQ(world().colliderCount(), static_cast<std::size_t>(kParts));
    }
    std::uint64_t buildsSince(std::uint64_t before) { return world().compoundBuilds() - before; }
};

TEST_F(ManyColliderBodyTest, SwitchingCollidersOffMakesTheCompoundOnceAndRaysSeeTheRest) {
    const std::uint64_t before = world().compoundBuilds();
    for (int i = 0; i < kParts - 1; ++i) parts[static_cast<std::size_t>(i)]->setActive(false);
    EXPECT_EQ(world().colliderCount(), 1u) << "they leave at once";
    RaycastHit hit;
    ASSERT_TRUE(world().raycast({0, 0, 0}, {0, 0, 1}, 20, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Part299") << "the one left";
    steps(2);
    EXPECT_EQ(buildsSince(before), 1u);
    parts.back()->setActive(false);
    EXPECT_FALSE(wallAhead());
    steps(1);
    EXPECT_EQ(buildsSince(before), 2u);
}

TEST_F(ManyColliderBodyTest, UnloadingOrDestroyingTheBodyMakesNoCompoundPerCollider) {
    for (bool unload : {false, true}) {
        SCOPED_TRACE(unload ? "scene unloaded" : "car destroyed");
        if (unload) SetUp();  // a second car in the fresh scene
        const std::uint64_t before = world().compoundBuilds();
        if (unload)
            runtime.scenes().createScene("next");
        else
            runtime.destroy(*car);
        steps(2);
        EXPECT_EQ(world().colliderCount(), 0u);
        EXPECT_EQ(world().bodyCount(), 0u);
        EXPECT_LE(buildsSince(before), 1u);
        parts.clear();
    }
}

}  // namespace
}  // namespace kerbside::testing
