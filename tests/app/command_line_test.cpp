// The program's command line: what it accepts, and that a bad flag or value is named
// and refused with exit status 2.

#include "app/command_line.h"

#include <sstream>
#include <vector>

#include "support/case_names.h"
#include "support/headless.h"

namespace kerbside::testing {
namespace {

// Keeps one call's result together with the text of both streams, so a test can check the options,
// the exit status and the messages after the streams themselves are gone. The tests below read the
// options from result, the version and help text from out, and refusals from err.
struct Parsed {
    CommandLine result;
    std::string out, err;
};

// Takes the list by value, so inserting the program's name changes only this copy. The entries are
// pointers to string literals, which outlive the call.
Parsed parse(std::vector<const char*> args) {
    // By convention argv[0] is the program's name, so the caller's first flag lands at index 1. An
    // empty list still gives an argc of 1.
    args.insert(args.begin(), "kerbside");
    std::ostringstream out, err;
    // The vector must not change between here and the end of the call, because data() points into
    // it.
    CommandLine result = parseCommandLine(static_cast<int>(args.size()), args.data(), out, err);
    return {std::move(result), out.str(), err.str()};
}

// Gives many options in one call and checks each field, so a flag that swallowed its neighbour or
// wrote to the wrong field would show. The picture, lesson and report options have their own tests
// below.
TEST(CommandLineTest, ReadsEveryOption) {
    const Parsed p = parse({"--headless",
                            "--scenario",
                            "a.ksc",
                            "--data-dir",
                            "/tmp/d",
                            "--scenes",
                            "/tmp/s",
                            "--fresh",
                            "--memory-mb",
                            "3000",
                            "--platform",
                            "android",
                            "--lang",
                            "5",
                            "--frame-time",
                            "0.02",
                            "--ads-config",
                            "http://127.0.0.1:8080/config",
                            "--signed-in",
                            "--analytics-url",
                            "https://a.example/e"});
    // ASSERT stops the test here when the options are absent, since the next line dereferences
    // them. The parser's own message is then printed with the failure.
    ASSERT_TRUE(p.result.options) << p.err;
    const AppOptions& o = *p.result.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.scenario, std::filesystem::path("a.ksc"));
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.sceneDir, "/tmp/s");
    EXPECT_TRUE(o.fresh);
    EXPECT_EQ(o.memoryMB, 3000);
    EXPECT_EQ(o.platform, RuntimePlatform::Android);
    // 5 is the top of the accepted range: the table of bad arguments has 6 refused with "must be 0
    // to 5".
    EXPECT_EQ(o.language, 5);
    EXPECT_DOUBLE_EQ(o.frameSeconds, 0.02);
    EXPECT_EQ(o.adsConfig, "http://127.0.0.1:8080/config");
    EXPECT_TRUE(o.signedIn);
    EXPECT_EQ(o.analyticsUrl, "https://a.example/e");
}

// "1080x2400" is split into a width and a height, and "0,90,0,40" is read in the order left, top,
// right, bottom, giving a top inset of 90 and a bottom inset of 40.
TEST(CommandLineTest, ReadsThePicturesSizeAndTheSafeArea) {
    const Parsed p =
        parse({"--screenshot", "a.png", "--screenshot-size", "1080x2400", "--safe-area", "0,90,0,40"});
    ASSERT_TRUE(p.result.options) << p.err;
    EXPECT_EQ(p.result.options->screenshotWidth, 1080);
    EXPECT_EQ(p.result.options->screenshotHeight, 2400);
    // The parentheses round the array are needed: the preprocessor would otherwise take the commas
    // inside the braces as separators between macro arguments.
    EXPECT_EQ(p.result.options->safeArea, (std::array<int, 4>{0, 90, 0, 40}));
}

