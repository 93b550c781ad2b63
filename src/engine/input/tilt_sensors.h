#pragma once
// Where the windowed program's tilt comes from. On a desktop build, SDL's accelerometers:
// each one is opened and its readings arrive as SDL_SENSORUPDATE events, which
// feedSdlPointer turns to the screen's axes. In a browser, the page's devicemotion events
// (the reading with gravity), or its deviceorientation angles where a browser gives no
// such reading, turned to the screen's axes by screen.orientation and handed to
// TiltInput as they come (tilt_web.cpp). Either way a device without the sensor, or a
// browser that is not granted it (iOS asks the player on the first touch), never sends a
// reading and the game never hears of tilt.

#include <ostream>

namespace kerbside {

class Runtime;

// Says on `out` which sensor steers, where one is found.
void openTiltSensors(Runtime& runtime, std::ostream& out);
// Before the runtime goes: nothing reaches its TiltInput after this.
void closeTiltSensors(Runtime& runtime);

}  // namespace kerbside
