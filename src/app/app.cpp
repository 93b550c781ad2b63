#include "app/app.h"

#include <iostream>

#include "app/command_line.h"
#include "app/headless_run.h"

namespace kerbside {

int runApp(int argc, char** argv) {
    const CommandLine commandLine = parseCommandLine(argc, argv, std::cout, std::cerr);
    if (!commandLine.options) return commandLine.exitCode;
    return runHeadless(*commandLine.options, argc > 0 ? argv[0] : nullptr, std::cout, std::cerr);
}

}  // namespace kerbside
