// The SDL2 bridge fed synthetic events, as the windowed program would pass them on.

#include "engine/input/sdl_input.h"

#include <SDL2/SDL.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/input/device_input.h"
#include "engine/input/pointer_input.h"
#include "engine/input/tilt_input.h"
#include "engine/ui/text_entry.h"
#include "engine/ui/ui_fixture.h"
#include "engine/vehicle/hold_control.h"
#include "support/case_names.h"
#include "support/headless.h"

namespace kerbside::testing {
namespace {

// Hand-made SDL_Event values are passed to feedSdlEvent, feedSdlText and feedSdlPointer, and the
// results are read back from the services or widgets those functions change. The builders start
// from a zeroed event and set the fields a test depends on. The bool that comes back says whether
// the bridge used the event, so a test often checks both that answer and the state left behind.
// Keys and pad go through DeviceInput, touches and mouse through PointerInput, typed text through
// TextEntry. The last tests call plain conversions of rectangles, text and acceleration, with no
// scene at all.
SDL_Event keyEvent(Uint32 type, SDL_Scancode code, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat;
    e.key.keysym.scancode = code;
    return e;
}

// The raw signed 16-bit value goes in as SDL reports it, so the scaling to a fraction is left to
// the code under test.
SDL_Event axisEvent(SDL_GameControllerAxis axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = value;
    return e;
}

// The state is derived from the type, so a down event cannot carry a released state by mistake.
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
    // True means the bridge took the event, even if it changed nothing, as with a key repeat;
    // false leaves it to the caller.
    bool feed(const SDL_Event& e) { return feedSdlEvent(e, input()); }
};

// Pairs a physical key position with the engine key it must set. Scancodes name positions, so the
// keyboard layout plays no part.
struct ScancodeCase {
    SDL_Scancode code;
    Key key;
};

class ScancodeTest : public SdlInputTest, public ::testing::WithParamInterface<ScancodeCase> {};

// The release is checked with anyHeld and not with the one key, so a press that also set some
// other key would fail here.
TEST_P(ScancodeTest, KeysAreReadByWhereTheySit) {
    EXPECT_TRUE(feed(keyEvent(SDL_KEYDOWN, GetParam().code)));
    EXPECT_TRUE(input().keyboard().held(GetParam().key)) << keyName(GetParam().key);
    EXPECT_TRUE(feed(keyEvent(SDL_KEYUP, GetParam().code)));
    EXPECT_FALSE(input().keyboard().anyHeld());
}

// The cases take letters and digits from the ends of their ranges, where an offset error would
// show. Zero has a case of its own because SDL places it after 9 in scancode order. Keypad Enter
// must arrive as the ordinary Enter key.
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
    // The repeat was taken, as the true above shows, yet it left the key up. Only an event with a
    // repeat count of 0 may press.
    EXPECT_FALSE(input().keyboard().held(Key::W));
}

TEST_F(SdlInputTest, ControllerAxesCoverTheirRangeAndButtonsGoDownAndUp) {
    // The signed range is lopsided: -32768 divided by 32767 would fall just below -1. Both ends
    // must still come out as exactly -1 and 1.
    EXPECT_TRUE(feed(axisEvent(SDL_CONTROLLER_AXIS_LEFTX, -32768)));
    EXPECT_EQ(input().gamepad().axis(PadAxis::LeftX), -1);
    feed(axisEvent(SDL_CONTROLLER_AXIS_LEFTX, 32767));
    EXPECT_EQ(input().gamepad().axis(PadAxis::LeftX), 1);
    // Half travel: 16384 / 32767 is about 0.50002, which is why the comparison has a tolerance.
    feed(axisEvent(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 16384));
    EXPECT_NEAR(input().gamepad().axis(PadAxis::RightTrigger), 0.5f, 1e-4);
    // The drive input drops the first 0.05 of trigger travel and stretches the rest back to 0..1,
    // so 0.5 becomes 0.45 / 0.95, about 0.474. The gamepad's own axis above stays unstretched.
    EXPECT_NEAR(input().driveInput().throttle, (0.5f - 0.05f) / 0.95f, 1e-4);

    EXPECT_TRUE(feed(buttonEvent(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER)));
    EXPECT_TRUE(input().gamepad().held(PadButton::RightShoulder));
    feed(buttonEvent(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER));
    EXPECT_FALSE(input().gamepad().held(PadButton::RightShoulder));
}

