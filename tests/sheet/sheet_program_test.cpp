// The program's headless run with --report, --report-svg and --record, and the scenario
// step that writes them: a drive in the shipped town gives a sheet with its verdicts, the
// same drive twice gives the same bytes, and a file that cannot be written is said so
// without losing the others or the saved state.

#include <fstream>
#include <map>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/command_line.h"
#include "app/headless_run.h"
#include "app/program_paths.h"
#include "sheet/drive_recording.h"
#include "support/test_folder.h"

namespace kerbside::testing {
namespace {

// Lesson 3 in the shipped town: belt on, engine on, then straight ahead along Market
// Street and through the stop line at West Avenue without stopping.
constexpr const char* kDrive = R"(key set int WhichCar 18
key set int WhichLevel 3
key set int Controls 1
load 1
expect scene 1
frames 10
call #manager MyGameManager.EngineStartFunction
press #beltButton
seconds 1
drive gas 1
seconds 8
drive gas 0.4
seconds 4
)";

// Lesson 3 again, the car put on Market Street 31 m east of the lesson's stop line at
// West Avenue and rolled through it at about 30 km/h.
constexpr const char* kRollThroughTheStop = R"(key set int WhichCar 18
key set int WhichLevel 3
key set int Controls 1
load 1
frames 10
call #manager MyGameManager.EngineStartFunction
press #beltButton
teleport /Car18(Clone) 40 0.3 3 0 270 0
seconds 1
drive gas 0.6
seconds 9
)";

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, which the tests use as the sign that nothing was written.
std::string contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs the program's headless entry point inside the test process. The options stay between run()
// calls in one test, so a second run keeps the data folder and output paths unless the test
// changes them.
class SheetProgram : public ::testing::Test {
  protected:
    SheetProgram() {
        options.headless = true;
        options.fresh = true;
        // Saved state goes into the test's own folder, where a later run of the same test can find
        // it.
        options.dataDir = folder / "data";
        options.sceneDir = defaultSceneDir("sheet_tests");
    }
    // Each call overwrites the scenario file and replaces out and err, so whatever a test needs
    // from an earlier run must be checked before the next. The script's stream closes within its
    // statement, before runHeadless reads the file.
    int run(const std::string& script) {
        std::ofstream(folder / "drive.ksc") << script;
        options.scenario = folder / "drive.ksc";
        std::ostringstream outStream, errStream;
        const int code = runHeadless(options, "kerbside", outStream, errStream);
        out = outStream.str();
        err = errStream.str();
        return code;
    }
    // Only sets the three output paths; the files appear when run() is called afterwards. A
    // different stem keeps one run's files from replacing another's.
    void askForAll(const std::string& stem) {
        options.report = folder / (stem + ".json");
        options.reportSvg = folder / (stem + ".svg");
        options.record = folder / (stem + ".rec");
    }

    TestFolder folder{"sheet-program"};
    AppOptions options;
    std::string out, err;
};

TEST_F(SheetProgram, ADriveLeavesItsSheetMapAndRecording) {
    askForAll("one");
    ASSERT_EQ(run(kDrive), 0) << out << err;
    const nlohmann::json sheet = nlohmann::json::parse(contents(folder / "one.json"));
    EXPECT_EQ(sheet["lesson"], 3);
    EXPECT_EQ(sheet["outcome"], "unfinished");
    std::vector<std::string> names;
    for (const auto& e : sheet["entries"])
        if (e["kind"] == "verdict") names.push_back(e["name"]);
    // Stops the test here if there are too few verdicts, since names[0] and names[1] are read
    // next.
    ASSERT_GE(names.size(), 2u) << sheet.dump(2);
    EXPECT_EQ(names[0], "fastened the seat belt");
    EXPECT_EQ(names[1], "did not stop at the stop line") << "the lesson starts towards its stop line";
    EXPECT_FALSE(sheet["track"].empty());
    EXPECT_NE(contents(folder / "one.svg").find("class=\"marker\""), std::string::npos);

    std::string error;
    const std::optional<DriveRecording> rec = readRecording(folder / "one.rec", error);
    ASSERT_TRUE(rec) << error;
    // The script's own frames are 10, then 1, 8 and 4 seconds at 60 a second: 10 + 60 + 480 + 240
    // = 790. The check is a lower bound, so frames run besides these do no harm.
    EXPECT_GE(rec->frames.size(), 10u + 60 + 480 + 240) << "every frame the script ran";
    EXPECT_EQ(rec->actors.at(0).kind, ActorKind::PlayerCar);
    EXPECT_NE(out.find("json written to"), std::string::npos) << out;
}

