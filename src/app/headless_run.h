#pragma once
// A headless run of the program: opens the saved state and the scene folder, applies
// the pretended device facts and the language of the command line, then runs the
// scenario script (the demonstration one when none is given) and returns the exit code.

#include <iosfwd>

#include "app/command_line.h"

namespace kerbside {

int runHeadless(const AppOptions& options, const char* argv0, std::ostream& out, std::ostream& err);

}  // namespace kerbside
