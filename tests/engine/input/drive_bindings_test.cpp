// The default bindings: what each key and pad control asks of the car, the dead zones,
// and keyboard and pad held together.

#include "engine/input/drive_bindings.h"
#include "support/case_names.h"

#include <gtest/gtest.h>

namespace kerbside::testing {
namespace {

// Checks the path from raw device state to a VehicleInput: KeyboardState and GamepadState hold
// what is pressed, and driveInput reads both through a DriveBindings to give pedals, steer and
// handbrake. Nothing here needs a car or a running scene, since the result depends on those three
// arguments alone. Gear changes take a separate route, looked up by shiftFor, and so leave the
// VehicleInput untouched. The last tests cover what this rests on: clamped axis values,
// fresh-press detection and the names of keys and pad controls.
struct KeyCase {
    std::vector<Key> held;
    // The values are in the order throttle, brake, steer, handbrake, with steer negative to the
    // left.
    VehicleInput expected;
};

class DefaultKeysTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(DefaultKeysTest, AskTheCarForWhatTheyAreBoundTo) {
    KeyboardState keys;
    for (Key k : GetParam().held) keys.set(k, true);
    // Exact equality works because keys give only whole values, and the empty pad adds nothing to
    // them.
    EXPECT_EQ(driveInput(keys, GamepadState{}, defaultDriveBindings()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, DefaultKeysTest,
    ::testing::Values(KeyCase{{}, {}}, KeyCase{{Key::W}, {1, 0, 0, false}},
                      KeyCase{{Key::Up}, {1, 0, 0, false}}, KeyCase{{Key::S}, {0, 1, 0, false}},
                      KeyCase{{Key::Down}, {0, 1, 0, false}}, KeyCase{{Key::A}, {0, 0, -1, false}},
                      KeyCase{{Key::Right}, {0, 0, 1, false}}, KeyCase{{Key::Space}, {0, 0, 0, true}},
                      // Both steering keys cancel, both pedals are both pressed.
                      KeyCase{{Key::A, Key::D}, {0, 0, 0, false}},
                      KeyCase{{Key::W, Key::S, Key::Left}, {1, 1, -1, false}},
                      // Gear keys and unbound keys ask nothing of the pedals.
                      KeyCase{{Key::E, Key::Q, Key::R, Key::Enter}, {}}),
    kerbside::testing::caseName);

TEST(DriveBindingsTest, PadPedalsAndStickPassTheirDeadZonesAndKeepTheirFullTravel) {
    const DriveBindings b = defaultDriveBindings();
    GamepadState pad;
    pad.setAxis(PadAxis::LeftX, 0.1f);
    pad.setAxis(PadAxis::RightTrigger, 0.04f);
    EXPECT_EQ(driveInput({}, pad, b), VehicleInput{}) << "a stick at rest off centre does not steer";

    pad.setAxis(PadAxis::LeftX, -1);
    pad.setAxis(PadAxis::RightTrigger, 1);
    // Travel is rescaled from the edge of the dead zone, so it starts at 0 there and still reaches
    // 1. With the trigger's 0.05, this gives (0.525 - 0.05) / 0.95 = 0.5.
    pad.setAxis(PadAxis::LeftTrigger, 0.525f);
    pad.setButton(PadButton::A, true);
    const VehicleInput in = driveInput({}, pad, b);
    EXPECT_FLOAT_EQ(in.steer, -1);
    EXPECT_FLOAT_EQ(in.throttle, 1);
    EXPECT_NEAR(in.brake, 0.5f, 1e-6);
    EXPECT_TRUE(in.handbrake);
}

TEST(DriveBindingsTest, KeyboardAndPadTogetherGiveTheFirmerPedalAndTheHarderSteer) {
    KeyboardState keys;
    keys.set(Key::Left, true);
    GamepadState pad;
    pad.setAxis(PadAxis::RightTrigger, 0.525f);
    // The stick comes to (0.575 - 0.15) / 0.85 = 0.5 to the right, against -1 from the key. The
    // larger magnitude wins outright; adding the two would give -0.5.
    pad.setAxis(PadAxis::LeftX, 0.575f);
    const VehicleInput in = driveInput(keys, pad, defaultDriveBindings());
    EXPECT_NEAR(in.throttle, 0.5f, 1e-6);
    EXPECT_EQ(in.steer, -1) << "the full lock of the key beats half a stick";
}

TEST(DriveBindingsTest, ABadDeadZoneIsHeldWithinReason) {
    DriveBindings b = defaultDriveBindings();
    // NaN fails every ordered comparison, so it has to be caught by itself. Treated as 0 it leaves
    // the stick unscaled, and 0.5 stays 0.5.
    b.stickDeadZone = std::numeric_limits<float>::quiet_NaN();
    // Taken as it stands, a dead zone of 7 would swallow the whole travel, as a trigger never goes
    // past 1.
    b.triggerDeadZone = 7;
    GamepadState pad;
    pad.setAxis(PadAxis::LeftX, 0.5f);
    pad.setAxis(PadAxis::RightTrigger, 1);
    const VehicleInput in = driveInput({}, pad, b);
    EXPECT_FLOAT_EQ(in.steer, 0.5f) << "a dead zone that is not a number is none";
    EXPECT_FLOAT_EQ(in.throttle, 1) << "a floored trigger still floors the pedal";
}

TEST(DriveBindingsTest, GearControlsAreFoundByKeyAndButton) {
    const DriveBindings b = defaultDriveBindings();
    EXPECT_EQ(b.shiftFor(Key::E), GearShift::Up);
    EXPECT_EQ(b.shiftFor(Key::Q), GearShift::Down);
    EXPECT_EQ(b.shiftFor(Key::R), GearShift::Reverse);
    // Pedal controls give nullopt, so a caller can ask about any key or button and shift only when
    // there is an answer.
    EXPECT_EQ(b.shiftFor(Key::W), std::nullopt);
    EXPECT_EQ(b.shiftFor(PadButton::RightShoulder), GearShift::Up);
    EXPECT_EQ(b.shiftFor(PadButton::LeftShoulder), GearShift::Down);
    EXPECT_EQ(b.shiftFor(PadButton::Y), GearShift::Reverse);
    EXPECT_EQ(b.shiftFor(PadButton::A), std::nullopt);
}

TEST(DeviceStateTest, ValuesFromOutsideStayWithinTheirRanges) {
    GamepadState pad;
    pad.setAxis(PadAxis::LeftX, -3);
    pad.setAxis(PadAxis::LeftTrigger, -0.5f);
    // Infinity is not clamped to 1 as a large finite value would be: a broken reading must not
    // become full deflection.
    pad.setAxis(PadAxis::RightY, std::numeric_limits<float>::infinity());
    EXPECT_EQ(pad.axis(PadAxis::LeftX), -1);
    EXPECT_EQ(pad.axis(PadAxis::LeftTrigger), 0) << "a trigger has no negative side";
    EXPECT_EQ(pad.axis(PadAxis::RightY), 0) << "not a number reads as centred";

    KeyboardState keys;
    // set returns true only when a key goes from up to down. Repeats and releases both return
    // false, which lets a caller act once per press.
    EXPECT_TRUE(keys.set(Key::E, true));
    EXPECT_FALSE(keys.set(Key::E, true)) << "held already: not a fresh press";
    EXPECT_FALSE(keys.set(Key::E, false));
    EXPECT_TRUE(keys.set(Key::E, true));
}

TEST(InputNamesTest, NamesReadBackWhateverTheirCase) {
    // The cast relies on the keys being numbered from 0 without gaps up to kKeyCount. A key with
    // no name, or one sharing its name with an earlier key, fails to read back here.
    for (std::size_t i = 0; i < kKeyCount; ++i) {
        const Key key = static_cast<Key>(i);
        EXPECT_EQ(keyNamed(keyName(key)), key) << keyName(key);
    }
    EXPECT_EQ(keyNamed("space"), Key::Space);
    EXPECT_EQ(keyNamed("w"), Key::W);
    EXPECT_EQ(keyNamed("0"), Key::Num0);
    EXPECT_EQ(keyNamed("Spacebar"), std::nullopt);
    EXPECT_EQ(keyNamed(""), std::nullopt);
    EXPECT_EQ(padAxisNamed("righttrigger"), PadAxis::RightTrigger);
    EXPECT_EQ(padButtonNamed("LeftShoulder"), PadButton::LeftShoulder);
    // LeftX names an axis, and button names are looked up apart from axis names, so it finds
    // nothing here.
    EXPECT_EQ(padButtonNamed("LeftX"), std::nullopt);
}

}  // namespace
}  // namespace kerbside::testing
