/*
 * Turns the command line into checked options or an exit code, in two passes. The parser first
 * stores the values as plain text; check() then tests which flags go together, converts each value
 * and throws BadValue at the first one it cannot use. parseCommandLine() turns that into one
 * message and the usage-error code, so a caller gets either complete options or none. When a line
 * has several mistakes, the order of the tests in check() decides which one is reported.
 */
#include "app/command_line.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <ostream>
#include <sstream>
#include <vector>

#include <CLI/CLI.hpp>

#include "ads/config/config_address.h"
#include "app/platform_choice.h"
#include "app/program_paths.h"
#include "engine/core/number_text.h"
#include "engine/core/time.h"
#include "engine/store/data_dir.h"
#include "sheet/sheet_files.h"

namespace kerbside {

namespace {

// What the command line held as text, before it is checked.
struct RawOptions {
    // Numbers are kept as text too, so that a message can quote what was typed. An empty string
    // here does not tell whether the flag was given; check() asks the parser for that.
    std::string scenario, dataDir, sceneDir, memoryMB, platform, language, frameTime, adsConfig, analyticsUrl;
    std::string screenshot, frameLog, quitAfter, scene, after, recordAudio, report, reportSvg, record, lesson;
    std::string screenshotSize, safeArea;
    bool headless = false, fresh = false, adsTest = false, signedIn = false, resizeSoak = false,
         overlay = false, uncapped = false, autopilot = false;
};

// At this length a minute of play already takes 60,000 frames.
constexpr double kShortestFrame = 0.001;

// A value that cannot be used: "--lang 9: ..." and exit 2.
struct BadValue {
    std::string message;
};

// Takes the whole text or nothing: std::from_chars skips no spaces and accepts no plus sign, and
// the end pointer shows up anything left over, so " 3", "+3" and "3x" are all refused.
int wholeNumber(const std::string& flag, const std::string& text, int low, int high) {
    int value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A number too big for an int is still a number, so it gets the range message: for 0 to 5,
    // both 7 and 99999999999 answer "must be 0 to 5". By contrast "7x" fails the pointer test here
    // and falls through to "not a whole number".
    if (ec == std::errc::result_out_of_range ||
        (ec == std::errc{} && ptr == text.data() + text.size() && (value < low || value > high)))
        throw BadValue{flag + " " + text + ": must be " + std::to_string(low) + " to " +
                       std::to_string(high)};
    if (ec != std::errc{} || ptr != text.data() + text.size())
        throw BadValue{flag + " \"" + text + "\": not a whole number"};
    return value;
}

double seconds(const std::string& flag, const std::string& text) {
    double value = 0;
    const auto [ptr, ec] = readDecimal(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || ptr != text.data() + text.size() || !std::isfinite(value))
        throw BadValue{flag + " \"" + text + "\": not a number of seconds"};
    // The runtime follows at most kMaximumDeltaTime of one frame, so a longer frame would
    // not be what was asked; shorter than a millisecond turns a minute into hours of frames.
    if (!(value >= kShortestFrame && value <= Time::kMaximumDeltaTime)) {
        // A stream prints the limit as 0.001, where std::to_string would give 0.001000.
        std::ostringstream range;
        range << flag << " " << text << ": must be " << kShortestFrame << " to " << Time::kMaximumDeltaTime
              << " seconds";
        throw BadValue{range.str()};
    }
    return value;
}

// Whole numbers split by `separator`, each in low..high: "1080x2400", "0,80,0,40".
std::vector<int> numberList(const std::string& flag, const std::string& text, char separator,
                            std::size_t count, int low, int high, const char* form) {
    std::vector<int> values;
    std::size_t start = 0;
    for (;;) {
        // "1080x2400" gives the parts "1080" and "2400", the last one found when no separator is
        // left. A separator at the end, as in "1080x", leaves an empty last part, which
        // wholeNumber() refuses.
        const std::size_t end = text.find(separator, start);
        const std::string part =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        try {
            values.push_back(wholeNumber(flag, part, low, high));
        } catch (const BadValue&) {
            // Replaces the message about one part with one that quotes the whole value and shows
            // the form wanted.
            throw BadValue{flag + " \"" + text + "\": must be " + form + ", each " + std::to_string(low) +
                           " to " + std::to_string(high)};
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    // Callers index the result without looking at its size, so too few and too many parts must
    // both be refused here.
    if (values.size() != count)
        throw BadValue{flag + " \"" + text + "\": must be " + form + ", each " + std::to_string(low) +
                       " to " + std::to_string(high)};
    return values;
}

// Returns the text so that a call can stand where the value is used.
std::string nonEmpty(const std::string& flag, const std::string& text) {
    if (text.empty()) throw BadValue{flag + ": the value must not be empty"};
    return text;
}

// A file the run writes at its end: refused now when it could not be written there, so
// that nothing is driven for a sheet that would be lost.
std::filesystem::path outputFile(const std::string& flag, const std::string& text, const char* extension) {
    const std::filesystem::path file = nonEmpty(flag, text);
    // A null `extension` allows any name. The comparison is case-sensitive, so "sheet.JSON" is
    // refused where ".json" is wanted.
    if (extension && file.extension() != extension)
        throw BadValue{flag + " " + text + ": the file's name ends in " + extension};
    if (const std::string problem = outputPathProblem(file); !problem.empty())
        throw BadValue{flag + " " + text + ": " + problem};
    return file;
}

// Works in three stages: first the lesson and picture flags that exclude or need each other, then
// the values one by one, and last the tests that need the finished options, such as whether the
// run is headless. A new test that reads `options` must come after the line that fills in its
// field.
AppOptions check(const RawOptions& raw, const CLI::App& app, const char* argv0) {
    // Counts appearances on the command line, so a flag given with an empty value still counts as
    // given and reaches nonEmpty().
    const auto given = [&](const char* flag) { return app.count(flag) > 0; };
    if (given("--autopilot") && !given("--lesson"))
        throw BadValue{"--autopilot drives a lesson: give --lesson N (0 to 39) or --lesson all"};
    if (given("--lesson") && !given("--autopilot"))
        throw BadValue{"--lesson " + raw.lesson +
                       ": only the instructor drives a lesson from the command line; add --autopilot"};
    if (given("--lesson") && (given("--scenario") || raw.adsTest))
        throw BadValue{
            "--lesson runs the instructor's drive; it cannot be combined with --scenario or --ads-test"};
    if (given("--lesson") && given("--screenshot") && raw.lesson == "all")
        throw BadValue{"--screenshot pictures one lesson: give --lesson N"};
    if (given("--lesson") && given("--scene"))
        throw BadValue{"--scene: the lesson decides what is pictured; give --scene or --lesson"};
    if (given("--lesson") && given("--record-audio"))
        throw BadValue{"--record-audio records a scenario's run, not the instructor's lessons"};
    if (given("--screenshot")) {
        const std::filesystem::path file = nonEmpty("--screenshot", raw.screenshot);
        if (file.extension() != ".png")
            throw BadValue{"--screenshot " + raw.screenshot + ": the picture is a .png file"};
        if (raw.headless)
            throw BadValue{"--screenshot draws with the GPU; it cannot be combined with --headless"};
        if (raw.adsTest) throw BadValue{"--screenshot and --ads-test: give one of them"};
    }

    AppOptions options;
    options.headless = raw.headless;
    options.fresh = raw.fresh;
    if (given("--scenario")) options.scenario = nonEmpty("--scenario", raw.scenario);
    // The default folder is looked up only when the flag is missing.
    options.dataDir =
        given("--data-dir") ? std::filesystem::path(nonEmpty("--data-dir", raw.dataDir)) : defaultDataDir();
    options.sceneDir = given("--scenes") ? std::filesystem::path(nonEmpty("--scenes", raw.sceneDir))
                                         : defaultSceneDir(argv0);
    if (given("--memory-mb"))
        options.memoryMB = wholeNumber("--memory-mb", raw.memoryMB, 0, std::numeric_limits<int>::max());
    if (given("--platform")) {
        std::string error;
        options.platform = choosePlatform(raw.platform, error);
        if (!options.platform) throw BadValue{"--platform: " + error};
    }
    if (given("--lang")) options.language = wholeNumber("--lang", raw.language, 0, 5);
    if (given("--frame-time")) options.frameSeconds = seconds("--frame-time", raw.frameTime);
    if (given("--ads-config")) {
        std::string why;
        // The parsed address is dropped: the call only proves that the text can be used, and the
        // text itself is what the options keep.
        if (!parseConfigAddress(raw.adsConfig, why))
            throw BadValue{"--ads-config " + printableAddress(raw.adsConfig) + ": " + why};
        options.adsConfig = raw.adsConfig;
    }
    if (given("--analytics-url")) options.analyticsUrl = nonEmpty("--analytics-url", raw.analyticsUrl);
    if (given("--record-audio")) options.recordAudio = nonEmpty("--record-audio", raw.recordAudio);
    if (given("--report")) options.report = outputFile("--report", raw.report, ".json");
    if (given("--report-svg")) options.reportSvg = outputFile("--report-svg", raw.reportSvg, ".svg");
    if (given("--record")) options.record = outputFile("--record", raw.record, nullptr);
    // Without --lesson the raw text is empty, so this holds only for --lesson all. One file could
    // not hold the sheets of many drives.
    if ((options.report || options.reportSvg || options.record) && raw.lesson == "all")
        throw BadValue{"--report, --report-svg and --record hold one drive: give --lesson N"};
    // A lesson without a picture passes without --headless, because it is made headless just
    // below; this test therefore looks at the raw flag and the lesson, not at options.headless.
    // With --screenshot the sheets are refused, lesson or not.
    if ((options.report || options.reportSvg || options.record) && !raw.headless &&
        !(given("--lesson") && !given("--screenshot")))
        throw BadValue{"--report, --report-svg and --record are written by a headless run; add --headless"};
    // The tests at the top have made sure that --autopilot is there too. "all" leaves
    // options.lesson unset, and anything else must be a number up to kLessonCount - 1. The "0 to
    // 39" in the messages and the help is written out by hand, so it has to change along with that
    // constant.
    if (given("--lesson")) {
        if (raw.lesson == "all")
            options.allLessons = true;
        else
            options.lesson = wholeNumber("--lesson", raw.lesson, 0, kLessonCount - 1);
        // The instructor's drive has no window (a picture of it is drawn off screen).
        options.headless = !given("--screenshot");
    }
    options.adsTest = raw.adsTest;
    options.signedIn = raw.signedIn;
    // Already found not to be empty and to end in .png, at the top of this function.
    if (given("--screenshot")) options.screenshot = raw.screenshot;
    if ((given("--scene") || given("--after")) && !given("--screenshot"))
        throw BadValue{"--scene and --after choose what --screenshot pictures; give --screenshot FILE.png"};
    if (given("--scene") && options.scenario)
        throw BadValue{"--scene: the scenario decides what is pictured; give --scene or --scenario"};
    // Only a rough bound; whether the build list has a scene with this index is not looked up
    // here.
    if (given("--scene")) options.screenshotScene = wholeNumber("--scene", raw.scene, 0, 1000);
    if (given("--after")) {
        double value = 0;
        const auto [ptr, ec] = readDecimal(raw.after.data(), raw.after.data() + raw.after.size(), value);
        // Written as !(value >= 0) so that a NaN, for which every comparison is false, is refused
        // as well; infinity fails the upper limit. Unlike --quit-after, 0 is allowed and pictures
        // the scene without running it first.
        if (ec != std::errc{} || ptr != raw.after.data() + raw.after.size() || !(value >= 0) || value > 3600)
            throw BadValue{"--after \"" + raw.after + "\": must be 0 to 3600 seconds"};
        options.screenshotAfter = value;
    }
    if (given("--screenshot-size")) {
        if (!given("--screenshot"))
            throw BadValue{"--screenshot-size sizes the picture of --screenshot FILE.png"};
        const std::vector<int> size =
            numberList("--screenshot-size", raw.screenshotSize, 'x', 2, 160, 4096, "WIDTHxHEIGHT");
        // numberList() has made sure of exactly two numbers, each 160 to 4096, so both indexes
        // exist.
        options.screenshotWidth = size[0];
        options.screenshotHeight = size[1];
    }
    if (given("--safe-area")) {
        const std::vector<int> insets =
            numberList("--safe-area", raw.safeArea, ',', 4, 0, 4096, "LEFT,TOP,RIGHT,BOTTOM");
        options.safeArea = std::array<int, 4>{insets[0], insets[1], insets[2], insets[3]};
    }
    if (given("--frame-log")) options.frameLog = nonEmpty("--frame-log", raw.frameLog);
    if (given("--quit-after")) {
        double value = 0;
        const auto [ptr, ec] =
            readDecimal(raw.quitAfter.data(), raw.quitAfter.data() + raw.quitAfter.size(), value);
        // 0 is refused, since the time must be above it; 86400, a full day, is the largest value
        // taken.
        if (ec != std::errc{} || ptr != raw.quitAfter.data() + raw.quitAfter.size() || !(value > 0) ||
            !std::isfinite(value) || value > 86400)
            throw BadValue{"--quit-after \"" + raw.quitAfter +
                           "\": must be a number of seconds above 0, at most a day"};
        options.quitAfter = value;
    }
    options.resizeSoak = raw.resizeSoak;
    options.overlay = raw.overlay;
    options.uncapped = raw.uncapped;
    // Reads options.headless, which a lesson has set by now: --lesson 3 --autopilot --overlay is
    // refused although --headless was never typed, while the same line with --screenshot passes.
    // Moved above the lesson block, this test would miss that case.
    if (options.headless && (options.frameLog || options.quitAfter || options.resizeSoak || options.overlay ||
                             options.uncapped || options.safeArea))
        throw BadValue{
            "--frame-log, --quit-after, --resize-soak, --overlay, --uncapped and --safe-area are for the "
            "windowed program, not --headless"};
    if (options.adsTest && options.scenario)
        throw BadValue{"--ads-test runs its own script; give either it or --scenario"};
    return options;
}

}  // namespace

// Prints what the user has to see and leaves ending the program to the caller: no options with
// code 0 after --help or --version, no options with kUsageError after a mistake.
CommandLine parseCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    CLI::App app("Kerbside: a driving-lesson game.", "kerbside");
    app.set_version_flag("--version", std::string("kerbside ") + KERBSIDE_VERSION,
                         "Print the version and exit");
    app.footer(
        "With a display, kerbside opens the game in a window (F11 fullscreen, F3 the developer overlay); a\n"
        "given --scenario runs first, then play goes on in the window. With --headless, or when no display\n"
        "can be opened, it runs the scenario without a window (the demonstration scenario,\n"
        "scenarios/demo.ksc next to the program, without --scenario) and prints what happened.\n"
        "With --lesson N --autopilot the instructor drives lesson N headless and prints how it went.\n"
        "Exit status: 0 when every expect passed (or the lesson was completed), 1 when one failed (or a\n"
        "picture could not be written, or the lesson was not completed), 2 for a bad command line or "
        "script.");

    // Gives the parser's own errors the same shape as the BadValue message at the end, so the user
    // cannot tell which pass refused the line.
    app.failure_message([](const CLI::App*, const CLI::Error& e) {
        return "kerbside: " + std::string(e.what()) + "\nRun with --help for more information.\n";
    });

    // The options below are bound to these fields by reference and filled during parse(), so this
    // object must live at least until check() has read it.
    RawOptions raw;
    app.add_flag("--headless", raw.headless, "Run without a window");
    app.add_option("--scenario", raw.scenario, "Run this scenario script (see docs/scenario-format.md)")
        ->type_name("FILE");
    app.add_option("--data-dir", raw.dataDir, "Keep saved state in DIR (default: the user's data folder)")
        ->type_name("DIR");
    app.add_option("--scenes", raw.sceneDir, "The folder with build-list.json and the scene files")
        ->type_name("DIR");
    app.add_option("--record-audio", raw.recordAudio, "Render the run's sound into FILE (a WAV)")
        ->type_name("FILE");
    app.add_option("--report", raw.report, "Headless: write the examiner's sheet of the last drive to FILE")
        ->type_name("FILE.json");
    app.add_option("--report-svg", raw.reportSvg, "Headless: draw the sheet as a map of the town into FILE")
        ->type_name("FILE.svg");
    app.add_option("--record", raw.record, "Headless: write the drive recorder's last minutes to FILE")
        ->type_name("FILE");
    app.add_flag("--fresh", raw.fresh, "Start with no saved state (removes only the store's own files)");
    app.add_option("--memory-mb", raw.memoryMB, "Pretend the device has N MB of memory")->type_name("N");
    // Put together from the table of platforms, so a platform added there appears in the help
    // without a change here.
    std::string platforms;
    for (const RuntimePlatformName& p : kRuntimePlatforms)
        platforms += (platforms.empty() ? "" : ", ") + std::string(p.name);
    app.add_option("--platform", raw.platform, "Pretend to run on NAME: " + platforms)->type_name("NAME");
    app.add_option("--lang", raw.language, "Save language N (0 to 5; 0 is English) before the run")
        ->type_name("N");
    app.add_option("--frame-time", raw.frameTime, "Seconds each headless frame lasts (default 1/60)")
        ->type_name("SECONDS");
    app.add_option("--lesson", raw.lesson,
                   "With --autopilot: drive lesson N (0 to 39), or every lesson with all")
        ->type_name("N|all");
    app.add_flag("--autopilot", raw.autopilot, "Let the instructor drive the --lesson, by the rules");
    app.add_option("--screenshot", raw.screenshot, "Render one picture (after --scenario, if given) and exit")
        ->type_name("FILE.png");
    app.add_option("--scene", raw.scene, "With --screenshot: picture build index N (default 0)")
        ->type_name("N");
    app.add_option("--after", raw.after, "With --screenshot: run SECONDS of the scene first")
        ->type_name("SECONDS");
    app.add_option("--screenshot-size", raw.screenshotSize,
                   "With --screenshot: the picture's size (default 1280x720)")
        ->type_name("WxH");
    app.add_option("--safe-area", raw.safeArea,
                   "Keep the interface out of PIXELS at the left, top, right and bottom edges (a notch)")
        ->type_name("L,T,R,B");
    app.add_option("--frame-log", raw.frameLog, "Windowed: write every frame's time to FILE (CSV)")
        ->type_name("FILE");
    app.add_option("--quit-after", raw.quitAfter, "Windowed: close after SECONDS")->type_name("SECONDS");
    app.add_flag("--resize-soak", raw.resizeSoak, "Windowed: resize the window every second (leak soak)");
    app.add_flag("--uncapped", raw.uncapped, "Windowed: draw as fast as possible, not at the display's rate");
    app.add_flag("--overlay", raw.overlay,
                 "Show the developer overlay (F3) from the start, also in a screenshot");
    app.add_option("--ads-config", raw.adsConfig,
                   "Fetch the advert configuration from URL (its path is /config)")
        ->type_name("URL");
    app.add_flag("--ads-test", raw.adsTest,
                 "Open the advert diagnostics screen and try every kind of advert");
    app.add_flag("--signed-in", raw.signedIn, "Pretend a player is signed in to the game services");
    app.add_option("--analytics-url", raw.analyticsUrl,
                   "Send analytics events to URL (they wait on disk until then)")
        ->type_name("URL");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 also throws for --help and --version. exit() prints the help or the version to
        // `out` and returns 0 for them; for a real mistake it prints the failure message to `err`.
        const int code = app.exit(e, out, err);
        // CLI11 has a different code for each kind of mistake; they are folded into one, so that
        // scripts can rely on the exit status the help promises.
        return {std::nullopt, code == 0 ? 0 : kUsageError};
    }
    try {
        // With no arguments at all there is no argv[0] to read, so the program's own path is
        // passed as null.
        return {check(raw, app, argc > 0 ? argv[0] : nullptr), 0};
    } catch (const BadValue& bad) {
        err << "kerbside: " << bad.message << "\nRun with --help for more information.\n";
        return {std::nullopt, kUsageError};
    }
}

}  // namespace kerbside
