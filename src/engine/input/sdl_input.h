#pragma once
// The windowed program's bridge from SDL2 to DeviceInput: it passes every event it
// polls to feedSdlEvent. Keys are read by scancode (where the key sits, whatever the
// layout prints on it) and a key's repeats are ignored; game-controller axes and
// buttons go to the one gamepad state, whichever pad sent them. A pad unplugged lets go
// of everything it held, and a window that loses the keyboard lets go of every key,
// since it will never hear them come up. Opening a pad SDL reports as added is the
// program's part (it needs SDL's game-controller system running), not this one's.

union SDL_Event;

namespace kerbside {

class DeviceInput;

// True when the event was one of the keyboard, game-controller or focus events used.
bool feedSdlEvent(const SDL_Event& event, DeviceInput& input);

}  // namespace kerbside
