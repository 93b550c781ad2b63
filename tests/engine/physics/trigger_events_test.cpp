// Trigger enter / stay / exit: when they fire, to whom, and what switching off means.

#include "engine/engine.h"
#include "physics_fixture.h"

namespace kerbside::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Lets boxes overlap or drives one through another, and reads from the journal which objects heard
// which trigger events, and in what order. The contact logs write the lines; small helper
// components switch off or destroy things from inside a callback, to show what is still delivered
// afterwards. Order matters in these tests: objects created earlier hear their side of a pair
// first, and components added earlier to an object are called first. An overlap gives an enter on
// its first step and a stay on each later one.
class TriggerEventsTest : public PhysicsTest {};

TEST_F(TriggerEventsTest, CarDrivenThroughZoneEntersOnceStaysEveryStepInsideAndExitsOnce) {
    box("Zone", {0, 0, 0}, {2, 2, 2}, true).addComponent<ContactLog>();
    // 0.2 units a step from x = -5: inside (|x| <= 1.5) from step 18 to step 32.
    car("Car", {-5, 0, 0}, {10, 0, 0});
    steps(1);  // components start after the first frame's fixed step: the car drives from the next

    // Seventeen driven steps bring the car to x = -5 + 17 * 0.2 = -1.6, just short of the -1.5
    // where the boxes meet; the next one takes it to -1.4.
    steps(17);
    EXPECT_THAT(lines("Car."), IsEmpty()) << "the boxes are 0.1 apart after step 17";
    steps(1);
    EXPECT_THAT(lines("Car."), ElementsAre("Car.enter Zone")) << "exact within the step the boxes meet";
    // That makes 50 driven steps, ending at x = 5, well past the exit at step 33, where x = 1.6.
    steps(32);
    EXPECT_EQ(count("Car.enter"), 1u);
    // The step of the enter sends no stay as well, so fifteen steps inside give fourteen stays.
    EXPECT_EQ(count("Car.stay Zone"), 14u) << "steps 19 to 32";
    EXPECT_EQ(count("Car.exit Zone"), 1u);
    EXPECT_EQ(lines("Car.").back(), "Car.exit Zone");
    EXPECT_EQ(count("Zone.enter Car"), 1u) << "the zone hears the same visit";
    EXPECT_EQ(count("Zone.stay Car"), 14u);
    EXPECT_EQ(count("Zone.exit Car"), 1u);
}

TEST_F(TriggerEventsTest, OverlappingZonesFireIndependently) {
    box("A", {0, 0, 0}, {2, 2, 2}, true);
    box("B", {1, 0, 0}, {2, 2, 2}, true);
    car("Car", {-5, 0, 0}, {10, 0, 0});
    steps(60);
    std::vector<std::string> visits;
    for (const auto& line : lines("Car."))
        if (line.find(".stay") == std::string::npos) visits.push_back(line);
    // Zone B overlaps the car for x from -0.5 to 2.5, which is steps 23 to 37. The order is
    // therefore enter A at 18, enter B at 23, exit A at 33, exit B at 38.
    EXPECT_THAT(visits, ElementsAre("Car.enter A", "Car.enter B", "Car.exit A", "Car.exit B"));
    EXPECT_EQ(count("Car.stay A"), 14u);
    EXPECT_EQ(count("Car.stay B"), 14u);
}

