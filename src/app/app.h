#pragma once
// The kerbside program's entry: parses the command line and runs the game, headless
// or windowed. Returns the process exit code. The windowed program and the screenshot
// live in their own library (they link GL); the program hands them in, so everything
// else (and its tests) runs without GL.

#include <iosfwd>
#include <string>

namespace kerbside {

struct AppOptions;

struct WindowedEntry {
    // Runs the game in a window. When no display or GL context can be had it returns
    // without running and sets `noDisplay` to the reason.
    int (*window)(const AppOptions&, const char* argv0, std::ostream& out, std::ostream& err,
                  std::string& noDisplay) = nullptr;
    // Renders one picture (after the scenario, when given) and exits.
    int (*screenshot)(const AppOptions&, const char* argv0, std::ostream& out, std::ostream& err) = nullptr;
};

int runApp(int argc, char** argv, const WindowedEntry* windowed = nullptr);

}  // namespace kerbside
