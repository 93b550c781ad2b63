// The on-screen controls: pedals and buttons count while held, the steering wheel turns
// by dragging, tilt steers by the device; VehicleSettings picks the steering and holds
// the sensitivities for the whole run.

#include "engine/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "vehicle_fixture.h"

namespace kerbside::testing {
namespace {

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

    controls->gas->setActive(false);
    steps(1);
    EXPECT_EQ(car.input(InputSource::Touch).throttle, 0) << "a hidden pedal lets go";
    controls->gas->setActive(true);
    steps(1);
    EXPECT_EQ(car.input(InputSource::Touch).throttle, 0) << "and stays let go when shown again";

    controls->brake->setActive(false);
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
    steps(10);  // 0.2 s
    EXPECT_NEAR(car.input(InputSource::Touch).steer, 0.4f, 1e-4);
    steps(40);
    EXPECT_EQ(car.input(InputSource::Touch).steer, 1);
    hold(controls->right).releasePress();
    hold(controls->left).press();
    steps(25);
    EXPECT_NEAR(car.input(InputSource::Touch).steer, 0, 1e-4) << "back through the centre";
    steps(25);
    EXPECT_EQ(car.input(InputSource::Touch).steer, -1);
    hold(controls->left).releasePress();
    settings().setButtonSensitivity(4);
    steps(13);
    EXPECT_NEAR(car.input(InputSource::Touch).steer, 0, 1e-4) << "twice as fast at 4";
}

TEST_F(MobileControlsTest, TheSteeringWheelTurnsAsFarAsThePointerGoesRound) {
    VehicleController& car = readyCar();
    ASSERT_TRUE(settings().steeringWheel()) << "a new player's";
    const Vec2 centre{640, 360};
    wheel().pressAt(centre + Vec2(100, 0));
    wheel().dragTo(centre + Vec2(0, -100));  // a quarter turn clockwise
    EXPECT_NEAR(wheel().angle(), 90, 1e-3);
    steps(1);
    EXPECT_NEAR(car.input(InputSource::Touch).steer, 0.5f, 1e-4);
    wheel().dragTo(centre + Vec2(-100, 0));
    wheel().dragTo(centre + Vec2(0, 100));  // past the lock
    EXPECT_EQ(wheel().angle(), wheel().maxAngle);
    wheel().dragTo(centre + Vec2(1, 1));  // too near the centre to mean anything
    EXPECT_EQ(wheel().angle(), wheel().maxAngle);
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
    w.dragTo({600, 360});
    EXPECT_EQ(w.angle(), 0);
    EXPECT_EQ(runtime.log().count("SteeringWheelControl on /LooseWheel: it is not laid out on a canvas"), 1u);
}

TEST_F(MobileControlsTest, TiltSteersByTheDeviceTimesTheTiltSensitivity) {
    VehicleController& car = readyCar();
    settings().setSteeringWheel(false);
    settings().setTilt(true);
    controls->setDeviceTilt(-0.25f);
    steps(1);
    EXPECT_NEAR(car.input(InputSource::Touch).steer, -0.5f, 1e-5);
    settings().setTiltSensitivity(3);
    steps(1);
    EXPECT_EQ(car.input(InputSource::Touch).steer, -1);
    controls->setDeviceTilt(std::nanf(""));
    EXPECT_TRUE(logged("a tilt that is not a number was ignored"));
    steps(1);
    EXPECT_EQ(car.input(InputSource::Touch).steer, -1);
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
    steps(1);
    EXPECT_EQ(first.input(InputSource::Touch).throttle, 1);
    EXPECT_EQ(second.input(InputSource::Touch).throttle, 0) << "the car left behind is let go";

    controls->setEnabled(false);
    EXPECT_EQ(first.input(InputSource::Touch).throttle, 0) << "switched off, the controls let go";
}

TEST(VehicleSettingsTest, SensitivitiesThatAreNotUsableNumbersAreRefused) {
    Engine engine;
    Runtime& runtime = engine.runtime();
    VehicleSettings& settings = runtime.service<VehicleSettings>();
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