TEST_F(SdlInputTest, AnUnpluggedPadAndALostWindowLetGo) {
    feed(axisEvent(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767));
    feed(buttonEvent(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A));
    // Only the type is set. Removing the pad must clear both the trigger and the button held
    // above, since no release will come from a device that is gone.
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    EXPECT_TRUE(feed(removed));
    EXPECT_EQ(input().driveInput(), VehicleInput{});

    feed(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_UP));
    // Window events share one type and are told apart by window.event, so both fields are needed.
    // The Up key is still down at this point, and its release would go to another window.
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
    // SDL_CONTROLLER_AXIS_MAX is the count of axes, one past the last real one, so it stands for
    // an axis the engine does not know.
    EXPECT_FALSE(feed(axisEvent(SDL_CONTROLLER_AXIS_MAX, 100)));
    SDL_Event shown{};
    shown.type = SDL_WINDOWEVENT;
    shown.window.event = SDL_WINDOWEVENT_SHOWN;
    EXPECT_FALSE(feed(shown));
    // The refused F1 press must leave no trace: an unmapped key may not count as held.
    EXPECT_FALSE(input().keyboard().anyHeld());
}

// SDL gives finger positions as fractions of the window, 0 to 1 from the top left, not as pixels.
SDL_Event fingerEvent(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.type = type;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// SDL_Event is a union, so the position is written through the member that matches the type. A
// non-zero which marks the source, as with the mouse events SDL makes from touches.
SDL_Event mouseEvent(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

// A pedal in each bottom corner of the default 1280 x 720 screen.
SDL_Event textEvent(Uint32 type, const char* text) {
    SDL_Event e{};
    e.type = type;
    // Typed text and composition are separate members of the union. The copy stops at the buffer's
    // 32 bytes, terminator included, so a test string may have at most 31 bytes.
    char* to = type == SDL_TEXTINPUT ? e.text.text : e.edit.text;
    SDL_strlcpy(to, text, SDL_TEXTINPUTEVENT_TEXT_SIZE);
    return e;
}

class SdlTextTest : public UiTest {};

TEST_F(SdlTextTest, TextAndCompositionReachOnlyTheFieldBeingEdited) {
    SceneObject& o = widget("Name", {100, 100, 300, 60});
    o.addComponent<Image>();
    InputField& field = o.addComponent<InputField>();
    TextEntry& entry = runtime.service<TextEntry>();
    EXPECT_FALSE(feedSdlText(textEvent(SDL_TEXTINPUT, "lost"), entry)) << "nothing is edited";
    // The click lands inside the field, which spans x 100 to 400 and y 100 to 160, and that starts
    // the editing.
    events().click({200, 130});
    EXPECT_TRUE(feedSdlText(textEvent(SDL_TEXTINPUT, "Kai"), entry));
    EXPECT_TRUE(feedSdlText(textEvent(SDL_TEXTEDITING, "か"), entry));
    // The composition is shown after the committed text but is not part of it yet. The next input
    // event replaces it, giving "Kaiかい".
    EXPECT_EQ(field.shownText(), "Kaiか");
    EXPECT_TRUE(feedSdlText(textEvent(SDL_TEXTINPUT, "かい"), entry));
    // Backspace held: its first press comes through the keys, its repeats here.
    EXPECT_FALSE(feedSdlText(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE), entry));
    EXPECT_TRUE(feedSdlText(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE, 1), entry));
    EXPECT_FALSE(feedSdlText(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_W, 1), entry));
    // Only the repeated Backspace deleted anything, and it took one whole character, い, although
    // that is three bytes in UTF-8.
    EXPECT_EQ(field.text(), "Kaiか");
}

