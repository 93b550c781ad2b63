// DeviceInput on a running car: the keyboard's and pad's source on the newest car,
// gear presses, a newer car taking over, and leaving other sources alone.

#include "engine/input/device_input.h"

#include "engine/input/active_input.h"
#include "engine/input/pointer_input.h"

#include "engine/vehicle/vehicle_fixture.h"

namespace kerbside::testing {
namespace {

// Feeds key and pad states into the runtime's DeviceInput service and reads the result back from a
// car's Device input slot, its gear or its motion. A change of key or pad reaches a car already
// picked up at once, without a step. A new car, a deactivated one or a cover is given a step to be
// noticed, which is why steps(1) stands between such a change and the check on it. The held state
// lives in the service and not in the car, so it outlasts both covers and changes of car.
class DeviceInputTest : public VehicleTest {
  protected:
    DeviceInputTest() { road(); }
    DeviceInput& input() { return runtime.service<DeviceInput>(); }
};

TEST_F(DeviceInputTest, HeldKeysAreTheNewestCarsDeviceSourceAndLeaveTheOthersAlone) {
    VehicleController& car = hatchback();
    steps(1);
    // The touch slot gets a steer that differs from the key's, so a write to the wrong slot would
    // show in either check below.
    car.setInput(InputSource::Touch, pedal(0, 0, 0.3f));
    input().setKey(Key::W, true);
    input().setKey(Key::Left, true);
    EXPECT_EQ(car.input(InputSource::Device), pedal(1, 0, -1)) << "at once, not at the next step";
    EXPECT_EQ(car.input(InputSource::Touch), pedal(0, 0, 0.3f));
    input().setKey(Key::W, false);
    input().setKey(Key::Left, false);
    EXPECT_EQ(car.input(InputSource::Device), VehicleInput{});
}

TEST_F(DeviceInputTest, DrivingWithTheKeysOrThePadSendsTheScreensControlsAside) {
    hatchback();
    steps(1);
    ActiveInput& active = runtime.service<ActiveInput>();
    input().setKey(Key::Escape, true);         // an action, not driving
    // The default stick dead zone is 0.15, so 0.1 counts as rest and must not mark the pad as in
    // use.
    input().setPadAxis(PadAxis::LeftX, 0.1f);  // a stick resting inside its dead zone
    EXPECT_FALSE(active.deviceDriving());
    input().setPadAxis(PadAxis::RightTrigger, 0.6f);
    EXPECT_TRUE(active.deviceDriving());
    // Handing control back to the screen first makes the next check meaningful: if the trigger's
    // fall from 0.6 to 0 counted as use, deviceDriving() would turn true again.
    active.used(ActiveInput::Source::Screen);  // a touch
    input().setPadAxis(PadAxis::RightTrigger, 0);
    EXPECT_FALSE(active.deviceDriving()) << "letting go is not driving";
    input().setKey(Key::D, true);
    EXPECT_TRUE(active.deviceDriving());
}

TEST_F(DeviceInputTest, UnderAnAdvertTheCarIsLetGoAndHeldKeysDriveAgainAfterIt) {
    VehicleController& car = readyCar();
    car.semiAutomatic = true;
    const int gear = car.gear();
    bool advert = false;
    // The lambda reads the local flag by reference, so flipping advert raises or lifts the cover
    // without registering it again.
    runtime.service<PointerInput>().setCover([&] { return advert; });
    input().setKey(Key::W, true);
    EXPECT_EQ(car.input(InputSource::Device).throttle, 1);
    advert = true;
    steps(1);
    EXPECT_EQ(car.input(InputSource::Device), VehicleInput{});
    input().setKey(Key::E, true);  // a gear press under the advert shifts nothing
    // The gear is compared while the cover is still up, after enough steps for a shift to have
    // shown itself.
    steps(50);
    EXPECT_EQ(car.gear(), gear);
    advert = false;
    steps(1);
    EXPECT_EQ(car.input(InputSource::Device).throttle, 1) << "W is still held";
}

TEST_F(DeviceInputTest, DevicesAtRestDoNotOverwriteWhatABindingSet) {
    VehicleController& car = hatchback();
    steps(1);
    input().setPadAxis(PadAxis::LeftY, 0.8f);  // bound to nothing
    // SetThrottle writes to the same Device slot as the keys and pad. If the resting devices were
    // written out on each step, the 0.6 would be back at 0 within these five.
    car.SetThrottle(0.6f);
    steps(5);
    EXPECT_FLOAT_EQ(car.input(InputSource::Device).throttle, 0.6f);
}

TEST_F(DeviceInputTest, ANewerCarTakesOverAndTheOneLeftBehindIsLetGo) {
    VehicleController& first = hatchback("First");
    steps(1);
    input().setKey(Key::Up, true);
    EXPECT_EQ(first.input(InputSource::Device).throttle, 1);
    VehicleController& second = hatchback("Second", {10, 0.25f, 0});
    steps(1);
    EXPECT_EQ(second.input(InputSource::Device).throttle, 1) << "the held key reaches the new car";
    EXPECT_EQ(first.input(InputSource::Device).throttle, 0);
    // Deactivating the second car leaves the first as the newest active one, so the still held Up
    // key drives it again without a new press.
    second.gameObject().setActive(false);
    steps(1);
    EXPECT_EQ(first.input(InputSource::Device).throttle, 1) << "and comes back to the first one";
}

TEST_F(DeviceInputTest, GearControlsShiftASemiAutomaticBoxOncePerPress) {
    VehicleController& car = readyCar();
    car.semiAutomatic = true;
    const int start = car.gear();
    input().setKey(Key::E, true);
    // Repeats the press with no release between, as a keyboard's auto-repeat does. Two shifts
    // would end at start + 2.
    input().setKey(Key::E, true);
    steps(50);
    EXPECT_EQ(car.gear(), start + 1) << "a key held down is one press";
    input().setKey(Key::E, false);
    input().setPadButton(PadButton::LeftShoulder, true);
    steps(50);
    EXPECT_EQ(car.gear(), start);
    // Reverse is asked for directly and reads as gear -1, whatever forward gear the box was in.
    input().setKey(Key::R, true);
    steps(50);
    EXPECT_EQ(car.gear(), -1);
}

TEST_F(DeviceInputTest, TheWKeyDrivesTheCarForwardAndTheBrakeKeyStopsIt) {
    VehicleController& car = readyCar();
    input().setKey(Key::W, true);
    steps(150);
    EXPECT_GT(car.speed(), 15);
    EXPECT_GT(where(car).z, 5);
    input().setKey(Key::W, false);
    input().setKey(Key::S, true);
    // The wait can end without the car having slowed, so the speed is checked again after it.
    until(10, [&] { return car.speed() < 0.5f; });
    EXPECT_LT(car.speed(), 0.5f);
}

TEST_F(DeviceInputTest, UnpluggingThePadOrLosingTheKeyboardLetsGo) {
    VehicleController& car = hatchback();
    steps(1);
    input().setPadAxis(PadAxis::RightTrigger, 1);
    input().setPadButton(PadButton::A, true);
    // No step follows the release, so the throttle and handbrake must be cleared by the call
    // itself.
    input().releaseGamepad();
    EXPECT_EQ(car.input(InputSource::Device), VehicleInput{});
    input().setKey(Key::Space, true);
    input().releaseKeyboard();
    EXPECT_EQ(car.input(InputSource::Device), VehicleInput{});
    EXPECT_FALSE(input().keyboard().anyHeld());
}

TEST_F(DeviceInputTest, WithNoCarTheKeysAreKeptForTheFirstCarToCome) {
    input().setKey(Key::D, true);
    EXPECT_EQ(input().drivenCar(), nullptr);
    VehicleController& car = hatchback();
    // D was pressed before any car existed and is not pressed again, so a steer of 1 can only come
    // from the kept key state.
    steps(2);
    EXPECT_EQ(car.input(InputSource::Device).steer, 1);
}

}  // namespace
}  // namespace kerbside::testing