TEST_F(SheetProgram, ARolledStopLineIsOnTheSheetWithItsEvidence) {
    options.report = folder / "stop.json";
    ASSERT_EQ(run(kRollThroughTheStop), 0) << out << err;
    const nlohmann::json sheet = nlohmann::json::parse(contents(folder / "stop.json"));
    // Points into sheet, which must stay alive and unchanged while stop is used. If several
    // entries match, the last one is kept.
    const nlohmann::json* stop = nullptr;
    for (const auto& e : sheet["entries"])
        if (e["rule"] == 20 && e["kind"] == "verdict") stop = &e;
    ASSERT_TRUE(stop) << sheet.dump(2);
    EXPECT_EQ((*stop)["name"], "did not stop at the stop line");
    EXPECT_EQ((*stop)["cash_after"].get<int>() - (*stop)["cash_before"].get<int>(), -20);
    EXPECT_EQ((*stop)["buzzer"], true);
    EXPECT_EQ((*stop)["zone"], "/Level3/Zones/StopLine");
    std::map<std::string, double> evidence;
    // Evidence without a number, such as a light's colour, has no place in this map of doubles and
    // is passed over.
    for (const auto& ev : (*stop)["evidence"])
        if (ev.contains("value")) evidence[ev["name"]] = ev["value"];
    EXPECT_EQ(evidence["stood"], 0) << "never stood at the line";
    EXPECT_GT(evidence["slowest"], 20) << "rolled through it";
    EXPECT_GT(evidence["in zone"], 0.2);
    EXPECT_NEAR((*stop)["position"][0].get<double>(), 5, 3) << "at the line's far edge";
}

TEST_F(SheetProgram, TheSameDriveTwiceWritesTheSameBytes) {
    askForAll("first");
    ASSERT_EQ(run(kDrive), 0) << err;
    // Only the file names change. The fresh option is still set, so the state left by the first
    // drive must not alter the second.
    askForAll("second");
    ASSERT_EQ(run(kDrive), 0) << err;
    for (const char* extension : {".json", ".svg", ".rec"}) {
        SCOPED_TRACE(extension);
        const std::string first = contents(folder / (std::string("first") + extension));
        // Two missing files would both read as empty and compare equal, so the first must hold
        // something.
        EXPECT_FALSE(first.empty());
        // Compared inside EXPECT_TRUE so that a mismatch does not print two whole files, one of
        // them binary.
        EXPECT_TRUE(first == contents(folder / (std::string("second") + extension)));
    }
}

TEST_F(SheetProgram, TheScenarioStepWritesTheSheetOfTheDriveSoFar) {
    const std::string file = (folder / "step.json").string();
    const std::string bad = (folder / "no-such-folder" / "x.json").string();
    // The failing step comes last, so the sheet and the recording before it are already written
    // when the run ends with 1.
    ASSERT_EQ(run(std::string(kDrive) + "report json " + file + "\nreport record " +
                  (folder / "step.rec").string() + "\nreport json " + bad + "\n"),
              1)
        << out;
    // A scenario step reports its failure on out, while a failed --report file is reported on err,
    // as the next test shows.
    EXPECT_NE(out.find("the folder " + (folder / "no-such-folder").string() + " does not exist"),
              std::string::npos)
        << out;
    EXPECT_EQ(nlohmann::json::parse(contents(file))["lesson"], 3);
    std::string error;
    EXPECT_TRUE(readRecording(folder / "step.rec", error)) << error << "\nthe step started the recorder";
}

TEST_F(SheetProgram, AReportThatCannotBeWrittenLosesNothingElse) {
    askForAll("kept");
    // Replaces only the JSON path set by askForAll; the map and the recording keep places that can
    // be written.
    options.report = folder / "gone" / "sheet.json";  // the folder is not there
    EXPECT_EQ(run(std::string(kDrive) + "press #beltButton\n"), 1) << out << err;
    EXPECT_NE(err.find("cannot write " + options.report->string()), std::string::npos) << err;
    EXPECT_FALSE(contents(folder / "kept.svg").empty()) << "the other files are still written";
    EXPECT_FALSE(contents(folder / "kept.rec").empty());
    // The saved state is as the drive left it.
    options.fresh = false;
    // The output paths are cleared because the one that cannot be written would make this run
    // return 1 as well.
    options.report.reset();
    options.reportSvg.reset();
    options.record.reset();
    // The script loads no scene and sets no key, so the 3 can only come from what the earlier
    // drive saved.
    EXPECT_EQ(run("expect key int WhichLevel == 3\n"), 0) << out;
}

TEST(SheetCommandLine, ABadReportPlaceIsRefusedBeforeAnythingRuns) {
    TestFolder folder("sheet-flags");
    const std::string missing = (folder / "missing" / "x.json").string();
    const std::string dir = folder.path().string();
    const struct {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--report", missing}, "does not exist"},
        {{"--report", dir + "/x.txt"}, "ends in .json"},
        {{"--report-svg", dir + "/x.json"}, "ends in .svg"},
        {{"--record", dir}, "is a folder"},
        {{"--record", ""}, "must not be empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        // --headless is already given, so the refusal has to come from the report path and not
        // from the missing flag.
        std::vector<const char*> argv = {"kerbside", "--headless"};
        // argv keeps pointers into the strings of c.args, so the loop must go by reference; a copy
        // would be gone before parsing.
        for (const std::string& a : c.args) argv.push_back(a.c_str());
        std::ostringstream out, err;
        const CommandLine line = parseCommandLine(static_cast<int>(argv.size()), argv.data(), out, err);
        EXPECT_FALSE(line.options);
        EXPECT_EQ(line.exitCode, kUsageError);
        EXPECT_NE(err.str().find(c.error), std::string::npos) << err.str();
    }
    // The path has the right ending, which leaves the missing --headless as the reason for
    // refusal.
    std::vector<const char*> windowed = {"kerbside", "--report", "x.json"};
    std::ostringstream out, err;
    EXPECT_EQ(parseCommandLine(3, windowed.data(), out, err).exitCode, kUsageError);
    EXPECT_NE(err.str().find("add --headless"), std::string::npos) << err.str();
}

}  // namespace
}  // namespace kerbside::testing
