#pragma once
// Where the program finds what is installed next to it: the scene folder and the
// demonstration scenario.

#include <filesystem>

namespace kerbside {

// The folder the running executable is in; `argv0` is used when the system cannot say.
std::filesystem::path executableFolder(const char* argv0);
// The build's own scene folder when it exists, else "scenes" beside the executable.
std::filesystem::path defaultSceneDir(const char* argv0);
// "scenarios/demo.ksc" beside the executable.
std::filesystem::path demoScenarioPath(const char* argv0);
// The script that opens the advert diagnostics screen and presses its buttons (--ads-test).
std::filesystem::path adsTestScenarioPath(const char* argv0);

}  // namespace kerbside
