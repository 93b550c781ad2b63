// The menu's windows: which window each button brings to the front, with which sound,
// and where the settings, social and graphics windows lead back to.

#include "engine/audio/audio_system.h"
#include "engine/platform/game_services.h"
#include "engine/platform/platform_service.h"
#include "front_end_scene.h"
#include "support/case_names.h"

namespace kerbside::testing {
namespace {

// Puts one window in front, runs a menu operation and checks which windows are open and which
// sounds were played. The start window is set by switching scene objects directly, so a move can
// be tested without the moves that would normally lead to it. The social window is the exception
// in how it closes: where it leads back to depends on a number passed in when it was opened. The
// last tests cover the game services, quitting and the effect sounds.
class WindowsTest : public FrontEndTest {
  protected:
    // The keys are stored before the load because the start-up reads them. Clearing the played
    // sounds afterwards lets a test expect an exact count, including zero.
    WindowsTest() {
        runtime.prefs().setInt("FT", 1);
        runtime.prefs().setInt("ShowChooseGraphic", 1);
        runtime.prefs().setInt("Sfx", 1);
        loadMenuOnly();
        runtime.service<AudioSystem>().clearPlayed();
    }
    // Switches every listed window on or off by its id. A window missing from the list would keep
    // its state from the step before, and a name that matches none closes them all.
    void onlyShown(const std::string& window) {
        for (const char* id :
             {"MainMenuWindow", "GarageWindow", "SocialWindow", "SettingWindow", "ControlsWindow",
              "GraphicsWindow", "PedaluWindow", "SoundWindow", "languageWindow", "ModeWindow", "LevelWindow",
              "DailyrewardWindow", "FreeCashWindow", "ExitWindow"})
            object(id).setActive(id == window);
    }
};

struct MoveCase {
    const char* operation;
    const char* from;
    const char* to;
    // Whether the move plays the swoosh; the moves between menu and garage and the one out of the
    // settings do not.
    bool swoosh;
};

class WindowMoveTest : public WindowsTest, public ::testing::WithParamInterface<MoveCase> {};

// Needs both halves of the move: the target open and the origin closed. The sound count is exact,
// so a swoosh played twice fails as well as one that should not be heard.
TEST_P(WindowMoveTest, BringsItsWindowToTheFront) {
    const MoveCase& c = GetParam();
    onlyShown(c.from);
    ASSERT_TRUE(callOperation(menu(), c.operation));
    EXPECT_TRUE(shown(c.to));
    EXPECT_FALSE(shown(c.from));
    EXPECT_EQ(sounds("swoosh"), c.swoosh ? 1u : 0u);
}

// The operation names double as test names, so each may appear only once. FromSetting leads to the
// modes, not to the window the settings were opened from.
INSTANTIATE_TEST_SUITE_P(
    Moves, WindowMoveTest,
    ::testing::Values(MoveCase{"MenuToGarage", "MainMenuWindow", "GarageWindow", false},
                      MoveCase{"GarageToMenu", "GarageWindow", "MainMenuWindow", false},
                      MoveCase{"FromSetting", "SettingWindow", "ModeWindow", false},
                      MoveCase{"ToDailReward", "MainMenuWindow", "DailyrewardWindow", true},
                      MoveCase{"FromDailyReward", "DailyrewardWindow", "MainMenuWindow", true},
                      MoveCase{"ToExit", "MainMenuWindow", "ExitWindow", true},
                      MoveCase{"FromExit", "ExitWindow", "MainMenuWindow", true},
                      MoveCase{"ToFreeCash", "GarageWindow", "FreeCashWindow", true},
                      MoveCase{"FromFreeCash", "FreeCashWindow", "GarageWindow", true},
                      MoveCase{"ToMode", "MainMenuWindow", "ModeWindow", true},
                      MoveCase{"FromMode", "ModeWindow", "MainMenuWindow", true},
                      MoveCase{"ToLevel", "ModeWindow", "LevelWindow", true},
                      MoveCase{"FromLevels", "LevelWindow", "ModeWindow", true},
                      MoveCase{"ToLanguage", "SettingWindow", "languageWindow", true},
                      MoveCase{"FromLanguage", "languageWindow", "SettingWindow", true},
                      MoveCase{"ToSound", "SettingWindow", "SoundWindow", true},
                      MoveCase{"FromSound", "SoundWindow", "SettingWindow", true},
                      MoveCase{"ToControls", "SettingWindow", "ControlsWindow", true},
                      MoveCase{"FromControls", "ControlsWindow", "SettingWindow", true},
                      MoveCase{"ToPedals", "SettingWindow", "PedaluWindow", true},
                      MoveCase{"FromPedals", "PedaluWindow", "SettingWindow", true},
                      MoveCase{"ToGraphics", "SettingWindow", "GraphicsWindow", true},
                      MoveCase{"FromGraphics", "GraphicsWindow", "SettingWindow", true}),
    [](const auto& test) { return std::string(test.param.operation); });

// The argument is 1 whichever window is open, so closing the origin cannot depend on that number.
TEST_F(WindowsTest, SettingsAndSocialCloseEveryWindowTheyAreOpenedFrom) {
    for (const char* from :
         {"MainMenuWindow", "GarageWindow", "ModeWindow", "LevelWindow", "FreeCashWindow"}) {
        onlyShown(from);
        menu().ToSetting(1);
        EXPECT_TRUE(shown("SettingWindow"));
        EXPECT_FALSE(shown(from));
        // ToSetting has just closed this window and opened the settings, so the start state is set
        // up again before the second move.
        onlyShown(from);
        menu().ToSocial(1);
        EXPECT_TRUE(shown("SocialWindow"));
        EXPECT_FALSE(shown(from));
    }
}

// The number given to ToSetting is stored but does not choose the way back: even with 1 and the
// main menu as origin, the modes open.
TEST_F(WindowsTest, TheSettingsAlwaysLeadOnToTheModes) {
    onlyShown("MainMenuWindow");
    menu().ToSetting(1);
    EXPECT_EQ(menu().tosettingValue, 1);
    menu().FromSetting();
    EXPECT_TRUE(shown("ModeWindow"));
    EXPECT_FALSE(shown("MainMenuWindow"));
}

struct SocialCase {
    // The number handed to ToSocial. It is stored in toSocialValue and later read to choose the
    // window to reopen.
    int from;
    const char* back;  // null: no window
};

class SocialReturnTest : public WindowsTest, public ::testing::WithParamInterface<SocialCase> {};

// The main menu is the open window in every case, so the way back can come only from the number:
// with 2 the garage must open although the main menu was in front.
TEST_P(SocialReturnTest, GoesBackToTheWindowItCameFrom) {
    onlyShown("MainMenuWindow");
    menu().ToSocial(GetParam().from);
    menu().FromSocial();
    EXPECT_FALSE(shown("SocialWindow"));
    // Back to 0, one of the values that lead to no window, so an old origin does not linger.
    EXPECT_EQ(menu().toSocialValue, 0);
    // All five possible origins are checked, so a wrong window opened beside the right one fails
    // too. A null `back` expects all of them closed.
    for (const char* id : {"MainMenuWindow", "GarageWindow", "ModeWindow", "LevelWindow", "FreeCashWindow"})
        EXPECT_EQ(shown(id), GetParam().back && std::string(id) == GetParam().back) << id;
}

// 0, 5 and -2 stand for no origin: the social window still closes, but nothing opens in its place.
INSTANTIATE_TEST_SUITE_P(Cases, SocialReturnTest,
                         ::testing::Values(SocialCase{1, "MainMenuWindow"}, SocialCase{2, "GarageWindow"},
                                           SocialCase{3, "ModeWindow"}, SocialCase{4, "LevelWindow"},
                                           SocialCase{6, "FreeCashWindow"}, SocialCase{0, nullptr},
                                           SocialCase{5, nullptr}, SocialCase{-2, nullptr}),
                         kerbside::testing::caseName);

// Before the platform is changed neither call may open a screen. Afterwards each is tried
// separately.
TEST_F(WindowsTest, TheGameServicesScreensOpenOnAndroidOnly) {
    menu().ShowLeaderBoardBtn_Click();
    menu().ShowAchievment();
    EXPECT_EQ(runtime.service<GameServices>().openScreen(), nullptr);
    runtime.service<Platform>().pretendPlatform(RuntimePlatform::Android);
    menu().ShowLeaderBoardBtn_Click();
    EXPECT_NE(runtime.service<GameServices>().openScreen(), nullptr);
    // Closed in between, so that the next check can be met only by the achievements call.
    runtime.service<GameServices>().closeScreen();
    menu().ShowAchievment();
    EXPECT_NE(runtime.service<GameServices>().openScreen(), nullptr);
}

// No confirming step comes in between: the call itself raises the quit request, which the test
// reads from the runtime.
TEST_F(WindowsTest, ExitQuitsAtOnce) {
    menu().Exit();
    EXPECT_TRUE(runtime.quitRequested());
}

TEST_F(WindowsTest, TheEffectSoundsPlayOnTheEffectPlayer) {
    menu().AAbaloonpopFunc();
    menu().AANextFunc();
    menu().AASwooshFunc();
    const auto& played = runtime.service<AudioSystem>().played();
    // An ASSERT, because the lines below index the list and must not run on a shorter one.
    ASSERT_EQ(played.size(), 3u);
    EXPECT_EQ(played[0].clipName(), "pop");
    EXPECT_EQ(played[1].clipName(), "next");
    EXPECT_EQ(played[2].clipName(), "swoosh");
    for (const auto& sound : played) EXPECT_TRUE(sound.oneShot);
}

}  // namespace
}  // namespace kerbside::testing
