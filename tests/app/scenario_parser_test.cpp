// Scenario scripts: what a good script becomes, and how a bad line is refused with its
// file and line number before anything runs.

#include "app/scenario_parser.h"

#include "support/case_names.h"
#include "support/headless.h"

namespace kerbside::testing {
namespace {

// Parses scripts given as text, with the runtime's type registry at hand so that component, field
// and operation names are checked while parsing.
class ScenarioParserTest : public HeadlessTest {
  protected:
    // Recorder has to be registered first, or the good lines that use it would be refused just as
    // "Engine" is in the table below.
    ScenarioParserTest() { runtime.types().ensure<Recorder>(); }
    // No file is read: "check.ksc" is only the name put in front of error messages.
    ScenarioParse parse(std::string_view text) { return parseScenario(text, "check.ksc", &runtime.types()); }
};

// Seven lines become five steps, because the comment and the blank line make none. One line ends
// in \r\n to show that Windows line endings are accepted too.
TEST_F(ScenarioParserTest, ReadsCommandsQuotesCommentsAndJsonValues) {
    const ScenarioParse parsed = parse(
        "# a whole-line comment\n"
        "\n"
        "press #pauseButton   # the comment after a command\n"
        "key set string Greeting \"hello # \\\"world\\\"\"\n"
        "set \"/Canvas/Pause Window\" Recorder.label = \"a # inside JSON\"\n"
        "call name:Car Recorder.Add 5\r\n"
        "expect field tag:Player Recorder.numbers == [1, 2.5]\n");
    ASSERT_TRUE(parsed.scenario) << ::testing::PrintToString(parsed.errors);
    const auto& steps = parsed.scenario->steps;
    ASSERT_EQ(steps.size(), 5u);

    EXPECT_EQ(steps[0].line, 3);
    // The stored text ends where the command does, without the trailing comment or the spaces
    // before it.
    EXPECT_EQ(steps[0].text, "press #pauseButton");
    EXPECT_EQ(std::get<step::Press>(steps[0].command).object.key, "pauseButton");

    // std::get throws when the variant holds another command, so this line also checks the kind of
    // step.
    const auto& greeting = std::get<step::SetKey>(steps[1].command);
    // Inside quotes a # does not start a comment, and an escaped quote becomes a plain one.
    EXPECT_EQ(std::get<std::string>(greeting.value), "hello # \"world\"");

    const auto& set = std::get<step::SetField>(steps[2].command);
    EXPECT_EQ(set.object.kind, ObjectName::Kind::Path);
    // The quotes keep a path with a space in one word and are not part of the key.
    EXPECT_EQ(set.object.key, "/Canvas/Pause Window");
    // The # sits inside a JSON string, so it belongs to the value and must not cut the line short.
    EXPECT_EQ(set.value, "a # inside JSON");

    const auto& call = std::get<step::Call>(steps[3].command);
    EXPECT_EQ(call.object.kind, ObjectName::Kind::Name);
    // The argument ends at 5, without the carriage return that closes this line.
    EXPECT_EQ(call.arg, "5");

    const auto& expect = std::get<step::ExpectField>(steps[4].command);
    EXPECT_EQ(expect.object.kind, ObjectName::Kind::Tag);
    // Compared as JSON values, so spacing within the array does not matter.
    EXPECT_EQ(expect.value, nlohmann::json::parse("[1, 2.5]"));
}

// One line that must be refused, with part of the message it should give.
struct BadLine {
    const char* line;
    const char* message;  // a fragment of the error after "check.ksc:4: "
};

// Takes the registry set-up from ScenarioParserTest and only the parameter from
// WithParamInterface. TestWithParam would bring in a second copy of the gtest base class.
class BadLineTest : public ScenarioParserTest, public ::testing::WithParamInterface<BadLine> {};

TEST_P(BadLineTest, IsRefusedWithItsLineNumber) {
    // Three good lines first, so that the number is the line's own.
    const ScenarioParse parsed =
        parse(std::string("# setting up\n\nframes 1\n") + GetParam().line + "\nframes 2\n");
    EXPECT_FALSE(parsed.scenario);
    // The good line after the bad one shows that parsing carries on without follow-on errors: one
    // mistake gives one message.
    ASSERT_EQ(parsed.errors.size(), 1u) << ::testing::PrintToString(parsed.errors);
    EXPECT_THAT(parsed.errors[0], ::testing::StartsWith("check.ksc:4: "));
    EXPECT_THAT(parsed.errors[0], ::testing::HasSubstr(GetParam().message));
}

// Messages tell text that is no number from a number outside its limits: "ten" is "not a whole
// number", while the twenty-digit value is "out of range". 2147483648 is one more than a 32-bit
// int holds, and 1e400 is beyond a double, whose largest value is about 1.8e308. The clock's limit
// of 315360000 seconds is 3650 days of 86400. Rows naming Recorder or Engine depend on the
// registry. Many fragments quote usage text or lists of commands, so a change to that wording has
// to be made here as well.
INSTANTIATE_TEST_SUITE_P(
    Lines, BadLineTest,
    ::testing::Values(
        BadLine{"jump 3", "unknown command \"jump\" (commands: key, expect, device, load"},
        BadLine{"expect colour #a red",
                "unknown command \"expect colour\"; \"expect\" takes: key, active, field"},
        BadLine{"expect", "\"expect\" needs one of: key, active"},
        BadLine{"frames", "missing N (usage: frames N)"},
        BadLine{"frames ten", "N \"ten\" is not a whole number"},
        BadLine{"frames 0", "N 0 is out of range 1..1000000"},
        BadLine{"frames 99999999999999999999", "is out of range"},
        BadLine{"frames 3 4", "unexpected \"4\" at the end of the line"},
        BadLine{"seconds 0", "S must be more than 0"}, BadLine{"seconds 1e999", "is not a number"},
        BadLine{"timescale 1000", "X 1000 is out of range 0..100"},
        BadLine{"load -1", "BUILD_INDEX -1 is out of range 0..1000"},
        BadLine{"key set bool Sfx 1", "the key type must be int, float or string, not \"bool\""},
        BadLine{"key set int Sfx 2147483648", "VALUE 2147483648 is out of range"},
        BadLine{"key set float SV nan", "VALUE \"nan\" is not a number"},
        BadLine{"key set int Sfx", "missing VALUE"},
        BadLine{"expect key int Sfx = 1", "expected \"==\", found \"=\""},
        BadLine{"press pauseButton", "\"pauseButton\" is not an object name: write #id, /Path/To/Object"},
        BadLine{"press #", "missing OBJECT"}, BadLine{"press tag:", "\"tag:\" names no object"},
        BadLine{"activate #window maybe", "the state must be true or false, not \"maybe\""},
        BadLine{"set #car Recorder.count 3", "expected \"=\", found \"3\""},
        BadLine{"set #car Recorder.count =", "missing JSON_VALUE"},
        BadLine{"set #car Recorder.numbers = [1,", "\"[1,\" is not a JSON value"},
        // Numbers no type can hold are refused like any other bad value, at any depth.
        BadLine{"set #car Recorder.count = 1e400", "\"1e400\" is not a JSON value: number overflow"},
        BadLine{"expect field #car Recorder.numbers == [1e999, 0, 0]",
                "is not a JSON value: number overflow"},
        BadLine{"set #car Recorder.target = [{\"target\": \"#car\", \"arg\": 1e400}]",
                "is not a JSON value: number overflow"},
        BadLine{"call #car Recorder", "COMPONENT.OPERATION must be written Type.name, not \"Recorder\""},
        BadLine{"call #car Engine.Start", "there is no component type \"Engine\""},
        BadLine{"call #car Recorder.Jump", "Recorder has no operation \"Jump\" (its operations: Ping, Add"},
        BadLine{"call #car Recorder.Add lots", "operation \"Add\" takes an int, not the text \"lots\""},
        BadLine{"call #car Recorder.Add", "operation \"Add\" takes an int, not nothing"},
        BadLine{"expect field #car Recorder.colour == 1",
                "Recorder has no field \"colour\" (its fields: count"},
        BadLine{"print #car Recorder.count extra", "unexpected \"extra\""},
        BadLine{"expect log \"never closed", "is not closed"},
        BadLine{"expect log say\"what\"", "a quote may only start a word"},
        BadLine{"device platform Amiga",
                "\"Amiga\" is not a platform (choose Linux, Windows, macOS, Android or iOS)"},
        BadLine{"device memory-mb -5", "N -5 is out of range 0..2147483647"},
        BadLine{"expect log \"done\" count",
                "missing N (usage: expect log \"fragment\" [count N | at least N"},
        BadLine{"expect log \"done\" at some 3", "\"some\" is not one of least|most"},
        BadLine{"expect sound horn twice", "\"twice\" is not one of count|at"},
        BadLine{"expect sound horn count -1", "N -1 is out of range 0..2147483647"},
        BadLine{"expect no-log \"done\" count 1", "unexpected \"count 1\" at the end of the line"},
        BadLine{"wait until \"done\"", "expected \"log\", found \"done\""},
        BadLine{"wait until log", "missing the fragment (usage: wait until log \"fragment\" [timeout S])"},
        BadLine{"wait until log \"done\" timeout 0", "S must be more than 0"},
        BadLine{"wait until log \"done\" 5", "expected \"timeout\", found \"5\""},
        BadLine{"clock set 2026-02-30T00:00:00", "\"2026-02-30T00:00:00\" is not a local date and time"},
        BadLine{"clock set \"2026-12-23 03:45:22\"", "written YYYY-MM-DDTHH:MM:SS"},
        BadLine{"clock set 2026-12-23T03:45:22Z", "is not a local date and time"},
        BadLine{"clock advance 1.5", "S \"1.5\" is not a whole number"},
        BadLine{"clock advance 400000000", "S 400000000 is out of range -315360000..315360000"},
        BadLine{"expect state time.speed == 1",
                "there is no run-wide state \"time.speed\" (there is: time.scale"},
        BadLine{"expect state #car Recorder.speed == 1",
                "Recorder has no state \"speed\" (it has: enabled, invoking.OPERATION)"},
        BadLine{"expect state #car Recorder.invoking.Jump == true",
                "Recorder has no operation \"Jump\" to be waiting for"},
        BadLine{"expect state #car Engine.speed == 1", "there is no component type \"Engine\""},
        BadLine{"expect state #car speed == 1", "COMPONENT.NAME must be written Type.name, not \"speed\""},
        BadLine{"expect state time.scale 1", "expected \"==\", found \"1\""},
        BadLine{"print state", "missing NAME or OBJECT COMPONENT.NAME"},
        BadLine{"print state time.scale now", "unexpected \"now\""},
        BadLine{"clock stop", "unknown command \"clock stop\"; \"clock\" takes: set, advance"},
        BadLine{"pointer tap 640", "missing the place's Y"},
        BadLine{"pointer tap -1 20", "the place's X -1 is out of range 0..16384"},
        BadLine{"pointer down #gas", "ID \"#gas\" is not a whole number"},
        BadLine{"pointer down 1001 #gas", "ID 1001 is out of range 0..1000"},
        BadLine{"pointer up 1 #gas", "unexpected \"#gas\" at the end of the line"},
        BadLine{"pointer drag 1 #wheel 10 10 0", "FRAMES 0 is out of range 1..10000"},
        BadLine{"pointer drag 1 #wheel #gas", "missing FRAMES"},
        BadLine{"pointer pinch 1",
                "unknown command \"pointer pinch\"; \"pointer\" takes: tap, down, move, up, drag"},
        BadLine{"tilt 0 9.8", "missing the reading's z"},
        BadLine{"screenshot ../escape",
                "a picture's NAME is letters, digits, - and _ only, not \"../escape\""}),
    kerbside::testing::caseName);

TEST_F(ScenarioParserTest, ReportsEveryBadLineAndRunsNone) {
    const ScenarioParse parsed = parse("frames x\nframes 1\nhop\n");
    EXPECT_FALSE(parsed.scenario);
    ASSERT_EQ(parsed.errors.size(), 2u);
    EXPECT_THAT(parsed.errors[0], ::testing::StartsWith("check.ksc:1: "));
    EXPECT_THAT(parsed.errors[1], ::testing::StartsWith("check.ksc:3: "));
}

// The same line is refused in the table above with "there is no component type". Without the
// registry argument the parser cannot know the types, so it checks only the form Type.name and
// accepts the step.
TEST_F(ScenarioParserTest, WithoutARegistryLeavesComponentNamesToTheRun) {
    const ScenarioParse parsed = parseScenario("call #car Engine.Start\n", "check.ksc");
    EXPECT_TRUE(parsed.scenario) << ::testing::PrintToString(parsed.errors);
}

// The message gives the path as it was passed, with no line number, since no line was ever read.
TEST_F(ScenarioParserTest, AMissingFileIsNamed) {
    const ScenarioParse parsed = parseScenarioFile("/nonexistent/lost.ksc");
    // ASSERT is needed because the next line indexes the first error.
    ASSERT_EQ(parsed.errors.size(), 1u);
    EXPECT_THAT(parsed.errors[0], ::testing::StartsWith("/nonexistent/lost.ksc: cannot be read"));
}

}  // namespace
}  // namespace kerbside::testing
