// The car, physics and input commands of scenario scripts: what a good line becomes,
// and how a bad one is refused with its line number.

#include "app/scenario_parser.h"

#include "support/case_names.h"
#include "support/headless.h"

namespace kerbside::testing {
namespace {

// For scripts that must parse. On an error it records a failure and returns no steps, so each test
// checks the number of steps with an ASSERT before it indexes them. The steps are copied out
// because the parse result ends with this function.
std::vector<ScenarioStep> parsed(std::string_view text) {
    const ScenarioParse result = parseScenario(text, "car.ksc");
    EXPECT_TRUE(result.scenario) << ::testing::PrintToString(result.errors);
    return result.scenario ? result.scenario->steps : std::vector<ScenarioStep>{};
}

TEST(CarCommandsParserTest, DriveNamesItsCarOrLeavesItToTheNewest) {
    const auto steps = parsed(
        "drive gas 0.5\n"
        "drive #car steer -1\n"
        "drive tag:Player handbrake on\n"
        "drive gear reverse\n"
        "drive \"name:Blue Car\" release\n");
    ASSERT_EQ(steps.size(), 5u);
    // If a line had become some other command, std::get would throw and the test would fail there.
    const auto& gas = std::get<step::Drive>(steps[0].command);
    // No car was named: the field stays empty, and the choice of the newest car is left to the
    // run.
    EXPECT_FALSE(gas.car);
    EXPECT_EQ(gas.control, step::Drive::Control::Gas);
    EXPECT_FLOAT_EQ(gas.value, 0.5f);
    const auto& steer = std::get<step::Drive>(steps[1].command);
    // The key is kept without its leading #.
    EXPECT_EQ(steer.car->key, "car");
    EXPECT_FLOAT_EQ(steer.value, -1);
    // The handbrake's on is stored as 1, in the same value field that gas and steer use.
    EXPECT_FLOAT_EQ(std::get<step::Drive>(steps[2].command).value, 1);
    EXPECT_EQ(std::get<step::Drive>(steps[3].command).control, step::Drive::Control::GearReverse);
    // The quotes hold the name's space together; both they and the name: prefix are gone from the
    // key.
    EXPECT_EQ(std::get<step::Drive>(steps[4].command).car->key, "Blue Car");
}

TEST(CarCommandsParserTest, PhysicsAndInputLinesCarryTheirValues) {
    const auto steps = parsed(
        "teleport #car 1 0.5 -20\n"
        "teleport #car 1 0.5 -20 0 90 0\n"
        "velocity #car 0 0 13.9\n"
        "trigger exit #zone #car\n"
        "expect heard #zone stay 12 from #car\n"
        "expect speed == 50 within 2.5\n"
        "expect speed #car <= 0.5\n"
        "expect position #car 0 0.2 60 within 0.5\n"
        "input pad RightTrigger 0.75\n"
        "input pad leftshoulder down\n"
        "input key space up\n");
    ASSERT_EQ(steps.size(), 11u);
    // Three numbers are a position alone and six add a rotation. Leaving it out must stay distinct
    // from a rotation of zero, hence the optional.
    EXPECT_FALSE(std::get<step::Teleport>(steps[0].command).rotation);
    EXPECT_EQ(*std::get<step::Teleport>(steps[1].command).rotation, Vec3(0, 90, 0));
    EXPECT_EQ(std::get<step::SetVelocity>(steps[2].command).velocity, Vec3(0, 0, 13.9f));
    const auto& exit = std::get<step::RaiseEvent>(steps[3].command);
    EXPECT_EQ(exit.kind, step::PhysicsEventKind::TriggerExit);
    EXPECT_EQ(exit.second.key, "car");
    const auto& heard = std::get<step::ExpectHeard>(steps[4].command);
    EXPECT_EQ(heard.kind, step::PhysicsEventKind::TriggerStay);
    EXPECT_EQ(heard.count, 12);
    EXPECT_EQ(heard.from->key, "car");
    const auto& within = std::get<step::ExpectSpeed>(steps[5].command);
    // The == comparison always comes with a tolerance: 50 within 2.5 accepts 47.5 to 52.5. The <=
    // form below takes none.
    EXPECT_EQ(within.compare, step::ExpectSpeed::Compare::Within);
    EXPECT_DOUBLE_EQ(within.tolerance, 2.5);
    EXPECT_EQ(std::get<step::ExpectSpeed>(steps[6].command).compare, step::ExpectSpeed::Compare::AtMost);
    EXPECT_DOUBLE_EQ(std::get<step::ExpectPosition>(steps[7].command).tolerance, 0.5);
    // One command serves axes and buttons. The name decides which it is, and with it whether a
    // number or down/up must follow.
    EXPECT_EQ(std::get<step::InputPadAxis>(steps[8].command).axis, PadAxis::RightTrigger);
    // Written leftshoulder in the script: case does not matter in the pad's names.
    EXPECT_EQ(std::get<step::InputPadButton>(steps[9].command).button, PadButton::LeftShoulder);
    EXPECT_FALSE(std::get<step::InputKey>(steps[10].command).down);
}

// One row of the table below: a script line without its line break, and the part of the error that
// has to appear. Matching a fragment leaves the rest of the wording free to change.
struct BadLine {
    const char* line;
    const char* message;  // a fragment of the error after "car.ksc:2: "
};

// Holds no state and needs no runtime, since parsing works on the text alone.
class BadCarLineTest : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadCarLineTest, IsRefusedWithItsLineNumber) {
    const ScenarioParse result = parseScenario(std::string("frames 1\n") + GetParam().line + "\n", "car.ksc");
    // One bad line refuses the whole script: the good first line does not come back as a shorter
    // scenario. Exactly one error is expected, so a bad word must not set off further complaints
    // about the same line.
    EXPECT_FALSE(result.scenario);
    ASSERT_EQ(result.errors.size(), 1u) << ::testing::PrintToString(result.errors);
    EXPECT_THAT(result.errors[0], ::testing::StartsWith("car.ksc:2: "));
    EXPECT_THAT(result.errors[0], ::testing::HasSubstr(GetParam().message));
}

// The rows cover the ways a line can go wrong: a word missing, a word not in the list, a value out
// of range, or something left over at the end. Ranges belong to the control: steer and LeftX take
// -1 to 1, gas and LeftTrigger 0 to 1, so -0.5 is refused for the trigger. 1e9 reads as a number
// but is too large for a position, while 7.5 is no gear because gears are whole. A changed usage
// text, key list or range in the parser needs its row changed here too.
INSTANTIATE_TEST_SUITE_P(
    Lines, BadCarLineTest,
    ::testing::Values(
        BadLine{"drive", "missing gas|brake|steer|handbrake|gear|release (usage: drive [CAR]"},
        BadLine{"drive #car fast", "\"fast\" is not one of gas|brake|steer|handbrake|gear|release"},
        BadLine{"drive gas 1.5", "VALUE 1.5 is out of range 0..1"},
        BadLine{"drive steer -2", "VALUE -2 is out of range -1..1"},
        BadLine{"drive handbrake yes", "\"yes\" is not one of on|off"},
        BadLine{"drive gear sideways", "\"sideways\" is not one of up|down|reverse"},
        BadLine{"drive release now", "unexpected \"now\" at the end of the line"},
        BadLine{"teleport #car 1 2", "missing the position's z"},
        BadLine{"teleport #car 1 2 3 0 90", "missing the rotation's z"},
        BadLine{"teleport #car 1 2 1e9", "the position's z 1e9 is out of range"},
        BadLine{"velocity #car 0 0 fast", "the velocity's z \"fast\" is not a number"},
        BadLine{"trigger enter #zone", "missing OTHER"},
        BadLine{"trigger enter #zone #zone", "both names are #zone"},
        BadLine{"trigger leave #zone #car",
                "unknown command \"trigger leave\"; \"trigger\" takes: enter, stay, exit"},
        BadLine{"collide car #wall", "\"car\" is not an object name"},
        BadLine{"expect speed 50", "\"50\" is not one of ==|>=|<="},
        BadLine{"expect speed == 50", "missing \"within\""},
        BadLine{"expect speed == -5 within 1", "KMH -5 is out of range 0..1000"},
        BadLine{"expect position #car 0 0 60", "missing \"within\""},
        BadLine{"expect gear #car == 7.5", "GEAR \"7.5\" is not a whole number"},
        BadLine{"expect heard #zone inside 1", "\"inside\" is not one of enter|stay|exit|collision"},
        BadLine{"expect heard #zone enter 1 by #car", "expected \"from\", found \"by\""},
        BadLine{"input key Hyper down", "there is no key \"Hyper\" (keys: A, B,"},
        BadLine{"input key W pressed", "\"pressed\" is not one of down|up"},
        BadLine{"input pad LeftTrigger -0.5", "VALUE -0.5 is out of range 0..1"},
        BadLine{"input pad LeftX 2", "VALUE 2 is out of range -1..1"},
        BadLine{"input pad Turbo down", "there is no gamepad axis or button \"Turbo\" (the pad has: LeftX"},
        BadLine{"input mouse 1 2", "unknown command \"input mouse\"; \"input\" takes: key, pad"}),
    kerbside::testing::caseName);

}  // namespace
}  // namespace kerbside::testing