// Either side of a visit switched off leaves without an exit; switched on again while
// the car is still inside, the visit starts afresh.
TEST_F(TriggerEventsTest, SwitchingOffMidVisitIsSilentAndSwitchingOnEntersAgain) {
    // Both sides go through the same script, since either one may be the side that vanishes.
    for (const char* switched : {"Zone", "Car"}) {
        SCOPED_TRACE(switched);
        // The fixture and its journal live through both passes, so the lines of the first must not
        // be counted in the second.
        runtime.service<Journal>().lines.clear();
        SceneObject& zone = box("Zone", {0, 0, 0}, {4, 2, 2}, true);
        zone.addComponent<ContactLog>();
        SceneObject& parked = car("Car", {0, 0, 0}, {0, 0, 0});
        // Converted to a string because comparing two char pointers would compare addresses, not
        // text.
        SceneObject& target = std::string(switched) == "Zone" ? zone : parked;

        steps(3);
        EXPECT_THAT(lines("Car."), ElementsAre("Car.enter Zone", "Car.stay Zone", "Car.stay Zone"));
        target.setActive(false);
        steps(5);
        EXPECT_EQ(lines("Car.").size(), 3u) << "no exit, nothing more while it is off";
        EXPECT_EQ(count("exit"), 0u);
        target.setActive(true);
        steps(2);
        // Three lines from before the switch, then a new enter and one stay for the two steps
        // after it.
        EXPECT_THAT(lines("Car."), ElementsAre("Car.enter Zone", "Car.stay Zone", "Car.stay Zone",
                                               "Car.enter Zone", "Car.stay Zone"));
        runtime.destroy(zone);
        runtime.destroy(parked);
        // Gives the destroyed pair a frame to leave before the next pass builds objects with the
        // same names in the same place.
        steps(1);
    }
}

// Colliders leaving together, both sides of a visit among them, as when a lesson's cars
// and zones go at once: what stays in goes on hearing its visit, and nothing is heard
// from or about those that left.
TEST_F(TriggerEventsTest, CollidersLeavingTogetherEndOnlyTheirOwnVisits) {
    // The zone reaches from x = -3 to 3 and holds all three cars; the side zone, from 1 to 3,
    // holds only C. C is thus in two visits, of which one must end and the other go on.
    SceneObject& zone = box("Zone", {0, 0, 0}, {6, 2, 2}, true);
    zone.addComponent<ContactLog>();
    SceneObject& side = box("Side", {2, 0, 0}, {2, 2, 2}, true);
    SceneObject& a = car("A", {-2, 0, 0}, {0, 0, 0});
    SceneObject& b = car("B", {0, 0, 0}, {0, 0, 0});
    SceneObject& c = car("C", {2, 0, 0}, {0, 0, 0});
    steps(2);
    EXPECT_EQ(count("C.enter Side"), 1u);
    runtime.destroy(a);
    runtime.destroy(b);
    runtime.destroy(side);
    steps(1);
    // Counted after the step in which the three objects leave, so that the difference covers just
    // the two steps that follow.
    const std::size_t before = lines("").size();
    steps(2);
    EXPECT_THAT(lines("C.").back(), "C.stay Zone");
    // One stay for each step from the second to the fifth; the first step gave the enter.
    EXPECT_EQ(count("C.stay Zone"), 4u) << "its visit goes on";
    EXPECT_EQ(count("exit"), 0u);
    EXPECT_EQ(lines("").size() - before, 4u) << "only the zone and C, a stay each a step";
    // Now the two sides of the remaining visit leave together, and even that must not produce an
    // exit.
    runtime.destroy(zone);
    runtime.destroy(c);
    steps(2);
    EXPECT_EQ(count("exit"), 0u);
}

// A rule zone that is switched off by the car's own enter callback, as the one-way
// zones are, says nothing more: not to the car, not to itself.
struct SwitchesZoneOff : Component {
    static constexpr const char* kTypeName = "SwitchesZoneOff";
    // Switches off whatever it meets, in the middle of the delivery of a pair's events.
    void onTriggerEnter(Collider& other) override { other.gameObject().setActive(false); }
};

TEST_F(TriggerEventsTest, ZoneSwitchedOffInTheCarsEnterCallbackSendsNothingMore) {
    // The car first, so that its side of the pair is heard first.
    SceneObject& c = car("Car", {0, 0, 0}, {0, 0, 0});
    box("Zone", {0, 0, 0}, {4, 2, 2}, true).addComponent<ContactLog>();
    // After the car's log, which still hears this enter: then nothing.
    c.addComponent<SwitchesZoneOff>();
    // Further steps would show a late stay or exit if the pair were still remembered.
    steps(4);
    EXPECT_THAT(lines("Car."), ElementsAre("Car.enter Zone"));
    EXPECT_THAT(lines("Zone."), IsEmpty())
        << "the zone's side of the same enter comes after it was switched off";
}

