/*
 * Turns SDL events into calls on the game's input objects. Key and pad codes go through lookup
 * tables, mouse and finger positions are scaled to drawable pixels with y flipped, and
 * accelerometer readings are turned by the display's orientation. The feed functions keep no state
 * of their own and return true for an event they used. One event can concern two of them: a lost
 * focus releases keys in feedSdlEvent and pointers in feedSdlPointer. The rest serves text entry:
 * placing a field in window units, starting SDL's text input and splitting long UTF-8 text.
 */
#include "engine/input/sdl_input.h"

#include <algorithm>
#include <cstddef>
#include <optional>

#include <SDL2/SDL.h>

#include "engine/input/device_axes.h"
#include "engine/input/device_input.h"
#include "engine/input/pointer_input.h"
#include "engine/input/tilt_input.h"
#include "engine/ui/text_entry.h"

namespace kerbside {

namespace {

template <class From, class To>
struct Pair {
    From from;
    To to;
};

// A linear scan in which the first match wins. From is deduced from the table and from the value,
// so the two types must agree exactly; that is why callers cast SDL's axis and button numbers to
// int.
template <class To, class From, std::size_t N>
std::optional<To> lookUp(const Pair<From, To> (&table)[N], From from) {
    for (const auto& pair : table)
        if (pair.from == from) return pair.to;
    return std::nullopt;
}

// clang-format off
constexpr Pair<SDL_Scancode, Key> kKeys[] = {
    {SDL_SCANCODE_0, Key::Num0}, {SDL_SCANCODE_UP, Key::Up}, {SDL_SCANCODE_DOWN, Key::Down},
    {SDL_SCANCODE_LEFT, Key::Left}, {SDL_SCANCODE_RIGHT, Key::Right}, {SDL_SCANCODE_SPACE, Key::Space},
    {SDL_SCANCODE_RETURN, Key::Enter}, {SDL_SCANCODE_KP_ENTER, Key::Enter}, {SDL_SCANCODE_ESCAPE, Key::Escape},
    {SDL_SCANCODE_TAB, Key::Tab}, {SDL_SCANCODE_BACKSPACE, Key::Backspace},
    {SDL_SCANCODE_LSHIFT, Key::LeftShift}, {SDL_SCANCODE_RSHIFT, Key::RightShift},
    {SDL_SCANCODE_LCTRL, Key::LeftCtrl}, {SDL_SCANCODE_RCTRL, Key::RightCtrl},
    {SDL_SCANCODE_LALT, Key::LeftAlt}, {SDL_SCANCODE_RALT, Key::RightAlt},
};

constexpr Pair<int, PadAxis> kAxes[] = {
    {SDL_CONTROLLER_AXIS_LEFTX, PadAxis::LeftX}, {SDL_CONTROLLER_AXIS_LEFTY, PadAxis::LeftY},
    {SDL_CONTROLLER_AXIS_RIGHTX, PadAxis::RightX}, {SDL_CONTROLLER_AXIS_RIGHTY, PadAxis::RightY},
    {SDL_CONTROLLER_AXIS_TRIGGERLEFT, PadAxis::LeftTrigger},
    {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, PadAxis::RightTrigger},
};

// A button SDL can report but this table leaves out, such as a paddle, finds no entry, and
// feedSdlEvent returns false for it.
constexpr Pair<int, PadButton> kButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, PadButton::A}, {SDL_CONTROLLER_BUTTON_B, PadButton::B},
    {SDL_CONTROLLER_BUTTON_X, PadButton::X}, {SDL_CONTROLLER_BUTTON_Y, PadButton::Y},
    {SDL_CONTROLLER_BUTTON_BACK, PadButton::Back}, {SDL_CONTROLLER_BUTTON_GUIDE, PadButton::Guide},
    {SDL_CONTROLLER_BUTTON_START, PadButton::Start},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, PadButton::LeftStick},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, PadButton::RightStick},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PadButton::LeftShoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PadButton::RightShoulder},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, PadButton::DpadUp}, {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadButton::DpadDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadButton::DpadLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadButton::DpadRight},
};
// clang-format on

