// Look-ups, instantiate and handles.

#include "engine/engine.h"
#include "support/headless.h"

namespace kerbside::testing {
namespace {

// Checks how objects are found, copied and referred to, and how separate runtimes stay apart. The
// fixture builds one active and one inactive branch, each with a child named Plane and a root
// tagged Zone, so a look-up that ignores activity or the path gives a visibly wrong answer. The
// copy and handle tests add their own objects and compare addresses, because equal names would not
// show which object a handle reaches. The RuntimeTest cases use no fixture and build their own
// Engine or bare Runtime.
class ObjectsTest : public HeadlessTest {
  protected:
    ObjectsTest() {
        auto& parking = scene.createObject("AngleParking");
        parking.setTag("Zone");
        scene.createObject("Plane", &parking).setTag("Ground");
        auto& hidden = scene.createObject("Hidden");
        hidden.setActive(false);
        hidden.setTag("Zone");
        scene.createObject("Plane", &hidden);
    }
};

TEST_F(ObjectsTest, LookUpsByNamePathAndTagSeeActiveObjectsUnlessAsked) {
    EXPECT_EQ(scene.find("AngleParking/Plane")->path(), "/AngleParking/Plane");
    EXPECT_EQ(scene.find("/AngleParking/Plane")->path(), "/AngleParking/Plane");
    EXPECT_EQ(scene.find("Hidden"), nullptr);
    // This Plane is itself switched on; its inactive parent is what keeps it from being found.
    EXPECT_EQ(scene.find("Hidden/Plane"), nullptr);
    EXPECT_NE(scene.find("Hidden/Plane", true), nullptr);
    EXPECT_EQ(scene.find("Plane/AngleParking"), nullptr);
    EXPECT_EQ(scene.findWithTag("Ground")->name(), "Plane");
    // AngleParking and Hidden both carry the tag, so the count is 1 among active objects and 2
    // when inactive ones are asked for.
    EXPECT_EQ(scene.findAllWithTag("Zone").size(), 1u);
    EXPECT_EQ(scene.findAllWithTag("Zone", true).size(), 2u);
    EXPECT_EQ(scene.findWithTag("zone"), nullptr) << "tags are case-sensitive";
}

TEST_F(ObjectsTest, FirstComponentOfAType) {
    auto& o = scene.createObject("Holder");
    auto& first = o.addComponent<Recorder>();
    o.addComponent<Recorder>();
    EXPECT_EQ(scene.findObjectOfType<Recorder>(), &first);
    EXPECT_EQ(o.getComponents<Recorder>().size(), 2u);
    EXPECT_EQ(scene.find("AngleParking")->getComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(runtime.scenes().findObjectOfType<Recorder>(), &first);
}

TEST_F(ObjectsTest, InstantiateDeepCopiesFieldsAndPointsInnerReferencesIntoTheCopy) {
    SceneObject& prefab = scene.createPrefab("Car");
    auto& wheel = scene.createObject("Wheel", &prefab);
    auto& body = prefab.addComponent<Recorder>();
    auto& wheelRecorder = wheel.addComponent<Recorder>();
    auto& outside = scene.createObject("Outside");
    body.count = 7;
    body.label = "car";
    body.numbers = {1, 2, 3};
    body.target = wheel.handle();             // inside the copied tree
    body.peer = handleOf(wheelRecorder);      // inside too
    wheelRecorder.target = outside.handle();  // outside stays as it is
    prefab.transform().setPosition({1, 2, 3});
    frames(1);
    EXPECT_TRUE(journal().empty()) << "a prefab never wakes";

    // The copy wakes inside instantiate, although its prefab never did: the journal is read below
    // without another frame.
    SceneObject& clone = runtime.instantiate(prefab);
    EXPECT_EQ(clone.name(), "Car(Clone)");
    // Only the root of the copy gets the "(Clone)" suffix; children keep their names.
    EXPECT_EQ(clone.children().at(0)->name(), "Wheel");
    EXPECT_EQ(clone.transform().position(), Vec3(1, 2, 3));
    auto* copy = clone.getComponent<Recorder>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->count, 7);
    EXPECT_EQ(copy->label, "car");
    EXPECT_EQ(copy->numbers, (std::vector<int>{1, 2, 3}));
    // Compared by address: a handle copied as it stands would still point at the prefab's own
    // Wheel, which has the same name.
    EXPECT_EQ(copy->target.get(), clone.children()[0].get());
    EXPECT_EQ(copy->peer.get(), clone.children()[0]->getComponent<Recorder>());
    EXPECT_EQ(clone.children()[0]->getComponent<Recorder>()->target.get(), &outside);
    EXPECT_EQ(journal().front(), "Car(Clone).awake");
    EXPECT_EQ(scene.find("Car(Clone)"), &clone);
    EXPECT_EQ(scene.find("Car"), nullptr) << "prefabs are found by no look-up";
}

TEST_F(ObjectsTest, InstantiateUnderAParentKeepsTheLocalPose) {
    auto& original = scene.createObject("Sign");
    original.transform().setLocalPosition({0, 1, 0});
    auto& parent = scene.createObject("Group");
    parent.transform().setPosition({10, 0, 0});
    SceneObject& clone = runtime.instantiate(original, &parent);
    EXPECT_EQ(clone.parent(), &parent);
    // The local position (0, 1, 0) is kept under a parent at (10, 0, 0), so the world position is
    // (10, 1, 0). Keeping the world position instead would give (0, 1, 0).
    EXPECT_EQ(clone.transform().position(), Vec3(10, 1, 0));
}

TEST_F(ObjectsTest, HandlesReadEmptyOnceTheirTargetIsGoneEvenWhenTheSlotIsReused) {
    auto& a = scene.createObject("A");
    const Handle<SceneObject> h = a.handle();
    runtime.destroy(a);
    frames(1);
    auto& b = scene.createObject("B");  // may reuse A's slot
    EXPECT_FALSE(h);
    EXPECT_EQ(h.get(), nullptr);
    // get() gives null for a lost target, but the arrow throws, so a stale handle used without a
    // check ends in an exception and not in a null access.
    EXPECT_THROW(h->name(), MissingReference);
    EXPECT_TRUE(b.handle());
}

TEST_F(ObjectsTest, SurvivingObjectsStayAcrossSceneChanges) {
    auto& keeper = scene.createObject("Keeper");
    keeper.addComponent<Recorder>();
    runtime.scenes().keepAcrossLoads(keeper);
    const Handle<SceneObject> h = keeper.handle();
    // The keeper has to be marked before this call, since making the new scene unloads the old
    // one.
    runtime.scenes().createScene("next");
    EXPECT_TRUE(h);
    EXPECT_EQ(runtime.scenes().find("Keeper"), h.get());
    EXPECT_TRUE(h->activeInHierarchy());
}

}  // namespace
}  // namespace kerbside::testing

