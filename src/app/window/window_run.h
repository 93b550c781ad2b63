#pragma once
// The windowed program: the game in a resizable window, and the one-picture screenshot.
// Both come from the program's own library (they link SDL's video and GL); app.cpp reaches
// them through WindowedEntry.

#include <iosfwd>
#include <string>

namespace kerbside {

struct AppOptions;

// Opens the front end (after --scenario, when given) in a window of the saved size and
// runs until the window is closed. Keyboard and gamepad go to the game; F11 or
// Alt+Enter switches fullscreen; F3 shows the developer overlay. Losing focus or being
// minimised pauses the game (the window still answers). When no display or GL context
// can be had, returns at once with the reason in `noDisplay`.
int runWindowed(const AppOptions& options, const char* argv0, std::ostream& out, std::ostream& err,
                std::string& noDisplay);

// Renders one 1280x720 picture of the game after the scenario (without one: after
// --after seconds of build index --scene, the front end by default) into
// options.screenshot and exits: 0 written, 1 a scenario step
// failed or the picture could not be written, 2 no GL context or a bad script.
int runScreenshot(const AppOptions& options, const char* argv0, std::ostream& out, std::ostream& err);

}  // namespace kerbside
