// The scenario runner in-process on a headless runtime: what each command does to the
// game, what an expect reports, and that a failure fails the run without stopping it.

#include "app/scenario_runner.h"

#include <sstream>
#include <thread>

#include "ads/base_mobile_ads_sdk_manager.h"
#include "app/scenario_parser.h"
#include "app/scenario_steps.h"
#include "engine/audio/audio.h"
#include "engine/core/background_work.h"
#include "engine/platform/platform_service.h"
#include "engine/store/temp_store_dir.h"
#include "engine/ui/button.h"
#include "frontend/local_clock.h"
#include "support/case_names.h"
#include "support/headless.h"

namespace kerbside::testing {
namespace {

// Feeds short scenario scripts through the parser and the runner on a headless scene, then checks
// both the printed report and the state the game is left in. The fixtures build the scene, and
// run() hands back the step counts with the text, so a test plays a whole script first and then
// looks at runtime, recorder or window directly. A step that merely acts, such as call, press or
// load, adds nothing to passed but can add to failed, which is why the totals are smaller than the
// number of script lines. The derived fixtures add log lines, buttons or a build list to the same
// scene.
struct Ran {
    RunSummary summary;
    std::string output;
};

// Canvas/Window (inactive, id "window"), Car (id "car", tag "Player", a Recorder aimed at
// the window) and Loner (a Recorder with no target).
class ScenarioRunnerTest : public HeadlessTest {
  protected:
    ScenarioRunnerTest() {
        // Scripts and scene files name Recorder only as text, so the type has to be in the
        // registry that run() hands to the parser before a script is parsed.
        runtime.types().ensure<Recorder>();
        SceneObject& canvas = scene.createObject("Canvas");
        window = &scene.createObject("Window", &canvas);
        // Starts hidden so that a script which shows the window has a change to make, and so that
        // the inactive cases below hold.
        window->setActive(false);
        scene.setId("window", *window);
        car = &scene.createObject("Car");
        car->setTag("Player");
        scene.setId("car", *car);
        recorder = &car->addComponent<Recorder>();
        recorder->label = "player";
        recorder->target = window->handle();
        scene.createObject("Loner").addComponent<Recorder>();
    }

    // Parses and plays one script against the fixture's runtime. The name check.ksc is what
    // failure messages print in front of the line number. The runner is new for each call, but the
    // runtime is not, so whatever a test sets up beforehand is visible to the script and its
    // effects stay for the assertions.
    Ran run(std::string_view text) {
        const ScenarioParse parsed = parseScenario(text, "check.ksc", &runtime.types());
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return void and cannot be used
        // in a function that returns a value. The early return below therefore has to stop a
        // missing scenario from being dereferenced.
        EXPECT_TRUE(parsed.scenario) << ::testing::PrintToString(parsed.errors);
        if (!parsed.scenario) return {};
        std::ostringstream out;
        const RunSummary summary = ScenarioRunner(runtime, out).run(*parsed.scenario);
        return {summary, out.str()};
    }

