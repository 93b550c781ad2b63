#pragma once
// `kerbside --lesson N --autopilot`: the driving town set up for lesson N from the data
// folder, the instructor at the wheel, frames run at the fixed frame time until the
// lesson is completed, failed or given up; then its summary line. `--lesson all` runs
// every lesson, each in a child process of its own on as many cores as the machine has,
// each with its own data folder under the given one ("lesson-N"), and prints their
// lines in lesson order.

#include <functional>
#include <iosfwd>

#include "app/command_line.h"
#include "app/lesson_summary.h"

namespace kerbside {

class Runtime;

// Game seconds a lesson may take before the instructor is stopped.
inline constexpr double kLongestLesson = 900;
// The driving town the instructor drives in: the low-detail build.
inline constexpr int kLessonTownBuild = 2;

int runLessons(const AppOptions& options, std::ostream& out, std::ostream& err);

// One lesson on a runtime that prepareRun has made ready, for at most `seconds` of the
// instructor's driving; false (reason on `err`) when the town could not be set up.
// `atTheWheel`, when given, is called once the town is loaded and set up and the
// instructor has the wheel: a benchmark times the drive alone from there.
bool driveLesson(Runtime& runtime, int lesson, double frameSeconds, LessonSummary& summary, std::ostream& err,
                 double seconds = kLongestLesson, const std::function<void()>& atTheWheel = {});

}  // namespace kerbside
