#include "app/scenario_runner.h"

#include <iomanip>
#include <ostream>
#include <sstream>
#include <vector>

#include "app/scenario_steps.h"
#include "app/step_log.h"
#include "engine/core/runtime.h"

namespace kerbside {

namespace {

const char* statusWord(StepOutcome::Kind kind) {
    switch (kind) {
        case StepOutcome::Kind::Done:
            return "ok";
        case StepOutcome::Kind::Passed:
            return "pass";
        case StepOutcome::Kind::Failed:
            return "FAIL";
    }
    return "?";
}

// Whatever a step throws is that step's failure, never the end of the run.
StepOutcome runGuarded(StepContext& ctx, const ScenarioStep& step) {
    try {
        return runStep(ctx, step.command);
    } catch (const std::exception& e) {
        return StepOutcome::failed(std::string("stopped by an error: ") + e.what());
    }
}

}  // namespace

ScenarioRunner::ScenarioRunner(Runtime& runtime, std::ostream& out, RunnerOptions options)
    : runtime_(runtime), out_(out), options_(options) {}

RunSummary ScenarioRunner::run(const Scenario& scenario) {
    StepLog log(runtime_.log());
    StepContext ctx{runtime_, options_.frameSeconds, log, options_.picture ? &options_.picture : nullptr};
    RunSummary summary;
    std::vector<std::string> failures;
    out_ << "scenario " << scenario.file << " (" << scenario.steps.size()
         << (scenario.steps.size() == 1 ? " step)\n" : " steps)\n");
    for (const ScenarioStep& step : scenario.steps) {
        const StepOutcome outcome = runGuarded(ctx, step);
        std::ostringstream line;  // the columns' alignment stays off the caller's stream
        // A blank always follows the number, however many digits it has. A line of an
        // included script is named with its file.
        const std::string where = (step.file.empty() ? "" : step.file + ":") + std::to_string(step.line);
        line << "  " << std::left << std::setw(5) << statusWord(outcome.kind) << "line " << std::setw(4)
             << where + " ";
        out_ << line.str() << step.text << "  ->  " << outcome.message << '\n';
        for (const LogEntry& entry : log.take()) {
            // A failure that quotes the log (a refused load) says it once.
            if (!outcome.message.empty() && (outcome.message.find(entry.text) != std::string::npos ||
                                             entry.text.find(outcome.message) != std::string::npos))
                continue;
            out_ << "             " << logLevelName(entry.level) << ": " << entry.text << '\n';
        }
        if (outcome.kind == StepOutcome::Kind::Passed) ++summary.passed;
        if (outcome.kind == StepOutcome::Kind::Failed) {
            ++summary.failed;
            failures.push_back((step.file.empty() ? scenario.file : step.file) + ":" +
                               std::to_string(step.line) + ": " + step.text + ": " + outcome.message);
        }
    }
    if (!failures.empty()) {
        out_ << "failed:\n";
        for (const std::string& failure : failures) out_ << "  " << failure << '\n';
    }
    out_ << summary.passed << " passed, " << summary.failed << " failed\n";
    out_.flush();
    return summary;
}

}  // namespace kerbside
