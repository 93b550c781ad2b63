/*
 * Drives lessons with the instructor at the wheel, either one lesson in this process or every
 * lesson spread over child processes of the same program. A single lesson prepares a runtime,
 * stores the lesson choice in the preferences, loads the town and steps frames until the
 * instructor has an outcome or runs out of time. The run of all lessons starts children with the
 * single-lesson command line and collects their standard output through pipes. The two halves rely
 * on each other in two ways: the summary must be the last line a child prints, and exit code 0
 * must mean a completed lesson.
 */
#include "app/lesson_run.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <thread>

#include "app/headless_run.h"
#include "app/scenario.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/preference_store.h"
#include "instructor/at_the_wheel.h"
#include "instructor/instructor_driver.h"
#include "level/my_game_manager.h"
#include "sheet/sheet.h"
#include "state/saved_keys.h"

// POSIX leaves this declaration to the program; it is handed to posix_spawn so that children get
// the parent's environment.
extern char** environ;

namespace kerbside {

namespace {

// Frames the town may take to load and set the lesson up (the parse is waited for).
constexpr int kSetUpFrames = 600;

// No script is passed, so the scenario stays empty and only --record can start the drive recorder.
// Returns prepareRun's code when the setup is refused, and 1 when the town fails, the lesson is
// not completed or a report is not written.
int runOneLesson(const AppOptions& options, int lesson, std::ostream& out, std::ostream& err) {
    Engine engine;
    Runtime& runtime = engine.runtime();
    std::optional<Scenario> none;
    if (const int code = prepareRun(runtime, options, nullptr, none, err)) return code;
    LessonSummary summary;
    if (!driveLesson(runtime, lesson, options.frameSeconds, summary, err)) return 1;
    // The examiner's sheet, its summary line last: `--lesson all` keeps only that line.
    out << examinerSheetText(runtime);
    // The reports announce themselves on `out`, so they are written before the summary, which has
    // to stay the last line.
    const bool written = writeReports(runtime, options, out, err);
    printLessonSummary(out, summary);
    runtime.requestQuit();
    return summary.completed() && written ? 0 : 1;
}

// A started lesson: its process id, to be reaped with waitpid, and the read end of its output
// pipe, which readAll closes.
struct Child {
    pid_t pid = -1;
    int output = -1;
};

// Of the parent's options only the data folder, scene folder, frame time and --fresh are passed
// on. On failure the reason is on `err` and both pipe ends are closed; on success the caller owns
// the read end.
std::optional<Child> spawnLesson(const AppOptions& options, int lesson, std::ostream& err) {
    std::ostringstream frame;
    // Seventeen significant digits bring a double back unchanged, so the child steps exactly the
    // same frame time. The default six would turn 1/60 into 0.0166667.
    frame.precision(17);
    frame << options.frameSeconds;
    std::vector<std::string> args = {"kerbside",
                                     "--lesson",
                                     std::to_string(lesson),
                                     "--autopilot",
                                     "--data-dir",
                                     (options.dataDir / ("lesson-" + std::to_string(lesson))).string(),
                                     "--scenes",
                                     options.sceneDir.string(),
                                     "--frame-time",
                                     frame.str()};
    if (options.fresh) args.push_back("--fresh");
    // These pointers lead into the strings of `args`, so they are gathered after its last
    // push_back, and `args` has to outlive the spawn. The closing null ends the list.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        err << "kerbside: --lesson all: no pipe for lesson " << lesson << '\n';
        return std::nullopt;
    }
    // Carried out in the child before the program starts: its standard output becomes the pipe's
    // write end, and it drops its copy of the read end.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    Child child;
    // The Linux link to the running binary, so neither PATH nor the name in argv[0] matters.
    // posix_spawn returns the error number itself, with 0 for success.
    const int failed = posix_spawn(&child.pid, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must let go of the write end: readAll sees the end of the output only when no
    // process holds it open.
    close(pipeEnds[1]);
    if (failed != 0) {
        close(pipeEnds[0]);
        err << "kerbside: --lesson all: lesson " << lesson << " could not be started\n";
        return std::nullopt;
    }
    child.output = pipeEnds[0];
    return child;
}

// Reads until the end of the output or an error, then closes `fd`; the caller must not use it
// again.
std::string readAll(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    close(fd);
    return text;
}

// A child prints its lesson's sheet and then its summary line; the line is what counts.
std::string lastLine(const std::string& text) {
    if (text.empty()) return text;
    // The search starts before the final newline, which would otherwise be the one found. For
    // "a\nb\n", of size 4, it starts at index 2, finds the newline at 1 and returns "b\n".
    const std::size_t start = text.find_last_of('\n', text.size() - 2);
    return start == std::string::npos ? text : text.substr(start + 1);
}

// Every lesson in child processes, as many at once as there are cores; their lines in
// lesson order. 0 when every lesson was completed.
int runAllLessons(const AppOptions& options, std::ostream& out, std::ostream& err) {
    // hardware_concurrency may answer 0 when the count is unknown; at least one child must run or
    // the loop below would start nothing.
    const int parallel = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::map<pid_t, std::pair<int, int>> running;  // pid -> lesson, output
    std::map<int, std::string> lines;
    int completed = 0, next = 0;
    // Each round fills the free places and then waits for one child to end. A lesson that cannot
    // be started takes no place and gets its line at once.
    while (next < kLessonCount || !running.empty()) {
        while (next < kLessonCount && static_cast<int>(running.size()) < parallel) {
            const int lesson = next++;
            if (std::optional<Child> child = spawnLesson(options, lesson, err))
                running[child->pid] = {lesson, child->output};
            else
                lines[lesson] = "lesson " + std::to_string(lesson) + ": not started\n";
        }
        // A child writes one line, far less than a pipe holds, so it is read once it ends.
        int status = 0;
        // Children end in no fixed order, so the pid tells which lesson this was; one that is not
        // in the map is passed over.
        const pid_t done = waitpid(-1, &status, 0);
        if (done < 0) break;
        const auto found = running.find(done);
        if (found == running.end()) continue;
        const auto [lesson, output] = found->second;
        running.erase(found);
        std::string text = lastLine(readAll(output));
        // A child ended by a signal has no exit code and does not count as completed, whatever it
        // printed.
        const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (ok) ++completed;
        // The number is the raw wait status, not the exit code: on Linux an exit code of 1 shows
        // as 256.
        if (text.empty())
            text =
                "lesson " + std::to_string(lesson) + ": ended with status " + std::to_string(status) + "\n";
        lines[lesson] = text;
    }
    for (const auto& [lesson, text] : lines) out << text;
    out << completed << " of " << kLessonCount << " lessons completed\n";
    return completed == kLessonCount ? 0 : 1;
}

}  // namespace

// Returns false only before the instructor has the wheel. After that it returns true, and
// `summary` tells whether the lesson was completed.
bool driveLesson(Runtime& runtime, int lesson, double frameSeconds, LessonSummary& summary, std::ostream& err,
                 double seconds, const std::function<void()>& atTheWheel) {
    PreferenceStore& prefs = runtime.prefs();
    // What the menu hands the town when a learner starts a lesson.
    keys::set(prefs, keys::WhichLevel, lesson);
    keys::set(prefs, keys::FreeModeValue, 0);
    keys::set(prefs, keys::Multi, 0);
    keys::set(prefs, keys::WhichCar, 18);
    // Both balances are read before the first frame, so that the payout can be worked out as a
    // difference at the end.
    const std::int32_t cashBefore = keys::get(prefs, keys::TotalCash);
    const std::int32_t goldBefore = keys::get(prefs, keys::TotalGold);

    runtime.scenes().loadAsync(kLessonTownBuild);
    MyGameManager* manager = nullptr;
    // The town counts as ready only when it is the active scene and its manager has a player car.
    // A manager without a car is set back to null, so running out of frames ends in the error
    // below.
    for (int frame = 0; frame < kSetUpFrames; ++frame) {
        runtime.scenes().waitForParse(std::chrono::seconds(60));
        runtime.frame(frameSeconds);
        const Scene* scene = runtime.activeScene();
        if (!scene || scene->buildIndex() != kLessonTownBuild) continue;
        manager = scene->findObjectOfType<MyGameManager>();
        if (manager && manager->PlayerCar) break;
        manager = nullptr;
    }
    if (!manager) {
        err << "kerbside: --lesson " << lesson << ": the driving town (build index " << kLessonTownBuild
            << ") did not load and set the lesson up; see the log\n";
        return false;
    }
    Instructor* instructor = takeTheWheel(*manager);
    if (!instructor) return false;
    // The frames that follow may destroy the instructor, so it is held through a handle that is
    // tested before each use, not through the plain pointer.
    const Handle<Instructor> driver = handleOf(*instructor);
    if (atTheWheel) atTheWheel();
    while (driver && driver->outcome() == LessonOutcome::Driving && driver->drivingTime() < seconds)
        runtime.frame(frameSeconds);

    summary.lesson = lesson;
    // Place, time, fines and payout stay as the caller passed them, since there is no instructor
    // left to ask.
    if (!driver) {
        summary.outcome = LessonOutcome::GaveUp;
        summary.reason = "the car was taken away from the instructor";
        return true;
    }
    summary.outcome = driver->outcome();
    summary.reason = driver->reason();
    // The loop ended with the instructor still driving, so the time ran out; this is reported as
    // given up.
    if (summary.outcome == LessonOutcome::Driving) {
        summary.outcome = LessonOutcome::GaveUp;
        summary.reason =
            "did not reach the bay in " + std::to_string(static_cast<int>(kLongestLesson)) + " s";
    }
    summary.place = driver->place();
    summary.seconds = driver->drivingTime();
    summary.fines = driver->fines();
    // With 500 cash before and 10500 after, the payout is 10000.
    summary.payoutCash = keys::get(prefs, keys::TotalCash) - cashBefore;
    summary.payoutGold = keys::get(prefs, keys::TotalGold) - goldBefore;
    return true;
}

// Without `allLessons`, `lesson` must hold a value, as it is read unchecked.
int runLessons(const AppOptions& options, std::ostream& out, std::ostream& err) {
    if (options.allLessons) return runAllLessons(options, out, err);
    return runOneLesson(options, *options.lesson, out, err);
}

}  // namespace kerbside
