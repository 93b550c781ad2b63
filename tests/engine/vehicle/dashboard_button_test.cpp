// The dashboard's lamp switches: the car model's indicator lamps blink at 1.5 Hz while
// on, go dark when off, and the left and right indicators cancel each other.

#include "engine/audio/audio.h"
#include "vehicle_fixture.h"

namespace kerbside::testing {
namespace {

// Sets up a dashboard with two indicator buttons and no car. Tests that need a car add it
// afterwards, so the buttons have to find one that did not exist when they were made.
class DashboardButtonTest : public VehicleTest {
  protected:
    DashboardButtonTest() {
        road();
        dashboard = &scene.createObject("Dashboard");
        left = &button("LeftIndicator", {"LeftLamp"});
        right = &button("RightIndicator", {"RightLamp"});
        // Both buttons must exist before either list is filled, since each holds a handle to the
        // other.
        left->cancels = {handleOf(*right)};
        right->cancels = {handleOf(*left)};
    }

    // The button becomes a child of the dashboard, which gives the /Dashboard/ path seen in the
    // log messages. The dashboard must therefore be created first.
    VehicleDashboardButton& button(const std::string& name, std::vector<std::string> lamps) {
        auto& b = scene.createObject(name, dashboard).addComponent<VehicleDashboardButton>();
        b.lampNames = std::move(lamps);
        return b;
    }
    // A car with a lamp of each side at the front and at the back, all dark.
    VehicleController& carWithLamps() {
        VehicleController& car = hatchback();
        // Two lamps share each name, so a button that switched only the first match would leave
        // the other dark and fail lit().
        for (const char* side : {"LeftLamp", "RightLamp"})
            for (float z : {2.0f, -2.0f}) {
                SceneObject& lamp = scene.createObject(side, &car.gameObject());
                lamp.transform().setLocalPosition({0, 0.7f, z});
                lamp.setActive(false);
            }
        return car;
    }
    std::vector<SceneObject*> lamps(VehicleController& car, const std::string& name) {
        std::vector<SceneObject*> out;
        car.gameObject().walk([&](SceneObject& o) {
            if (o.name() == name) out.push_back(&o);
            return true;
        });
        return out;
    }
    // With no lamp of the given name both lit() and dark() return true, so the name has to be one
    // that carWithLamps() creates.
    bool lit(VehicleController& car, const std::string& name) {
        bool all = true;
        for (SceneObject* o : lamps(car, name)) all = all && o->activeSelf();
        return all;
    }
    // This is not the opposite of lit(): with one lamp on and the other off, both return false.
    // The blink test uses that to catch lamps out of step.
    bool dark(VehicleController& car, const std::string& name) {
        for (SceneObject* o : lamps(car, name))
            if (o->activeSelf()) return false;
        return true;
    }

