// The car, physics and input commands run on a headless car scene: what each does to
// the game and what a failed step reports.

#include <sstream>

#include "app/scenario_parser.h"
#include "app/scenario_runner.h"
#include "engine/vehicle/vehicle_fixture.h"

namespace kerbside::testing {
namespace {

// What a script did: the counts, and all the text the runner printed. Tests search the text for
// messages and print it when a count is wrong.
struct Ran {
    RunSummary summary;
    std::string output;
};

// A road, a trigger zone across it 30 m ahead, a wall, a kinematic van and the car.
class CarScenarioTest : public VehicleTest {
  protected:
    // The ids given here are the names that scripts write with a #. The zone is 4 m deep around z
    // 30, so it spans 28 to 32; the wall stands at z -30, the other way. The zone has a trigger
    // collider and no Rigidbody, the wall a solid collider and no Rigidbody, and the van a
    // kinematic one: the tests on velocity and pairing depend on these differences.
    CarScenarioTest() {
        scene.setId("road", road());
        zone = &scene.createObject("Zone");
        zone->transform().setPosition({0, 1.5f, 30});
        auto& box = zone->addComponent<BoxCollider>();
        box.isTrigger = true;
        box.size = {20, 3, 4};
        scene.setId("zone", *zone);
        SceneObject& wall = scene.createObject("Wall");
        wall.transform().setPosition({0, 1, -30});
        wall.addComponent<BoxCollider>().size = {20, 2, 1};
        scene.setId("wall", wall);
        van = &scene.createObject("Van");
        van->transform().setPosition({8, 1, 0});
        van->addComponent<BoxCollider>().size = {2, 2, 5};
        van->addComponent<Rigidbody>().isKinematic = true;
        scene.setId("van", *van);
        car = &hatchback();
        scene.setId("car", car->gameObject());
        // One physics step with everything in place before a script begins.
        steps(1);
    }

    // Parses and runs a script on the fixture's scene. What an earlier call or the test itself did
    // to the scene is still there. A script that does not parse fails the test and gives back an
    // empty result.
    Ran run(std::string_view text) {
        const ScenarioParse parsed = parseScenario(text, "car.ksc", &runtime.types());
        EXPECT_TRUE(parsed.scenario) << ::testing::PrintToString(parsed.errors);
        if (!parsed.scenario) return {};
        std::ostringstream out;
        const RunSummary summary = ScenarioRunner(runtime, out, {0.02}).run(*parsed.scenario);
        return {summary, out.str()};
    }