std::optional<Key> keyAt(SDL_Scancode code) {
    // The letters and the digit row are runs in SDL's numbering (the digits 1 .. 9, then 0).
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (code - SDL_SCANCODE_A));
    // Zero cannot use this offset because SDL numbers it after 9, so it sits in kKeys. The offset
    // needs Num1 to Num9 to be consecutive in Key: the scancode for 3 gives Num1 + 2.
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Num1) + (code - SDL_SCANCODE_1));
    return lookUp(kKeys, code);
}

// SDL's axes run -32768 .. 32767; the top of the range is full travel.
float axisValue(Sint16 raw) {
    // 32767 gives exactly 1; -32768 gives about -1.00003, as nothing is clamped here.
    return static_cast<float>(raw) / 32767.0f;
}

bool feedKey(const SDL_KeyboardEvent& key, DeviceInput& input) {
    const std::optional<Key> k = keyAt(key.keysym.scancode);
    if (!k) return false;
    // A repeat of a known key still counts as used, but leaves the input state alone, so a held
    // key is one press.
    if (key.repeat == 0) input.setKey(*k, key.type == SDL_KEYDOWN);
    return true;
}

}  // namespace

bool feedSdlEvent(const SDL_Event& event, DeviceInput& input) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return feedKey(event.key, input);
        case SDL_CONTROLLERAXISMOTION:
            if (const std::optional<PadAxis> axis = lookUp(kAxes, static_cast<int>(event.caxis.axis))) {
                input.setPadAxis(*axis, axisValue(event.caxis.value));
                return true;
            }
            return false;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (const std::optional<PadButton> button =
                    lookUp(kButtons, static_cast<int>(event.cbutton.button))) {
                input.setPadButton(*button, event.type == SDL_CONTROLLERBUTTONDOWN);
                return true;
            }
            return false;
        case SDL_CONTROLLERDEVICEREMOVED:
            // The event's device id is not looked at: any pad's removal releases the one gamepad
            // state.
            input.releaseGamepad();
            return true;
        case SDL_WINDOWEVENT:
            if (event.window.event != SDL_WINDOWEVENT_FOCUS_LOST) return false;
            input.releaseKeyboard();
            return true;
        default:
            return false;
    }
}

namespace {

// Scales window units to pixels and flips y. With a 1280x720 window and a 2560x1440 drawable, the
// mouse at (100, 50) becomes (200, 1440 - 100) = (200, 1340). A window side of zero falls back to
// a scale of 1, which avoids dividing by zero.
Vec2 mousePoint(int x, int y, const SdlScreen& screen) {
    const float sx = screen.window.x > 0 ? screen.drawable.x / screen.window.x : 1;
    const float sy = screen.window.y > 0 ? screen.drawable.y / screen.window.y : 1;
    return {static_cast<float>(x) * sx, screen.drawable.y - static_cast<float>(y) * sy};
}

// Fingers come in fractions of the window, from its top-left corner.
Vec2 fingerPoint(const SDL_TouchFingerEvent& finger, const SdlScreen& screen) {
    return {finger.x * screen.drawable.x, (1 - finger.y) * screen.drawable.y};
}

bool feedMouse(const SDL_Event& event, PointerInput& pointers, const SdlScreen& screen) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // A touch also arrives as a finger event, so without the id check one tap would press
            // two pointers, the finger's and the mouse's.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                return false;
            if (event.type == SDL_MOUSEBUTTONDOWN)
                pointers.down(PointerInput::kMouse, mousePoint(event.button.x, event.button.y, screen));
            else
                pointers.up(PointerInput::kMouse, mousePoint(event.button.x, event.button.y, screen));
            return true;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return false;
            pointers.move(PointerInput::kMouse, mousePoint(event.motion.x, event.motion.y, screen));
            return true;
        default:
            return false;
    }
}

}  // namespace

bool feedSdlText(const SDL_Event& event, TextEntry& entry) {
    if (!entry.editing()) return false;
    switch (event.type) {
        case SDL_TEXTINPUT:
            entry.type(event.text.text);
            return true;
        case SDL_TEXTEDITING:
            entry.compose(event.edit.text);
            return true;
        case SDL_KEYDOWN:
            // The counterpart of feedKey, which passes on the first press and drops the repeats.
            // Taking the first press here as well would delete twice for one keystroke.
            if (!event.key.repeat || event.key.keysym.scancode != SDL_SCANCODE_BACKSPACE) return false;
            entry.backspace();
            return true;
        default:
            return false;
    }
}

