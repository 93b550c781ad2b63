// Lessons and modes: the locks, the rule page before a lesson, the launches and the
// keys they hand to the driving scene, the town build by graphics setting, the
// next-level hand-over and the one-time graphics prompt.

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/ui/event_system.h"
#include "front_end_scene.h"
#include "frontend/front_end_run.h"
#include "support/case_names.h"
#include "support/test_folder.h"

namespace kerbside::testing {
namespace {

// Takes the menu from saved progress to a running town: keys saved before the load decide which
// levels are open, a level button opens its rule page, and launching writes the keys for the
// driving scene and starts a load. Most tests stop at the loading image. Those that follow a
// launch to its end call useTownScenes first, then sceneAfterLaunch, which waits for the swap.
// Saved keys outlive a load, so a second loadMenuOnly acts as the next visit to the menu.
class LevelsTest : public FrontEndTest {
  protected:
    LevelsTest() { setInts({{"FT", 1}, {"Sfx", 1}}); }

    // Two one-object towns as build indices 1 and 2, so that a launch really loads.
    void useTownScenes() {
        BuildList list;
        for (int index : {1, 2}) {
            const auto file = folder / ("town-" + std::to_string(index) + ".json");
            std::ofstream(file) << R"({"format": "kerbside-scene/1", "name": "Town)" << index
                                << R"(", "objects": [{"name": "Road"}]})";
            list.add(index, file);
        }
        runtime.scenes().setBuildList(list);
    }
    // The build index running once a launched load has gone through.
    int sceneAfterLaunch() {
        // The launch loads in the background; without this wait the index would still be the
        // menu's.
        EXPECT_TRUE(waitForSceneSwap());
        return runtime.scenes().activeBuildIndex();
    }
    // Holds the town files the build list points to, so it has to last until the launched load has
    // finished.
    TestFolder folder{"towns"};
    Button& levelButton(int level) { return component<Button>("level" + std::to_string(level)); }
};

TEST_F(LevelsTest, AFreshInstallationHasOnlyLevelZeroOpen) {
    loadMenuOnly();
    EXPECT_TRUE(levelButton(0).interactable);
    for (int level = 1; level < 40; ++level) {
        EXPECT_FALSE(levelButton(level).interactable) << level;
        // In this small scene lock n belongs to level n + 1, so "lock0" covers level 1. Level 0
        // has no lock.
        EXPECT_TRUE(shown("lock" + std::to_string(level - 1))) << level;
    }
}

// key is the completed level's number as text, which is also the key its result is saved under.
struct LockCase {
    const char* key;
    int value;
    bool opensNext;
};

class LockTest : public LevelsTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(LockTest, OnlyACompletedLevelOpensTheNext) {
    runtime.prefs().setInt(GetParam().key, GetParam().value);
    loadMenuOnly();
    // Progress saved under "12" is about level 13, whose lock is "lock12".
    const int next = std::stoi(GetParam().key) + 1;
    EXPECT_EQ(levelButton(next).interactable, GetParam().opensNext);
    EXPECT_EQ(shown("lock" + std::to_string(next - 1)), !GetParam().opensNext);
    // For key "38" the next level is 39, the last one, and there is no level 40 button to look at.
    if (next + 1 < 40) {
        EXPECT_FALSE(levelButton(next + 1).interactable) << "one level at a time";
    }
}

// Only the value 1 opens the next level; 0, 2 and -1 all leave it locked.
INSTANTIATE_TEST_SUITE_P(Cases, LockTest,
                         ::testing::Values(LockCase{"0", 1, true}, LockCase{"0", 2, false},
                                           LockCase{"0", 0, false}, LockCase{"38", 1, true},
                                           LockCase{"12", -1, false}),
                         kerbside::testing::caseName);

TEST_F(LevelsTest, ALevelButtonShowsItsRulePageAndTheLaunchButtonASecondLater) {
    useTownScenes();
    // Completing level 6 is what opens level 7, the button pressed below.
    runtime.prefs().setInt("6", 1);
    loadMenuOnly();
    // Switched on by hand, so that the press can be seen to close it.
    object("LevelWindow").setActive(true);
    press("level7");
    EXPECT_FALSE(shown("LevelWindow"));
    EXPECT_TRUE(shown("RuleDefine"));
    EXPECT_TRUE(shown("page7"));
    EXPECT_FALSE(shown("page6"));
    EXPECT_EQ(menu().LevelValue, 7);
    // The two steps close in on the one-second delay: hidden at 0.95, shown at 1.05.
    simulate(0.95);
    EXPECT_FALSE(shown("NextButtoninRuleDefine"));
    simulate(0.1);
    EXPECT_TRUE(shown("NextButtoninRuleDefine"));

    press("NextButtoninRuleDefine");
    EXPECT_EQ(keyInt("WhichLevel"), 7);
    EXPECT_TRUE(shown("LoadingImage"));
    EXPECT_TRUE(menu().StopFlashing);
    // The launch from the rule panel clears this flag; free drive leaves it set.
    EXPECT_FALSE(MainMenu::onetime(runtime));
    EXPECT_FALSE(runtime.assets().get<Material>("BrakeA")->isKeywordEnabled("_EMISSION"));
    EXPECT_EQ(sceneAfterLaunch(), 2) << "no graphics saved: the light build";
}

