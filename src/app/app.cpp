/*
 * Parses the command line and hands the run to one runner, whose return value becomes the exit
 * code. The choice is made in a fixed order: picture, lessons, window, headless.
 */
#include "app/app.h"

#include <iostream>

#include "app/command_line.h"
#include "app/headless_run.h"
#include "app/lesson_run.h"

namespace kerbside {

int runApp(int argc, char** argv, const WindowedEntry* windowed) {
    const CommandLine commandLine = parseCommandLine(argc, argv, std::cout, std::cerr);
    if (!commandLine.options) return commandLine.exitCode;
    const AppOptions& options = *commandLine.options;
    const char* argv0 = argc > 0 ? argv[0] : nullptr;
    // Asked before the lessons, because --lesson with --screenshot sets both options and must end
    // in a picture.
    if (options.screenshot) {
        if (!windowed || !windowed->screenshot) {
            std::cerr << "kerbside: --screenshot: this build has no renderer\n";
            return kUsageError;
        }
        return windowed->screenshot(options, argv0, std::cout, std::cerr);
    }
    if (options.lesson || options.allLessons) return runLessons(options, std::cout, std::cerr);
    if (!options.headless && !options.adsTest && windowed && windowed->window) {
        std::string noDisplay;
        const int code = windowed->window(options, argv0, std::cout, std::cerr, noDisplay);
        // A reason in `noDisplay` means that nothing has run yet, so the headless run can still
        // start afresh.
        if (noDisplay.empty()) return code;
        std::cout << "kerbside: " << noDisplay << "; running headless.\n";
    }
    return runHeadless(options, argv0, std::cout, std::cerr);
}

}  // namespace kerbside