// Puts one hold control in each bottom corner, Left over x 0 to 200 and Right over x 1080 to 1280,
// both 200 high, so a test can tell from the held states where a pointer landed.
class SdlPointerTest : public UiTest {
  protected:
    SdlPointerTest() {
        for (auto [name, x] : {std::pair{"Left", 0.0f}, std::pair{"Right", 1080.0f}}) {
            SceneObject& o = widget(name, {x, 0, 200, 200});
            o.addComponent<Image>();
            (x == 0 ? left : right) = &o.addComponent<HoldControl>();
        }
    }
    // The default screen suits tests where window units and pixels agree; high-density tests pass
    // their own.
    bool feed(const SDL_Event& e, SdlScreen screen = {}) {
        return feedSdlPointer(e, runtime.service<PointerInput>(), runtime.service<TiltInput>(), screen);
    }
    HoldControl* left = nullptr;
    HoldControl* right = nullptr;
};

TEST_F(SdlPointerTest, EachFingerIsAPointerOfItsOwnFromTheWindowsTopLeft) {
    // At 1280 x 720 this is x 64 and 684 down from the top, which is 36 up from the bottom in UI
    // pixels and so inside Left.
    EXPECT_TRUE(feed(fingerEvent(SDL_FINGERDOWN, 11, 0.05f, 0.95f)));
    EXPECT_TRUE(feed(fingerEvent(SDL_FINGERDOWN, 12, 0.95f, 0.95f)));
    EXPECT_TRUE(left->isHeld());
    EXPECT_TRUE(right->isHeld());
    // The mouse events SDL makes up from those touches are not a third pointer.
    EXPECT_FALSE(feed(mouseEvent(SDL_MOUSEBUTTONDOWN, 640, 360, SDL_TOUCH_MOUSEID)));
    EXPECT_EQ(runtime.service<PointerInput>().pointersDown(), 2u);
    // The finger id ties the release to its own press, so lifting 11 must not free the pedal held
    // by 12.
    feed(fingerEvent(SDL_FINGERUP, 11, 0.05f, 0.95f));
    EXPECT_FALSE(left->isHeld());
    EXPECT_TRUE(right->isHeld());

    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    EXPECT_TRUE(feed(focus));
    EXPECT_FALSE(right->isHeld()) << "a window that lost focus hears no more releases";
}

TEST_F(SdlPointerTest, TheMouseIsScaledFromWindowUnitsToTheDrawablesPixels) {
    // A window of 640 x 360 units drawn at 1280 x 720 pixels (a high-density display).
    const SdlScreen hiDpi{{640, 360}, {1280, 720}};
    // Doubled to pixels, (600, 340) is (1200, 680) from the top, or y 40 from the bottom: inside
    // Right. Unscaled, x 600 would hit neither pedal.
    EXPECT_TRUE(feed(mouseEvent(SDL_MOUSEBUTTONDOWN, 600, 340), hiDpi));
    EXPECT_TRUE(right->isHeld());
    // x 40 becomes 80, inside Left. The button was not released in between, so the hold moves with
    // the pointer.
    EXPECT_TRUE(feed(mouseEvent(SDL_MOUSEMOTION, 40, 340), hiDpi));
    EXPECT_FALSE(right->isHeld());
    EXPECT_TRUE(left->isHeld()) << "the held mouse slid from one pedal to the other";
    EXPECT_TRUE(feed(mouseEvent(SDL_MOUSEBUTTONUP, 40, 340), hiDpi));
    EXPECT_FALSE(left->isHeld());
}

TEST_F(SdlPointerTest, TheMouseHoveringPointsAtAButtonUntilItLeavesTheWindow) {
    Button& button = this->button("Resume", {540, 300, 200, 100});
    EXPECT_TRUE(feed(mouseEvent(SDL_MOUSEMOTION, 640, 360)));  // no button held
    EXPECT_EQ(button.state(), SelectionState::Highlighted);
    SDL_Event leave{};
    leave.type = SDL_WINDOWEVENT;
    leave.window.event = SDL_WINDOWEVENT_LEAVE;
    // No motion event follows once the mouse is outside, so the leave event has to clear the
    // highlight.
    EXPECT_TRUE(feed(leave));
    EXPECT_EQ(button.state(), SelectionState::Normal);
}