// The reverse of mousePoint, for a rectangle. The height is subtracted too, because the corner
// that names the field moves from bottom-left to top-left. With a 2560x1440 drawable on a 1280x720
// window, a field at (200, 100) sized 400x80 lands at (100, (1440 - 100 - 80) / 2) = (100, 630),
// sized 200x40.
Rect fieldOnWindow(const Rect& field, const SdlScreen& screen) {
    const float sx = screen.drawable.x > 0 ? screen.window.x / screen.drawable.x : 1;
    const float sy = screen.drawable.y > 0 ? screen.window.y / screen.drawable.y : 1;
    return {field.x * sx, (screen.drawable.y - field.y - field.height) * sy, field.width * sx,
            field.height * sy};
}

void startSdlTextInput(const Rect& onWindow) {
    SDL_Rect rect{static_cast<int>(onWindow.x), static_cast<int>(onWindow.y),
                  static_cast<int>(onWindow.width), static_cast<int>(onWindow.height)};
    // Set before text input starts, so the keyboard or IME knows where the field is when it opens.
    SDL_SetTextInputRect(&rect);
    SDL_StartTextInput();
}

std::vector<std::string> utf8Pieces(std::string_view utf8, std::size_t maxBytes) {
    // With less room than this, a four-byte character could not fit whole into a piece.
    if (maxBytes < 4) maxBytes = 4;  // the longest character
    std::vector<std::string> pieces;
    while (!utf8.empty()) {
        // With maxBytes 4, "abcéd" is 6 bytes and a cut at 4 would fall inside the two-byte é, so
        // it backs off to 3: the pieces are "abc" and "éd". Stopping at 1 keeps each piece
        // non-empty, so the loop ends even on malformed text made only of continuation bytes.
        std::size_t cut = std::min(maxBytes, utf8.size());
        // Back off the continuation bytes (10xxxxxx) of a character the cut would split.
        if (cut < utf8.size())
            while (cut > 1 && (static_cast<unsigned char>(utf8[cut]) & 0xC0) == 0x80) --cut;
        pieces.emplace_back(utf8.substr(0, cut));
        utf8.remove_prefix(cut);
    }
    return pieces;
}

Vec3 screenAcceleration(const float d[3], int orientation) {
    int degrees = 0;
    switch (orientation) {
        case SDL_ORIENTATION_LANDSCAPE:  // the device's right side up
            degrees = 90;
            break;
        case SDL_ORIENTATION_PORTRAIT_FLIPPED:
            degrees = 180;
            break;
        case SDL_ORIENTATION_LANDSCAPE_FLIPPED:  // its left side up
            degrees = 270;
            break;
        // Portrait and an unknown orientation both keep 0 degrees.
        default:
            break;
    }
    return deviceToScreen({d[0], d[1], d[2]}, degrees);
}

bool feedSdlPointer(const SDL_Event& event, PointerInput& pointers, TiltInput& tilt,
                    const SdlScreen& screen) {
    switch (event.type) {
        case SDL_FINGERDOWN:
            pointers.down(static_cast<PointerId>(event.tfinger.fingerId), fingerPoint(event.tfinger, screen));
            return true;
        case SDL_FINGERMOTION:
            pointers.move(static_cast<PointerId>(event.tfinger.fingerId), fingerPoint(event.tfinger, screen));
            return true;
        case SDL_FINGERUP:
            pointers.up(static_cast<PointerId>(event.tfinger.fingerId), fingerPoint(event.tfinger, screen));
            return true;
        case SDL_SENSORUPDATE: {
            SDL_Sensor* sensor = SDL_SensorFromInstanceID(event.sensor.which);
            // The lookup gives null for a sensor that is not open, and other kinds, such as
            // gyroscopes, send this same event type.
            if (!sensor || SDL_SensorGetType(sensor) != SDL_SENSOR_ACCEL) return false;
            // The orientation is asked for with each reading, so a display rotated between two
            // readings is allowed for in the next.
            tilt.setReading(screenAcceleration(event.sensor.data, SDL_GetDisplayOrientation(0)));
            return true;
        }
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_LEAVE) {
                pointers.mouseLeft();
                return true;
            }
            if (event.window.event != SDL_WINDOWEVENT_FOCUS_LOST) return false;
            pointers.releaseAll();
            return true;
        default:
            return feedMouse(event, pointers, screen);
    }
}

}  // namespace kerbside
