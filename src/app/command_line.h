#pragma once
// The kerbside program's command line: what a run should do, checked in full before
// anything starts. A bad flag or value is refused with a message naming it (exit 2);
// --help and --version print and exit 0.

#include <array>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

#include "engine/platform/runtime_platform.h"

namespace kerbside {

struct AppOptions {
    bool headless = false;
    std::optional<std::filesystem::path> scenario;  // none: the demonstration scenario
    std::filesystem::path dataDir;
    std::filesystem::path sceneDir;
    bool fresh = false;
    std::optional<int> memoryMB;
    std::optional<RuntimePlatform> platform;
    std::optional<int> language;
    double frameSeconds = 1.0 / 60.0;
    // Where the advert configuration comes from (an address whose path is "/config").
    std::optional<std::string> adsConfig;
    // Open the advert diagnostics screen instead of the game.
    bool adsTest = false;
    // Pretend the game services have a signed-in player.
    bool signedIn = false;
    // Where analytics events are sent; without one they wait in the outbox.
    std::optional<std::string> analyticsUrl;
    // Render one picture (after the scenario, when one is given) and exit.
    std::optional<std::filesystem::path> screenshot;
    // Without a scenario: the build index pictured (0, the front end, by default) and
    // the seconds it runs first.
    int screenshotScene = 0;
    double screenshotAfter = 0;
    // The windowed program writes each frame's time here (CSV), for measurements.
    std::optional<std::filesystem::path> frameLog;
    // The windowed program closes itself after this many seconds (measurements, soaks).
    std::optional<double> quitAfter;
    // The windowed program resizes its window every second (the resize soak).
    bool resizeSoak = false;
    // Start with the developer overlay (F3) shown, in the window and in a screenshot.
    bool overlay = false;
    // Draw as fast as the machine can, not at the display's rate (measurements).
    bool uncapped = false;
    // The picture's size in pixels (1280 x 720 unless asked): a phone's or a tablet's
    // aspect, to see the interface as it scales.
    int screenshotWidth = 1280;
    int screenshotHeight = 720;
    // Pixels of the window a notch or a system bar covers, left, top, right and bottom:
    // the interface keeps inside the rest (a desktop's way to try a phone's safe area).
    std::optional<std::array<int, 4>> safeArea;
    // Render the run's sound into this WAV file (at most ten minutes of it).
    std::optional<std::filesystem::path> recordAudio;
    // Headless: the examiner's sheet of the last drive as JSON and as an SVG map, and the
    // drive recorder's last minutes, written when the run ends.
    std::optional<std::filesystem::path> report;
    std::optional<std::filesystem::path> reportSvg;
    std::optional<std::filesystem::path> record;
    // --lesson N --autopilot: the instructor drives lesson N (0 to 39) headless; with
    // --lesson all, every lesson, one line each.
    std::optional<int> lesson;
    bool allLessons = false;
};

inline constexpr int kLessonCount = 40;

struct CommandLine {
    std::optional<AppOptions> options;  // nullopt: exit with exitCode at once
    int exitCode = 0;
};

inline constexpr int kUsageError = 2;

CommandLine parseCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace kerbside
