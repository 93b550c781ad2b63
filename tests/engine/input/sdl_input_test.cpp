// The SDL2 bridge fed synthetic events, as the windowed program would pass them on.

#include "engine/input/sdl_input.h"

#include <SDL2/SDL.h>

#include "engine/input/device_input.h"
#include "support/case_names.h"
#include "support/headless.h"

namespace kerbside::testing {
namespace {

SDL_Event keyEvent(Uint32 type, SDL_Scancode code, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat;
    e.key.keysym.scancode = code;
    return e;
}

SDL_Event axisEvent(SDL_GameControllerAxis axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = value;
    return e;
}

SDL_Event buttonEvent(Uint32 type, SDL_GameControllerButton button) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.type = type;
    e.cbutton.button = static_cast<Uint8>(button);
    e.cbutton.state = type == SDL_CONTROLLERBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

class SdlInputTest : public HeadlessTest {
  protected:
    DeviceInput& input() { return runtime.service<DeviceInput>(); }
    bool feed(const SDL_Event& e) { return feedSdlEvent(e, input()); }
};

struct ScancodeCase {
    SDL_Scancode code;
    Key key;
};

class ScancodeTest : public SdlInputTest, public ::testing::WithParamInterface<ScancodeCase> {};

TEST_P(ScancodeTest, KeysAreReadByWhereTheySit) {
    EXPECT_TRUE(feed(keyEvent(SDL_KEYDOWN, GetParam().code)));
    EXPECT_TRUE(input().keyboard().held(GetParam().key)) << keyName(GetParam().key);
    EXPECT_TRUE(feed(keyEvent(SDL_KEYUP, GetParam().code)));
    EXPECT_FALSE(input().keyboard().anyHeld());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ScancodeTest,
    ::testing::Values(ScancodeCase{SDL_SCANCODE_A, Key::A}, ScancodeCase{SDL_SCANCODE_Z, Key::Z},
                      ScancodeCase{SDL_SCANCODE_W, Key::W}, ScancodeCase{SDL_SCANCODE_1, Key::Num1},
                      ScancodeCase{SDL_SCANCODE_9, Key::Num9}, ScancodeCase{SDL_SCANCODE_0, Key::Num0},
                      ScancodeCase{SDL_SCANCODE_UP, Key::Up}, ScancodeCase{SDL_SCANCODE_RIGHT, Key::Right},
                      ScancodeCase{SDL_SCANCODE_SPACE, Key::Space},
                      ScancodeCase{SDL_SCANCODE_KP_ENTER, Key::Enter},
                      ScancodeCase{SDL_SCANCODE_RALT, Key::RightAlt}),
    kerbside::testing::caseName);

TEST_F(SdlInputTest, AKeysRepeatsAreNotPresses) {
    feed(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_W));
    feed(keyEvent(SDL_KEYUP, SDL_SCANCODE_W));
    // A repeat that arrives after the release (events queued out of order) must not
    // hold the key down again.
    EXPECT_TRUE(feed(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_W, 1)));
    EXPECT_FALSE(input().keyboard().held(Key::W));
}

TEST_F(SdlInputTest, ControllerAxesCoverTheirRangeAndButtonsGoDownAndUp) {
    EXPECT_TRUE(feed(axisEvent(SDL_CONTROLLER_AXIS_LEFTX, -32768)));
    EXPECT_EQ(input().gamepad().axis(PadAxis::LeftX), -1);
    feed(axisEvent(SDL_CONTROLLER_AXIS_LEFTX, 32767));
    EXPECT_EQ(input().gamepad().axis(PadAxis::LeftX), 1);
    feed(axisEvent(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 16384));
    EXPECT_NEAR(input().gamepad().axis(PadAxis::RightTrigger), 0.5f, 1e-4);
    EXPECT_NEAR(input().driveInput().throttle, (0.5f - 0.05f) / 0.95f, 1e-4);

    EXPECT_TRUE(feed(buttonEvent(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER)));
    EXPECT_TRUE(input().gamepad().held(PadButton::RightShoulder));
    feed(buttonEvent(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER));
    EXPECT_FALSE(input().gamepad().held(PadButton::RightShoulder));
}

TEST_F(SdlInputTest, AnUnpluggedPadAndALostWindowLetGo) {
    feed(axisEvent(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767));
    feed(buttonEvent(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A));
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    EXPECT_TRUE(feed(removed));
    EXPECT_EQ(input().driveInput(), VehicleInput{});

    feed(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_UP));
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    EXPECT_TRUE(feed(focus));
    EXPECT_FALSE(input().keyboard().anyHeld());
}

TEST_F(SdlInputTest, EventsItHasNoUseForAreLeftToTheProgram) {
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    EXPECT_FALSE(feed(motion));
    EXPECT_FALSE(feed(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_F1)));
    EXPECT_FALSE(feed(axisEvent(SDL_CONTROLLER_AXIS_MAX, 100)));
    SDL_Event shown{};
    shown.type = SDL_WINDOWEVENT;
    shown.window.event = SDL_WINDOWEVENT_SHOWN;
    EXPECT_FALSE(feed(shown));
    EXPECT_FALSE(input().keyboard().anyHeld());
}

}  // namespace
}  // namespace kerbside::testing