    SceneObject* window = nullptr;
    SceneObject* car = nullptr;
    Recorder* recorder = nullptr;
};

// Returns the last line that has text, without its line break. For "a\nbc\n" end is 3 and start is
// 1, so it takes 3 - 2 + 1 = 2 characters from index 2, "bc". When there is no earlier line break
// the line begins at 0. Output that is empty or only line breaks gives an empty string, as the
// npos arithmetic wraps round.
std::string lastLine(const std::string& output) {
    const auto end = output.find_last_not_of('\n');
    const auto start = output.rfind('\n', end);
    return output.substr(start == std::string::npos ? 0 : start + 1,
                         end - (start == std::string::npos ? 0 : start + 1) + 1);
}

// The same expect appears twice: count is 2 at the first, which fails, and 3 at the second, which
// passes. The second can pass only if the runner carried on after the failure and also ran the
// call between them.
TEST_F(ScenarioRunnerTest, AFailedExpectFailsTheRunWhichStillGoesToTheEnd) {
    const Ran ran =
        run("call #car Recorder.Add 2\n"
            "expect field #car Recorder.count == 3\n"
            "call #car Recorder.Add 1\n"
            "expect field #car Recorder.count == 3\n");
    EXPECT_EQ(ran.summary.passed, 1);
    EXPECT_EQ(ran.summary.failed, 1);
    EXPECT_FALSE(ran.summary.allPassed());
    EXPECT_EQ(recorder->count, 3);
    EXPECT_THAT(ran.output, ::testing::HasSubstr("check.ksc:2: expect field #car Recorder.count == 3: "
                                                 "Recorder.count of /Car is 2, expected 3"));
    EXPECT_EQ(lastLine(ran.output), "1 passed, 1 failed");
}

TEST_F(ScenarioRunnerTest, EveryLineNumberIsSetApartFromItsCommand) {
    // Lines 1 to 999 are padded into one column; longer numbers still end in a blank.
    const Ran ran =
        run("frames 1\n" + std::string(998, '\n') + "frames 1\n" + std::string(8999, '\n') + "frames 1\n");
    EXPECT_THAT(ran.output, ::testing::HasSubstr("\n  ok   line 1   frames 1  ->  "));
    EXPECT_THAT(ran.output, ::testing::HasSubstr("\n  ok   line 1000 frames 1  ->  "));
    EXPECT_THAT(ran.output, ::testing::HasSubstr("\n  ok   line 10000 frames 1  ->  "));
}

// The 200 ms of real time are far longer than a single headless frame needs, so the final expect
// finds the line only if that frame blocks on the open ticket. The first expect shows that the
// answer was not there before the frame ran.
TEST_F(ScenarioRunnerTest, BackgroundWorkIsAnsweredInTheFirstFrameAfterItBegan) {
    // Work as slow as a fetch from a far server: the next frame waits for its answer.
    BackgroundWork::Ticket ticket = runtime.service<BackgroundWork>().begin("the slow work");
    // The ticket is begun on the main thread before the worker starts, so the runner sees open
    // work from its first step. It is then moved into the worker, which alone decides when it
    // ends.
    std::thread worker([this, ticket = std::move(ticket)]() mutable {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        // Posted before the ticket is finished. The other way round, the waiting frame could be
        // released before the answer was queued, and the log line might come a frame late.
        runtime.mainThread().post([this] { runtime.log().log("the slow work answered"); });
        ticket.finish();
    });
    const Ran ran =
        run("expect no-log \"the slow work answered\"\nframes 1\nexpect log \"the slow work answered\"\n");
    // The worker uses the fixture through this, and destroying a std::thread that is still
    // joinable ends the process, so the join comes before the assertions.
    worker.join();
    EXPECT_EQ(ran.summary.failed, 0) << ran.output;
    EXPECT_EQ(ran.summary.passed, 2) << ran.output;
}

// 23:59:30 plus 45 seconds crosses midnight and the year's end, giving 00:00:15 on 1 January 2027.
// The 60 frames add nothing to that, so 86400 seconds back is the same time on 31 December.
TEST_F(ScenarioRunnerTest, TheLocalClockIsSetAndMovedOnOrBack) {
    const Ran ran =
        run("clock set 2026-12-31T23:59:30\n"
            "clock advance 45\n"
            "frames 60\n"
            "clock advance -86400\n"
            "clock set 9999-12-31T23:59:59\n"
            "clock advance 1\n");
    EXPECT_EQ(ran.summary.failed, 1) << ran.output;
    EXPECT_THAT(ran.output,
                ::testing::HasSubstr("clock advance 45  ->  the local clock reads 2027-01-01T00:00:15"));
    // It stands still while frames run: a day back is the day before, to the second.
    EXPECT_THAT(ran.output, ::testing::HasSubstr("-86400  ->  the local clock reads 2026-12-31T00:00:15"));
    EXPECT_THAT(ran.output,
                ::testing::HasSubstr("9999-12-31T23:59:59 moved by 1 s is outside the years 0 to 9999"));
    // The refused step leaves the clock at the last value that was set, rather than wrapping round
    // or stopping half-way.
    EXPECT_EQ(runtime.service<LocalClock>().now(), (LocalDateTime{9999, 12, 31, 23, 59, 59}));
}

// At 60 frames a second and a scale of 0.01, three frames move the game clock by 3 / 60 * 0.01 =
// 0.0005 seconds, while the frame count still rises by 3.
TEST_F(ScenarioRunnerTest, RunTimeStateIsReadAndChangesNothing) {
    // Due after five seconds of game time, far beyond the 0.0005 this script plays, so the call is
    // still pending when the script asks and again at the end of the test.
    recorder->invoke("Ping", 5.0f);
    const Ran ran =
        run("expect state time.scale == 1\n"
            "timescale 0.01\n"
            "expect state time.scale == 0.01\n"
            "frames 3\n"
            "expect state time.frames == 3\n"
            "print state time.clock\n"
            "expect state audio.paused == false\n"
            "expect state ads.onScreen == false\n"
            "expect state #car Recorder.invoking.Ping == true\n"
            "expect state name:Loner Recorder.invoking.Ping == false\n"
            "expect state #car Recorder.enabled == false\n"
            "print state #window Recorder.enabled\n");
    // Seven of the eight expects hold. The two failures are the expect on Recorder.enabled and the
    // last print: a print whose object lacks the component counts as failed, although a print that
    // works counts as neither.
    EXPECT_EQ(ran.summary.passed, 7) << ran.output;
    EXPECT_EQ(ran.summary.failed, 2) << ran.output;
    EXPECT_THAT(ran.output, ::testing::HasSubstr("print state time.clock  ->  time.clock = 0.0005"));
    EXPECT_THAT(ran.output, ::testing::HasSubstr("Recorder.enabled of /Car is true, expected false"));
    EXPECT_THAT(ran.output, ::testing::HasSubstr("/Canvas/Window has no Recorder component"));
    // Reading the advert state did not start the advertising facade.
    EXPECT_EQ(runtime.findService<MobileAdsSDKManager>(), nullptr);
    EXPECT_TRUE(recorder->isInvoking("Ping"));
}

// One script covers the commands that change something, and each effect is then read from the
// runtime or the objects instead of from the report. The targets are written as a path, a tag, a
// name and an id, so the ways of addressing an object are covered too.
TEST_F(ScenarioRunnerTest, CommandsActOnTheGame) {
    const Ran ran =
        run("key set int Sfx 1\n"
            "key set float SV 0.25\n"
            "key set string PlayDate \"1 May 2024\"\n"
            "activate /Canvas/Window true\n"
            "set tag:Player Recorder.label = \"learner driver\"\n"
            "set name:Car Recorder.numbers = [4, 5]\n"
            "set #car Recorder.peer = \"/Loner\"\n"
            "call #car Recorder.Ping\n"
            "call #car Recorder.Rename \"new name\"\n"
            "timescale 0.5\n"
            "seconds 2\n"
            "frames 6\n"
            "device memory-mb 3000\n"
            "device platform iOS\n");
    EXPECT_EQ(ran.summary.failed, 0) << ran.output;
    EXPECT_EQ(runtime.prefs().getInt("Sfx"), 1);
    EXPECT_FLOAT_EQ(runtime.prefs().getFloat("SV"), 0.25f);
    EXPECT_EQ(runtime.prefs().getString("PlayDate"), "1 May 2024");
    EXPECT_TRUE(window->activeInHierarchy());
    // Rename runs after the set command, so its text is the one that remains.
    EXPECT_EQ(recorder->label, "new name");
    EXPECT_EQ(recorder->numbers, (std::vector<int>{4, 5}));
    // The script gives a path to an object, and the field ends up holding the Recorder component
    // on that object.
    EXPECT_EQ(recorder->peer.get(), scene.find("Loner")->getComponent<Recorder>());
    EXPECT_EQ(recorder->count, 1);
    EXPECT_DOUBLE_EQ(runtime.time().timeScale(), 0.5);
    // The seconds command counts unscaled time: 2 seconds are 120 frames whatever the time scale,
    // and the 6 further frames make 126. The game clock does follow the scale, so it reads 126 /
    // 60 * 0.5 = 1.05.
    EXPECT_EQ(runtime.time().frameCount(), 126);
    EXPECT_NEAR(runtime.time().time(), 1.05, 1e-9);
    EXPECT_EQ(runtime.service<Platform>().systemMemoryMB(), 3000);
    EXPECT_EQ(runtime.service<Platform>().platform(), RuntimePlatform::IPhonePlayer);
}

struct ExpectCase {
    const char* line;
    // Passed and Failed go into the summary. Done marks a step that worked but checked nothing, so
    // both counts are expected to be 0.
    StepOutcome::Kind kind;
    const char* seen;  // a fragment of what the step reports
};

class ExpectTest : public ScenarioRunnerTest, public ::testing::WithParamInterface<ExpectCase> {
  protected:
    // Runs after the base fixture's constructor, so the scene already exists. The cases count
    // these lines exactly: both contain "Level", only one contains "Level 3", so changing them
    // shifts the expected totals.
    ExpectTest() {
        runtime.prefs().setFloat("SV", 0.5f);
        runtime.log().log("Level 3 started");
        runtime.log().log("Level-up shown");
    }
};

// Plays one script line by itself. The report must repeat the command as written in front of the
// arrow, whether the step passed, failed or was merely done, and must contain the case's fragment.
TEST_P(ExpectTest, ReportsWhatWasSeen) {
    const ExpectCase& c = GetParam();
    const Ran ran = run(std::string(c.line) + "\n");
    EXPECT_EQ(ran.summary.passed, c.kind == StepOutcome::Kind::Passed ? 1 : 0) << ran.output;
    EXPECT_EQ(ran.summary.failed, c.kind == StepOutcome::Kind::Failed ? 1 : 0) << ran.output;
    EXPECT_THAT(ran.output, ::testing::HasSubstr(std::string(c.line) + "  ->  "));
    EXPECT_THAT(ran.output, ::testing::HasSubstr(c.seen));
}

using K = StepOutcome::Kind;
// The int cases on SV and Fresh show that a key of another type, or a missing key, reads as the
// default 0 and that the report says so. A reference matches by the object it leads to, so
// "#window" equals what is shown as "/Canvas/Window". A timeout of 0.5 seconds is 30 frames, and a
// line already logged ends a wait after 0 frames.
INSTANTIATE_TEST_SUITE_P(
    Steps, ExpectTest,
    ::testing::Values(
        ExpectCase{"expect active #window true", K::Failed, "/Canvas/Window is inactive"},
        ExpectCase{"expect active name:Window false", K::Passed, "/Canvas/Window is inactive"},
        ExpectCase{"expect key float SV == 0.50001", K::Passed, "\"SV\" holds 0.5 (float)"},
        ExpectCase{"expect key float SV == 0.6", K::Failed, "\"SV\" holds 0.5 (float); expected 0.6 (float)"},
        ExpectCase{"expect key int Fresh == 0", K::Passed, "\"Fresh\" is missing, which reads as 0 (int)"},
        ExpectCase{"expect key int SV == 1", K::Failed,
                   "\"SV\" holds 0.5 (float), which reads as 0 (int); expected 1 (int)"},
        ExpectCase{"expect field #car Recorder.target == \"#window\"", K::Passed, "is \"/Canvas/Window\""},
        ExpectCase{"expect field #car Recorder.target == null", K::Failed, "expected null"},
        ExpectCase{"expect field #car Recorder.count == \"three\"", K::Failed,
                   "the expected value does not suit Recorder.count: expected an integer, found a string"},
        ExpectCase{"expect field #car Recorder.numbers == []", K::Passed, "Recorder.numbers of /Car is []"},
        ExpectCase{"expect log \"Level 3\"", K::Passed, "logged: Level 3 started"},
        ExpectCase{"expect log \"Level 4\"", K::Failed, "no log line contains \"Level 4\""},
        ExpectCase{"expect no-log \"Level 3\"", K::Failed, "logged: Level 3 started"},
        ExpectCase{"expect log \"Level\" count 2", K::Passed,
                   "2 lines contain \"Level\"; the newest: Level-up shown"},
        ExpectCase{"expect log \"Level 3 s\" count 2", K::Failed,
                   "1 line contains \"Level 3 s\"; expected exactly 2; the newest: Level 3 started"},
        ExpectCase{"expect log \"Level 4\" count 0", K::Passed, "0 lines contain \"Level 4\""},
        ExpectCase{"expect log \"Level\" at least 3", K::Failed,
                   "2 lines contain \"Level\"; expected at least 3"},
        ExpectCase{"expect log \"Level\" at most 2", K::Passed, "2 lines contain \"Level\""},
        ExpectCase{"expect log \"Level\" at most 1", K::Failed, "expected at most 1"},
        ExpectCase{"wait until log \"Level 3\"", K::Done, "logged after 0 frames: Level 3 started"},
        ExpectCase{"wait until log \"Level 9\" timeout 0.5", K::Failed,
                   "no log line contains \"Level 9\" after 0.5 s (30 frames)"},
        ExpectCase{"expect scene 0", K::Failed, "scene -1 \"test\" is active"},
        ExpectCase{"print #car Recorder.label", K::Done, "Recorder.label of /Car = \"player\""},
        ExpectCase{"call #ghost Recorder.Ping", K::Failed,
                   "no loaded object answers to #ghost (active scene: -1"},
        ExpectCase{"call /Canvas/Window Recorder.Ping", K::Failed,
                   "/Canvas/Window has no Recorder component"},
        ExpectCase{
            "call name:Loner Recorder.HideTarget", K::Failed,
            "Recorder.HideTarget on /Loner failed: Recorder.HideTarget on /Loner: the scene object this "
            "refers to is missing or destroyed"},
        ExpectCase{"set #car Recorder.target = \"#ghost\"", K::Failed,
                   "Recorder.target: no loaded object answers to #ghost"},
        ExpectCase{"set #car Recorder.count = 1.5", K::Failed, "Recorder.count: expected an integer"}),
    kerbside::testing::caseName);

// A pause button that shows the window and plays a click, and a broken one whose
// binding points at nothing.
class ButtonTest : public ScenarioRunnerTest {
  protected:
    ButtonTest() {
        SceneObject& sound = scene.createObject("ClickSound");
        AudioSource& source = sound.addComponent<AudioSource>();
        // Keeps the source from starting by itself, so the click can come only from the button's
        // binding. The tests that expect no click before the first press depend on this.
        source.playOnAwake = false;
        source.clip = runtime.assets().get<AudioClip>("click");
        SceneObject& pause = scene.createObject("PauseButton");
        scene.setId("pause", pause);
        // The two bindings belong to one press: the first shows the window, the second calls the
        // operation by its component and operation names, as text.
        pause.addComponent<Button>().onClick = {UiBinding::setActive(window->handle(), true),
                                                UiBinding::call(sound.handle(), "AudioSource", "Play")};
        SceneObject& broken = scene.createObject("BrokenButton");
        // An empty handle stands for a target that is not there, so the press itself goes through
        // but its binding has nothing to act on.
        broken.addComponent<Button>().onClick = {UiBinding::setActive({}, true)};
        scene.createObject("LockedButton").addComponent<Button>().interactable = false;
    }
};

// No frames are run between the press and the expects, so the bindings must have taken effect by
// the time the press step ends. The four passes are the four expects; the press is not among them.
TEST_F(ButtonTest, PressRunsTheBindingsAsThePlayersPressWould) {
    const Ran ran =
        run("expect no-sound click\n"
            "press #pause\n"
            "expect active #window true\n"
            "expect sound click\n"
            "expect no-sound horn\n");
    EXPECT_EQ(ran.summary.passed, 4) << ran.output;
    EXPECT_EQ(ran.summary.failed, 0) << ran.output;
    EXPECT_THAT(ran.output, ::testing::HasSubstr("\"click\" was not played; played so far: nothing"));
    EXPECT_THAT(ran.output, ::testing::HasSubstr("\"horn\" was not played; played so far: click"));
}

// Covers the three ways of bounding a count against the same two presses. Only "at least 3" fails,
// and a clip that was not played at all counts as 0.
TEST_F(ButtonTest, ASoundIsCountedEachTimeItIsHeard) {
    const Ran ran =
        run("expect sound click count 0\n"
            "press #pause\n"
            "press #pause\n"
            "expect sound click count 2\n"
            "expect sound click at least 3\n"
            "expect sound click at most 2\n"
            "expect sound horn count 0\n");
    EXPECT_EQ(ran.summary.passed, 4) << ran.output;
    EXPECT_EQ(ran.summary.failed, 1) << ran.output;
    EXPECT_THAT(ran.output, ::testing::HasSubstr("\"click\" was played 2 times; expected at least 3"));
}

TEST_F(ScenarioRunnerTest, WaitUntilLogRunsFramesUntilTheLineIsLogged) {
    // A timed call two seconds of game time in that fails, and logs why: the wait ends in
    // the frame that logs it.
    scene.find("Loner")->getComponent<Recorder>()->invoke("HideTarget", 2.0f);
    // The call is due after 2 seconds, which is 120 frames at 60 a second, well inside the timeout
    // of 5 seconds. The count of 1 shows that the call fired once.
    const Ran ran = run("wait until log \"HideTarget\" timeout 5\nexpect log \"HideTarget\" count 1\n");
    EXPECT_EQ(ran.summary.failed, 0) << ran.output;
    EXPECT_THAT(ran.output, ::testing::HasSubstr("logged after 120 frames"));
}

TEST_F(ButtonTest, APressThatCannotHappenSaysWhy) {
    const Ran ran =
        run("press name:LockedButton\n"
            "press name:Car\n"
            "press name:BrokenButton\n");
    // Three presses but two failures: one of these outcomes is reported with its reason without
    // being counted as failed.
    EXPECT_EQ(ran.summary.failed, 2) << ran.output;
    EXPECT_THAT(ran.output, ::testing::HasSubstr("ignored: the Button on /LockedButton is not interactable"));
    EXPECT_THAT(ran.output, ::testing::HasSubstr("/Car has no Button"));
    EXPECT_THAT(ran.output, ::testing::HasSubstr("pressed /BrokenButton, but: "));
}

class SceneLoadTest : public ScenarioRunnerTest {
  protected:
    SceneLoadTest() {
        // Index 1 names a file that is not written here. The build list still loads, because a
        // scene file is read only when a load asks for its index.
        writeBytes(folder.path() / "build-list.json", R"({"format": "kerbside-build-list/1", "scenes": [
            {"index": 0, "file": "garage.json"}, {"index": 1, "file": "missing.json"}]})");
        writeBytes(folder.path() / "garage.json", R"({"format": "kerbside-scene/1", "name": "Garage",
            "objects": [{"id": "lift", "name": "Lift", "components": [{"type": "Recorder", "fields": {"count": 7}}]}]})");
        std::string error;
        runtime.scenes().setBuildList(*BuildList::load(folder.path(), error));
    }
    // A member, not a local of the constructor, because load reads garage.json while the test body
    // runs and the folder must still exist then.
    TempStoreDir folder;
};

// The results are read through the script alone, since window, car and recorder point into the
// scene that was there before the load. The last expect shows that after a missing file and an
// unknown index the Garage scene is still the active one.
TEST_F(SceneLoadTest, SwapsInABuildIndexOrReportsTheLoadersMessage) {
    const Ran ran =
        run("load 0\n"
            "expect scene 0\n"
            "expect field #lift Recorder.count == 7\n"
            "load 1\n"
            "load 5\n"
            "expect scene 0\n");
    EXPECT_EQ(ran.summary.passed, 3) << ran.output;
    EXPECT_EQ(ran.summary.failed, 2) << ran.output;
    EXPECT_THAT(ran.output, ::testing::HasSubstr("scene 0 \"Garage\" is running"));
    EXPECT_THAT(ran.output, ::testing::HasSubstr("missing.json: cannot be read"));
    EXPECT_THAT(ran.output, ::testing::HasSubstr("build index 5 is not in the build list"));
}

}  // namespace
}  // namespace kerbside::testing
