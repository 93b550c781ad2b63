// The player's key and pad layout in input.json: written out in full, read back the
// same, a remap taken from the file, a control the file leaves out kept at its default,
// and a damaged file reported by name and entry, kept aside and never lost.

#include "engine/input/bindings_file.h"

#include <fstream>

#include "support/case_names.h"
#include "support/test_folder.h"

namespace kerbside::testing {
namespace {

// Exercises loadBindings and saveBindings against real files in a test folder. A load answers with
// the bindings to use, whether a file was found, and a problem text that is empty when nothing was
// wrong; a save answers with an empty text on success. Whatever a good file leaves out is filled
// from defaultDriveBindings. One bad entry rejects the whole file and moves it aside, so the
// damaged cases check the folder as well as the returned layout.
void write(const std::filesystem::path& file, const std::string& text) {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a load reads it.
    std::ofstream(file) << text;
}

TEST(BindingsFileTest, TheLayoutIsSavedAndReadBackAsItWas) {
    TestFolder folder("bindings");
    BindingsLoad first = loadBindings(folder.path());
    EXPECT_FALSE(first.found);
    EXPECT_TRUE(first.problem.empty());
    DriveBindings mine = defaultDriveBindings();
    mine.gas = {Key::Num8};
    mine.padSteer = PadAxis::RightX;
    // An empty list is a choice too: it must come back empty and not be filled in with the
    // default.
    mine.actions[0].pad = {};
    ASSERT_EQ(saveBindings(folder.path(), mine), "");
    const BindingsLoad again = loadBindings(folder.path());
    EXPECT_TRUE(again.found);
    EXPECT_EQ(again.problem, "");
    EXPECT_EQ(again.bindings, mine);
}

TEST(BindingsFileTest, AFileNamingSomeControlsRemapsThoseAndKeepsTheRest) {
    TestFolder folder("bindings");
    write(
        folder / kBindingsFileName,
        R"({"keys": {"gas": ["8", "i"], "horn": ["G"]}, "pad": {"pause": ["Back"]}, "stickDeadZone": 0.3})");
    const BindingsLoad load = loadBindings(folder.path());
    ASSERT_EQ(load.problem, "");
    EXPECT_EQ(load.bindings.gas, (std::vector<Key>{Key::Num8, Key::I})) << "names in any letter case";
    EXPECT_EQ(load.bindings.brake, defaultDriveBindings().brake);
    EXPECT_EQ(load.bindings.action("horn")->keys, std::vector<Key>{Key::G});
    // Keys and pad are replaced separately: the file names horn under keys alone, so its pad
    // control stays at the default.
    EXPECT_EQ(load.bindings.action("horn")->pad, defaultDriveBindings().action("horn")->pad);
    EXPECT_EQ(load.bindings.action("pause")->pad, std::vector<PadButton>{PadButton::Back});
    EXPECT_FLOAT_EQ(load.bindings.stickDeadZone, 0.3f);
}

struct DamagedCase {
    std::string name;
    std::string text;
    // A fragment of the expected message, looked for with find, so the full wording can go on
    // around it.
    std::string says;
};

class DamagedBindingsTest : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedBindingsTest, IsNamedSetAsideAndTheDefaultsAreUsed) {
    TestFolder folder("bindings");
    const std::filesystem::path file = folder / kBindingsFileName;
    write(file, GetParam().text);
    const BindingsLoad load = loadBindings(folder.path());
    EXPECT_NE(load.problem.find(file.string()), std::string::npos) << load.problem;
    EXPECT_NE(load.problem.find(GetParam().says), std::string::npos) << load.problem;
    EXPECT_NE(load.problem.find("the default keys and pad layout are used"), std::string::npos);
    EXPECT_EQ(load.bindings, defaultDriveBindings());
    EXPECT_FALSE(load.found) << "out of the way, so the defaults can be written in its place";
    EXPECT_FALSE(std::filesystem::exists(file));
    // The original name is gone by now, so a match here is the copy set aside under a longer name
    // that starts the same.
    int keptAside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        if (entry.path().filename().string().starts_with("input.json")) ++keptAside;
    EXPECT_EQ(keptAside, 1) << "the player's file is kept, not deleted";
}

// The first two cases fail as a whole; the others are well-formed objects with one bad entry. Num8
// is refused because the file's name for that key is 8, and Space is refused for the handbrake
// because its entry stands under pad.
INSTANTIATE_TEST_SUITE_P(Files, DamagedBindingsTest,
                         ::testing::Values(DamagedCase{"NotJson", "{\"keys\": {", "not JSON"},
                                           DamagedCase{"NotAnObject", "[1, 2]", "not a JSON object"},
                                           DamagedCase{"UnknownKey", R"({"keys": {"gas": ["Num8"]}})",
                                                       "\"keys\" \"gas\": \"Num8\" is not one of A, B"},
                                           DamagedCase{"UnknownControl", R"({"keys": {"nitro": ["N"]}})",
                                                       "\"keys\" \"nitro\" is not a control the game has"},
                                           DamagedCase{"NotAList", R"({"pad": {"horn": "X"}})",
                                                       "\"pad\" \"horn\" must be a list of names"},
                                           DamagedCase{"UnknownAxis", R"({"pad": {"steer": "Wheel"}})",
                                                       "\"pad\" \"steer\": \"Wheel\" is not one of LeftX"},
                                           DamagedCase{"ButtonAsKey", R"({"pad": {"handbrake": ["Space"]}})",
                                                       "is not one of LeftX, LeftY"},
                                           DamagedCase{"DeadZone", R"({"stickDeadZone": 2})",
                                                       "\"stickDeadZone\" must be a number from 0 to 0.9"},
                                           DamagedCase{"UnknownPart", R"({"mouse": {}})",
                                                       "\"mouse\" is not a part of the layout"}),
                         kerbside::testing::caseName);

}  // namespace
}  // namespace kerbside::testing
