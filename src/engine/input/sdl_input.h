#pragma once
// The windowed program's bridge from SDL2 to the game's input: it passes every event it
// polls to feedSdlEvent (keyboard and gamepad, to DeviceInput) and to feedSdlPointer
// (mouse, fingers and the accelerometer, to PointerInput and TiltInput).
//
// Keys are read by scancode (where the key sits, whatever the layout prints on it) and
// a key's repeats are ignored; game-controller axes and buttons go to the one gamepad
// state, whichever pad sent them. A pad unplugged lets go of everything it held, and a
// window that loses the keyboard lets go of every key, since it will never hear them
// come up. Opening a pad SDL reports as added is the program's part (it needs SDL's
// game-controller system running), not this one's.
//
// The left mouse button is one pointer; each finger is a pointer of its own, so two
// thumbs hold the gas and turn the wheel at once. The mouse events SDL makes up from
// touches are skipped (the fingers already came). A window that loses focus lets go of
// every pointer, and the mouse leaving it points at nothing. Accelerometer readings are turned from the
// device's own axes to the screen's as the display is rotated.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/rect.h"

union SDL_Event;

namespace kerbside {

class DeviceInput;
class PointerInput;
class TextEntry;
class TiltInput;

// True when the event was one of the keyboard, game-controller or focus events used.
bool feedSdlEvent(const SDL_Event& event, DeviceInput& input);

// The window in SDL's window units and its drawable in pixels: mouse positions come in
// the first (origin top-left), the UI works in the second (origin bottom-left).
struct SdlScreen {
    Vec2 window{1280, 720};
    Vec2 drawable{1280, 720};
};

// True when the event was a mouse, touch, sensor or focus event used.
bool feedSdlPointer(const SDL_Event& event, PointerInput& pointers, TiltInput& tilt, const SdlScreen& screen);

// True when the event was text for the field being edited: SDL_TEXTINPUT committed,
// SDL_TEXTEDITING an IME's composition, or Backspace held down and repeating (the press
// itself reaches the field through DeviceInput).
bool feedSdlText(const SDL_Event& event, TextEntry& entry);

// Edits start and stop SDL's text input: the phone's on-screen keyboard, the desktop's
// IME, told where the field is on the window. Also stops the text input SDL starts by
// itself, so no IME takes the keys while the car is driven. In a browser, an edit a
// finger started types through a hidden page field laid over the game's, whose events
// come back as SDL's text and key events (sdl_input_web.cpp); one started with the mouse
// or the keys types through SDL as on a desktop.
void useSdlTextInput(TextEntry& entry, std::function<SdlScreen()> screen);

// A field's rectangle in the UI's pixels (origin bottom-left) in the window's units
// (origin top-left), where SDL and the page place a text input.
Rect fieldOnWindow(const Rect& field, const SdlScreen& screen);

// SDL's text input started for a field at `onWindow` (fieldOnWindow's units).
void startSdlTextInput(const Rect& onWindow);

// `utf8` cut into pieces of at most `maxBytes` bytes (at least 4), never inside a
// character: SDL's text events hold 31 bytes each.
std::vector<std::string> utf8Pieces(std::string_view utf8, std::size_t maxBytes);

// A reading in the device's own axes (SDL's data[0..2]) along the screen's axes, for
// the display orientation SDL reports (SDL_DisplayOrientation).
Vec3 screenAcceleration(const float device[3], int orientation);

}  // namespace kerbside
