#pragma once
// Runs a scenario script on a headless runtime the way a tester would, printing each
// step and its result, then "N passed, M failed" alone on the last line. Passed counts
// the expects that held; failed counts the expects that did not and the commands that
// could not be carried out (an object that is not there, a load the loader refused).
// A failure never stops the run: every later step still runs.

#include <iosfwd>
#include <string>

#include "app/scenario.h"
#include "app/scenario_steps.h"

namespace kerbside {

class Runtime;

struct RunnerOptions {
    // Real seconds a frame lasts: a fixed time, so that a run repeats exactly.
    double frameSeconds = 1.0 / 60.0;
    // The run draws: `screenshot` takes its pictures through this.
    PictureTaker picture;
};

struct RunSummary {
    int passed = 0;
    int failed = 0;
    bool allPassed() const { return failed == 0; }
};

class ScenarioRunner {
  public:
    ScenarioRunner(Runtime& runtime, std::ostream& out, RunnerOptions options = {});
    RunSummary run(const Scenario& scenario);

  private:
    Runtime& runtime_;
    std::ostream& out_;
    RunnerOptions options_;
};

}  // namespace kerbside
