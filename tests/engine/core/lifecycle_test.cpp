// The order in which components hear their hooks, and what switching off means.

#include "support/headless.h"

namespace kerbside::testing {
namespace {

using ::testing::ElementsAre;

// Checks the order in which a component hears its hooks, by comparing lines that Recorder
// components leave in the runtime's Journal with an exact expected list. Most tests build objects
// in the fixture's scene, run some frames and then read the journal, clearing it first when
// earlier lines would get in the way. Small components defined here provoke cases that Recorder
// cannot: making an object in an update, inheriting or hiding a hook, and making and destroying
// objects during quit and unload. Awake and onEnable come at once when an object becomes active,
// while start waits for a frame, so where a frame is run matters.
struct Spawner : Component {
    static constexpr const char* kTypeName = "Spawner";
    bool spawned = false;
    void update() override {
        // Without this guard each further frame would spawn another object, and the exact journal
        // lists in the test would not hold.
        if (spawned) return;
        spawned = true;
        gameObject().scene()->createObject("Spawned").addComponent<Recorder>();
    }
};

struct Quitter : Component {
    static constexpr const char* kTypeName = "Quitter";
    bool heard = false;
    void onApplicationQuit() override { heard = true; }
};

class LifecycleTest : public HeadlessTest {};

// The frame loop calls a hook only on types with their own body for it: one inherited
// from a base between the type and Component, or hidden from view, still counts.
struct CountingBase : Component {
    int updates = 0, lates = 0, fixeds = 0;
    void update() override { ++updates; }
};
// Declares no hook itself. Its update sits in CountingBase, so looking only at what the type
// itself declares would miss it.
struct Inherits : CountingBase {
    static constexpr const char* kTypeName = "Inherits";
};
struct HidesItsHooks : Component {
    static constexpr const char* kTypeName = "HidesItsHooks";
    int lates = 0, fixeds = 0;