// One row of the table below: what each side is, and whether the two overlapping objects should
// hear events.
struct Pairing {
    const char* name;
    bool triggerA;
    int bodyA;  // 0 none, 1 kinematic, 2 dynamic
    bool triggerB;
    int bodyB;
    bool events;
};

// In the table, events need a trigger on at least one side and a rigid body on at least one side.
// Two static objects stay silent even if both are triggers, and two solid colliders give no
// trigger events whatever bodies they have.
TEST(TriggerPairingTest, FollowsTheCommonEnginesRules) {
    const Pairing cases[] = {
        {"static trigger, static collider", true, 0, false, 0, false},
        {"two static triggers", true, 0, true, 0, false},
        {"static trigger, kinematic collider", true, 0, false, 1, true},
        {"static trigger, dynamic collider", true, 0, false, 2, true},
        {"static trigger, kinematic trigger", true, 0, true, 1, true},
        {"kinematic trigger, static collider", true, 1, false, 0, true},
        {"kinematic trigger, kinematic collider", true, 1, false, 1, true},
        {"two kinematic colliders", false, 1, false, 1, false},
        {"static collider, kinematic collider", false, 0, false, 1, false},
    };
    for (const Pairing& p : cases) {
        SCOPED_TRACE(p.name);
        // A new engine for each row keeps the objects and journal lines of one row out of the
        // next.
        Engine engine;
        Runtime& runtime = engine.runtime();
        Scene& scene = runtime.scenes().createScene("pairing");
        auto make = [&](const char* name, bool trigger, int kind) {
            SceneObject& o = scene.createObject(name);
            o.addComponent<BoxCollider>().isTrigger = trigger;
            if (kind > 0) {
                auto& rb = o.addComponent<Rigidbody>();
                rb.isKinematic = kind == 1;
                // Keeps a dynamic body from falling, so that it still overlaps in the second
                // frame.
                rb.useGravity = false;
            }
            o.addComponent<ContactLog>();
        };
        // A is created first, which is why its lines come before B's in the expected list.
        make("A", p.triggerA, p.bodyA);
        make("B", p.triggerB, p.bodyB);
        // Two steps are the least that show both an enter and a stay.
        runtime.runFrames(2, 0.02);
        const auto& heard = runtime.service<Journal>().lines;
        if (p.events)
            EXPECT_THAT(heard, ElementsAre("A.enter B", "B.enter A", "A.stay B", "B.stay A"));
        else
            EXPECT_THAT(heard, IsEmpty());
    }
}

TEST_F(TriggerEventsTest, ABodysOwnTriggerIsNotInsideItsOwnColliders) {
    SceneObject& c = car("Car", {0, 0, 0}, {0, 0, 0});
    // The sensor spans z = -0.5 to 2.5, so it covers the car's own box as well as the wall. As a
    // child of the car it belongs to the car's body, which also makes its overlap with the static
    // wall count.
    box("Sensor", {0, 0, 1}, {1, 1, 3}, true, &c).addComponent<ContactLog>();
    box("Wall", {0, 0, 2}, {4, 2, 0.5f});
    steps(2);
    EXPECT_THAT(lines("Sensor."), ElementsAre("Sensor.enter Wall", "Sensor.stay Wall"))
        << "the sensor sees the wall and never the car's own box";
    EXPECT_EQ(count("Car.enter Car"), 0u);
}

// The collider's object and, when it is another, the body's object both hear an event.
TEST_F(TriggerEventsTest, ColliderObjectAndBodyObjectBothHear) {
    SceneObject& root = scene.createObject("Player");
    root.setTag("Player");
    body(root, true);
    root.addComponent<ContactLog>();
    box("Shell", {0, 0, 0}, {1, 1, 1}, false, &root).addComponent<ContactLog>();
    SceneObject& zone = box("StopZone", {0, 0, 0}, {3, 3, 3}, true);
    zone.setTag("Stop");
    zone.addComponent<ContactLog>();
    // A single step gives enters only. The collider's object hears first, then the body's, while
    // the zone hears once and is told of the collider's object, Shell.
    steps(1);
    EXPECT_THAT(lines("enter"),
                ElementsAre("Shell.enter StopZone", "Player.enter StopZone", "StopZone.enter Shell"));
    // Looked up through the transform first, because the next check dereferences the result.
    ASSERT_NE(root.transform().find("Shell"), nullptr);
    EXPECT_EQ(root.transform().find("Shell")->gameObject().getComponent<BoxCollider>()->attachedRigidbody(),
              root.getComponent<Rigidbody>());
}

