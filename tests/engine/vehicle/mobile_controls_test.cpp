// The on-screen controls: pedals and buttons count while held, the steering wheel turns
// by dragging, tilt steers by the device; VehicleSettings picks the steering and holds
// the sensitivities for the whole run.

#include "engine/engine.h"
#include "engine/input/active_input.h"
#include "engine/input/pointer_input.h"
#include "engine/input/tilt_input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "vehicle_fixture.h"

namespace kerbside::testing {
namespace {

// Lays out five on-screen widgets, binds them to one VehicleMobileControls and checks what reaches
// the car's Touch input. A test presses a HoldControl or turns the SteeringWheelControl directly,
// or sends a touch through PointerInput by screen position; the controls turn that into throttle,
// brake and steer. The constructor runs before a test makes its car, so the controls have to pick
// the car up afterwards. All five widgets cover the same square at the screen centre, which is why
// the tests that touch by position give an Image to the gas pedal alone.
class MobileControlsTest : public VehicleTest {
  protected:
    MobileControlsTest() {
        road();
        canvas = &scene.createObject("Canvas");
        canvas->addComponent<Canvas>();
        SceneObject& binder = scene.createObject("ControlsBinder");
        controls = &binder.addComponent<VehicleMobileControls>();
        controls->gas = control<HoldControl>("Gas1").gameObject().handle();
        controls->brake = control<HoldControl>("Brake1").gameObject().handle();
        controls->left = control<HoldControl>("Left1").gameObject().handle();
        controls->right = control<HoldControl>("Right1").gameObject().handle();
        controls->steeringWheel = control<SteeringWheelControl>("Steering1").gameObject().handle();
        steps(1);  // the controls start
    }

    // A 200 x 200 widget in the middle of the default 1280 x 720 screen.
    template <class C>
    C& control(const std::string& name) {
        SceneObject& o = scene.createObject(name, canvas);
        o.addComponent<RectTransform>().sizeDelta = {200, 200};
        return o.addComponent<C>();
    }
    HoldControl& hold(const Handle<SceneObject>& o) { return *o->getComponent<HoldControl>(); }
    SteeringWheelControl& wheel() { return *controls->steeringWheel->getComponent<SteeringWheelControl>(); }
    VehicleSettings& settings() { return runtime.service<VehicleSettings>(); }
    // The left and right buttons steer only when neither the wheel nor tilt is chosen. A new
    // player starts with the wheel, so a button test calls this before it presses.
    void buttonsSteer() {
        settings().setSteeringWheel(false);
        settings().setTilt(false);
    }