// With no flags at all the parse still succeeds. An empty scenario is how the options say that no
// script was named.
TEST(CommandLineTest, DefaultsToTheDemonstrationAtSixtyFrames) {
    const Parsed p = parse({});
    ASSERT_TRUE(p.result.options) << p.err;
    EXPECT_FALSE(p.result.options->scenario);
    // Checks only that some folder was chosen, not which one.
    EXPECT_FALSE(p.result.options->dataDir.empty());
    EXPECT_DOUBLE_EQ(p.result.options->frameSeconds, 1.0 / 60.0);
}

// --lesson takes a number or the word "all", and the two are stored apart: a number fills the
// optional lesson, while "all" leaves it empty and sets allLessons. Code that reads the options
// has to look at both.
TEST(CommandLineTest, ReadsALessonForTheInstructor) {
    const Parsed one = parse({"--lesson", "39", "--autopilot"});
    ASSERT_TRUE(one.result.options) << one.err;
    // 39 is the last lesson accepted; the table below has 40 refused.
    EXPECT_EQ(one.result.options->lesson, 39);
    EXPECT_FALSE(one.result.options->allLessons);
    // No --headless was given in this call, so --lesson with --autopilot must have turned it on.
    EXPECT_TRUE(one.result.options->headless);

    const Parsed all = parse({"--headless", "--lesson", "all", "--autopilot"});
    ASSERT_TRUE(all.result.options) << all.err;
    EXPECT_FALSE(all.result.options->lesson);
    EXPECT_TRUE(all.result.options->allLessons);

    // A lesson's drive is headless, so its sheets and recording need no --headless.
    const Parsed sheets = parse(
        {"--lesson", "3", "--autopilot", "--report", "s.json", "--report-svg", "s.svg", "--record", "d.rec"});
    ASSERT_TRUE(sheets.result.options) << sheets.err;
    EXPECT_TRUE(sheets.result.options->report);
    EXPECT_TRUE(sheets.result.options->reportSvg);
    EXPECT_TRUE(sheets.result.options->record);
}

// Absent options do not by themselves mean an error. Here they come with exit status 0, while a
// refused command line has them absent with status 2, so a caller has to pass on exitCode.
TEST(CommandLineTest, VersionAndHelpPrintAndExitZero) {
    const Parsed version = parse({"--version"});
    EXPECT_FALSE(version.result.options);
    EXPECT_EQ(version.result.exitCode, 0);
    // The three pieces are joined by the compiler, so KERBSIDE_TEST_VERSION has to expand to a
    // string literal.
    EXPECT_EQ(version.out, "kerbside " KERBSIDE_TEST_VERSION "\n");

    const Parsed help = parse({"--help"});
    EXPECT_EQ(help.result.exitCode, 0);
    EXPECT_THAT(help.out, ::testing::HasSubstr("--scenario FILE"));
    EXPECT_THAT(help.out, ::testing::HasSubstr("demonstration scenario"));
}

// One refused command line. The message is a fragment looked for in the error text, so a row can
// pin down a whole sentence or just the flag's name.
struct BadArgs {
    std::vector<const char*> args;
    const char* message;
};

class BadArgsTest : public ::testing::TestWithParam<BadArgs> {};

// Every row must meet three conditions at once: no options, exit status 2, and its fragment on the
// error stream.
TEST_P(BadArgsTest, AreRefusedByName) {
    const Parsed p = parse(GetParam().args);
    EXPECT_FALSE(p.result.options);
    EXPECT_EQ(p.result.exitCode, 2);
    EXPECT_THAT(p.err, ::testing::HasSubstr(GetParam().message));
}