TEST_F(LevelsTest, AButtonNotNamedByANumberIsAReportedSceneFault) {
    loadMenuOnly();
    object("LevelWindow").setActive(true);
    // The level is read from the name of the selected button. "Seven" is no number, so the press
    // is logged and nothing else may change: the level window stays and no delayed launch button
    // is scheduled.
    press("Seven");
    EXPECT_TRUE(logged("\"Seven\", which is not a level button"));
    EXPECT_TRUE(shown("LevelWindow"));
    EXPECT_FALSE(shown("RuleDefine"));
    EXPECT_EQ(runtime.scheduler().scheduledCallCount(), 0u);

    // Clears the selection left by the press, so the call below has no button to read a name from.
    runtime.service<EventSystem>().setSelectedGameObject(nullptr);
    menu().LevelValueFunc();  // called with nothing selected
    EXPECT_FALSE(shown("RuleDefine"));
}

TEST_F(LevelsTest, FreeDriveAndMultiplayerHandTheirKeysOver) {
    // A value neither mode writes, so it shows who touches the key: free drive replaces it with 5,
    // multiplayer leaves it at 9.
    runtime.prefs().setInt("WhichLevel", 9);
    loadMenuOnly();
    menu().FreeModeBuy();
    EXPECT_EQ(keyInt("FreeModeValue"), 1);
    EXPECT_EQ(keyInt("WhichLevel"), 5);
    EXPECT_EQ(keyInt("Multi"), 0);
    EXPECT_TRUE(shown("LoadingImage"));
    EXPECT_EQ(sounds("next"), 1u);
    EXPECT_TRUE(MainMenu::onetime(runtime)) << "only the rule panel's launch clears it";

    loadMenuOnly();
    // Free drive has just written 5, so the marker value has to be put back.
    runtime.prefs().setInt("WhichLevel", 9);
    menu().MultiplayerMode();
    EXPECT_EQ(keyInt("Multi"), 1);
    EXPECT_EQ(keyInt("FreeModeValue"), 0);
    EXPECT_EQ(keyInt("WhichLevel"), 9);
}

struct TownCase {
    int graphics;  // 0: never saved
    int buildIndex;
};

class TownBuildTest : public LevelsTest, public ::testing::WithParamInterface<TownCase> {};

TEST_P(TownBuildTest, TheGraphicsSettingPicksTheTownBuild) {
    useTownScenes();
    loadMenuOnly();
    // Saved after the menu has loaded, so the launch must read the setting at that moment and not
    // keep one from the start. For 0 the key stays unset.
    if (GetParam().graphics != 0) runtime.prefs().setInt("Graphics", GetParam().graphics);
    menu().LoadLevelAsyncGame();
    EXPECT_EQ(sceneAfterLaunch(), GetParam().buildIndex);
}

// A setting of 1, or none, leads to build 2; settings 2 and 3 both lead to build 1.
INSTANTIATE_TEST_SUITE_P(Cases, TownBuildTest,
                         ::testing::Values(TownCase{0, 2}, TownCase{1, 2}, TownCase{2, 1}, TownCase{3, 1}),
                         kerbside::testing::caseName);

TEST_F(LevelsTest, TheNextLevelHandOverOpensThatLevelsRulePage) {
    runtime.prefs().setInt("NextLevelShit", 1);
    runtime.prefs().setInt("WhichLevel", 12);
    // Both keys are set before this load, because the menu acts on the hand-over as it starts and
    // no button is pressed.
    loadMenuOnly();
    EXPECT_TRUE(shown("RuleDefine"));
    EXPECT_TRUE(shown("page12"));
    EXPECT_FALSE(shown("MainMenuWindow"));
    EXPECT_EQ(menu().LevelValue, 12);
    EXPECT_EQ(keyInt("NextLevelShit"), 1) << "the driving scene clears it";
    // The launch button waits a second here too, just as after a level button.
    simulate(0.95);
    EXPECT_FALSE(shown("NextButtoninRuleDefine"));
    simulate(0.1);
    EXPECT_TRUE(shown("NextButtoninRuleDefine"));
}

TEST_F(LevelsTest, AfterTheLastLessonTheHandOverLandsOnTheMainMenu) {
    runtime.prefs().setInt("NextLevelShit", 1);
    // The rule pages go from 0 to 39, so 40 is the number after the last lesson. The menu logs it
    // and falls back to its main window.
    runtime.prefs().setInt("WhichLevel", 40);
    loadMenuOnly();
    EXPECT_TRUE(logged("level 40 has no rule page"));
    EXPECT_FALSE(shown("RuleDefine"));
    EXPECT_TRUE(shown("MainMenuWindow"));
}

TEST_F(LevelsTest, TheGraphicsPromptComesWithTheFirstModeWindowOnly) {
    loadMenuOnly();
    menu().ToMode();
    EXPECT_TRUE(shown("ModeWindow"));
    EXPECT_TRUE(shown("GraphicsWindow"));
    // Saved as soon as the prompt has been shown; this is what keeps it away at the next visit.
    EXPECT_EQ(keyInt("ShowChooseGraphic"), 1);
    // Where this leads depends on how the graphics window was opened: after the prompt it uncovers
    // the mode window, after ToGraphics it returns to the settings.
    menu().FromGraphics();
    EXPECT_FALSE(shown("GraphicsWindow"));
    EXPECT_FALSE(shown("SettingWindow"));
    EXPECT_TRUE(shown("ModeWindow")) << "the mode window stays in front";

    // From the settings window the graphics window goes back there.
    menu().FromMode();
    menu().ToSetting(3);
    menu().ToGraphics();
    menu().FromGraphics();
    EXPECT_TRUE(shown("SettingWindow"));

    // A fresh load with the saved key still there, so the mode window opens without the prompt.
    loadMenuOnly();
    menu().ToMode();
    EXPECT_FALSE(shown("GraphicsWindow"));
}

}  // namespace
}  // namespace kerbside::testing
