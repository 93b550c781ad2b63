// The car's sources together, as a player mixes them: the screen's controls, the keys and
// the pad never fight. The firmest pedal and the hardest steer win, whichever source
// they come from, and a brake is never cancelled by a gas elsewhere.

#include "engine/input/drive_bindings.h"
#include "engine/vehicle/vehicle_input.h"
#include "support/case_names.h"

#include <gtest/gtest.h>

namespace kerbside::testing {
namespace {

struct MergeCase {
    std::string name;
    VehicleInput screen;  // the on-screen controls, tilt included
    std::vector<Key> keys;
    float stickX = 0, gasTrigger = 0, brakeTrigger = 0;
    VehicleInput car;
};

class InputMergeTest : public ::testing::TestWithParam<MergeCase> {};

TEST_P(InputMergeTest, TheFirmestPedalAndTheHardestSteerWin) {
    const MergeCase& c = GetParam();
    KeyboardState keys;
    for (Key k : c.keys) keys.set(k, true);
    GamepadState pad;
    pad.setAxis(PadAxis::LeftX, c.stickX);
    pad.setAxis(PadAxis::RightTrigger, c.gasTrigger);
    pad.setAxis(PadAxis::LeftTrigger, c.brakeTrigger);
    VehicleInputs sources{};
    sources[static_cast<std::size_t>(InputSource::Touch)] = c.screen;
    sources[static_cast<std::size_t>(InputSource::Device)] = driveInput(keys, pad, defaultDriveBindings());
    EXPECT_EQ(combine(sources), c.car);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, InputMergeTest,
    ::testing::Values(
        MergeCase{"NothingHeld", {}, {}, 0, 0, 0, {}},
        MergeCase{"ScreenGasAndWheel", {1, 0, 0.5f, false}, {}, 0, 0, 0, {1, 0, 0.5f, false}},
        MergeCase{"ScreenGasKeyBrake", {1, 0, 0, false}, {Key::S}, 0, 0, 0, {1, 1, 0, false}},
        MergeCase{"HalfTriggerUnderAFullKey", {}, {Key::W}, 0, 0.5f, 0, {1, 0, 0, false}},
        MergeCase{"TiltLeftStickHarderRight",
                  {0, 0, -0.3f, false},
                  {},
                  0.9f,
                  0,
                  0,
                  {0, 0, (0.9f - 0.15f) / 0.85f, false}},
        MergeCase{"KeyLockOverTheWheel", {0, 0, 0.5f, false}, {Key::Left}, 0, 0, 0, {0, 0, -1, false}},
        MergeCase{"StickInsideItsDeadZone", {0, 0, 0.2f, false}, {}, -0.1f, 0, 0, {0, 0, 0.2f, false}},
        MergeCase{"BothSteerKeysCancel", {0, 0, 0.4f, false}, {Key::A, Key::D}, 0, 0, 0, {0, 0, 0.4f, false}},
        MergeCase{"PadBrakeWithScreenGas", {1, 0, 0, false}, {}, 0, 0, 1, {1, 1, 0, false}},
        MergeCase{"HandBrakeFromAnySource", {0.5f, 0, 0, false}, {Key::Space}, 0, 0, 0, {0.5f, 0, 0, true}}),
    kerbside::testing::caseName);

}  // namespace
}  // namespace kerbside::testing