// Rows supply the flags a bad value depends on, so that the value itself is what gets refused:
// "--lesson 40" comes with --autopilot, or it could be refused with "add --autopilot" instead.
// Rows also separate text that is no number from numbers out of range: "inf" is "not a number of
// seconds", while 0 and 1 are read and then fail the limits 0.001 to 0.333333. The last argument
// makes each case's name, which gtest requires to be unique.
INSTANTIATE_TEST_SUITE_P(
    Args, BadArgsTest,
    ::testing::Values(
        BadArgs{{"--bogus"}, "--bogus"}, BadArgs{{"--scenario"}, "--scenario"},
        BadArgs{{"--scenario", ""}, "--scenario: the value must not be empty"},
        BadArgs{{"--memory-mb", "lots"}, "--memory-mb \"lots\": not a whole number"},
        BadArgs{{"--memory-mb", "-1"}, "--memory-mb -1: must be 0 to"},
        BadArgs{{"--lang", "6"}, "--lang 6: must be 0 to 5"},
        BadArgs{{"--platform", "Amiga"}, "--platform: \"Amiga\" is not a platform"},
        BadArgs{{"--frame-time", "0"}, "--frame-time 0: must be 0.001 to 0.333333 seconds"},
        BadArgs{{"--frame-time", "1"}, "--frame-time 1: must be 0.001 to"},
        BadArgs{{"--frame-time", "inf"}, "--frame-time \"inf\": not a number of seconds"},
        BadArgs{{"--lesson", "40", "--autopilot"}, "--lesson 40: must be 0 to 39"},
        BadArgs{{"--lesson", "-1", "--autopilot"}, "--lesson -1: must be 0 to 39"},
        BadArgs{{"--lesson", "x", "--autopilot"}, "--lesson \"x\": not a whole number"},
        BadArgs{{"--lesson", "", "--autopilot"}, "--lesson \"\": not a whole number"},
        BadArgs{{"--autopilot"}, "--autopilot drives a lesson: give --lesson N"},
        BadArgs{{"--lesson", "3"}, "add --autopilot"},
        BadArgs{{"--lesson", "all", "--autopilot", "--report", "s.json"}, "hold one drive: give --lesson N"},
        BadArgs{{"--lesson", "all", "--autopilot", "--record", "d.rec"}, "hold one drive: give --lesson N"},
        BadArgs{{"--lesson", "3", "--autopilot", "--scenario", "x.ksc"},
                "cannot be combined with --scenario"},
        BadArgs{{"--screenshot", "shot.jpg"}, "--screenshot shot.jpg: the picture is a .png file"},
        BadArgs{{"--screenshot", "a.png", "--headless"}, "cannot be combined with --headless"},
        BadArgs{{"--scene", "1"}, "--scene and --after choose what --screenshot pictures"},
        BadArgs{{"--screenshot", "a.png", "--scene", "1", "--scenario", "x.ksc"},
                "give --scene or --scenario"},
        BadArgs{{"--screenshot", "a.png", "--after", "-1"}, "--after \"-1\": must be 0 to 3600 seconds"},
        BadArgs{{"--quit-after", "0"}, "--quit-after \"0\": must be a number of seconds above 0"},
        BadArgs{{"--headless", "--frame-log", "f.csv"}, "are for the windowed program"},
        BadArgs{{"--ads-config", "http://localhost/settings"}, "--ads-config http://localhost/settings"},
        BadArgs{{"--ads-test", "--scenario", "x.ksc"}, "--ads-test runs its own script"},
        BadArgs{{"--analytics-url", ""}, "--analytics-url: the value must not be empty"},
        BadArgs{{"--screenshot-size", "800x600"}, "--screenshot-size sizes the picture of --screenshot"},
        BadArgs{{"--screenshot", "a.png", "--screenshot-size", "800"},
                "must be WIDTHxHEIGHT, each 160 to 4096"},
        BadArgs{{"--screenshot", "a.png", "--screenshot-size", "100x600"}, "--screenshot-size \"100x600\""},
        BadArgs{{"--safe-area", "1,2,3"}, "--safe-area \"1,2,3\": must be LEFT,TOP,RIGHT,BOTTOM"},
        BadArgs{{"--safe-area", "0,-4,0,0"}, "--safe-area \"0,-4,0,0\""},
        BadArgs{{"--headless", "--safe-area", "0,0,0,0"}, "are for the windowed program"},
        BadArgs{{"stray"}, "stray"}),
    kerbside::testing::caseName);

}  // namespace
}  // namespace kerbside::testing