  private:
    // Private here, yet reachable through a virtual call on Component. Code that named this member
    // on the derived type to detect it would fail on access.
    void lateUpdate() override { ++lates; }
    void fixedUpdate() override { ++fixeds; }
};
struct Still : Component {
    static constexpr const char* kTypeName = "Still";
};

TEST_F(LifecycleTest, FrameHooksReachEveryTypeWithItsOwnBodyForThem) {
    const TypeInfo& inherits = runtime.types().ensure<Inherits>();
    // Only the update bit is expected: lates and fixeds in CountingBase are plain counters with no
    // hook behind them.
    EXPECT_EQ(inherits.frameHooks(), TypeInfo::kUpdate);
    EXPECT_EQ(runtime.types().ensure<HidesItsHooks>().frameHooks(),
              TypeInfo::kFixedUpdate | TypeInfo::kLateUpdate)
        << "a hook out of view is called, as it always was";
    EXPECT_EQ(runtime.types().ensure<Still>().frameHooks(), 0);
    EXPECT_EQ(runtime.types().ensure<Recorder>().frameHooks(), TypeInfo::kAllFrameHooks);

    auto& o = scene.createObject("O");
    auto& a = o.addComponent<Inherits>();
    o.addComponent<Still>();
    auto& h = o.addComponent<HidesItsHooks>();
    frames(3);
    EXPECT_EQ(a.updates, 3);
    EXPECT_EQ(h.lates, 3);
    // Fixed steps follow scaled time and not the number of frames, so three frames need not give
    // three steps and only a lower bound is checked.
    EXPECT_GT(h.fixeds, 0);
    // Switched off and on again, it is called from the next frame as before.
    o.setActive(false);
    // The frame spent switched off adds nothing: 3 updates before, 0 here and 1 after make the 4
    // expected below.
    frames(1);
    o.setActive(true);
    frames(1);
    EXPECT_EQ(a.updates, 4);
}

TEST_F(LifecycleTest, SceneStartRunsEveryAwakeThenEveryStartThenFrames) {
    // Built before it runs, as a loaded scene is.
    auto built = std::make_unique<Scene>(runtime, "built", 3);
    built->createObject("A").addComponent<Recorder>();
    auto& b = built->createObject("B");
    b.addComponent<Recorder>();
    built->createObject("C", &b).addComponent<Recorder>();
    EXPECT_TRUE(journal().empty()) << "nothing wakes before the scene runs";

    // Each object gets awake and onEnable as a pair before the next object's turn, and the starts
    // follow once the last object is awake. C, a child of B, comes after its parent.
    runtime.startScene(*built);
    EXPECT_THAT(journal(), ElementsAre("A.awake", "A.onEnable", "B.awake", "B.onEnable", "C.awake",
                                       "C.onEnable", "A.start", "B.start", "C.start"));
    journal().clear();
    frames(1);
    // Filtered by hook, so the check depends neither on how lines of different hooks interleave
    // nor on whether a fixed step fell in this frame.
    EXPECT_THAT(runtime.service<Journal>().with(".update"), ElementsAre("A.update", "B.update", "C.update"));
    EXPECT_THAT(runtime.service<Journal>().with("lateUpdate"),
                ElementsAre("A.lateUpdate", "B.lateUpdate", "C.lateUpdate"));
    // The runtime outlives this local scene, so the scene is unloaded before the unique_ptr frees
    // it.
    runtime.unloadScene(*built);
}

TEST_F(LifecycleTest, ObjectSwitchedOnLaterWakesThenAndStartsBeforeItsFirstUpdate) {
    auto& late = scene.createObject("Late");
    // Switched off before the component is added, because adding one to an active object wakes it
    // at once.
    late.setActive(false);
    late.addComponent<Recorder>();
    frames(3);
    EXPECT_TRUE(journal().empty()) << "an inactive object does not wake";

    late.setActive(true);
    // No frame has run since setActive, so both hooks were called from inside it. Start has to
    // wait for the next frame.
    EXPECT_THAT(journal(), ElementsAre("Late.awake", "Late.onEnable"));
    frames(1);
    EXPECT_THAT(journal(),
                ElementsAre("Late.awake", "Late.onEnable", "Late.start", "Late.update", "Late.lateUpdate"));
}

TEST_F(LifecycleTest, SwitchedOffObjectGetsNoUpdatesKeepsStateAndItsCallsGoOn) {
    auto& parent = scene.createObject("Parent");
    auto& child = scene.createObject("Child", &parent);
    auto& r = child.addComponent<Recorder>();
    frames(1);
    // One Ping adds one, so 42 at the end shows two things: the value was not reset while off, and
    // the scheduled call ran exactly once.
    r.count = 41;
    r.invoke("Ping", 0.5);

    // Only the parent's own flag changes. The child keeps activeSelf true but is inactive in the
    // hierarchy, which is what stops its frame hooks.
    parent.setActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    // Cleared after switching off, so the lines written by the switch itself stay out of the list
    // below.
    journal().clear();
    simulate(1.0);
    EXPECT_THAT(journal(), ElementsAre("Child.Ping")) << "no frame hooks, but the scheduled call still runs";
    EXPECT_EQ(r.count, 42) << "state is kept while off";

    parent.setActive(true);
    frames(1);
    EXPECT_THAT(journal(), ElementsAre("Child.Ping", "Child.onEnable", "Child.fixedUpdate", "Child.update",
                                       "Child.lateUpdate"))
        << "no second awake or start when switched back on";
}

TEST_F(LifecycleTest, DisabledComponentWakesButStartsOnlyWhenEnabled) {
    auto& o = scene.createObject("O");
    o.setActive(false);
    auto& r = o.addComponent<Recorder>();
    // Disabled while the object is still inactive, before it wakes. Activation then gives awake
    // alone; onEnable and start are held back until setEnabled(true).
    r.setEnabled(false);
    o.setActive(true);
    frames(2);
    EXPECT_THAT(journal(), ElementsAre("O.awake"));
    r.setEnabled(true);
    frames(1);
    EXPECT_THAT(journal(), ElementsAre("O.awake", "O.onEnable", "O.start", "O.update", "O.lateUpdate"));
}

TEST_F(LifecycleTest, ComponentDestroyedBeforeItsFirstFrameNeverStarts) {
    auto& o = scene.createObject("O");
    auto& r = o.addComponent<Recorder>();
    runtime.destroy(r);
    frames(2);
    // The component was already awake and enabled, so it still gets the matching onDisable and
    // onDestroy. Only start and the frame hooks are missing.
    EXPECT_THAT(journal(), ElementsAre("O.awake", "O.onEnable", "O.onDisable", "O.onDestroy"));
    EXPECT_EQ(o.getComponent<Recorder>(), nullptr);
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
    auto& o = scene.createObject("Doomed");
    auto& child = scene.createObject("Kid", &o);
    child.addComponent<Recorder>();
    frames(1);
    // Handles are taken before the destroy, because the references o and child must not be used
    // once the frame has ended.
    const Handle<SceneObject> handle = o.handle();
    const Handle<SceneObject> childHandle = child.handle();

    runtime.destroy(o);
    EXPECT_TRUE(handle) << "still there until the frame ends";
    EXPECT_EQ(scene.find("Doomed"), nullptr) << "but no longer found";
    frames(1);
    EXPECT_FALSE(handle);
    EXPECT_FALSE(childHandle);
    // Only the parent was passed to destroy; the child goes with it and still hears its own
    // onDestroy.
    EXPECT_EQ(journal().back(), "Kid.onDestroy");
    EXPECT_EQ(scene.roots().size(), 0u);
}

TEST_F(LifecycleTest, UsingADestroyedReferenceIsLoggedAndEndsOnlyThatCall) {
    auto& actor = scene.createObject("Actor");
    auto& r = actor.addComponent<Recorder>();
    auto& target = scene.createObject("Target");
    r.target = target.handle();
    runtime.destroy(target);
    // Destruction takes effect at the end of a frame, so without this one the target would still
    // be there and HideTarget would have something to hide.
    frames(1);

    EXPECT_FALSE(callOperation(r, "HideTarget"));
    EXPECT_TRUE(logged("Recorder.HideTarget on /Actor"));
    EXPECT_TRUE(logged("missing or destroyed"));
    frames(1);  // the runtime goes on
    EXPECT_TRUE(actor.activeSelf());
}

TEST_F(LifecycleTest, ObjectMadeInsideAnUpdateRunsFromTheNextFrame) {
    scene.createObject("S").addComponent<Spawner>();
    frames(1);
    // The new object wakes inside the update that made it, but gets no start or update in that
    // frame. Both come in the next one.
    EXPECT_THAT(journal(), ElementsAre("Spawned.awake", "Spawned.onEnable"));
    frames(1);
    EXPECT_THAT(journal(), ElementsAre("Spawned.awake", "Spawned.onEnable", "Spawned.start", "Spawned.update",
                                       "Spawned.lateUpdate"));
}

TEST_F(LifecycleTest, FixedUpdateRunsEveryFiftiethOfScaledTime) {
    scene.createObject("F").addComponent<Recorder>();
    frames(1);  // start
    journal().clear();
    simulate(1.0);
    // One second at 50 steps a second gives 50. At time scale 0.5 the same real second holds only
    // half a scaled second, hence 25 below.
    EXPECT_EQ(runtime.service<Journal>().with("fixedUpdate").size(), 50u);

    runtime.setTimeScale(0.5);
    journal().clear();
    simulate(1.0);
    EXPECT_EQ(runtime.service<Journal>().with("fixedUpdate").size(), 25u);
}

TEST_F(LifecycleTest, QuitTellsEveryAwakeComponent) {
    auto& q = scene.createObject("Q").addComponent<Quitter>();
    runtime.requestQuit();
    // No frame is run between the request and this check: the hook is called from within
    // requestQuit.
    EXPECT_TRUE(q.heard);
    EXPECT_TRUE(runtime.quitRequested());
}

// Makes and destroys objects from the hooks that run while a scene unloads or the game
// quits: enough new roots and components that the lists being walked grow past their
// room (run under AddressSanitizer, a walk over a list that moved is caught).
struct Churner : Component {
    static constexpr const char* kTypeName = "Churner";
    Handle<SceneObject> victim;
    // Makes 40 new roots, adds a component to its own object and destroys the victim, and only
    // then writes its line. The handle is tested first because the victim may have gone in an
    // earlier hook.
    void churn(const char* hook) {
        Scene& scene = *gameObject().scene();
        for (int i = 0; i < 40; ++i) scene.createObject(std::string(hook) + "Made").addComponent<Recorder>();
        gameObject().addComponent<Recorder>();
        if (victim) runtime().destroy(*victim);
        runtime().service<Journal>().lines.push_back(gameObject().name() + "." + hook);
    }
    void onDisable() override { churn("onDisable"); }
    void onDestroy() override { churn("onDestroy"); }
    void onApplicationQuit() override { churn("onApplicationQuit"); }
};

TEST_F(LifecycleTest, HooksThatMakeAndDestroyObjectsDuringQuitAndUnloadAreSafe) {
    std::vector<Churner*> churners;
    for (int i = 0; i < 3; ++i)
        churners.push_back(&scene.createObject("C" + std::to_string(i)).addComponent<Churner>());
    // C0 destroys C2, which comes after it in the walk, and C1 destroys C0, which has already had
    // its turn, so removal is tried in both directions.
    churners[0]->victim = churners[2]->gameObject().handle();
    churners[1]->victim = churners[0]->gameObject().handle();
    frames(1);
    journal().clear();
    runtime.requestQuit();
    // C0 destroys C2 before C2's turn, yet C2 is still told, since destruction is deferred.
    EXPECT_THAT(runtime.service<Journal>().with(".onApplicationQuit"),
                ElementsAre("C0.onApplicationQuit", "C1.onApplicationQuit", "C2.onApplicationQuit"))
        << "what the hooks made does not hear this quit";
    runtime.scenes().createScene("next");  // the churning scene unloads
    const Journal& j = runtime.service<Journal>();
    for (const char* name : {"C0", "C1", "C2"}) {
        EXPECT_FALSE(j.with(std::string(name) + ".onDisable").empty()) << name;
        EXPECT_FALSE(j.with(std::string(name) + ".onDestroy").empty()) << name;
    }
    // Only the new roots have names ending in Made. The Recorder that churn adds to the Churner's
    // own object journals under C0, C1 or C2 and is not counted.
    EXPECT_EQ(j.with("Made.onDestroy").size(), j.with("Made.awake").size())
        << "objects made while unloading wake and go with the scene";
    // 3 hooks times 40 objects times 3 churners gives at least 360.
    EXPECT_GE(j.with("Made.awake").size(), 3u * 40 * 3) << "made in every hook of every Churner";
}

}  // namespace
}  // namespace kerbside::testing
