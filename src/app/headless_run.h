#pragma once
// A headless run of the program: opens the saved state and the scene folder, applies
// the pretended device facts and the language of the command line, then runs the
// scenario script (the demonstration one when none is given) and returns the exit code.

#include <filesystem>
#include <iosfwd>
#include <optional>

#include "app/command_line.h"
#include "app/scenario.h"

namespace kerbside {

int runHeadless(const AppOptions& options, const char* argv0, std::ostream& out, std::ostream& err);

class Runtime;

// What every run does before its first frame, windowed or not: the game's types, the
// scenario (when given) parsed and checked, the scene folder, --fresh, the saved state,
// the pretended device facts and the services' files. 0 when ready, else the exit code
// (the reason is on `err`).
int prepareRun(Runtime& runtime, const AppOptions& options, const std::filesystem::path* script,
               std::optional<Scenario>& scenario, std::ostream& err);

// The examiner's sheet (--report), its map (--report-svg) and the drive recording
// (--record) of the runtime's last drive, as the command line asked, each on its own: one
// that cannot be written is said on `err` and leaves the others and the saved state as
// they are. False when one could not be written. Every headless run calls it at its end.
bool writeReports(Runtime& runtime, const AppOptions& options, std::ostream& out, std::ostream& err);

}  // namespace kerbside