    SceneObject* canvas = nullptr;
    VehicleMobileControls* controls = nullptr;
};

TEST_F(MobileControlsTest, APedalCountsWhileHeldAndNotWhileHidden) {
    VehicleController& car = readyCar();
    hold(controls->gas).press();
    steps(1);
    EXPECT_EQ(car.input(InputSource::Touch).throttle, 1);
    EXPECT_EQ(car.input(InputSource::Touch).brake, 0);
    steps(100);
    EXPECT_GT(car.speed(), 5) << "the held gas drives the car";

    // Hiding ends the press itself and does not merely mask it, so the pedal stays at 0 when it is
    // shown again until a new press comes.
    controls->gas->setActive(false);
    steps(1);
    EXPECT_EQ(car.input(InputSource::Touch).throttle, 0) << "a hidden pedal lets go";
    controls->gas->setActive(true);
    steps(1);
    EXPECT_EQ(car.input(InputSource::Touch).throttle, 0) << "and stays let go when shown again";

    controls->brake->setActive(false);
    // The press comes while the pedal is inactive and must leave nothing behind that would start
    // braking once the pedal is shown.
    hold(controls->brake).press();
    controls->brake->setActive(true);
    steps(1);
    EXPECT_EQ(car.input(InputSource::Touch).brake, 0) << "a press on a hidden pedal is refused";
    ASSERT_TRUE(callOperation(hold(controls->brake), "Press"));
    steps(1);
    EXPECT_EQ(car.input(InputSource::Touch).brake, 1);
    hold(controls->brake).releasePress();
    steps(1);
    EXPECT_EQ(car.input(InputSource::Touch).brake, 0);
}

TEST_F(MobileControlsTest, TheButtonsSwingTheSteerAtTheButtonSensitivity) {
    VehicleController& car = readyCar();
    buttonsSteer();
    ASSERT_EQ(settings().buttonSensitivity(), 2) << "a new player's";
    hold(controls->right).press();
    // At sensitivity 2 the steer moves by 2 per second, so 10 steps of 0.02 s give 0.4. The next
    // 40 steps could add 1.6, but the steer stops at its limit of 1.
    steps(10);  // 0.2 s
    EXPECT_NEAR(car.input(InputSource::Touch).steer, 0.4f, 1e-4);
    steps(40);
    EXPECT_EQ(car.input(InputSource::Touch).steer, 1);
    hold(controls->right).releasePress();
    hold(controls->left).press();
    // 25 steps are 0.5 s and move the steer by 1: from 1 to 0 here, and on to -1 in the next 25.
    // Changing buttons does not make it jump.
    steps(25);
    EXPECT_NEAR(car.input(InputSource::Touch).steer, 0, 1e-4) << "back through the centre";
    steps(25);
    EXPECT_EQ(car.input(InputSource::Touch).steer, -1);
    hold(controls->left).releasePress();
    settings().setButtonSensitivity(4);
    // With no button held the steer runs back to 0 and stops there: at 4 per second, 13 steps
    // could cover 1.04, slightly more than the distance of 1 from full left.
    steps(13);
    EXPECT_NEAR(car.input(InputSource::Touch).steer, 0, 1e-4) << "twice as fast at 4";
}

TEST_F(MobileControlsTest, TheSteeringWheelTurnsAsFarAsThePointerGoesRound) {
    VehicleController& car = readyCar();
    ASSERT_TRUE(settings().steeringWheel()) << "a new player's";
    const Vec2 centre{640, 360};
    wheel().pressAt(centre + Vec2(100, 0));
    // Screen y counts upwards here, so going from the right of the centre to below it is
    // clockwise, and clockwise is the positive angle.
    wheel().dragTo(centre + Vec2(0, -100));  // a quarter turn clockwise
    EXPECT_NEAR(wheel().angle(), 90, 1e-3);
    steps(1);
    EXPECT_NEAR(car.input(InputSource::Touch).steer, 0.5f, 1e-4);
    wheel().dragTo(centre + Vec2(-100, 0));
    // A quarter turn gave a steer of 0.5, so the lock is at 180 degrees. The point on the left
    // reaches it, and this one would make 270 but is held at maxAngle.
    wheel().dragTo(centre + Vec2(0, 100));  // past the lock
    EXPECT_EQ(wheel().angle(), wheel().maxAngle);
    wheel().dragTo(centre + Vec2(1, 1));  // too near the centre to mean anything
    EXPECT_EQ(wheel().angle(), wheel().maxAngle);
    // The turn is measured from the last pointer direction that counted, straight up, and taken
    // off the limited angle: 180 - 90 = 90. Had the point near the centre been remembered, the way
    // back would be 135 degrees and leave 45.
    wheel().dragTo(centre + Vec2(-100, 0));  // back a quarter turn
    EXPECT_NEAR(wheel().angle(), 90, 1e-3);
    frames(1);
    EXPECT_NEAR(wheel().transform().localEulerAngles().z, 270, 1e-3) << "turned clockwise on screen";

    wheel().releasePress();
    frames(30);
    EXPECT_EQ(wheel().angle(), 0) << "let go, it springs back";
    steps(1);
    EXPECT_EQ(car.input(InputSource::Touch).steer, 0);
}

TEST_F(MobileControlsTest, AWheelOffAnyCanvasCannotBeDraggedAndSaysSoOnce) {
    SceneObject& loose = scene.createObject("LooseWheel");
    auto& w = loose.addComponent<SteeringWheelControl>();
    w.pressAt({700, 360});
    w.dragTo({640, 300});
    // One press and two drags all meet the missing canvas, yet the log may hold the message just
    // once.
    w.dragTo({600, 360});
    EXPECT_EQ(w.angle(), 0);
    EXPECT_EQ(runtime.log().count("SteeringWheelControl on /LooseWheel: it is not laid out on a canvas"), 1u);
}

TEST_F(MobileControlsTest, TiltSteersFromTheRestPositionPastADeadZoneTimesTheSensitivity) {
    VehicleController& car = readyCar();
    settings().setSteeringWheel(false);
    settings().setTilt(true);
    TiltInput& tilt = runtime.service<TiltInput>();
    const float g = TiltInput::kGravity;
    // The controls started before the device said anything: its first reading, held
    // leaning to the left, is where the player rests it.
    tilt.setReading({0.3f * g, 0.95f * g, 0});
    steps(1);
    EXPECT_EQ(car.input(InputSource::Touch).steer, 0) << "the rest position steers straight";
    // 0.3 - 0.26 is a lean of 0.04 g from rest, less than the dead zone of 0.05 g.
    tilt.setReading({0.26f * g, 0.95f * g, 0});
    steps(1);
    EXPECT_EQ(car.input(InputSource::Touch).steer, 0) << "inside the dead zone";
    tilt.setReading({0.05f * g, 0.95f * g, 0});  // a quarter g to the right of rest
    steps(1);
    // The lean is 0.3 - 0.05 = 0.25 g. Taking off the dead zone and dividing by the 0.95 that
    // remains lets the steer grow from 0 at the zone's edge, without a jump; doubled, at the
    // default sensitivity of 1, it comes to about 0.42.
    EXPECT_NEAR(car.input(InputSource::Touch).steer, 2 * (0.25f - 0.05f) / 0.95f, 1e-4);
    // Three times 0.42 is about 1.26, which is limited to 1.
    settings().setTiltSensitivity(3);
    steps(1);
    EXPECT_EQ(car.input(InputSource::Touch).steer, 1);
    tilt.setReading({std::nanf(""), 0, 0});
    EXPECT_TRUE(logged("an accelerometer reading that is not a number was ignored"));
    steps(1);
    EXPECT_EQ(car.input(InputSource::Touch).steer, 1) << "the last good reading stays";

    // A keyboard or pad takes over: the device's lean no longer steers against it.
    runtime.service<ActiveInput>().used(ActiveInput::Source::Device);
    steps(1);
    EXPECT_EQ(car.input(InputSource::Touch).steer, 0);

    // Calibrating makes the present lean the new rest position. Without it, going back to the
    // screen would bring back the full steer, since the reading has not changed.
    tilt.calibrate();  // a new lesson, held as it is now
    runtime.service<ActiveInput>().used(ActiveInput::Source::Screen);
    steps(1);
    EXPECT_EQ(car.input(InputSource::Touch).steer, 0);
}

TEST_F(MobileControlsTest, WhileADeviceDrivesTheControlsFadeOutAndComeBackAtTheNextTouch) {
    Image& gasImage = controls->gas->addComponent<Image>();
    // An alpha other than 1 shows that the fade scales the scene's own value and later restores
    // it, where simply writing 1 would fail the last check.
    gasImage.color = {1, 1, 1, 0.4f};
    runtime.service<ActiveInput>().used(ActiveInput::Source::Device);
    frames(1);
    EXPECT_LT(controls->shown(), 1);
    EXPECT_GT(controls->shown(), 0) << "a fade, not a jump";
    runtime.setTimeScale(0.01);  // behind a pause window: the fade runs in real time
    frames(30);
    EXPECT_EQ(controls->shown(), 0);
    EXPECT_EQ(gasImage.color.a, 0);

    // The next touch lands on the faded pedal: it is pressed, and the controls return.
    EXPECT_TRUE(runtime.service<PointerInput>().down(1, {640, 360}));
    // A fully transparent pedal must still take the touch, or a player could not get the controls
    // back by tapping where they were.
    EXPECT_TRUE(hold(controls->gas).isHeld());
    frames(30);
    EXPECT_EQ(controls->shown(), 1);
    EXPECT_NEAR(gasImage.color.a, 0.4f, 1e-6) << "the scene's own alpha again";
}

TEST_F(MobileControlsTest, APressReachesTheCarInTheFrameItArrives) {
    VehicleController& car = readyCar();
    controls->gas->addComponent<Image>();  // the one control drawn, so the one a touch finds
    runtime.service<PointerInput>().down(1, {640, 360});
    // No step runs between the touch and this check, so the press has to be passed to the car as
    // it arrives; the release below works the same way.
    EXPECT_EQ(car.input(InputSource::Touch).throttle, 1) << "before any fixed step";
    runtime.service<PointerInput>().up(1);
    EXPECT_EQ(car.input(InputSource::Touch).throttle, 0);
}

TEST_F(MobileControlsTest, WithNoCarNamedTheControlsDriveTheNewestCar) {
    VehicleController& first = hatchback("First", {-5, 0.25f, 0});
    VehicleController& second = hatchback("Second", {5, 0.25f, 0});
    hold(controls->gas).press();
    steps(1);
    EXPECT_EQ(controls->drivenCar(), &second);
    EXPECT_EQ(second.input(InputSource::Touch).throttle, 1);
    EXPECT_EQ(first.input(InputSource::Touch).throttle, 0);

    controls->vehicle = handleOf(first);
    // When the target changes, the controls must clear the Touch input they left on the old car,
    // which would otherwise keep its throttle with nobody holding it.
    steps(1);
    EXPECT_EQ(first.input(InputSource::Touch).throttle, 1);
    EXPECT_EQ(second.input(InputSource::Touch).throttle, 0) << "the car left behind is let go";

    // Again no step follows: disabling has to clear the car's input at once, because disabled
    // controls may get no later update to do it in.
    controls->setEnabled(false);
    EXPECT_EQ(first.input(InputSource::Touch).throttle, 0) << "switched off, the controls let go";
}

TEST(VehicleSettingsTest, SensitivitiesThatAreNotUsableNumbersAreRefused) {
    Engine engine;
    Runtime& runtime = engine.runtime();
    VehicleSettings& settings = runtime.service<VehicleSettings>();
    // A refused value returns false and leaves the earlier one in force, as the defaults of 1 and
    // 2 below show. Zero is accepted, so the lower limit is inclusive.
    EXPECT_FALSE(settings.setTiltSensitivity(std::nanf("")));
    EXPECT_FALSE(settings.setButtonSensitivity(-1));
    EXPECT_EQ(settings.tiltSensitivity(), 1);
    EXPECT_EQ(settings.buttonSensitivity(), 2);
    EXPECT_TRUE(runtime.log().contains("VehicleSettings: button sensitivity -1.000000 refused"));
    EXPECT_TRUE(settings.setTiltSensitivity(0));
    EXPECT_EQ(settings.tiltSensitivity(), 0);
}

}  // namespace
}  // namespace kerbside::testing
