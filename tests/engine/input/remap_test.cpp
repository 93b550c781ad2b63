// The remap rule: a key or pad button moves to the control it is bound to (the one that
// had it shows "-"), a pad axis swaps, and nothing bound here can take Escape or Start
// from the pause.

#include "engine/input/remap.h"

#include <gtest/gtest.h>

#include "engine/input/binding_text.h"
#include "support/case_names.h"

namespace kerbside::testing {
namespace {

struct KeyCase {
    std::string name;
    std::string control;
    Key key;
    bool bound;
    std::string takenFrom;
    // What the panel then shows: the control's keys, and those of the one that had the key.
    std::string shown;
    std::string loserShows;
};

class RemapKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(RemapKeyTest, MovesTheKeyToTheControl) {
    const KeyCase& c = GetParam();
    DriveBindings b = defaultDriveBindings();
    const RemapResult result = remapKey(b, c.control, c.key);
    EXPECT_EQ(result.bound, c.bound);
    EXPECT_EQ(result.takenFrom, c.takenFrom);
    EXPECT_EQ(describeBinding(b, c.control, true), c.shown);
    if (!c.takenFrom.empty()) EXPECT_EQ(describeBinding(b, c.takenFrom, true), c.loserShows);
    EXPECT_NE(describeBinding(b, "pause", true).find("Escape"), std::string::npos)
        << "the pause keeps Escape";
}

INSTANTIATE_TEST_SUITE_P(
    Keys, RemapKeyTest,
    ::testing::Values(KeyCase{"AFreeKey", "gas", Key::K, true, "", "K", ""},
                      KeyCase{"TheHornsOnlyKey", "gas", Key::H, true, "horn", "H", "-"},
                      KeyCase{"OneOfTwo", "horn", Key::Up, true, "gas", "Up", "W"},
                      KeyCase{"ItsOwnKeyAlone", "gas", Key::W, true, "", "W", ""},
                      KeyCase{"PauseKeepsEscape", "pause", Key::K, true, "", "K, Escape", ""},
                      KeyCase{"PauseTakesP", "pause", Key::P, true, "", "P, Escape", ""},
                      KeyCase{"EscapeIsNeverBound", "gas", Key::Escape, false, "", "W, Up", ""},
                      KeyCase{"NotAControl", "nitro", Key::K, false, "", "", ""}),
    kerbside::testing::caseName);

TEST(RemapPadTest, ButtonsMoveAndPedalsTakeOnlyAxes) {
    DriveBindings b = defaultDriveBindings();
    RemapResult r = remapPadButton(b, "handbrake", PadButton::X);
    EXPECT_TRUE(r.bound);
    EXPECT_EQ(r.takenFrom, "horn");
    EXPECT_EQ(describeBinding(b, "handbrake", false), "X");
    EXPECT_EQ(describeBinding(b, "horn", false), "-");

    const DriveBindings before = b;
    EXPECT_FALSE(remapPadButton(b, "gas", PadButton::A).bound) << "the gas is an axis on a pad";
    EXPECT_FALSE(remapPadButton(b, "view", PadButton::Start).bound) << "Start stays the pause";
    EXPECT_FALSE(remapPadAxis(b, "handbrake", PadAxis::RightX).bound);
    EXPECT_EQ(b, before);

    r = remapPadButton(b, "pause", PadButton::Back);
    EXPECT_EQ(r.takenFrom, "view");
    EXPECT_EQ(describeBinding(b, "pause", false), "Back, Start");
}

TEST(RemapPadTest, AnAxisAnotherControlHoldsSwaps) {
    DriveBindings b = defaultDriveBindings();
    RemapResult r = remapPadAxis(b, "brake", PadAxis::RightTrigger);
    EXPECT_TRUE(r.bound);
    EXPECT_EQ(r.swappedWith, "gas");
    EXPECT_EQ(b.padBrake, PadAxis::RightTrigger);
    EXPECT_EQ(b.padGas, PadAxis::LeftTrigger);

    // Both steering directions are the one stick.
    r = remapPadAxis(b, "steerRight", PadAxis::RightX);
    EXPECT_EQ(r.swappedWith, "");
    EXPECT_EQ(describeBinding(b, "steerLeft", false), "RightX");
    r = remapPadAxis(b, "steerLeft", PadAxis::RightX);
    EXPECT_TRUE(r.bound);
    EXPECT_EQ(r.swappedWith, "") << "already its own";
}

}  // namespace
}  // namespace kerbside::testing