struct SwitchesOthersOff : Component {
    static constexpr const char* kTypeName = "SwitchesOthersOff";
    Handle<Component> destroyed;
    Handle<Component> disabled;
    // Both handles are dereferenced unchecked, so they must be set before the first overlap.
    void onTriggerEnter(Collider&) override {
        runtime().destroy(*destroyed);
        disabled->setEnabled(false);
    }
};

TEST_F(TriggerEventsTest, ComponentSwitchedOffOrDestroyedByAnEarlierCallbackHearsNothing) {
    box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    SceneObject& c = box("Car", {0, 0, 0}, {1, 1, 1});
    body(c, true);
    // Must be added before the two logs: callbacks run in the order of addition, and it has to act
    // before they would be called.
    auto& first = c.addComponent<SwitchesOthersOff>();
    first.destroyed = c.addComponent<ContactLog>().handle();
    first.disabled = c.addComponent<ContactLog>().handle();
    steps(3);
    EXPECT_THAT(lines("Car."), IsEmpty());
}

// Destroys its own object, but only on meeting the object called Destroyer, so a test decides
// which overlap sets it off.
struct DestroysItsCar : Component {
    static constexpr const char* kTypeName = "DestroysItsCar";
    void onTriggerEnter(Collider& other) override {
        if (other.gameObject().name() == "Destroyer") runtime().destroy(gameObject());
    }
};

TEST_F(TriggerEventsTest, CarDestroyedByItsOwnCallbackHearsNothingMoreAndLeavesAtTheEndOfTheFrame) {
    // Created before the other zone so that its enter comes first; the enter for Other must then
    // not reach the car.
    box("Destroyer", {0, 0, 0}, {2, 2, 2}, true);
    box("Other", {0, 0, 0}, {2, 2, 2}, true);
    SceneObject& c = box("Car", {0, 0, 0}, {1, 1, 1});
    body(c, true);
    c.addComponent<DestroysItsCar>();
    c.addComponent<ContactLog>();
    steps(1);
    EXPECT_THAT(lines("Car."), IsEmpty()) << "the car went in its first callback";
    // Only the two zones are left. Destruction is deferred within the frame, so the callback that
    // asked for it can still return into a live object.
    EXPECT_EQ(world().colliderCount(), 2u) << "gone at the end of that frame";
    steps(3);
    EXPECT_EQ(scene.find("Car"), nullptr);
}

TEST_F(TriggerEventsTest, WalkerCapsuleThroughCrossingBox) {
    // The box is 0.2 high around y = 0, and the capsule, centred at 0.9 with height 1.8, stands
    // with its foot at y = 0. Only the lowest 0.1 of its rounded end is inside.
    SceneObject& crossing = box("PNo", {0, 0, 0}, {3, 0.2f, 2}, true);
    crossing.setTag("PBox");
    SceneObject& walker = scene.createObject("Walker");
    walker.transform().setPosition({-3, 0.9f, 0});
    auto& capsule = walker.addComponent<CapsuleCollider>();
    // Both sides are triggers here; the walker's kinematic body is what makes the pair count.
    capsule.isTrigger = true;
    capsule.radius = 0.3f;
    capsule.height = 1.8f;
    body(walker, true);
    walker.addComponent<Mover>().velocity = {2, 0, 0};
    walker.addComponent<ContactLog>();
    // At 0.04 units a step the walker ends near x = 2.96, clear of the box, whose edge at 1.5 plus
    // the radius of 0.3 gives 1.8.
    steps(150);
    std::vector<std::string> visits;
    for (const auto& line : lines("Walker."))
        if (line.find(".stay") == std::string::npos) visits.push_back(line);
    EXPECT_THAT(visits, ElementsAre("Walker.enter PNo", "Walker.exit PNo"));
}

}  // namespace
}  // namespace kerbside::testing