// The rectangle a phone's keyboard or the page's field is placed at: the UI's pixels
// (origin bottom-left) in a high-density window's units (origin top-left).
TEST(SdlTextFieldTest, TheFieldIsPlacedInTheWindowsUnitsFromItsTopLeft) {
    const SdlScreen hiDpi{{640, 360}, {1280, 720}};
    // The field's top edge is at 600 + 80 = 680, which is 40 pixels below the screen's top.
    // Halving for the density gives y 20, and x 50, width 200 and height 40 likewise.
    const Rect onWindow = fieldOnWindow({100, 600, 400, 80}, hiDpi);
    EXPECT_EQ(onWindow.x, 50);
    EXPECT_EQ(onWindow.y, 20);
    EXPECT_EQ(onWindow.width, 200);
    EXPECT_EQ(onWindow.height, 40);
}

// Typed text longer than one SDL text event holds goes in whole characters.
TEST(SdlTextFieldTest, TextIsCutIntoEventsNeverInsideACharacter) {
    // maxBytes counts bytes, not characters. The 31 used below is what SDL's 32-byte text buffer
    // holds besides its terminator.
    struct Case {
        std::string_view text;
        std::size_t maxBytes;
        std::vector<std::string> pieces;
    };
    // Literals are split after an escape where a hex digit follows, because C++ would read "\xA9"
    // and "cd" as one longer escape. In "abc" plus é the two-byte é would end at byte 5, over the
    // limit of 4, so the cut moves back to 3. A limit of 1 is raised to 4, the longest UTF-8
    // character.
    const Case cases[] = {
        {"", 31, {}},
        {"Anna", 31, {"Anna"}},
        {"abcdef", 4, {"abcd", "ef"}},
        {"ab\xC3\xA9"
         "cd",
         4,
         {"ab\xC3\xA9", "cd"}},  // é whole at the end of a piece
        {"abc\xC3\xA9"
         "d",
         4,
         {"abc",
          "\xC3\xA9"
          "d"}},                                                            // é not split
        {"\xE6\x97\xA5\xE6\x9C\xAC", 4, {"\xE6\x97\xA5", "\xE6\x9C\xAC"}},  // 日本
        {"a\xF0\x9F\x9A\x97", 4, {"a", "\xF0\x9F\x9A\x97"}},                // a car emoji, four bytes
        {"abcdef", 1, {"abcd", "ef"}},                                      // never below a character
    };
    for (const Case& c : cases) EXPECT_EQ(utf8Pieces(c.text, c.maxBytes), c.pieces) << c.text;
}

struct OrientationCase {
    int orientation;
    Vec3 screen;
};

class AccelerometerAxesTest : public ::testing::TestWithParam<OrientationCase> {};

// A device tilted to its own right (-x in its axes) while upright (+y).
TEST_P(AccelerometerAxesTest, AreTurnedToTheScreensAsTheDisplayIsRotated) {
    // The three sizes differ, so a swapped axis or a wrong sign cannot pass unnoticed.
    const float device[3] = {-1, 9, 2};
    const Vec3 screen = screenAcceleration(device, GetParam().orientation);
    EXPECT_EQ(screen, GetParam().screen);
}

// Landscape gives x = -y and y = x of the device, so (-1, 9) becomes (-9, -1); its flipped form
// negates both. An unknown orientation is treated as portrait, and z points out of the screen
// however it is turned.
INSTANTIATE_TEST_SUITE_P(Orientations, AccelerometerAxesTest,
                         ::testing::Values(OrientationCase{SDL_ORIENTATION_PORTRAIT, {-1, 9, 2}},
                                           OrientationCase{SDL_ORIENTATION_UNKNOWN, {-1, 9, 2}},
                                           OrientationCase{SDL_ORIENTATION_PORTRAIT_FLIPPED, {1, -9, 2}},
                                           OrientationCase{SDL_ORIENTATION_LANDSCAPE, {-9, -1, 2}},
                                           OrientationCase{SDL_ORIENTATION_LANDSCAPE_FLIPPED, {9, 1, 2}}),
                         kerbside::testing::caseName);

}  // namespace
}  // namespace kerbside::testing