    SceneObject* dashboard = nullptr;
    VehicleDashboardButton* left = nullptr;
    VehicleDashboardButton* right = nullptr;
};

TEST_F(DashboardButtonTest, WhileOnTheLampsBlinkAtOneAndAHalfHertz) {
    VehicleController& car = carWithLamps();
    ASSERT_TRUE(callOperation(*right, "Toggle"));
    EXPECT_TRUE(right->isOn());
    EXPECT_TRUE(lit(car, "RightLamp")) << "lit at once";
    // The first flash is already lit before the loop, so it is counted here, and was starts true
    // so that the loop does not count it again.
    int flashes = 1;
    int litFrames = 0;
    bool was = true;
    // At 60 frames a second, 1.5 Hz makes a cycle of 40 frames, 20 lit and 20 dark. Flashes begin
    // at about frames 0, 40 and 80, which gives three flashes and 60 lit frames. The tolerance of
    // 2 allows for rounding at the edges.
    for (int frame = 0; frame < 120; ++frame) {  // 2 s
        frames(1);
        const bool now = lit(car, "RightLamp");
        ASSERT_TRUE(now || dark(car, "RightLamp")) << "front and back blink together";
        if (now && !was) ++flashes;
        litFrames += now ? 1 : 0;
        was = now;
    }
    EXPECT_EQ(flashes, 3);
    EXPECT_NEAR(litFrames, 60, 2) << "lit half the time";
    EXPECT_TRUE(dark(car, "LeftLamp"));

    right->Toggle();
    EXPECT_FALSE(right->isOn());
    EXPECT_TRUE(dark(car, "RightLamp"));
    frames(60);
    EXPECT_TRUE(dark(car, "RightLamp"));
}

TEST_F(DashboardButtonTest, SwitchingOneIndicatorOnSwitchesTheOtherOff) {
    VehicleController& car = carWithLamps();
    right->Toggle();
    // Each button lists the other, yet switching the right one off must not cancel the left one in
    // turn. No frame runs before the checks, so the presses themselves have to settle the lamps.
    left->Toggle();
    EXPECT_TRUE(left->isOn());
    EXPECT_FALSE(right->isOn());
    EXPECT_TRUE(lit(car, "LeftLamp"));
    EXPECT_TRUE(dark(car, "RightLamp"));
}

TEST_F(DashboardButtonTest, TheHazardButtonBlinksBothSidesAndFindsTheCarSpawnedAfterIt) {
    // No car here has a FogLamp. The missing name is reported, and the two names that do match
    // must still blink.
    VehicleDashboardButton& hazard = button("Hazard", {"LeftLamp", "RightLamp", "FogLamp"});
    VehicleController& car = carWithLamps();  // spawned after the buttons
    hazard.Toggle();
    EXPECT_TRUE(lit(car, "LeftLamp"));
    EXPECT_TRUE(lit(car, "RightLamp"));
    EXPECT_TRUE(
        logged("VehicleDashboardButton on /Dashboard/Hazard: the car /Car has no lamp named \"FogLamp\""));
    // Thirty frames are half a second, or 0.75 of a cycle, which falls in the dark half.
    frames(30);
    EXPECT_TRUE(dark(car, "LeftLamp"));
    EXPECT_TRUE(dark(car, "RightLamp"));
}

TEST_F(DashboardButtonTest, ABlinkRateThatCannotWorkIsReportedOnceAndTheUsualRateUsed) {
    VehicleController& car = carWithLamps();
    right->blinkRate = -2;
    right->Toggle();
    frames(30);
    EXPECT_TRUE(dark(car, "RightLamp")) << "a third of a second in: the off half";
    // The second flash lasts from about frame 40 to frame 60, so this check falls at its far end.
    // A few more frames would find the lamps dark.
    frames(30);
    EXPECT_TRUE(lit(car, "RightLamp"));
    EXPECT_EQ(runtime.log().count("VehicleDashboardButton on /Dashboard/RightIndicator: blinkRate"), 1u);
}

TEST_F(DashboardButtonTest, WithNoCarThePressStillSwitchesTheButton) {
    right->Toggle();
    frames(10);
    EXPECT_TRUE(right->isOn());
}

}  // namespace
}  // namespace kerbside::testing

namespace kerbside::testing {
namespace {

TEST_F(DashboardButtonTest, TheRelayTicksEachTimeTheLampsLightAndSoftlyWhenTheyGoOut) {
    carWithLamps();
    auto& relay = right->gameObject().addComponent<AudioSource>();
    relay.playOnAwake = false;
    right->tick = runtime.assets().get<AudioClip>("car/indicator_tick");
    AudioSystem& audio = runtime.service<AudioSystem>();
    right->Toggle();
    // The expected volumes alternate between 1.0 when the lamps light and 0.6 when they go out,
    // three times over.
    frames(120);  // 2 s: three flashes, each lit and then dark
    // The lamps are already dark when the button goes off, so no seventh tick is expected.
    right->Toggle();
    std::vector<float> volumes;
    for (const Sound& s : audio.played()) volumes.push_back(s.volume);
    EXPECT_THAT(volumes, ::testing::ElementsAre(1.0f, 0.6f, 1.0f, 0.6f, 1.0f, 0.6f));
    EXPECT_EQ(audio.countPlayed("car/indicator_tick"), 6u);
    // The left button has neither an AudioSource nor a tick clip of its own, so its press leaves
    // the count at six.
    left->Toggle();
    EXPECT_EQ(audio.countPlayed("car/indicator_tick"), 6u)
        << "a button without a source of its own is silent";
}

}  // namespace
}  // namespace kerbside::testing