namespace kerbside::testing {
namespace {

TEST(RuntimeTest, RuntimesAreIndependent) {
    auto a = std::make_unique<Engine>();
    Engine bEngine;
    Runtime& b = bEngine.runtime();
    a->runtime().scenes().createScene("a").createObject("Only in a");
    a->runtime().setTimeScale(0.5);
    a->runtime().prefs().setInt("TotalCash", 5);
    EXPECT_EQ(b.scenes().find("Only in a"), nullptr);
    EXPECT_EQ(b.time().timeScale(), 1.0);
    EXPECT_EQ(b.prefs().getInt("TotalCash"), 0);
    // Engine a is held by pointer so that it can be destroyed first. Running b afterwards shows
    // that b relies on nothing a owned.
    a.reset();
    b.scenes().createScene("b").createObject("B");
    b.runFrames(2);
    EXPECT_NE(b.scenes().find("B"), nullptr);
}

// The core alone runs scenes and frames; the parts the engine assembly adds are asked
// for with a clear error, not a crash.
TEST(RuntimeTest, ABareCoreRunsScenesAndNamesWhatItLacks) {
    Runtime core;
    // The bare core offers loadedScenes(), while scenes() throws below because it belongs to the
    // added parts.
    core.loadedScenes().createScene("bare").createObject("Thing").addComponent<Recorder>();
    core.runFrames(2);
    // Made outside a frame, the component starts in the first frame and is updated in it too, so
    // two frames give two updates.
    EXPECT_EQ(core.service<Journal>().with("Thing.update").size(), 2u);
    EXPECT_THROW(core.prefs(), std::logic_error);
    EXPECT_THROW(core.scenes(), std::logic_error);
    EXPECT_EQ(core.types().find("BoxCollider"), nullptr) << "engine types come with the assembly";
    Engine engine;
    // The same look-up succeeds here while the bare core is still alive, so registered types
    // belong to a runtime and are not shared by the process.
    EXPECT_NE(engine.runtime().types().find("BoxCollider"), nullptr);
}

}  // namespace
}  // namespace kerbside::testing