    SceneObject* zone = nullptr;
    SceneObject* van = nullptr;
    VehicleController* car = nullptr;
};

TEST_F(CarScenarioTest, AScriptDrivesTheCarThroughTheZoneAndStopsIt) {
    // Gas is held for two seconds against a frozen body, so the speed must still be 0; the same
    // gas then drives the car once it is released. A control keeps its value until a later line
    // changes it, which is why gas goes back to 0 before the brake.
    const Ran ran =
        run("watch #zone\n"
            "watch #car\n"
            "drive gas 1\n"
            "seconds 2\n"
            "expect speed == 0 within 0.5\n"  // not yet released
            "drive release\n"
            "seconds 6\n"
            "expect speed >= 30\n"
            "drive gas 0\n"
            "drive brake 1\n"
            "seconds 6\n"
            "expect speed <= 0.5\n"
            "expect heard #zone enter 1 from #car\n"
            "expect heard #zone exit 1\n"
            "expect heard #car enter 1 from #zone\n");
    EXPECT_EQ(ran.summary.failed, 0) << ran.output;
    // The brake outlasts the script: the last values asked for stay in force after the run.
    EXPECT_EQ(car->input(InputSource::Script), pedal(0, 1));
    EXPECT_EQ(car->input(InputSource::Device), VehicleInput{}) << "a script has a source of its own";
    // Beyond the zone's far edge at 32, in keeping with the one exit heard.
    EXPECT_GT(where(*car).z, 35);
}

TEST_F(CarScenarioTest, GearsNeedTheSemiAutomaticBox) {
    // The first line fails because the box is still automatic. The last fails on purpose, to show
    // the message: the gear is -1, as the line before it has just confirmed.
    const Ran ran =
        run("drive gear up\n"
            "set #car VehicleController.semiAutomatic = true\n"
            "drive gear reverse\n"
            "seconds 1\n"
            "expect gear == -1\n"
            "expect gear #car == 2\n");
    EXPECT_EQ(ran.summary.failed, 2) << ran.output;
    EXPECT_THAT(ran.output, ::testing::HasSubstr("car.ksc:1: drive gear up: /Car has the automatic box"));
    EXPECT_THAT(ran.output, ::testing::HasSubstr("car.ksc:6: expect gear #car == 2: /Car at "));
    EXPECT_THAT(ran.output,
                ::testing::HasSubstr("km/h in reverse, its body frozen until released; expected gear 2"));
}

TEST_F(CarScenarioTest, ACarCommandWithoutACarSaysSo) {
    // A failed step does not end the script, so one run shows three different refusals. In the
    // last, the only car has been switched off and a drive without a name finds none to take.
    const Ran ran =
        run("drive #zone gas 1\n"
            "expect speed #ghost == 0 within 1\n"
            "activate #car false\n"
            "drive brake 1\n");
    EXPECT_EQ(ran.summary.failed, 3) << ran.output;
    EXPECT_THAT(ran.output, ::testing::HasSubstr("/Zone has no VehicleController"));
    EXPECT_THAT(ran.output, ::testing::HasSubstr("no loaded object answers to #ghost"));
    EXPECT_THAT(ran.output, ::testing::HasSubstr("car.ksc:4: drive brake 1: no car is switched on"));
}

TEST_F(CarScenarioTest, ATeleportedCarStandsAtRestWhereItIsPut) {
    car->release();
    steps(50);
    // The teleport has to cancel this speed: at 20 m/s the car would be about 20 m away after a
    // second, and the script allows 0.2.
    car->gameObject().getComponent<Rigidbody>()->setVelocity({0, 0, 20});
    const Ran ran =
        run("teleport #car 5 0.25 -10 0 90 0\n"
            "frames 1\n"
            "expect position #car 5 0.25 -10 within 0.1\n"
            "seconds 1\n"
            "expect speed == 0 within 0.5\n"
            "expect position #car 5 0.25 -10 within 0.2\n"
            "expect position #car 0 0 0 within 1\n");
    // The last line is meant to fail: the car stands some 11 m from the origin.
    EXPECT_EQ(ran.summary.failed, 1) << ran.output;
    EXPECT_NEAR(heading(*car), 90, 1);
    EXPECT_THAT(ran.output,
                ::testing::HasSubstr("car.ksc:7: expect position #car 0 0 0 within 1: /Car is at (5"));
}

TEST_F(CarScenarioTest, AKinematicBodyTeleportedAgainstACarDoesNotThrowIt) {
    car->release();
    steps(50);
    // The van lands 5 cm into the car's side.
    const Ran ran =
        run("teleport #van 1.8 1 0\n"
            "frames 5\n");
    EXPECT_EQ(ran.summary.failed, 0) << ran.output;
    const Vec3 v = car->gameObject().getComponent<Rigidbody>()->velocity();
    // The van moves from x 8 to 1.8 within one step. The limit of 3 m/s still leaves room for the
    // physics to push the two overlapping bodies apart.
    EXPECT_LT(glm::length(v), 3) << "a jump of 6 m in one step would have hit at 300 m/s";
}

TEST_F(CarScenarioTest, VelocityPushesADynamicBodyOnly) {
    car->release();
    const Ran ran =
        run("velocity #car 0 0 10\n"
            "velocity #van 1 0 0\n"
            "velocity #zone 1 0 0\n");
    // Only the car's line succeeds; its 10 m/s is printed as 36 km/h (times 3.6). The van is
    // refused as kinematic, the zone for having no body.
    EXPECT_EQ(ran.summary.failed, 2) << ran.output;
    EXPECT_THAT(ran.output, ::testing::HasSubstr("moves at (0, 0, 10) m/s (36 km/h)"));
    EXPECT_THAT(ran.output, ::testing::HasSubstr("the Rigidbody on /Van is kinematic"));
    EXPECT_THAT(ran.output, ::testing::HasSubstr("/Zone has no Rigidbody"));
}

TEST_F(CarScenarioTest, RaisedTriggerEventsReachBothSidesAsThePhysicsWorldsDo) {
    // The car is never released and stands far from the zone, so the events counted are the raised
    // ones alone. The stay line names the car first and the zone second: either order reaches
    // both. The zero collisions show that trigger events are counted apart.
    const Ran ran =
        run("watch #zone\n"
            "watch #car\n"
            "trigger enter #zone #car\n"
            "trigger stay #car #zone\n"
            "trigger exit #zone #car\n"
            "expect heard #zone enter 1 from #car\n"
            "expect heard #car stay 1 from #zone\n"
            "expect heard #car exit 1\n"
            "expect heard #car collision 0\n");
    EXPECT_EQ(ran.summary.failed, 0) << ran.output;
    // The car's shell is a child: the car hears it as the shell's body.
    EXPECT_THAT(ran.output,
                ::testing::HasSubstr("onTriggerEnter heard by /Zone (the other: /Car/Body) and by "
                                     "/Car/Body and /Car (the other: /Zone)"));
}

TEST_F(CarScenarioTest, ARaisedEventFollowsThePairingRules) {
    // Switched off before the script, so the last line finds a pair that could make the event but
    // is not heard. That is reported and does not count as a failure; the three lines before it
    // fail because their pairs can never make the event.
    zone->setActive(false);
    const Ran ran =
        run("trigger enter #road #wall\n"
            "collide #car #zone\n"
            "collide #van #wall\n"
            "trigger enter #zone #car\n");
    EXPECT_EQ(ran.summary.failed, 3) << ran.output;
    EXPECT_THAT(ran.output,
                ::testing::HasSubstr("car.ksc:1: trigger enter #road #wall: no pair of their colliders "
                                     "can make that event: a trigger event needs"));
    EXPECT_THAT(ran.output,
                ::testing::HasSubstr("/Road has BoxCollider on /Road, /Wall has BoxCollider on /Wall"));
    EXPECT_THAT(ran.output, ::testing::HasSubstr("collision needs a solid collider on each, one of them on a "
                                                 "dynamic Rigidbody"));
    EXPECT_THAT(ran.output,
                ::testing::HasSubstr("nobody heard it: the BoxCollider on /Zone is switched off"));
}

TEST_F(CarScenarioTest, ARaisedCollisionCarriesTheImpactOfTheBodiesVelocities) {
    car->release();
    steps(50);
    // The script lets no time pass, so the car does not drive into the wall. The one hard hit
    // comes from the raised event, its force worked out from the 15 m/s the car was given: 15 *
    // 3.6 = 54 km/h.
    const Ran ran =
        run("watch #car\n"
            "velocity #car 0 0 -15\n"
            "collide #car #wall\n"
            "expect heard #car collision 1 from #wall\n");
    EXPECT_EQ(ran.summary.failed, 0) << ran.output;
    EXPECT_EQ(car->hardHits(), 1) << "54 km/h into a wall";
    EXPECT_GT(car->damage(), 0);
}

TEST_F(CarScenarioTest, KeysAndPadDriveTheCarThroughTheDefaultBindings) {
    car->release();
    steps(50);
    // Keys and triggers stay as they were set until another line changes them, so W is let go
    // before the brake and the trigger before the gear change. The box is made semi-automatic
    // because the automatic one refuses a shift; Y then takes the standing car to reverse, gear
    // -1.
    const Ran ran =
        run("input key W down\n"
            "seconds 3\n"
            "expect speed >= 10\n"
            "input key W up\n"
            "input pad LeftTrigger 1\n"
            "seconds 6\n"
            "expect speed <= 0.5\n"
            "input pad LeftTrigger 0\n"
            "set #car VehicleController.semiAutomatic = true\n"
            "input pad Y down\n"
            "seconds 1\n"
            "expect gear == -1\n");
    EXPECT_EQ(ran.summary.failed, 0) << ran.output;
    EXPECT_THAT(ran.output,
                ::testing::HasSubstr("W down; the keyboard and pad ask gas 1, brake 0, steer 0, hand "
                                     "brake off of /Car"));
}

}  // namespace
}  // namespace kerbside::testing
